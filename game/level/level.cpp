/*
 * Runs the level: each tick and frame step every object in list order, run the contact pass and
 * the bonus timers, and turn input into bat steering, firing and cheat-mode camera moves. Objects
 * are reached by handle through m_Objects, whose front entry is the null object made in the
 * constructor; every lookup of a dead or unknown handle yields it. Removal is deferred:
 * ScheduleRemove queues a handle and marks its slot in m_Queued, so CountObjects and IsQueued skip
 * the object until FlushRemovals deletes it at the end of Tick or Update. AddWall sets the bat's
 * travel limits, which AddBat then narrows, so the wall has to come first.
 */
#include "game/level/level.h"

#include <algorithm>

#include "engine/base/inputevent.h"
#include "engine/base/log.h"
#include "game/effects/breakphysics.h"
#include "game/level/lvs.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/bosskinds.h"
#include "game/objects/bonus.h"
#include "game/objects/brick.h"
#include "game/objects/brick_kinds.h"
#include "game/objects/gate.h"
#include "game/objects/projectile_bat.h"
#include "game/objects/robot.h"
#include "game/objects/wall.h"
#include "game/rules/random.h"

// GetNullObject returns the list's front entry, so this object has to be the first one registered.
cLevel::cLevel(const std::string& name) : vok::cWidget(name) {
    // Handle 0: the null object every failed lookup yields.
    new cObject(this);
}

cLevel::~cLevel() { ClearObjects(); }

void cLevel::Tick() {
    m_CountAnswers.clear();
    m_Host->Apply3D();
    const eLevelState st = GetState();
    if (st != e_LevelNone) {
        // Clear keeps the state, so the state is set back to None afterwards; None is not Finish,
        // so OnStateChange accepts it without running its finish effects. The host's EndLevel sees
        // an already emptied level.
        if (st == e_LevelFinish && GetResult() == e_ResultAborted) {
            Clear();
            m_Host->EndLevel(*this);
            SetState(e_LevelNone);
        } else {
            for (cObject* o : m_Objects) o->Tick();
        }
    }
    m_Letters.Step();
    // Flushed last, so an object removed by another's Tick still ran its own Tick in this pass.
    FlushRemovals();
}

void cLevel::Update(float dt) {
    m_CountAnswers.clear();
    const eLevelState st = GetState();
    // Only these three states and Finish step objects; in None nothing moves, but the queue is
    // still flushed.
    if (st == e_LevelStart || st == e_LevelPlaying || st == e_LevelLostLife) {
        for (cObject* o : m_Objects) o->Update(dt);
        DetectCollisions();
        m_Bonus.Update(dt);
    } else if (st == e_LevelFinish) {
        // Balls freeze once the level is over.
        for (cObject* o : m_Objects)
            if (o->GetType() != e_TypeBall) o->Update(dt);
        DetectCollisions();
    }
    // Keyboard steering works in Playing and Finish only, not while waiting for the bat or after a
    // lost life.
    if (st == e_LevelPlaying || st == e_LevelFinish) SteerWithKeys(dt);
    if (IsCheatMode()) FlyDebugCamera();
    FlushRemovals();
}

void cLevel::FlyDebugCamera() {
    sDebugCamera& cam = m_DebugCamera;
    if (IsButtonHeld(vok::eMouseButton::Middle)) {
        // The minus key wins when both keys of a pair are held; a pair with neither key held gives
        // 0.
        const auto push = [this](int minus, int plus) {
            return IsKeyHeld(minus) ? -0.5f : IsKeyHeld(plus) ? 0.5f : 0.f;
        };
        const vec3 keys{push(kKeyA, kKeyD), push(kKeyS, kKeyW), push(kKeyF, kKeyR)};
        // Only a non-zero push overwrites the speed, so releasing a key lets the speed decay
        // instead of stopping dead.
        if (keys.x != 0) cam.speed.x = keys.x;
        if (keys.y != 0) cam.speed.y = keys.y;
        if (keys.z != 0) cam.speed.z = keys.z;
    }
    // The glide is the sum of past pushes, each worth 90% less per frame: holding W gives glide.y
    // of 0.5, 0.95, 1.355, and so on towards 5 units a frame. The glide decays even when no camera
    // view is given.
    cam.glide += cam.speed;
    vec3 eye, view, up, right;
    if (GetCameraView(&eye, &view, &up, &right))
        cam.moved += right * cam.glide.x + view * cam.glide.y + up * cam.glide.z;
    cam.speed *= 0.5f;
    cam.glide *= 0.9f;
}

