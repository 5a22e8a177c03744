/*
 * Behaviour of the four robot kinds built on cWalkingRobot and cGateRobot. Each kind overrides
 * OnStateChange to set its speed and hit points on Emerging and to start its action on Acting,
 * then hands the change to the base class. Tick and Update run the base step first, and most of
 * them return early while frozen or without a level; they then move the robot between states. An
 * action ends by setting the robot back to Active, and OnStateChange turns that into follow-up
 * work such as going home or choosing the next target. Balls and bullets break body parts by the
 * damage count and show a hit effect where they touch.
 */
#include "game/objects/robotkinds.h"

#include <vector>

#include "engine/base/tick.h"
#include "game/effects/breakphysics.h"
#include "game/objects/bonus.h"
#include "game/objects/brick.h"
#include "game/objects/world.h"

namespace {

using vok::kTickTime;

// The repair sounds take turns across all repairers.
bool g_RepairTurn = false;

// A ball or a bullet counts as a shot; both the hit reactions and the kamikaze's early dive use
// this test.
bool IsHitByShot(cObject* other) {
    return other->GetType() == e_TypeBall || other->GetType() == e_TypeBullets;
}

// Takes x and y from the hitter and z from the robot's render position, so the effect appears
// where the shot touches, at the robot's depth.
vec3 HitPoint(const cRobot& robot, cObject* other) {
    const vec3 p = other->GetPosition();
    return {p.x, p.y, robot.GetRenderPosition().z};
}

}  // namespace

// Damage 1 breaks the left hand and right leg, and damage 2 the right hand and left leg; any other
// damage breaks nothing, but every shot still shows the radial hit effect.
void BreakCarrierParts(cRobot& robot, cObject* other) {
    if (!IsHitByShot(other)) return;
    const int damage = static_cast<int>(robot.GetDamage());
    if (damage == 1) {
        robot.BreakPart(cRobot::e_PartLeftHand);
        robot.BreakPart(cRobot::e_PartRightLeg);
    } else if (damage == 2) {
        robot.BreakPart(cRobot::e_PartRightHand);
        robot.BreakPart(cRobot::e_PartLeftLeg);
    }
    robot.HitEffect(HitPoint(robot, other), eBreakMotion::Radial);
}

// Guard.

cGuard::cGuard(cWorld* level) : cWalkingRobot(level) { SetBase("rob01", "rob01"); }

bool cGuard::OnStateChange(int oldState, int newState) {
    const auto from = static_cast<eRobotState>(oldState), to = static_cast<eRobotState>(newState);
    if (to == eRobotState::Emerging && m_Owner) {
        SetSpeed(m_Owner->GetBalance().fSpeedGuard);
        SetMaxDamage(4);
    }
    if (to == eRobotState::Acting) m_Heading.rate = 3.2f;
    if (from == eRobotState::Acting) m_Heading.rate = 1.5f;
    return cWalkingRobot::OnStateChange(oldState, newState);
}

void cGuard::Tick() {
    cWalkingRobot::Tick();
    if (m_Frozen || !m_Owner) return;
    if (IsIn(eRobotState::Active)) {
        TickActive();
    } else if (IsIn(eRobotState::Acting) && !IsTurning() && !IsShaking()) {
        if (m_Owner->IsObject(m_Target)) ShootAt(m_Owner->GetObject(m_Target)->GetPosition());
        SetState(eRobotState::Active);
        m_Target = 0;
    }
}

void cGuard::TickActive() {
    const cBalance& b = m_Owner->GetBalance();
    // Both clocks count in steps of kTickTime and only while their bonus runs; neither is reset
    // when its bonus stops, so a later run of that bonus starts from the time already gathered.
    if (m_Owner->IsBonusRunning(e_BonusRobotScore)) {
        m_DropClock += kTickTime;
        if (m_DropClock >= b.fTimeRobotScoreDelta) {
            m_Owner->AddBonus(e_BonusScore, GetPosition(), {0, -1, 0}, 0);
            m_DropClock = 0;
        }
    }
    if (m_Owner->IsBonusRunning(e_BonusEvilGuard)) {
        m_ShotClock += kTickTime;
        if (m_ShotClock >= b.fTimeEvilGuardDelta) {
            // The bat becomes the target, and Tick fires once the turn towards it has finished.
            m_Target = m_Owner->GetBatHandle();
            FaceObject(m_Target);
            SetState(eRobotState::Acting);
            m_ShotClock = 0;
        }
    }
}

