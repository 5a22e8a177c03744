#include "game/level/level.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/inputevent.h"
#include "engine/core/log.h"
#include "engine/physics/bound.h"
#include "game/level/lvs.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/brick.h"
#include "game/objects/brick_kinds.h"
#include "game/objects/gate.h"
#include "game/objects/projectile_bat.h"
#include "game/objects/robot.h"
#include "game/objects/wall.h"
#include "game/rules/random.h"

namespace {

constexpr float kFarAway = 3.4028235e38f;
// Safety margin of the broad phase over the exact tests' rounding.
constexpr float kReachScale = 1.001f;
constexpr float kReachSlack = 0.01f;

void Grow(vok::sAabb& box, const vec3& p) {
    box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
    box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
}

bool HasNaN(const vec3& p) { return p.x != p.x || p.y != p.y || p.z != p.z; }

void Expand(vok::sAabb& box, float r) {
    const vec3 e(r, r, r);
    box.lo -= e;
    box.hi += e;
}

}  // namespace

cLevel::cLevel(const std::string& name) : vok::cWidget(name) {
    // Handle 0: the null object every failed lookup yields.
    new cObject(this);
    m_LayerOffsets[0] = Random(0, 1);
    m_LayerOffsets[1] = Random(0, 1);
}

cLevel::~cLevel() { ClearObjects(); }

void cLevel::Tick() {
    m_CountAnswers.clear();
    const int st = GetState();
    if (st >= 0 && st <= 3) {
        if (st == e_LevelFinish && GetResult() == e_ResultAborted) {
            Clear();
            m_Host->EndLevel(*this);
            SetState(e_LevelNone);
        } else {
            m_LayerOffsets[0] += 0.0001f;
            m_LayerOffsets[1] += 0.0006f;
            for (cObject* o : m_Objects) o->Tick();
        }
    }
    FlushRemovals();
}

void cLevel::Update(float dt) {
    m_CountAnswers.clear();
    const int st = GetState();
    if (st >= 0 && st < 3) {
        for (cObject* o : m_Objects) o->Update(dt);
        DetectCollisions();
        UpdateBonusTimers(dt);
    } else if (st == e_LevelFinish) {
        // Balls freeze once the level is over.
        for (cObject* o : m_Objects)
            if (o->GetType() != e_TypeBall) o->Update(dt);
        DetectCollisions();
    }
    if (st == e_LevelPlaying || st == e_LevelFinish) SteerWithKeys(dt);
    FlushRemovals();
}

void cLevel::SteerWithKeys(float dt) {
    cBat* bat = GetBat();
    if (!bat) return;
    float x = bat->GetPosition().x;
    if (IsKeyHeld(kKeyLeft)) x -= 100 * dt;
    if (IsKeyHeld(kKeyRight)) x += 100 * dt;
    SteerBat(x);
}

void cLevel::SteerBat(float x) {
    cBat* bat = GetBat();
    if (!bat || bat->GetState() == 3 || bat->GetState() == 4) return;
    const vec3 p = bat->GetPosition();
    bat->SetPosition(std::clamp(x, m_BatMinX, std::max(m_BatMinX, m_BatMaxX)), p.y, p.z);
}

void cLevel::Render() {
    RenderObjects();
    RenderObjectsAlpha();
    if (m_RenderDebug || GetHost().GetSettings().iRenderInfo) RenderObjectsDebug();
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
    m_Host->StopMusic("music001", 1);
    ClearBonusIcons();
}