void cLevel::SteerWithKeys(float dt) {
    cBat* bat = GetBat();
    if (!bat) return;
    float x = bat->GetPosition().x;
    // 100 units a second; holding both keys cancels out.
    if (IsKeyHeld(kKeyLeft)) x -= 100 * dt;
    if (IsKeyHeld(kKeyRight)) x += 100 * dt;
    // Going through SteerBat applies the travel clamp and the leaving check to key steering too.
    SteerBat(x);
}

void cLevel::SteerBat(float x) {
    cBat* bat = GetBat();
    if (!bat || bat->IsLeaving()) return;
    const vec3 p = bat->GetPosition();
    // std::clamp needs its low bound not above its high one; the max keeps that when the narrowed
    // limits cross, e.g. min 10 and max 5 pin the bat at 10.
    bat->SetPosition(std::clamp(x, m_BatMinX, std::max(m_BatMinX, m_BatMaxX)), p.y, p.z);
}

void cLevel::Render() {
    RenderObjects();
    RenderObjectsAlpha();
    if (IsRenderDebug()) RenderObjectsDebug();
}

void cLevel::RenderObjects() {
    for (cObject* o : m_Objects) o->Render();
}

void cLevel::RenderObjectsAlpha() {
    for (cObject* o : m_Objects) o->RenderAlpha();
}

void cLevel::RenderObjectsDebug() {
    for (cObject* o : m_Objects) o->RenderDebug();
}

void cLevel::OnFocus() {
    if (!m_Tip.empty()) m_Host->ShowTip(m_Tip);
    m_Host->PlayMusic(m_Music, 1);
}

void cLevel::OnFocusLost() {
    // Stops the level's music and ends the host's bonuses and the icons once the level loses
    // focus.
    m_Host->StopMusic("music001", 1);
    ClearBonusIcons();
    m_Host->ClearBonuses();
}

void cLevel::OnInput(int kind, int code) {
    // Recorded first, so the held-state queries below and in CatchBall already see this event.
    TrackInput(kind, code);
    const auto is = [kind, code](vok::eInputKind k, int c) { return kind == k && code == c; };
    const int left = vok::ButtonCode(vok::eMouseButton::Left),
              right = vok::ButtonCode(vok::eMouseButton::Right);
    const eLevelState st = GetState();
    cBat* bat = GetBat();
    // Space or left button down fires; their release stops the gun; a right button press also
    // stops it and further down opens the escape window.
    if ((st == e_LevelPlaying || st == e_LevelFinish) && bat) {
        if (is(vok::e_InputKeyDown, kKeySpace) || is(vok::e_InputButtonDown, left))
            FireBat(true);
        else if (is(vok::e_InputKeyUp, kKeySpace) || is(vok::e_InputButtonUp, left))
            bat->FireGun(false);
        else if (is(vok::e_InputButtonDown, right))
            bat->FireGun(false);
        else if (kind == vok::e_InputMouseMove)
            SteerBat(bat->GetPosition().x + GetHost().GetSettings().fMouseSpeed * vok::MouseMoveX(code));
    }
    if (is(vok::e_InputKeyDown, kKeyEscape) || is(vok::e_InputButtonDown, right))
        m_Host->OpenWindow("escape");
    // Everything below is cheat mode only.
    if (!IsCheatMode()) return;
    const int middle = vok::ButtonCode(vok::eMouseButton::Middle);
    if (is(vok::e_InputKeyDown, kKeyF2)) {
        m_RenderDebug = !m_RenderDebug;
    } else if (is(vok::e_InputButtonUp, middle)) {
        SkipSceneAnimation();
    } else if (kind == vok::e_InputMouseMove && IsButtonHeld(vok::eMouseButton::Middle)) {
        const float speed = GetHost().GetSettings().fMouseSpeed * 0.25f;
        m_DebugCamera.yaw += static_cast<float>(vok::MouseMoveX(code)) * speed;
        m_DebugCamera.pitch += static_cast<float>(vok::MouseMoveY(code)) * speed;
    }
}

void cLevel::TrackInput(int kind, int code) {
    // Codes outside 0 to 255 for keys, or beyond the mouse button count, are ignored rather than
    // written out of range.
    if ((kind == vok::e_InputKeyDown || kind == vok::e_InputKeyUp) && code >= 0 && code < 256)
        m_Keys[code] = kind == vok::e_InputKeyDown;
    if ((kind == vok::e_InputButtonDown || kind == vok::e_InputButtonUp) && code >= 0 &&
        code < vok::kMouseButtons)
        m_Buttons[code] = kind == vok::e_InputButtonDown;
}