void cGuard::OnCollide(cObject* other) {
    cWalkingRobot::OnCollide(other);
    if (IsIn(eRobotState::Dying)) return;
    // A ball makes the guard face it and act, replacing any earlier target.
    if (other->GetType() == e_TypeBall) {
        m_Target = other->GetHandle();
        FaceObject(m_Target);
        SetState(eRobotState::Acting);
    }
    if (!IsHitByShot(other)) return;
    // Each hit from 1 to 4 breaks one more part in this order; damage outside that range only
    // shows the effect.
    static const int kLost[4] = {e_PartLeftHand, e_PartRightLeg, e_PartRightHand, e_PartLeftLeg};
    const int damage = static_cast<int>(GetDamage());
    if (damage >= 1 && damage <= 4) BreakPart(kLost[damage - 1]);
    HitEffect(HitPoint(*this, other), eBreakMotion::Radial);
}

void cGuard::ShootAt(const vec3& p) {
    if (!m_Owner) return;
    // The shell is added only when the level could make a path, and it carries the guard's handle.
    std::vector<vec3> path;
    if (m_Owner->MakeLightningPath(&path, GetRenderPosition(), p, ePathShape::Random))
        m_Owner->AddShell("s300", path, GetHandle());
}

// Kamikaze.

cKamikaze::cKamikaze(cWorld* level) : cWalkingRobot(level) { SetBase("rob03", "rob03"); }

float cKamikaze::GetMinY() const {
    if (!m_Owner) return 0;
    return m_Owner->GetBottom() + m_Owner->GetBalance().fDistKamikazeBat;
}

bool cKamikaze::OnStateChange(int oldState, int newState) {
    const auto to = static_cast<eRobotState>(newState);
    if (to == eRobotState::Emerging && m_Owner) {
        SetSpeed(m_Owner->GetBalance().fSpeedKamikaze);
        SetMaxDamage(2);
    } else if (to == eRobotState::Acting && m_Owner) {
        m_AttackClock = 0;
        FaceDirection({0, -1, 0});
        SetSpeed(m_Owner->GetBalance().fSpeedKamikazeFall);
        if (m_BodyAnimation.HasNode("attack")) m_BodyAnimation.Play("attack", vok::cFrameCounter::e_Forward, true);
        m_Owner->PlaySound("kamikaze_start");
    }
    return cWalkingRobot::OnStateChange(oldState, newState);
}

void cKamikaze::Update(float dt) {
    cWalkingRobot::Update(dt);
    if (m_Frozen || !m_Owner) return;
    if (IsIn(eRobotState::Active)) {
        m_AttackClock += dt;
        if (m_AttackClock > m_Owner->GetBalance().fTimeKamikaze) SetState(eRobotState::Acting);
    } else if (IsIn(eRobotState::Acting)) {
        // diving is read before the clock advances, so the kamikaze sound plays only on the update
        // in which the clock first passes 2 s, and only if the robot is not turning then. Example:
        // clock 1.99 and dt 0.02 give diving false and clock 2.01, so the sound plays with the
        // first move; the next update sees diving true.
        const bool diving = m_AttackClock > 2.0f;
        m_AttackClock += dt;
        if (m_AttackClock > 2.0f && !IsTurning()) {
            if (!diving) m_Owner->PlaySound("kamikaze");
            Move(GetDirection() * (GetSpeed() * dt));
        }
    }
}

void cKamikaze::Tick() {
    cWalkingRobot::Tick();
    // Dropping below the level's death line during the dive ends it with m_Scored cleared.
    if (IsIn(eRobotState::Acting) && m_Owner && GetPosition().y < m_Owner->GetDeathLine()) {
        m_Scored = false;
        SetState(eRobotState::Dying);
    }
}

bool cKamikaze::CanCollide(cObject* other) {
    // The bat is collided with only while diving; otherwise the base class decides.
    if (other->GetType() == e_TypeBat && IsIn(eRobotState::Acting)) return true;
    return cWalkingRobot::CanCollide(other);
}

