/*
 * Drives the gate's state machine and its robot release. Tick moves the gate Closed, Opening,
 * Open, Closing and back to Closed. A closed gate with nothing pending calls Release, which spawns
 * at most one robot per call and counts it as pending; a pending count opens the doors until no
 * robot of this gate is within kNear. Update runs the door clock and the per-kind countdowns. Door
 * motion follows the mesh's "open" clip if there is one, and the door clock otherwise.
 */
#include "game/objects/gate.h"

#include <cstdio>

#include "game/objects/robot.h"
#include "game/objects/world.h"
#include "game/rules/textread.h"
#include "engine/base/tick.h"

namespace {

using vok::kTickTime;
constexpr float kNear = 15;
// This delay is added to a kind's period after each release.
constexpr float kSpawnDelay = 3.0f;

// The index order matches the order of periods in the level line.
const uint32_t kKindTypes[cGate::kKinds] = {e_TypeProvider, e_TypeRepairer, e_TypeGuard, e_TypeKamikaze};
const char* const kKindNames[cGate::kKinds] = {"provider", "repairer", "guard", "kamikaze"};

}  // namespace

std::string cGate::KindName(uint32_t type) {
    const int i = KindIndex(type);
    // Unknown types give an empty name.
    return i < 0 ? "" : kKindNames[i];
}

int cGate::KindIndex(uint32_t type) {
    for (int i = 0; i < kKinds; ++i)
        if (kKindTypes[i] == type) return i;
    return -1;
}

// An index out of range gives the robot family id, which RaiseCountdowns reads as every kind.
uint32_t cGate::KindType(int index) { return index >= 0 && index < kKinds ? kKindTypes[index] : e_TypeRobot; }

void cGate::SetState(int state) {
    // Hits that would destroy the gate break it.
    const bool destroy = state == static_cast<int>(eGateState::Destroyed);
    cBrick::SetState(destroy ? static_cast<int>(eGateState::Broken) : state);
}

bool cGate::OnStateChange(int oldState, int newState) {
    const auto from = static_cast<eGateState>(oldState), to = static_cast<eGateState>(newState);
    // Destroyed reached by any route other than this class's SetState is refused.
    if (to == eGateState::Destroyed) return false;
    if (to == eGateState::Opening || to == eGateState::Closing) m_DoorClock = kOpenTime;
    // Leaving Broken restarts the idle loop that breaking stopped.
    if (from == eGateState::Broken && to != eGateState::Broken && m_Animation.HasNode("base"))
        m_Animation.Play("base", vok::cFrameCounter::e_LoopForward, true);
    if (m_Animation.HasNode("open")) {
        if (to == eGateState::Opening) m_Animation.Play("open", vok::cFrameCounter::e_Forward, true);
        if (to == eGateState::Closing || to == eGateState::Broken)
            m_Animation.Play("open", vok::cFrameCounter::e_Backward, true);
    }
    if (to == eGateState::Broken) {
        m_SmokeClock = 0;
        m_DoorClock = kOpenTime;
        if (m_Animation.HasNode("base")) m_Animation.Stop("base");
        // Robots still emerging from this gate die with it.
        BreakRobotsInside();
    }
    return cBrick::OnStateChange(oldState, newState);
}

void cGate::BreakRobotsInside() {
    if (!m_Owner) return;
    for (cObject* o : *m_Owner)
        if (o->IsType(e_FamilyGateRobot) && o->IsIn(eRobotState::Emerging) &&
            static_cast<cGateRobot*>(o)->GetGate() == GetHandle())
            o->SetState(eRobotState::Dying);
}

void cGate::Tick() {
    cBrick::Tick();
    switch (GetStateAs<eGateState>()) {
        case eGateState::Closed:
            // Release may raise the pending count, which opens the doors on the same tick; a
            // RaisePending call from elsewhere opens them too.
            if (m_Pending < 1) Release();
            if (m_Pending >= 1) SetState(eGateState::Opening);
            break;
        case eGateState::Opening:
            if (!IsDoorMoving()) SetState(eGateState::Open);
            break;
        case eGateState::Open:
            // The gate stays open only while robots are pending and one of its own robots is
            // within 15 units; on closing it forgets the pending count.
            if (!(m_Pending > 0 && HasRobotNear(kNear))) {
                SetState(eGateState::Closing);
                m_Pending = 0;
            }
            break;
        case eGateState::Closing:
            if (!IsDoorMoving()) SetState(eGateState::Closed);
            break;
        case eGateState::Broken:
            // Smoke rises from a broken gate (the sparks come with the
            // effects).
            m_SmokeClock += kTickTime;
            // The smoke clock wraps every second.
            if (m_SmokeClock >= 1.0f) m_SmokeClock = 0;
            break;
        default:
            break;
    }
}