void cLevel::FireBat(bool on) {
    cBat* bat = GetBat();
    if (!bat) return;
    if (!on) {
        bat->FireGun(false);
        return;
    }
    // Pressing fire first lets go of held balls, then fires the gun, the laser and the cannon in
    // that order.
    bat->ReleaseBalls();
    bat->FireGun(true);
    bat->FireLaser();
    bat->FireCannon();
}

int cLevel::GetScore() const { return GetPlayer().m_Score; }

void cLevel::AddScore(int n) { GetPlayer().m_Score += n; }

int cLevel::GetLives() const { return GetPlayer().m_Lives; }

void cLevel::AddLife(int n) {
    GetPlayer().m_Lives += n;
    PlaySound("life");
}

void cLevel::LoseLife(int n) {
    // A lost life ends every level bonus; in cheat mode the life count stays, but the sound still
    // plays.
    OnBonusEnd(e_BonusAll);
    if (!GetHost().GetSettings().iCheatMode) GetPlayer().m_Lives -= n;
    PlaySound("life_dec");
}

int cLevel::GetRobotKills() const { return GetPlayer().m_Robots; }

void cLevel::IncRobotKills() { ++GetPlayer().m_Robots; }

void cLevel::DecRobotKills() { --GetPlayer().m_Robots; }

void cLevel::EarnLife() {
    AddLife(1);
    GetPlayer().m_Robots = 0;
    m_Host->StartLifeEffect();
}

cBat* cLevel::GetBat() {
    // Null for a stale bat handle, and also when the handle resolves to an object of another type.
    if (!IsObject(m_Bat)) return nullptr;
    cObject* o = GetObject(m_Bat);
    return o->GetType() == e_TypeBat ? static_cast<cBat*>(o) : nullptr;
}

void cLevel::CatchBall(tHandle bat, tHandle ball) {
    // Holding the left button keeps the ball from being caught, so holding fire keeps it in play.
    if (!IsObject(bat) || IsButtonHeld(vok::eMouseButton::Left)) return;
    cObject* o = GetObject(bat);
    if (o->GetType() == e_TypeBat) static_cast<cBat*>(o)->HoldBall(ball);
}

cLevel::tHandle cLevel::PickRandomBrick() {
    std::vector<tHandle> found;
    for (cBrick* b : Objects<cBrick>(e_TypeBrick))
        if (!b->IsIn(eBrickState::Destroyed) && b->GetDamage() > 0) found.push_back(b->GetHandle());
    // 0 is the null handle, returned when no brick qualifies.
    if (found.empty()) return 0;
    return found[RandomIndex(static_cast<int>(found.size()))];
}

cLevel::tHandle cLevel::AddBat(const std::string& baseName) {
    auto* bat = Spawn<cArmedBat>();
    bat->SetBase(baseName, baseName);
    bat->SetPosition(0, GetBottom(), 0);
    // The limits from AddWall are the outline's end points; here they shrink by half the bat's
    // width on each side, e.g. -40..40 with a width of 8 becomes -36..36.
    if (IsObject(m_FieldWall)) {
        m_BatMinX += bat->GetWidth() / 2;
        m_BatMaxX -= bat->GetWidth() / 2;
    }
    m_Bat = bat->GetHandle();
    return m_Bat;
}

cLevel::tHandle cLevel::AddWall(const std::string& outline) {
    std::vector<vec3> points;
    if (!ParseWallOutline(outline, &points)) return 0;
    auto* wall = Spawn<cWall>(points);
    m_BatMinX = points.front().x;
    m_BatMaxX = points.back().x;
    m_FieldWall = wall->GetHandle();
    return m_FieldWall;
}

cLevel::tHandle cLevel::AddBall(const std::string& mode) {
    auto* ball = Spawn<cBall>();
    cBat* bat = GetBat();
    // Other modes leave the ball where Spawn put it; "attach" without a bat does the same.
    if (mode == "attach" && bat) {
        ball->SetPosition(bat->GetPosition() + vec3(3, 0, 0));
        bat->HoldBall(ball->GetHandle());
    }
    return ball->GetHandle();
}

cBrick* cLevel::MakeBrick(eBrickKind kind) { return MakeBrickOfKind(this, kind); }

