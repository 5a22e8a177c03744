/*
 * Runs a timed scroller stage on top of cLevel. Bricks arrive as text: gate lines become objects
 * at once and every line is kept, while each group line becomes a formation, a list of indices
 * into those lines. During play, a random formation spawns every 1.7 to 3 seconds as bricks riding
 * a downward spline group. The stage is won when m_LevelTime runs out and lost when a brick
 * reaches the death line; either finish plays out over later ticks and ends in EndSelf, which
 * hands the level back to the host.
 */
#include "game/level/scroller.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/base/log.h"
#include "engine/base/tick.h"
#include "game/level/group.h"
#include "game/level/lvs.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/brick.h"
#include "game/objects/brick_kinds.h"
#include "game/objects/gate.h"
#include "game/objects/robotkinds.h"
#include "game/objects/wall.h"
#include "game/rules/random.h"
#include "game/rules/settings.h"

namespace {

using vok::kTickTime;
// Compared against the ninth field of a brick line to pick out gates.
constexpr int kGateCode = 8;
constexpr int kFinishPace = 7;  // a formation brick explodes every 7th tick of a won finish
// The bat has to rise this far above the field's top before a finished stage ends.
constexpr float kLeaveHeight = 50;
constexpr int kKeyDelete = 211;

// getline keeps empty inner fields, so "a,,b" gives three pieces and field 8 keeps its position.
std::vector<std::string> SplitAt(const std::string& text, char c) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, c)) out.push_back(piece);
    return out;
}

}  // namespace

int cScroller::s_FinishCounter = 0;
vec3 cScroller::s_FallVelocity{0, -0.2f, 0};

cScroller::cScroller() : cLevel("scroller") {}

cLevel::tHandle cScroller::AddWall(const std::string& outline) {
    const tHandle wall = cLevel::AddWall(outline);
    // The field box is taken once the wall exists; SpawnFormation draws its x range and path top
    // from it.
    if (wall) GetFieldBox(&m_FieldMin, &m_FieldMax);
    return wall;
}

cBrick* cScroller::MakeBrick(eBrickKind kind) {
    if (kind == eBrickKind::Gate) return Spawn<cGate>();
    return cLevel::MakeBrick(kind);
}

cLevel::tHandle cScroller::AddBrick(const std::string& line) {
    const std::vector<std::string> pieces = SplitAt(line, ',');
    tHandle gate = 0;
    // Only gate lines become objects now, and non-gate lines return 0. Every line, gates included,
    // is stored, so a formation index counts all brick lines in file order.
    if (pieces.size() >= 9 && std::atoi(pieces[8].c_str()) == kGateCode) gate = cLevel::AddBrick(line);
    m_BrickLines.push_back(line);
    return gate;
}

cLevel::tHandle cScroller::AddGroup(const std::string& parameters, const std::vector<std::string>&) {
    std::istringstream in(parameters);
    std::string token;
    std::vector<int> formation;
    for (int n = 0; in >> token; ++n) {
        // Tokens 0 to 2 are skipped; every later token must be a whole decimal number, and
        // anything else is logged and left out.
        if (n < 3) continue;
        char* end = nullptr;
        const long v = std::strtol(token.c_str(), &end, 10);
        // A negative index would name no brick line; it is dropped here so
        // that no later lookup can reach before the list.
        if (*end || v < 0) {
            LogWarning("cLevel", "AddGroup: brick index invalid: %s\n", token.c_str());
            continue;
        }
        formation.push_back(static_cast<int>(v));
    }
    // A group line with no usable index adds no formation. Nothing is spawned here, hence the 0
    // returned.
    if (!formation.empty()) m_Formations.push_back(formation);
    return 0;
}

cLevel::tHandle cScroller::AddRobot(const std::string& name) {
    // Guards stop at the balance's nGuardMax; at the cap, 0 is returned.
    if (name == "guard")
        return CountObjects(e_TypeGuard) >= GetBalance().nGuardMax ? 0 : Spawn<cGuard>()->GetHandle();
    LogWarning("cLevel", "AddRobot: param unknown: %s\n", name.c_str());
    return 0;
}

void cScroller::Clear() {
    m_BrickLines.clear();
    m_Formations.clear();
    m_LevelTime = 0;
    m_SpawnCountdown = 0;
    cLevel::Clear();
}