void cKamikaze::OnCollide(cObject* other) {
    cWalkingRobot::OnCollide(other);
    if (IsIn(eRobotState::Dying)) return;
    const uint32_t type = other->GetType();
    // A shot while walking starts the dive at once; a wall hit while diving dies with m_Scored
    // cleared, and touching the bat dies with m_Scored left as it is.
    if (IsHitByShot(other) && IsIn(eRobotState::Active)) {
        SetState(eRobotState::Acting);
    } else if (type == e_TypeWall && IsIn(eRobotState::Acting)) {
        m_Scored = false;
        SetState(eRobotState::Dying);
    } else if (type == e_TypeBat) {
        SetState(eRobotState::Dying);
    }
    // With 2 hit points, the first hit (damage 1) knocks off the head.
    if (IsHitByShot(other) && static_cast<int>(GetDamage()) == 1) {
        BreakPart(e_PartHead);
        HitEffect(HitPoint(*this, other), eBreakMotion::Radial);
    }
}

// Provider.

cProvider::cProvider(cWorld* level) : cGateRobot(level) {
    m_CargoMotion.rate = 4.0f;
    SetBase("rob02", "rob02");
}

// The brick's current position is recorded as its place before it is moved. A handle that names no
// object leaves the old cargo, and PlaceCargo runs either way.
void cProvider::SetCargo(tHandle cargo) {
    if (m_Owner && m_Owner->IsObject(cargo)) {
        m_Cargo = cargo;
        cObject* o = m_Owner->GetObject(cargo);
        if (o->IsType(e_FamilyBrick)) static_cast<cBrick*>(o)->SetPlace(o->GetPosition());
    }
    PlaceCargo();
}

void cProvider::PlaceCargo() {
    if (!m_Owner || !m_Owner->IsObject(m_Cargo)) return;
    cObject* cargo = m_Owner->GetObject(m_Cargo);
    const vec3 p = GetPosition();
    // The cargo rides on top of the robot (the mesh depths come with the
    // meshes; until then both count as flat).
    const float z = cargo->IsType(e_FamilyBrick) ? m_Emergence + p.z : cargo->GetPosition().z;
    cargo->SetPosition(p.x, p.y, z);
}

bool cProvider::OnStateChange(int oldState, int newState) {
    const auto from = static_cast<eRobotState>(oldState), to = static_cast<eRobotState>(newState);
    if (to == eRobotState::Emerging && m_Owner) {
        SetSpeed(m_Owner->GetBalance().fSpeedProvider);
        SetMaxDamage(3);
    }
    const bool cargo = m_Owner && m_Owner->IsObject(m_Cargo);
    // A dying provider destroys the cargo it carries.
    if (to == eRobotState::Dying && cargo) m_Owner->GetObject(m_Cargo)->SetState(eBrickState::Destroyed);
    // Setting down starts a tween from the cargo's position to the walk tween's current value,
    // which Update plays out.
    if (to == eRobotState::Acting && cargo) {
        m_CargoMotion.Reset(m_Owner->GetObject(m_Cargo)->GetPosition());
        m_CargoMotion.SetTarget(m_Walk.current);
    }
    const bool accepted = cGateRobot::OnStateChange(oldState, newState);
    // Leaving Acting other than by dying runs after the base class has handled the change: the
    // brick's recorded place is cleared, the cargo dropped and the provider sent home.
    if (from == eRobotState::Acting && to != eRobotState::Dying) {
        // Set down: from here on the brick is where it stands.
        if (cargo && m_Owner->GetObject(m_Cargo)->IsType(e_FamilyBrick))
            static_cast<cBrick*>(m_Owner->GetObject(m_Cargo))->ClearPlace();
        m_Cargo = 0;
        GoHome();
    }
    return accepted;
}

void cProvider::Tick() {
    cGateRobot::Tick();
    // The walk having stopped with cargo on board, while not homing, counts as arrival and starts
    // setting down.
    if (!m_Frozen && IsIn(eRobotState::Active) && m_Cargo && !m_Homing && !m_Walk.IsRunning())
        SetState(eRobotState::Acting);
}