cLevel::tHandle cLevel::AddBrick(const std::string& line) {
    int code = 0;
    // The kind code picks the brick class; the brick then reads the whole line itself.
    if (!ParseBrickKind(line, &code)) return 0;
    cBrick* brick = MakeBrick(BrickKindFromCode(code));
    brick->FromString(line);
    return brick->GetHandle();
}

cLevel::tHandle cLevel::AddGroup(const std::string& parameters, const std::vector<std::string>& splines) {
    sGroupLine line;
    if (!ParseGroupLine(parameters, splines, &line)) return 0;
    const tHandle group = CreateGroup(line.anim, line.points, line.time, line.reserved);
    if (group == 0) return 0;
    std::vector<int>& numbers = line.indices;
    // Indices count bricks in list order: indices {0, 2} with three bricks attach the first and
    // third. Each matched index is erased, so an index too large, or a duplicate, is left over and
    // only triggers the warning.
    int count = 0;
    for (cBrick* brick : Objects<cBrick>(e_TypeBrick)) {
        const auto it = std::find(numbers.begin(), numbers.end(), count++);
        if (it == numbers.end()) continue;
        brick->AttachToGroup(group);
        numbers.erase(it);
    }
    if (!numbers.empty())
        LogWarning("cLevel",
                   "AddGroup: parameter <indices> invalid - not all indices used, but group created\n");
    return group;
}

// Both do nothing at this level and return 0; they are virtual for the game modes.
int cLevel::SetScene(const std::string&) { return 0; }

int cLevel::SetBackground(const std::string&) { return 0; }

cObject* cLevel::MakeBoss(const std::string& token) { return MakeBossOfToken(this, token, GetPlayer().m_Difficulty); }

cLevel::tHandle cLevel::AddBoss(const std::string& token) {
    cObject* boss = MakeBoss(token);
    if (!boss) return 0;
    ++m_BossCount;
    // The token's object is treated as a cBoss. Its maximum damage adds to the total that
    // GetBossHealth and HasBoss read.
    m_BossStrength += static_cast<cBoss*>(boss)->GetMaxDamage();
    return boss->GetHandle();
}

float cLevel::GetBossHealth() const {
    if (m_BossStrength <= 0) return 1;
    // Strength 200 and damage 50 give 0.75; damage above the strength clamps to 0.
    return std::clamp(1 - m_BossDamage / m_BossStrength, 0.f, 1.f);
}

void cLevel::Clear() {
    ClearObjects();
    m_BossStrength = 0;
    m_BossDamage = 0;
    m_Bat = 0;
    m_BossCount = 0;
    // Clear keeps state and result; bat, boss totals and travel limits go back to zero here, while
    // ClearObjects drops the field wall.
    m_BatMinX = m_BatMaxX = 0;
    m_DestroyedBricks.clear();
    ClearBonusEffects();
    OnBonusEnd(e_BonusAll);
    m_Tip.clear();
    m_Letters.ClearSlots();
    m_DebugCamera = sDebugCamera();
}

void cLevel::PlaceBosses() {
    std::vector<cBoss*> bosses;
    for (cBoss* b : Objects<cBoss>(e_TypeBoss)) bosses.push_back(b);
    float left = 0, right = 0;
    // Needs at least one boss and a wall hit on both sides of the point (0, 15, 0); otherwise the
    // bosses stay where they are.
    if (bosses.empty() || !RayToWall(&left, {0, 15, 0}, {-1, 0, 0}) || !RayToWall(&right, {0, 15, 0}, {1, 0, 0}))
        return;
    const float lo = -(left - bosses.front()->GetRadius());
    const float hi = right - bosses.back()->GetRadius();
    const size_t n = bosses.size();
    for (size_t i = 0; i < n; ++i) {
        // Bosses spread evenly in list order, the outer ones a radius away from the wall:
        // distances 40 and 40 with radius 5 put three bosses at -35, 0 and 35; a single boss goes
        // to the midpoint.
        const float x = n == 1 ? (lo + hi) / 2 : lo + static_cast<float>(i) * (hi - lo) / static_cast<float>(n - 1);
        bosses[i]->SetPosition(x, 15, 0);
        bosses[i]->CommitMotion();
    }
}