void cLevel::OnInput(int kind, int code) {
    TrackInput(kind, code);
    const int st = GetState();
    cBat* bat = GetBat();
    if ((st == e_LevelPlaying || st == e_LevelFinish) && bat) {
        if ((kind == vok::e_InputKeyDown && code == kKeySpace) ||
            (kind == vok::e_InputButtonDown && code == 0))
            FireBat(true);
        else if ((kind == vok::e_InputKeyUp && code == kKeySpace) ||
                 (kind == vok::e_InputButtonUp && code == 0))
            bat->FireGun(false);
        else if (kind == vok::e_InputButtonDown && code == 1)
            bat->FireGun(false);
        else if (kind == vok::e_InputMouseMove)
            SteerBat(bat->GetPosition().x + GetHost().GetSettings().fMouseSpeed * vok::MouseMoveX(code));
    }
    if ((kind == vok::e_InputKeyDown && code == kKeyEscape) || (kind == vok::e_InputButtonDown && code == 1))
        m_Host->OpenWindow("escape");
}

void cLevel::TrackInput(int kind, int code) {
    if ((kind == vok::e_InputKeyDown || kind == vok::e_InputKeyUp) && code >= 0 && code < 256)
        m_Keys[code] = kind == vok::e_InputKeyDown;
    if ((kind == vok::e_InputButtonDown || kind == vok::e_InputButtonUp) && code >= 0 && code < 3)
        m_Buttons[code] = kind == vok::e_InputButtonDown;
}

void cLevel::FireBat(bool on) {
    cBat* bat = GetBat();
    if (!bat) return;
    if (!on) {
        bat->FireGun(false);
        return;
    }
    bat->ReleaseBalls();
    bat->FireGun(true);
    bat->FireLaser();
    bat->FireCannon();
}

float& cLevel::BonusTimer(int kind) {
    for (size_t i = 0; i < m_BonusTimers.size(); ++i)
        if (kTimedBonuses[i] == kind) return m_BonusTimers[i];
    m_NoTimer = 0;
    return m_NoTimer;
}

float cLevel::GetBonusTimer(int kind) const {
    for (size_t i = 0; i < m_BonusTimers.size(); ++i)
        if (kTimedBonuses[i] == kind) return m_BonusTimers[i];
    return 0;
}

void cLevel::CountDownBonus(float& timer, int kind, float dt) {
    if (timer <= 0) return;
    timer -= dt;
    if (timer <= 0) {
        timer = 0;
        OnBonusEnd(kind);
    }
}

int cLevel::GetScore() const { return GetPlayer().m_Score; }

void cLevel::AddScore(int n) { GetPlayer().m_Score += n; }

int cLevel::GetLives() const { return GetPlayer().m_Lives; }

void cLevel::AddLife(int n) {
    GetPlayer().m_Lives += n;
    PlaySound("life");
}

void cLevel::LoseLife(int n) {
    OnBonusEnd(0);
    if (!GetHost().GetSettings().iCheatMode) GetPlayer().m_Lives -= n;
    PlaySound("life_dec");
}

int cLevel::GetRobotKills() const { return GetPlayer().m_Robots; }

void cLevel::IncRobotKills() { ++GetPlayer().m_Robots; }

void cLevel::DecRobotKills() { --GetPlayer().m_Robots; }

cBat* cLevel::GetBat() {
    if (!IsObject(m_Bat)) return nullptr;
    cObject* o = GetObject(m_Bat);
    return o->GetType() == e_TypeBat ? static_cast<cBat*>(o) : nullptr;
}

void cLevel::CatchBall(tHandle bat, tHandle ball) {
    if (!IsObject(bat) || IsButtonHeld(0)) return;
    cObject* o = GetObject(bat);
    if (o->GetType() == e_TypeBat) static_cast<cBat*>(o)->HoldBall(ball);
}

cLevel::tHandle cLevel::PickRandomBrick() {
    std::vector<tHandle> found;
    for (cObject* o = FindFirst(e_TypeBrick); o != GetNullObject(); o = FindNext())
        if (o->GetState() != 2 && static_cast<cBrick*>(o)->GetDamage() > 0) found.push_back(o->GetHandle());
    if (found.empty()) return 0;
    return found[RandomIndex(static_cast<int>(found.size()))];
}