int cScroller::SpawnFormation() {
    if (m_Formations.empty()) return 0;
    const std::vector<int>& formation = m_Formations[RandomIndex(static_cast<int>(m_Formations.size()))];
    auto* group = Spawn<cGroup>();
    // The path has 10 to 15 points from the field's top down to the death line, each at a random x
    // across the field. It is run once, over a period of 10 to 15 seconds.
    const int n = 10 + RandomIndex(6);
    std::vector<vec3> points;
    for (int i = 0; i < n; ++i) {
        const float x = m_FieldMin.x + (m_FieldMax.x - m_FieldMin.x) * Random(0, 1);
        const float t = static_cast<float>(i) / static_cast<float>(n);
        points.emplace_back(x, (1 - t) * m_FieldMax.y + t * GetDeathLine(), 0.f);
    }
    const float period = 10 + 5 * Random(0, 1);
    group->Init(eGroupKind::Spline, points, period, static_cast<int>(eGroupPath::Once));
    std::vector<cBrick*> bricks;
    for (int index : formation) {
        // Indices past the stored lines are skipped, as are lines that yield no object.
        if (index < 0 || index >= static_cast<int>(m_BrickLines.size())) continue;
        const tHandle h = cLevel::AddBrick(m_BrickLines[static_cast<size_t>(index)]);
        if (!IsObject(h)) continue;
        auto* brick = static_cast<cBrick*>(GetObject(h));
        brick->AttachToGroup(group->GetHandle());
        bricks.push_back(brick);
    }
    // With no brick made, the group stays spawned and 1 is returned; DropEmptyFormations removes
    // it once it has left its Created state.
    if (bricks.empty()) return 1;
    vec3 lo = bricks.front()->GetPosition(), hi = lo;
    for (cBrick* b : bricks) {
        const vec3 p = b->GetPosition();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // Moves the formation so the centre of its bricks' bounding box sits on the path's first
    // point. Bricks spanning x 0 to 20, with the point at x 50, move by +40.
    const vec3 shift = points.front() - (lo + hi) * 0.5f;
    for (cBrick* b : bricks) {
        b->Move(shift);
        b->CommitMotion();
    }
    return 0;
}

bool cScroller::InLiveGroup(cObject* brick) {
    const tHandle g = static_cast<cBrick*>(brick)->GetGroup();
    return g != 0 && IsObject(g) && GetObject(g)->GetType() == e_TypeGroup;
}

int cScroller::CountFormationBricks() {
    int n = 0;
    for (cObject* o : Objects(e_FamilyBrick))
        if (InLiveGroup(o) && !o->IsIn(eBrickState::Destroyed)) ++n;
    return n;
}

void cScroller::Tick() {
    switch (GetState()) {
        case e_LevelStart:
            if (cBat* bat = GetBat())
                if (bat->IsIn(eBatState::Life)) SetState(e_LevelPlaying);
            break;
        case e_LevelPlaying:
        case e_LevelLostLife:
            TickRunning();
            break;
        case e_LevelFinish:
            if (GetResult() == e_ResultWon)
                TickWon();
            else if (GetResult() == e_ResultLost)
                TickLost();
            break;
        default:
            break;
    }
    cLevel::Tick();
}

void cScroller::TickRunning() {
    // On the menu background the clock stands still, so the stage never ends by time.
    if (!m_MenuBackground) m_LevelTime -= kTickTime;
    if (m_LevelTime <= 0) {
        SetResult(e_ResultWon);
        SetState(e_LevelFinish);
        return;
    }
    m_SpawnCountdown -= kTickTime;
    if (m_SpawnCountdown <= 0) {
        SpawnFormation();
        m_SpawnCountdown = Random(1.7f, 3);
    }
    for (cObject* o : Objects(e_FamilyBrick)) {
        const tHandle g = static_cast<cBrick*>(o)->GetGroup();
        // A stopped group has ended its path, and its bricks keep sinking by kSinkPerTick each
        // tick.
        if (InLiveGroup(o) && GetObject(g)->IsIn(eGroupState::Stopped)) o->Move(vec3(0, -kSinkPerTick, 0));
        // Gates, and bricks above the death line, go on. Any other brick there loses the stage in
        // play; on the menu background it is only removed.
        if (o->GetType() == e_TypeGate || o->GetPosition().y > GetDeathLine()) continue;
        if (m_MenuBackground) {
            ScheduleRemove(o->GetHandle());
        } else {
            SetResult(e_ResultLost);
            SetState(e_LevelFinish);
            return;
        }
    }
    DropEmptyFormations();
}

// A formation whose bricks are all gone leaves its group behind; without
// this the list grows by one group every two seconds (for ever as the menu
// background) and every tick walks them all.
void cScroller::DropEmptyFormations() {
    std::vector<tHandle> riding;
    for (cObject* o : Objects(e_FamilyBrick))
        if (InLiveGroup(o) && !o->IsIn(eBrickState::Destroyed)) riding.push_back(static_cast<cBrick*>(o)->GetGroup());
    for (cObject* o : Objects(e_TypeGroup))
        if (!o->IsIn(eGroupState::Created) && std::find(riding.begin(), riding.end(), o->GetHandle()) == riding.end())
            ScheduleRemove(o->GetHandle());
}

void cScroller::TickWon() {
    // One brick goes every seventh tick, so twelve formation bricks are gone after 84 ticks.
    if (++s_FinishCounter < kFinishPace) return;
    s_FinishCounter = 0;
    int left = 0;
    for (cObject* o : Objects(e_FamilyBrick)) {
        if (!InLiveGroup(o) || o->IsIn(eBrickState::Destroyed)) continue;
        // Only the first live formation brick is destroyed; the rest are just counted.
        if (left++ == 0) o->SetState(eBrickState::Destroyed);
    }
    cBat* bat = GetBat();
    // The bat leaves once no formation brick and no bonus remain, and the stage ends when the bat
    // is kLeaveHeight above the field's top.
    if (left == 0 && CountObjects(e_TypeBonus) == 0 && bat && !bat->IsLeaving())
        bat->SetState(eBatState::FlyingAway);
    if (bat && bat->GetPosition().y >= m_FieldMax.y + kLeaveHeight) EndSelf(false);
}

void cScroller::TickLost() {
    // Each lost tick, the fall speeds up downward and along -z; bricks reaching the death line are
    // removed.
    s_FallVelocity = s_FallVelocity + vec3(0, -0.01f, -0.03f);
    bool moved = false;
    for (cObject* o : Objects(e_FamilyBrick)) {
        if (!InLiveGroup(o)) continue;
        o->Move(s_FallVelocity);
        moved = true;
        if (o->GetPosition().y <= GetDeathLine()) {
            OnObjectDestroyed(o);
            o->Remove();
        }
    }
    cBat* bat = GetBat();
    if (bat && !bat->IsLeaving()) bat->SetState(eBatState::FlyingAway);
    if (!moved && bat && bat->GetPosition().y >= m_FieldMax.y + kLeaveHeight) EndSelf(true);
}

// The stage always ends as passed: the game goes on to the next level.
void cScroller::EndSelf(bool setWon) {
    // Clearing comes before EndLevel, and the level goes to e_LevelNone only after the host has
    // been told.
    Clear();
    if (setWon) SetResult(e_ResultWon);
    GetHost().EndLevel(*this);
    SetState(e_LevelNone);
}

bool cScroller::OnStateChange(eLevelState oldState, eLevelState newState) {
    cBat* bat = GetBat();
    if (newState == e_LevelStart) {
        if (bat) bat->SetState(eBatState::Birth);
    } else if (newState == e_LevelLostLife) {
        LoseLife(1);
        if (bat) bat->SetState(eBatState::Death);
    } else if (newState == e_LevelFinish) {
        // On finish every gate breaks and every group stops, so the remaining formations no longer
        // follow their paths.
        for (cObject* o : Objects(e_TypeGate)) o->SetState(eGateState::Broken);
        for (cObject* o : Objects(e_TypeGroup)) o->SetState(eGroupState::Stopped);
    }
    return cLevel::OnStateChange(oldState, newState);
}

void cScroller::OnInput(int kind, int code) {
    cLevel::OnInput(kind, code);
    // With cheat mode on, this key zeroes the clock, so the next running tick wins the stage.
    if (kind == vok::e_InputKeyDown && code == kKeyDelete && GetHost().GetSettings().iCheatMode) m_LevelTime = 0;
}

void StartScrollerStage(cScroller& level, float seconds) {
    level.SetLevelTime(seconds);
    level.OnBonus(e_BonusGun);
}