bool cLevel::OnObjectDestroyed(cObject* object) {
    if (!object || object == GetNullObject()) return false;
    if (object->IsType(e_FamilyBrick)) ++GetHost().GetCounts().bricksDestroyed;
    if (object->IsType(e_FamilyRobot)) CountRobotKill(*this, static_cast<cRobot*>(object));
    // HasBoss reads the summed strength, so a level whose bosses add no strength never finishes
    // through this branch.
    if (object->IsType(e_TypeBoss) && HasBoss()) {
        --m_BossCount;
        if (m_BossCount > 0) {
            for (cBoss* b : Objects<cBoss>(e_TypeBoss))
                if (b != object) b->UpdateRange();
        } else {
            // The result is set before the state, so the finish sound in OnStateChange already
            // knows the level was won.
            SetResult(e_ResultWon);
            SetState(e_LevelFinish);
        }
    }
    return true;
}

void cLevel::RaiseGateCountdowns(float seconds, uint32_t type) {
    for (cObject* o : m_Objects)
        if (o->GetType() == e_TypeGate) static_cast<cGate*>(o)->RaiseCountdowns(seconds, type);
}

bool cLevel::OnStateChange(eLevelState, eLevelState newState) {
    // Losing a life holds every robot kind back at the gates for the balance's robot destroy time.
    if (newState == e_LevelLostLife) RaiseGateCountdowns(GetBalance().fTimeDestroyRobots, e_FamilyRobot);
    if (newState != e_LevelFinish) return true;
    // On finish, held balls are let go, balls and shells end, robots become bonuses unless the
    // level has a boss, and the sound follows the result set before.
    if (cBat* bat = GetBat()) bat->ReleaseBalls();
    for (cObject* o : m_Objects)
        if (o->GetType() == e_TypeBall || o->IsType(e_FamilyShell)) o->SetState(eObjectState::Ended);
    if (!HasBoss()) TurnRobotsIntoBonuses(*this);
    if (GetResult() == e_ResultWon) PlaySound("level_success");
    if (GetResult() == e_ResultLost) PlaySound("level_fail");
    return true;
}

void cLevel::SetState(eLevelState state) {
    // Setting the current state again does nothing; an override of OnStateChange returning false
    // keeps the old state.
    if (state != m_State && OnStateChange(m_State, state)) m_State = state;
}

bool cLevel::RayToWall(float* distance, const vec3& origin, const vec3& dir) {
    if (!IsObject(m_FieldWall)) return false;
    return static_cast<cWall*>(GetObject(m_FieldWall))->RayHit(distance, origin, dir);
}

bool cLevel::GetFieldBox(vec3* min, vec3* max) {
    if (!IsObject(m_FieldWall)) return false;
    return static_cast<cWall*>(GetObject(m_FieldWall))->GetFieldBox(min, max);
}

bool cLevel::CountsForCompletion(cObject* object) {
    if (!object || object->GetCollisionGroup() == eCollisionGroup::None || !object->IsType(e_FamilyBrick))
        return false;
    const uint32_t type = object->GetType();
    // A brick-family object with a collision group and strength 0, or a gate or flak, does not
    // count.
    return static_cast<cBrick*>(object)->GetStrength() != 0 && type != e_TypeGate && type != e_TypeFlak;
}

const char* GetLevelStateName(eLevelState state) {
    switch (state) {
        case e_LevelNone:
            return "None";
        case e_LevelStart:
            return "Start";
        case e_LevelPlaying:
            return "Playing";
        case e_LevelLostLife:
            return "Lost life";
        case e_LevelFinish:
            return "Finish";
    }
    // For a value outside the enum.
    return "Unknown";
}

cObject* cLevel::GetObject(tHandle handle) { return m_Objects.Get(handle); }

cObject* cLevel::GetNullObject() { return m_Objects.Front(); }

// False for handle 0 and for every handle that resolves to the null object.
bool cLevel::IsObject(tHandle handle) { return handle != 0 && GetObject(handle) != GetNullObject(); }

int cLevel::CountObjects(uint32_t type) {
    // Type 0 counts every object including those queued for removal, minus the null object.
    if (type == 0) return m_Objects.Count() > 0 ? static_cast<int>(m_Objects.Count()) - 1 : 0;
    // Any change to the list invalidates the cached answers; ScheduleRemove drops them too, since
    // queuing changes the count without changing the list.
    if (m_CountedAt != m_Objects.GetChanges()) {
        m_CountAnswers.clear();
        m_CountedAt = m_Objects.GetChanges();
    }
    for (const sCountAnswer& a : m_CountAnswers)
        if (a.type == type) return a.count;
    int n = 0;
    for (cObject* o : m_Objects)
        if (!IsQueued(o->GetHandle()) && MatchesType(o, type)) ++n;
    m_CountAnswers.push_back({type, n});
    return n;
}