cLevel::tHandle cLevel::AddBat(const std::string& baseName) {
    auto* bat = new cArmedBat(this);
    bat->SetBase(baseName, baseName);
    bat->SetPosition(0, GetBottom(), 0);
    if (IsObject(m_FieldWall)) {
        m_BatMinX += bat->GetWidth() / 2;
        m_BatMaxX -= bat->GetWidth() / 2;
    }
    m_Bat = bat->GetHandle();
    return m_Bat;
}

cLevel::tHandle cLevel::AddWall(const std::string& outline) {
    const std::vector<std::string> pieces = SplitPieces(outline, ' ');
    if (pieces.size() < 2) {
        LogWarning("cLevel", "AddWall: wall points is not enough\n");
        return 0;
    }
    std::vector<vec3> points;
    for (const std::string& piece : pieces) {
        const std::vector<std::string> xy = SplitPieces(piece, ',');
        if (xy.size() != 2) {
            LogWarning("cLevel", "AddWall: invalid point found\n");
            return 0;
        }
        points.emplace_back(ReadGameFloat(xy[0]), ReadGameFloat(xy[1]), 0.f);
    }
    auto* wall = new cWall(this, points);
    m_BatMinX = points.front().x;
    m_BatMaxX = points.back().x;
    m_FieldWall = wall->GetHandle();
    return m_FieldWall;
}

cLevel::tHandle cLevel::AddBall(const std::string& mode) {
    auto* ball = new cBall(this);
    cBat* bat = GetBat();
    if (mode == "attach" && bat) {
        ball->SetPosition(bat->GetPosition() + vec3(3, 0, 0));
        bat->HoldBall(ball->GetHandle());
    }
    return ball->GetHandle();
}

cBrick* cLevel::MakeBrick(int kind) { return MakeBrickOfKind(this, kind); }

cLevel::tHandle cLevel::AddBrick(const std::string& line) {
    const std::vector<std::string> pieces = SplitPieces(line, ',');
    if (pieces.size() < 9) return 0;
    cBrick* brick = MakeBrick(ReadGameInt(pieces[8]));
    brick->FromString(line);
    return brick->GetHandle();
}

namespace {

vec3 ReadPoint(const std::string& text) {
    const std::vector<std::string> xyz = SplitPieces(text, ',');
    vec3 p;
    for (size_t i = 0; i < 3 && i < xyz.size(); ++i) p[static_cast<int>(i)] = ReadGameFloat(xyz[i]);
    return p;
}

}  // namespace

bool cLevel::ReadGroupPoints(int anim, const std::vector<std::string>& tokens,
                             const std::vector<std::string>& splines, std::vector<vec3>& points) {
    if (anim == 1) {
        points = {ReadPoint(tokens[3]), ReadPoint(tokens[4])};
    } else if (anim == 2) {
        points = {ReadPoint(tokens[3])};
    } else if (anim == 3) {
        const int index = ReadGameInt(tokens[3]);
        if (index < 0 || index >= static_cast<int>(splines.size())) {
            LogWarning("cLevel", "AddGroup: parameter <points> invalid\n");
            return false;
        }
        for (const std::string& piece : SplitPieces(splines[index], ' ')) {
            if (SplitPieces(piece, ',').size() != 3) {
                LogWarning("cLevel", "AddGroup: parameter <points> invalid - spline is not correct\n");
                return false;
            }
            points.push_back(ReadPoint(piece));
        }
    }
    return true;
}