void cProvider::Update(float dt) {
    cGateRobot::Update(dt);
    if (m_Frozen || !m_Owner) return;
    const auto state = GetStateAs<eRobotState>();
    // While emerging or walking, the cargo is kept on the robot; if the cargo vanishes, the
    // provider drops it and goes home.
    if (state == eRobotState::Emerging || state == eRobotState::Active) {
        PlaceCargo();
        if (m_Cargo && !m_Owner->IsObject(m_Cargo)) {
            m_Cargo = 0;
            GoHome();
        }
    } else if (state == eRobotState::Acting) {
        const bool gone = !m_Owner->IsObject(m_Cargo);
        if (!gone) {
            m_CargoMotion.Advance(dt);
            m_Owner->GetObject(m_Cargo)->SetPosition(m_CargoMotion.current);
        }
        // The robot goes back to Active when the tween ends or the cargo is gone, and
        // OnStateChange then drops the cargo and sends it home.
        if (gone || !m_CargoMotion.IsRunning()) SetState(eRobotState::Active);
    }
}

void cProvider::OnCollide(cObject* other) {
    cGateRobot::OnCollide(other);
    if (!IsIn(eRobotState::Dying)) BreakCarrierParts(*this, other);
}

// Repairer.

cRepairer::cRepairer(cWorld* level) : cGateRobot(level) { SetBase("rob04", "rob04"); }

// The old target is kept only while it is a brick that is not destroyed and still damaged;
// otherwise PickRandomBrick supplies one. A picked handle that names no object clears the target
// and returns false; otherwise the repairer walks to the target's position.
bool cRepairer::ChooseTarget() {
    if (!m_Owner) return false;
    const tHandle old = m_Target;
    m_Target = 0;
    cObject* o = m_Owner->GetObject(old);
    if (o->IsType(e_FamilyBrick) && !o->IsIn(eBrickState::Destroyed) &&
        static_cast<cBrick*>(o)->GetDamage() > 0)
        m_Target = old;
    else
        m_Target = m_Owner->PickRandomBrick();
    if (!m_Owner->IsObject(m_Target)) {
        m_Target = 0;
        return false;
    }
    MoveTo(m_Owner->GetObject(m_Target)->GetPosition());
    return true;
}

void cRepairer::ResetAt(const vec3& p) {
    m_Walk.Reset(GetPosition());
    m_Target = 0;
    Push(p, 1);
}

bool cRepairer::OnStateChange(int oldState, int newState) {
    const auto from = static_cast<eRobotState>(oldState), to = static_cast<eRobotState>(newState);
    if (to == eRobotState::Emerging && m_Owner) {
        SetSpeed(m_Owner->GetBalance().fSpeedRepairer);
        SetMaxDamage(3);
    } else if (to == eRobotState::Active && (from == eRobotState::Emerging || from == eRobotState::Acting)) {
        m_Homing = false;
        if (!ChooseTarget()) GoHome();
    } else if (to == eRobotState::Acting && m_Owner) {
        // g_RepairTurn is shared by every repairer, so successive repairs alternate the two sounds
        // whichever robot does them.
        m_Owner->PlaySound(g_RepairTurn ? "repair1" : "repair0");
        g_RepairTurn = !g_RepairTurn;
        m_RepairClock = 0;
    }
    return cGateRobot::OnStateChange(oldState, newState);
}

void cRepairer::Tick() {
    cGateRobot::Tick();
    if (m_Frozen || !m_Owner) return;
    // Arriving at the target starts the repair; while the robot is being pushed, the repair clock
    // does not advance.
    if (IsIn(eRobotState::Active) && m_Target && !m_Homing && !m_Walk.IsRunning())
        SetState(eRobotState::Acting);
    else if (IsIn(eRobotState::Acting) && !IsPushed())
        TickRepair();
}

void cRepairer::TickRepair() {
    cObject* o = m_Owner->GetObject(m_Target);
    // A target that is no longer a brick ends the repair.
    if (!o->IsType(e_FamilyBrick)) {
        SetState(eRobotState::Active);
        return;
    }
    // One point of damage is repaired every fTimeRepairer. A brick with damage 3 takes three
    // intervals, and then the robot goes Active and looks for more work.
    m_RepairClock += kTickTime;
    if (m_RepairClock < m_Owner->GetBalance().fTimeRepairer) return;
    m_RepairClock = 0;
    auto* brick = static_cast<cBrick*>(o);
    brick->Repair(1);
    if (brick->GetDamage() <= 0) SetState(eRobotState::Active);
}

void cRepairer::OnCollide(cObject* other) {
    cGateRobot::OnCollide(other);
    if (!IsIn(eRobotState::Dying)) BreakCarrierParts(*this, other);
}