bool cLevel::IsQueued(tHandle handle) const {
    const size_t slot = tObjects::SlotOf(handle);
    // The whole handle is compared, not just its slot, so an object that took over a freed slot is
    // not taken for the queued one.
    return slot < m_Queued.size() && m_Queued[slot] == handle;
}

void cLevel::ScheduleRemove(tHandle handle) {
    m_RemovalQueue.push_back(handle);
    const size_t slot = tObjects::SlotOf(handle);
    // New slots are filled with kNoHandle, so slots never queued read as not queued.
    if (m_Queued.size() <= slot) m_Queued.resize(slot + 1, tObjects::kNoHandle);
    m_Queued[slot] = handle;
    m_CountAnswers.clear();
}

void cLevel::FlushRemovals() {
    // Deleting may queue more objects; they go in the same flush.
    for (size_t i = 0; i < m_RemovalQueue.size(); ++i) {
        cObject* o = GetObject(m_RemovalQueue[i]);
        if (o && o != GetNullObject()) delete o;
    }
    // A slot freed by the flush may already hold a new object: only the
    // queued handle's own mark goes.
    for (tHandle h : m_RemovalQueue) {
        const size_t slot = tObjects::SlotOf(h);
        if (slot < m_Queued.size() && m_Queued[slot] == h) m_Queued[slot] = tObjects::kNoHandle;
    }
    m_RemovalQueue.clear();
}

void cLevel::ClearObjects() {
    m_Objects.Clear();
    m_Contacts.Clear();
    m_RemovalQueue.clear();
    // The queued handles all name deleted objects, so the queue and the marks go with them.
    m_Queued.clear();
    m_FieldWall = 0;
}

bool cLevel::IsInsideField(const vec3& p) {
    // No wall at all counts as inside; a wall handle that no longer resolves counts as outside.
    if (m_FieldWall == 0) return true;
    if (!IsObject(m_FieldWall)) return false;
    return IsInsideOutline(GetObject(m_FieldWall), p);
}

bool cLevel::IsInsideOutline(cObject* wall, const vec3& p) {
    // Only a wall object has an outline; anything else set as the field wall counts everything as
    // inside.
    if (wall->GetType() != e_TypeWall) return true;
    return static_cast<cWall*>(wall)->IsInside(p);
}

void cLevel::JoinCollisionGroup(eCollisionGroup group, tHandle handle) { m_Contacts.Join(group, handle); }

void cLevel::LeaveCollisionGroup(eCollisionGroup group, tHandle handle) { m_Contacts.Leave(group, handle); }

void cLevel::DetectCollisions() { m_Contacts.Run(); }

std::string cLevel::GetBonusName(int kind) const { return ::GetBonusName(kind); }

std::string cLevel::GetBonusText(int kind) const {
    const std::string text = GetBonusTextOf(kind);
    if (kind != e_BonusScore) return text;
    // With nScoreBonus at 100 this gives "100 " followed by the kind's text.
    return std::to_string(GetBalance().nScoreBonus) + " " + text;
}

cLevel::tHandle cLevel::AddBonus(int kind, const vec3& p, const vec3& dir, float speed) {
    auto* bonus = Spawn<cBonus>(kind);
    bonus->SetPosition(p);
    bonus->SetDirection(dir);
    if (speed >= 0) bonus->SetSpeed(speed);
    return bonus->GetHandle();
}

std::unique_ptr<vok::cBreak::cPhysics> cLevel::CreateBreakPhysics(eBreakMotion kind) {
    return MakeBreakPhysics(kind);
}

bool cLevel::GetCameraView(vec3* eye, vec3* view, vec3* up, vec3* right) {
    *eye = {0, 0, 100};
    *view = {0, 0, -1};
    *up = {0, 1, 0};
    *right = {1, 0, 0};
    return true;
}

bool cLevel::OnBonus(int kind) {
    // Without a bat the text appears at the null object's position.
    const cObject* bat = GetBat() ? static_cast<const cObject*>(GetBat()) : GetNullObject();
    const vec3 at = bat->GetPosition();
    // The text shows before Catch runs, so it appears even for kinds the level does not handle.
    m_Letters.ShowText(GetBonusText(kind), at.x, at.y);
    return m_Bonus.Catch(kind, e_BonusOwnerLevel);
}