cLevel::tHandle cLevel::AddGroup(const std::string& parameters, const std::vector<std::string>& splines) {
    const std::vector<std::string> tokens = SplitPieces(parameters, ' ');
    if (tokens.size() < 5) {
        LogWarning("cLevel", "AddGroup: param invalid\n");
        return 0;
    }
    const int anim = ReadGameInt(tokens[0]);
    if (anim < 0 || anim > 3) {
        LogWarning("cLevel", "AddGroup: param <anim> invalid\n");
        return 0;
    }
    const float time = ReadGameFloat(tokens[1]);
    if (time < 0) {
        LogWarning("cLevel", "AddGroup: param <time> invalid\n");
        return 0;
    }
    const int reserved = ReadGameInt(tokens[2]);
    std::vector<vec3> points;
    if (!ReadGroupPoints(anim, tokens, splines, points)) return 0;
    const size_t first = anim == 1 ? 5 : 4;
    std::vector<int> numbers;
    for (size_t i = first; i < tokens.size(); ++i) {
        const int n = ReadGameInt(tokens[i]);
        if (n >= 0) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    if (numbers.empty()) {
        LogWarning("cLevel", "AddGroup: parameter <indices> invalid\n");
        return 0;
    }
    const tHandle group = CreateGroup(anim, points, time, reserved);
    if (group == 0) return 0;
    int count = 0;
    for (cObject* o = FindFirst(e_TypeBrick); o != GetNullObject(); o = FindNext(), ++count) {
        const auto it = std::find(numbers.begin(), numbers.end(), count);
        if (it == numbers.end()) continue;
        static_cast<cBrick*>(o)->AttachToGroup(group);
        numbers.erase(it);
    }
    if (!numbers.empty())
        LogWarning("cLevel",
                   "AddGroup: parameter <indices> invalid - not all indices used, but group created\n");
    return group;
}

int cLevel::SetScene(const std::string& name) {
    m_Scene = name;
    return 0;
}

int cLevel::SetBackground(const std::string& name) {
    m_Background = name;
    return 0;
}

cLevel::tHandle cLevel::AddBoss(const std::string& token) {
    cObject* boss = MakeBoss(token);
    if (!boss) return 0;
    ++m_BossCount;
    m_BossStrength += GetBossStrength(boss);
    return boss->GetHandle();
}

void cLevel::Clear() {
    ClearObjects();
    m_BossStrength = m_BossDamage = 0;
    m_Bat = 0;
    m_Scene.clear();
    m_BossCount = 0;
    m_BatMinX = m_BatMaxX = 0;
    m_DestroyedBricks.clear();
    ClearBonusEffects();
    OnBonusEnd(0);
    m_Tip.clear();
}

void cLevel::PlaceBosses() {}

bool cLevel::OnObjectDestroyed(cObject* object) {
    if (!object || object == GetNullObject()) return false;
    if (object->IsType(e_FamilyBrick)) ++GetHost().GetCounts().bricksDestroyed;
    if (object->IsType(e_FamilyRobot)) CountRobotKill(*this, static_cast<cRobot*>(object));
    if (object->IsType(e_TypeBoss) && HasBoss()) {
        --m_BossCount;
        if (m_BossCount <= 0) {
            SetResult(e_ResultWon);
            SetState(e_LevelFinish);
        }
    }
    return true;
}

void cLevel::FreezeRobots(bool on) {
    for (cObject* o : m_Objects)
        if (o->IsType(e_FamilyRobot)) static_cast<cRobot*>(o)->SetFrozen(on);
}

void cLevel::RaiseGateCountdowns(float seconds, uint32_t type) {
    for (cObject* o : m_Objects)
        if (o->GetType() == e_TypeGate) static_cast<cGate*>(o)->RaiseCountdowns(seconds, type);
}

bool cLevel::OnStateChange(int, int newState) {
    if (newState == e_LevelLostLife) RaiseGateCountdowns(GetBalance().fTimeDestroyRobots, e_FamilyRobot);
    if (newState != e_LevelFinish) return true;
    if (cBat* bat = GetBat()) bat->ReleaseBalls();
    for (cObject* o : m_Objects)
        if (o->GetType() == e_TypeBall || o->IsType(e_FamilyShell)) o->SetState(2);
    if (!HasBoss()) TurnRobotsIntoBonuses(*this);
    if (GetResult() == e_ResultWon) PlaySound("level_success");
    if (GetResult() == e_ResultLost) PlaySound("level_fail");
    return true;
}

void cLevel::SetState(int state) {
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
    if (!object || object->GetCollisionGroup() == e_GroupNone || !object->IsType(e_FamilyBrick)) return false;
    const uint32_t type = object->GetType();
    return static_cast<cBrick*>(object)->GetStrength() != 0 && type != e_TypeGate && type != e_TypeFlak;
}

const char* GetLevelStateName(int state) {
    switch (state) {
        case -1:
            return "None";
        case 0:
            return "Start";
        case 1:
            return "Playing";
        case 2:
            return "Lost life";
        case 3:
            return "Finish";
        default:
            return "Unknown";
    }
}

cObject* cLevel::GetObject(tHandle handle) { return m_Objects.Get(handle); }

cObject* cLevel::GetNullObject() { return m_Objects.Front(); }

bool cLevel::IsObject(tHandle handle) { return handle != 0 && GetObject(handle) != GetNullObject(); }

bool cLevel::Matches(cObject* o, uint32_t type) const {
    if (type < 0x10000 || (type & 0xFFFF) != 0) return o->GetType() == type;
    return o->IsType(type);
}

int cLevel::CountObjects(uint32_t type) {
    if (type == 0) return m_Objects.Count() > 0 ? static_cast<int>(m_Objects.Count()) - 1 : 0;
    if (m_CountedAt != m_Objects.GetChanges()) {
        m_CountAnswers.clear();
        m_CountedAt = m_Objects.GetChanges();
    }
    for (const sCountAnswer& a : m_CountAnswers)
        if (a.type == type) return a.count;
    int n = 0;
    for (cObject* o : m_Objects)
        if (!IsQueued(o->GetHandle()) && Matches(o, type)) ++n;
    m_CountAnswers.push_back({type, n});
    return n;
}

cObject* cLevel::FindFrom(vok::vlist_ptr<cObject>::iterator it) {
    for (; it != m_Objects.end(); ++it) {
        cObject* o = *it;
        if (!IsQueued(o->GetHandle()) && Matches(o, m_CursorType)) {
            m_Cursor = o->GetHandle();
            return o;
        }
    }
    m_Cursor = 0;
    return GetNullObject();
}

cObject* cLevel::FindFirst(uint32_t type) {
    m_CursorType = type;
    return FindFrom(m_Objects.begin());
}

cObject* cLevel::FindNext() {
    // A cursor whose object is gone ends the walk.
    if (m_Cursor == 0 || !m_Objects.IsLive(m_Cursor)) return GetNullObject();
    return FindFrom(m_Objects.After(m_Cursor));
}

void cLevel::ScheduleRemove(tHandle handle) {
    m_RemovalQueue.push_back(handle);
    if (m_Queued.size() <= handle) m_Queued.resize(handle + 1, 0);
    m_Queued[handle] = 1;
    m_CountAnswers.clear();
}

void cLevel::FlushRemovals() {
    // Deleting may queue more objects; they go in the same flush.
    for (size_t i = 0; i < m_RemovalQueue.size(); ++i) {
        cObject* o = GetObject(m_RemovalQueue[i]);
        if (o && o != GetNullObject()) delete o;
    }
    for (tHandle h : m_RemovalQueue)
        if (h < m_Queued.size()) m_Queued[h] = 0;
    m_RemovalQueue.clear();
}

void cLevel::ClearObjects() {
    m_Objects.Clear();
    m_Movers.clear();
    m_Obstacles.clear();
    m_GroupsHaveGaps = false;
    m_RemovalQueue.clear();
    m_Queued.clear();
    m_Cursor = 0;
    m_FieldWall = 0;
    m_PassMark.clear();
    m_ContactsDirty = true;
    m_GridsBuilt = false;
}

bool cLevel::IsInsideField(const vec3& p) {
    if (m_FieldWall == 0) return true;
    if (!IsObject(m_FieldWall)) return false;
    return IsInsideOutline(GetObject(m_FieldWall), p);
}

bool cLevel::IsInsideOutline(cObject* wall, const vec3& p) {
    if (wall->GetType() != e_TypeWall) return true;
    return static_cast<cWall*>(wall)->IsInside(p);
}

std::vector<cLevel::tHandle>* cLevel::GroupList(int group) {
    if (group == e_GroupMover) return &m_Movers;
    if (group == e_GroupObstacle) return &m_Obstacles;
    return nullptr;
}

void cLevel::JoinCollisionGroup(int group, tHandle handle) {
    if (std::vector<tHandle>* list = GroupList(group)) {
        list->push_back(handle);
        m_ContactsDirty = true;
    }
}

void cLevel::LeaveCollisionGroup(int group, tHandle handle) {
    std::vector<tHandle>* list = GroupList(group);
    if (!list) return;
    if (m_InPass) {
        // The pass walks these lists by index: leave a gap instead.
        for (tHandle& h : *list)
            if (h == handle) h = 0;
        m_GroupsHaveGaps = true;
    } else {
        list->erase(std::remove(list->begin(), list->end(), handle), list->end());
    }
    m_ContactsDirty = true;
}

void cLevel::CompactGroups() {
    if (!m_GroupsHaveGaps) return;
    m_Movers.erase(std::remove(m_Movers.begin(), m_Movers.end(), 0u), m_Movers.end());
    m_Obstacles.erase(std::remove(m_Obstacles.begin(), m_Obstacles.end(), 0u), m_Obstacles.end());
    m_GroupsHaveGaps = false;
}

bool cLevel::TestPair(float* distance, int*, int*, cObject* a, cObject* b) {
    if (a->GetBoundCount() == 0 || b->GetBoundCount() == 0) return false;
    if (!a->CanCollide(b) || !b->CanCollide(a)) return false;
    return a->TestCollision(distance, nullptr, nullptr, b);
}

bool cLevel::HasContactBounds(cObject* o) { return o && o != GetNullObject() && o->GetBoundCount() > 0; }

// The box around the centres of the object's bounds (along its motion since
// the last commit when swept), with the largest reach, growth and spread of
// its bounds.
bool cLevel::ContactBox(cObject* o, bool swept, vok::sAabb& box, float& reach, float& growth, float& spread) {
    const unsigned n = o->GetBoundCount();
    if (n == 0) return false;
    const mat4& world = o->GetWorld();
    const vec3 d = swept ? world.Translation() - o->GetPrevious().Translation() : vec3();
    box.lo = vec3(kFarAway, kFarAway, kFarAway);
    box.hi = -box.lo;
    reach = growth = 0;
    spread = 1;
    bool nan = false;
    for (unsigned i = 0; i < n; ++i) {
        const vok::cBound* b = o->GetBound(i);
        const mat4 M = b->GetPlacement(o->GetBoundTransform(i)) * world;
        const vec3 c = M.Translation();
        nan = nan || HasNaN(c) || HasNaN(d);
        Grow(box, c);
        Grow(box, c - d);
        const vok::sBoundReach r = vok::GetBoundReach(*b, M);
        reach = std::max(reach, r.extent);
        growth = std::max(growth, r.growth);
        spread = std::max(spread, r.spread);
    }
    if (nan) {
        const float q = std::numeric_limits<float>::quiet_NaN();
        box.lo = box.hi = vec3(q, q, q);
    }
    return true;
}

// The obstacle's box, taken from the last pass when its only bound, the
// bound's shape and placement and the object's world matrix are the same.
bool cLevel::ObstacleBox(size_t i, cObject* o, float& spread) {
    if (o->GetBoundCount() != 1)
        return ContactBox(o, false, m_ObstacleBoxes[i], m_ObstacleReach[i], m_ObstacleGrowth[i], spread);
    sBoxInputs& in = m_ObstacleInputs[i];
    const vok::cBound* b = o->GetBound(0);
    const mat4& placement = b->GetPlacement(o->GetBoundTransform(0));
    const mat4& world = o->GetWorld();
    const int kind = b->GetType();
    const vec3 size = b->GetSize();
    if (in.handle != o->GetHandle() || in.bound != b || in.kind != kind ||
        std::memcmp(&in.size, &size, sizeof size) != 0 ||
        std::memcmp(&in.placement, &placement, sizeof placement) != 0 ||
        std::memcmp(&in.world, &world, sizeof world) != 0) {
        in.handle = o->GetHandle();
        in.bound = b;
        in.kind = kind;
        in.size = size;
        in.placement = placement;
        in.world = world;
        ContactBox(o, false, in.box, in.reach, in.growth, in.spread);
    }
    m_ObstacleBoxes[i] = in.box;
    m_ObstacleReach[i] = in.reach;
    m_ObstacleGrowth[i] = in.growth;
    spread = in.spread;
    return true;
}

// Boxes for the movers from `firstMover` on and for every obstacle, grown so
// that two boxes that do not overlap hold bounds that cannot meet.
void cLevel::RebuildContactBoxes(size_t firstMover) {
    const size_t nm = m_Movers.size(), no = m_Obstacles.size();
    m_MoverBoxes.resize(nm);
    m_MoverBoxUsed.resize(nm);
    m_MoverBroad.resize(nm);
    m_MoverReach.resize(nm);
    m_MoverGrowth.resize(nm);
    m_ObstacleBoxes.resize(no);
    m_ObstacleBoxUsed.assign(no, 0);
    m_ObstacleReach.resize(no);
    m_ObstacleGrowth.resize(no);
    m_ObstacleInputs.resize(no);
    float spreadMax = 1;
    for (size_t i = firstMover; i < nm; ++i) {
        float spread = 1;
        m_MoverBoxUsed[i] = m_MoverBroad[i] = 0;
        cObject* o = GetObject(m_Movers[i]);
        if (m_Movers[i] && HasContactBounds(o)) {
            m_MoverBoxUsed[i] =
                ContactBox(o, true, m_MoverBoxes[i], m_MoverReach[i], m_MoverGrowth[i], spread);
            m_MoverBroad[i] = o->UsesBoundContacts() && m_MoverBoxes[i].IsNumber();
        }
        spreadMax = std::max(spreadMax, spread);
    }
    for (size_t i = 0; i < no; ++i) {
        float spread = 1;
        cObject* o = GetObject(m_Obstacles[i]);
        if (m_Obstacles[i] && HasContactBounds(o)) m_ObstacleBoxUsed[i] = ObstacleBox(i, o, spread);
        spreadMax = std::max(spreadMax, spread);
    }
    // A tester's growth widens its target by at most spreadMax, so each box
    // takes its own reach plus its growth at that spread.
    for (size_t i = firstMover; i < nm; ++i)
        if (m_MoverBoxUsed[i])
            Expand(m_MoverBoxes[i],
                   (m_MoverReach[i] + m_MoverGrowth[i] * spreadMax) * kReachScale + kReachSlack);
    for (size_t i = 0; i < no; ++i)
        if (m_ObstacleBoxUsed[i])
            Expand(m_ObstacleBoxes[i],
                   (m_ObstacleReach[i] + m_ObstacleGrowth[i] * spreadMax) * kReachScale + kReachSlack);
    // Movers whose contacts do not follow their bounds are offered to every
    // earlier mover: their grid box is made "anywhere". Entries before
    // firstMover are stale and never asked for.
    m_MoverGridBoxes.resize(nm);
    const float anywhere = std::numeric_limits<float>::quiet_NaN();
    for (size_t i = firstMover; i < nm; ++i) {
        m_MoverGridBoxes[i] = m_MoverBoxes[i];
        if (m_MoverBoxUsed[i] && !m_MoverBroad[i]) m_MoverGridBoxes[i].lo.x = anywhere;
    }
    // Most contacts change few boxes, and most of those stay in their cells.
    if (m_GridsBuilt) {
        m_Grid.Update(m_ObstacleBoxes, m_ObstacleBoxUsed);
        m_MoverGrid.Update(m_MoverGridBoxes, m_MoverBoxUsed);
    } else {
        m_Grid.Build(m_ObstacleBoxes, m_ObstacleBoxUsed);
        m_MoverGrid.Build(m_MoverGridBoxes, m_MoverBoxUsed);
    }
    m_GridsBuilt = true;
    m_ContactsDirty = false;
}

void cLevel::OfferContact(cObject* m, cObject* other, bool bothWays, float& best, cObject*& hit) {
    float t = 0;
    if (TestPair(&t, nullptr, nullptr, m, other) && t < best) {
        best = t;
        hit = other;
        return;
    }
    if (!bothWays) return;
    t = 0;
    if (TestPair(&t, nullptr, nullptr, other, m) && t < best) {
        best = t;
        hit = other;
    }
}

cObject* cLevel::FindContact(size_t i, cObject* m) {
    float best = kFarAway;
    cObject* hit = nullptr;
    const vok::sAabb& box = m_MoverBoxes[i];
    const bool broad = m->UsesBoundContacts() && m_MoverBoxUsed[i] && box.IsNumber();
    // Pairs of movers are examined on the earlier mover's turn only. Nothing
    // changes during a turn, so what the boxes were built from still holds.
    // The grids hold only entries that had bounds when the boxes were made,
    // and nothing has changed since.
    if (broad) {
        m_MoverGrid.Query(box, m_Candidates);
        for (int j : m_Candidates)
            if (static_cast<size_t>(j) > i) OfferContact(m, GetObject(m_Movers[j]), true, best, hit);
    } else {
        for (size_t j = i + 1; j < m_Movers.size(); ++j) {
            if (j < m_MoverBoxUsed.size() && !m_MoverBoxUsed[j]) continue;  // gone or without bounds
            cObject* d = GetObject(m_Movers[j]);
            if (m_Movers[j] && HasContactBounds(d)) OfferContact(m, d, true, best, hit);
        }
    }
    if (broad) {
        m_Grid.Query(box, m_Candidates);
        for (int k : m_Candidates) OfferContact(m, GetObject(m_Obstacles[k]), false, best, hit);
    } else {
        for (size_t k = 0; k < m_Obstacles.size(); ++k) {
            cObject* o = GetObject(m_Obstacles[k]);
            if (m_Obstacles[k] && HasContactBounds(o)) OfferContact(m, o, false, best, hit);
        }
    }
    return hit;
}

void cLevel::DetectCollisions() {
    CompactGroups();
    m_InPass = true;
    m_ContactsDirty = true;
    if (++m_PassId == 0) {
        std::fill(m_PassMark.begin(), m_PassMark.end(), 0);
        m_PassId = 1;
    }
    // The list may grow while it is walked (objects made by OnCollide).
    for (size_t i = 0; i < m_Movers.size(); ++i) {
        const tHandle h = m_Movers[i];
        if (h == 0) continue;
        if (m_PassMark.size() <= h) m_PassMark.resize(h + 1, 0);
        // A mover that left and rejoined during the pass has had its turn.
        if (m_PassMark[h] == m_PassId) continue;
        m_PassMark[h] = m_PassId;
        cObject* m = GetObject(h);
        if (!HasContactBounds(m)) continue;
        if (m_ContactsDirty) RebuildContactBoxes(i);
        if (cObject* hit = FindContact(i, m)) {
            m->OnCollide(hit);
            hit->OnCollide(m);
            // Either side may have moved, changed its bounds or made objects.
            m_ContactsDirty = true;
        }
        m->CommitMotion();
    }
    m_InPass = false;
    CompactGroups();
}