void cGate::Release() {
    if (!m_Owner) return;
    // Kinds are tried in the order provider, repairer, guard, kamikaze, and only kinds that have a
    // period listed.
    for (int i = 0; i < kKinds && i < static_cast<int>(m_Periods.size()); ++i) {
        if (m_Periods[i] == 0 || m_Countdowns[i] > 0) continue;
        const tHandle h = m_Owner->AddRobot(KindName(KindType(i)));
        // If the spawn fails, the next kind is tried.
        if (!h) continue;
        // A period of 10 makes the next robot of that kind due 13 s later.
        m_Countdowns[i] = m_Periods[i] + kSpawnDelay;
        ++m_Pending;
        cObject* robot = m_Owner->GetObject(h);
        if (robot->IsType(e_FamilyGateRobot)) static_cast<cGateRobot*>(robot)->SetGate(GetHandle());
        robot->SetPosition(GetPosition());
        // At most one robot leaves per call.
        return;
    }
}

bool cGate::HasRobotNear(float distance) {
    if (!m_Owner) return false;
    const vec3 p = GetPosition();
    for (cObject* o : *m_Owner)
        if (o->IsType(e_FamilyGateRobot) && static_cast<cGateRobot*>(o)->GetGate() == GetHandle() &&
            Distance(o->GetPosition(), p) <= distance)
            return true;
    return false;
}

void cGate::Update(float dt) {
    cBrick::Update(dt);
    // The clock is clamped so it never drops below 0.
    if (m_DoorClock > 0) m_DoorClock = m_DoorClock > dt ? m_DoorClock - dt : 0;
    m_Animation.Update(dt);
    // A broken gate's countdowns are frozen, and a countdown may run below 0 until Release uses
    // it.
    if (!IsUsable()) return;
    for (size_t i = 0; i < m_Countdowns.size(); ++i)
        if (m_Periods[i] != 0 && m_Countdowns[i] > 0) m_Countdowns[i] -= dt;
}

void cGate::OnCollide(cObject* other) {
    // A broken gate takes no hits; a ball only makes the wall sound.
    if (IsUsable()) {
        cBrick::OnCollide(other);
    } else if (other->GetType() == e_TypeBall && m_Owner) {
        m_Owner->PlaySound("ball_wall");
    }
}

void cGate::SetDamage(float d) {
    cBrick::SetDamage(d);
    // A repair that lifts strength above damage returns a broken gate to Closed.
    if (!IsUsable() && GetStrength() > GetDamage()) SetState(eGateState::Closed);
}

void cGate::RaiseCountdowns(float x, uint32_t type) {
    for (size_t i = 0; i < m_Countdowns.size(); ++i) {
        if (type != e_TypeRobot && KindType(static_cast<int>(i)) != type) continue;
        // Countdown 2 with x 5 gives 7; with x 0 and a period of 10, the countdown becomes 10 only
        // if that is larger.
        const float c = x != 0 ? m_Countdowns[i] + x : m_Periods[i];
        if (c > m_Countdowns[i]) m_Countdowns[i] = c;
    }
}

void cGate::ParsePeriods(const std::string& text) {
    m_Periods.clear();
    m_Countdowns.clear();
    // Countdowns start at the full period, so the first robot of a kind comes one period after
    // loading.
    for (const std::string& piece : SplitPieces(text, ',')) {
        m_Periods.push_back(ReadGameFloat(piece));
        m_Countdowns.push_back(m_Periods.back());
    }
}

bool cGate::IsDoorMoving() const {
    return m_Animation.HasNode("open") ? m_Animation.IsPlaying("open") : m_DoorClock > 0;
}

const std::vector<int>* cGate::GetSurfaceFrames() const {
    return m_Animation.GetSurfaceFrames().empty() ? nullptr : &m_Animation.GetSurfaceFrames();
}

bool cGate::FromString(const std::string& line) {
    if (!cBrick::FromString(line)) return false;
    const std::vector<std::string> pieces = SplitPieces(line, ',');
    std::string periods;
    // Pieces from index 9 lose their braces and are rejoined, so "{10", "0", "5", "0}" becomes
    // "10,0,5,0".
    for (size_t i = 9; i < pieces.size(); ++i) {
        std::string piece;
        for (char c : pieces[i])
            if (c != '{' && c != '}') piece += c;
        if (!periods.empty()) periods += ',';
        periods += piece;
    }
    ParsePeriods(periods);
    m_Animation = vok::CopyAnimations(GetMeshSetName());
    // A "base" clip, when present, loops from loading on.
    if (m_Animation.HasNode("base")) m_Animation.Play("base", vok::cFrameCounter::e_LoopForward, true);
    return true;
}

std::string cGate::ToString() const {
    std::string line = cBrick::ToString();
    // An empty brick line stays empty, with no periods added.
    if (line.empty()) return line;
    line += ",{";
    for (size_t i = 0; i < m_Periods.size(); ++i) {
        char number[32];
        // Periods are written with one decimal, so 10 becomes "10.0".
        std::snprintf(number, sizeof number, "%s%.1f", i ? "," : "", m_Periods[i]);
        line += number;
    }
    return line + "}";
}
