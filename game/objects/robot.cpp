/*
 * Runs the robots' behaviour. Each frame, Update turns the heading tween, applies knock-back,
 * walks and rebuilds the render matrix with sway and shake. Tick advances the animation and the
 * breaker, finishes dying, and bounces free walkers between their height limits. Collisions turn
 * balls, bullets and lasers into damage, shake and push; explosions and shells kill at once, and
 * walls reflect the heading. Gate robots add a cycle around a gate (rising out, homing back,
 * sinking in) and a view body moved to where the camera sees them, while walking robots add a
 * meander to the heading.
 */
#include "game/objects/robot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/base/tick.h"
#include "engine/physics/bound.h"
#include "engine/render/debugdraw.h"
#include "engine/render/mesh.h"
#include "engine/render/render.h"
#include "game/effects/breakphysics.h"
#include "game/objects/ball.h"
#include "game/objects/bonus.h"
#include "game/objects/brick.h"
#include "game/objects/gate.h"
#include "game/objects/meshbreak.h"
#include "game/objects/world.h"
#include "game/rules/random.h"

namespace {

using vok::kTickTime;
// Sway swings between plus and minus this angle. At speed 1.3 it moves 0.026 per second, so one
// edge to the other takes about 6 s.
constexpr float kSwayLimit = 0.08f;
// Seconds a shake lasts; the envelope 1 - t/1.5 in UpdateRenderMatrix reaches 0 exactly then.
constexpr float kShakeTime = 1.5f;

// Hit sounds take turns across all robots.
bool g_HitTurn = false;

// Makes only one correction, so an angle more than one turn outside [-pi, pi] stays outside; atan2
// results never need more.
float WrapAngle(float a) {
    if (a > vok::kPi) a -= 2 * vok::kPi;
    if (a < -vok::kPi) a += 2 * vok::kPi;
    return a;
}

}  // namespace

// Indexed by the part enum, so this order must match e_PartBase to e_PartRightLeg.
const char* const cRobot::kPartNames[e_PartCount] = {"base", "head", "l_hand", "r_hand", "l_leg", "r_leg"};

cRobot::cRobot(cWorld* level) : cObject(level) {
    // GetSpeed reads m_Walk.rate, so 1.3 is the default walking speed until SetSpeed changes it.
    m_Heading.rate = 1.5f;
    m_Walk.rate = 1.3f;
    m_Push.rate = 60;
    SetCollisionGroup(eCollisionGroup::Mover);
}

void cRobot::SetBase(const std::string& baseName, const std::string& bodyName) {
    m_BaseName = baseName;
    FindParts();
    if (!AssignBody(m_Body, bodyName))
        LogWarning("cRobot", "SetBase: body with name '%s' not found\n", bodyName.c_str());
    // The robot plays its own copy of the clips, and loops "base" when the mesh has it.
    m_BodyAnimation = vok::CopyAnimations(baseName);
    if (m_BodyAnimation.HasNode("base"))
        m_BodyAnimation.Play("base", vok::cFrameCounter::e_LoopForward, true);
}

void cRobot::FindParts() {
    // The parts are surfaces of the robot's mesh; until the mesh is drawn
    // here every robot has all six, numbered by part.
    for (int i = 0; i < e_PartCount; ++i) m_Parts[i] = i;
}

void cRobot::MoveTo(const vec3& p) {
    // Starting from the current position lets UpdatePush call MoveTo again after a shove, resuming
    // the walk from wherever the push left the robot.
    m_Walk.current = GetPosition();
    m_Walk.SetTarget(p);
}

void cRobot::SetSpeed(float v) { m_Walk.SetRate(v); }

// Damage stays in [0, max], and a negative max counts as 0. Example: max 3, damage 2, AddDamage(5)
// gives 3.
void cRobot::SetDamage(float x) { m_Damage = std::clamp(x, 0.f, std::max(0.f, m_MaxDamage)); }

void cRobot::Walk(float dt) {
    // A turning or pushed robot doesn't walk. A running walk tween carries it to its target;
    // otherwise it goes straight ahead at its speed.
    if (m_Frozen || IsTurning() || IsPushed()) return;
    if (m_Walk.IsRunning()) {
        m_Walk.Advance(dt);
        SetPosition(m_Walk.current);
    } else {
        Move(GetDirection() * (GetSpeed() * dt));
    }
}

void cRobot::Tick() {
    cObject::Tick();
    if (!m_Frozen) m_BodyAnimation.Update(kTickTime);
    m_Breaker.Update(kTickTime);
    const auto state = GetStateAs<eRobotState>();
    if (state == eRobotState::Dying) {
        // Waits until no broken piece is still flying (-1 asks about any piece). m_Reported makes
        // the report and the removal happen once.
        if (!m_Breaker.IsPieceActive(-1) && !m_Reported && m_Owner) {
            m_Reported = true;
            m_Owner->OnObjectDestroyed(this);
            Remove();
        }
    } else if (state == eRobotState::Active && !m_Frozen && !IsTurning() && !m_Walk.IsRunning()) {
        // Free walkers turn back at the heights they must keep between.
        const float y = GetPosition().y;
        const vec3 d = GetDirection();
        // Only the y part of the direction flips, e.g. (0.6, -0.8) below the minimum becomes (0.6,
        // 0.8).
        if ((y < GetMinY() && d.y < 0) || (y > GetMaxY() && d.y > 0)) FaceDirection({d.x, -d.y, d.z});
    }
}

void cRobot::TurnWorld() {
    const vec3 p = GetPosition();
    // Rebuilds the world matrix from the heading alone, keeping the position.
    m_World = mat4::RotationZ(GetHeading());
    m_World.SetTranslation(p);
    CommitMotion();
}

void cRobot::Update(float dt) {
    // Turning comes first, then knock-back, then walking, so Walk sees the current turn and push
    // before it moves. The render matrix is built last, from the final world matrix.
    if (!m_Frozen && m_Heading.Advance(dt) != vok::eTweenStep::Idle) TurnWorld();
    UpdatePush(dt);
    if (IsIn(eRobotState::Active)) Walk(dt);
    UpdateRenderMatrix(dt);
}

void cRobot::UpdateRenderMatrix(float dt) {
    // Rebuilt from the world matrix every frame, so sway and shake never pile up in it.
    m_Render = m_World;
    if (!m_Frozen && IsIn(eRobotState::Active)) {
        m_Sway += m_SwaySign * 0.02f * GetSpeed() * dt;
        // An overshoot is clamped and reverses the swing, e.g. 0.079 plus 0.002 becomes 0.08, and
        // the sign turns to -1.
        if (std::fabs(m_Sway) > kSwayLimit) {
            m_Sway = m_SwaySign * kSwayLimit;
            m_SwaySign = -m_SwaySign;
        }
        m_Render = mat4::RotationX(m_Sway) * m_Render;
    }
    if (m_ShakeTimer >= 0) {
        const float t = m_ShakeTimer;
        // A decaying wobble: at t = 0 it is 0, at t = 0.15 it is sin(1.5) * 0.25 * 0.9, about
        // 0.224, and at 1.5 s it reaches 0.
        m_ShakeAmplitude = std::sin(10 * t) * 0.25f * (1 - t / kShakeTime);
        // The hit angle is in world space, but this rotation comes before m_Render, which already
        // holds the heading. Subtracting the heading puts the axis in the robot's own frame.
        const float a = m_ShakeAngle - GetHeading();
        m_Render = mat4::RotationAxis({std::cos(a), std::sin(a), 0}, m_ShakeAmplitude) * m_Render;
        m_ShakeTimer += dt;
        // -1 marks that no shake is running; IsShaking tests for >= 0.
        if (m_ShakeTimer >= kShakeTime) m_ShakeTimer = -1;
    }
}

void cRobot::Shake(const vec3& direction) {
    // A new hit restarts any shake from t = 0 along the new direction.
    m_ShakeAmplitude = 0;
    m_ShakeAngle = std::atan2(direction.y, direction.x);
    m_ShakeTimer = 0;
}

void cRobot::Push(const vec3& direction, float strength) {
    // Knock-back starts at 25 units per second per unit of strength along the direction and tweens
    // down to zero velocity.
    m_Push.Reset(direction * (25 * strength));
    m_Push.SetTarget(vec3());
}

void cRobot::UpdatePush(float dt) {
    const vok::eTweenStep step = m_Push.Advance(dt);
    if (step == vok::eTweenStep::Idle) return;
    // When the push ends, a walk that was under way restarts from the shoved position toward the
    // same target.
    if (step == vok::eTweenStep::Arrived && m_Walk.IsRunning()) MoveTo(m_Walk.target);
    // The tweened value is a velocity, so each frame moves by velocity times dt.
    TryMove(m_Push.current * dt);
}

void cRobot::FaceObject(tHandle handle) {
    // Without that object, the robot faces the point at x 0 on the field's bottom.
    vec3 p(0, m_Owner ? m_Owner->GetBottom() : 0.f, 0);
    if (m_Owner && m_Owner->IsObject(handle)) p = m_Owner->GetObject(handle)->GetPosition();
    FaceDirection(Normalize(p - GetPosition()));
}

void cRobot::FaceDirection(const vec3& v) { SetHeading(WrapAngle(std::atan2(v.y, v.x))); }

vec3 cRobot::GetDirection() const {
    const float h = GetHeading();
    return {std::cos(h), std::sin(h), 0};
}

float cRobot::GetMinY() const {
    if (!m_Owner) return 0;
    // Walkers keep at least fDistRobotBat above the field's bottom; the base GetMaxY sets no real
    // upper limit.
    return m_Owner->GetBottom() + m_Owner->GetBalance().fDistRobotBat;
}

// The part's surface flies off from where it is drawn: its centre, then its
// first placement, then the robot's render matrix.
void cRobot::BreakPart(int part) {
    // A part breaks only once; it is then marked -1, so HasPart fails on any later call.
    if (!HasPart(part)) return;
    const int s = m_Parts[part];
    mat4 piece = m_Render;
    // Without a registered mesh, or with too few surfaces, the piece starts at the robot's render
    // matrix.
    const vok::cMesh* mesh = vok::FindRegisteredMesh(m_BaseName);
    if (mesh && s < static_cast<int>(mesh->m_Surfaces.size())) {
        const vok::cSurface& surface = mesh->m_Surfaces[static_cast<size_t>(s)];
        piece = mat4::Translate(surface.m_Centre) * surface.m_Frames.front() * m_Render;
    }
    // Breaker pieces are numbered by surface index s, not by part number.
    m_Breaker.SetPiece(s, piece);
    m_Parts[part] = -1;
}

void cRobot::HitEffect(const vec3& point, eBreakMotion kind) {
    if (!m_Owner) return;
    std::unique_ptr<vok::cBreak::cPhysics> physics = m_Owner->CreateBreakPhysics(kind);
    // The level chooses the break motion, and the origin is set only when that motion is a
    // cBreakPhysics.
    if (auto* motion = dynamic_cast<cBreakPhysics*>(physics.get())) motion->SetOrigin(point);
    m_Breaker.SetPhysics(std::move(physics));
    m_Breaker.Start(kBreakTime);
}

bool cRobot::CanCollide(cObject* other) {
    const auto state = GetStateAs<eRobotState>();
    // Robots not yet out of a gate, or already dying, take no hits.
    if (state == eRobotState::Created || state == eRobotState::Emerging || state == eRobotState::Dying)
        return false;
    const uint32_t type = other->GetType();
    if (type == e_TypeBall || type == e_TypeBullets || type == e_TypeLaser || type == e_TypeBomb) return true;
    // Walls matter only to free walkers; a robot that is turning or following a walk tween passes
    // through them.
    if (type == e_TypeWall) return !IsTurning() && !m_Walk.IsRunning();
    return false;
}

vec3 cRobot::MotionOf(cObject* other) {
    if (other->GetType() == e_TypeBall) return static_cast<cBall*>(other)->GetDirection();
    // Other projectiles' direction comes from their last step; one that hasn't moved pushes along
    // +y.
    const vec3 d = other->GetPosition() - other->GetPrevious().Translation();
    return d.Length() > vok::kEpsilon ? Normalize(d) : vec3(0, 1, 0);
}

void cRobot::ReflectOffWall(cObject* wall) {
    // Finds the first bound pair touching along this step's motion and mirrors the heading about
    // its normal, r = d - 2(d·n)n. For example, d (1,0,0) with n (-1,0,0) gives (-1,0,0).
    const vec3 motion = GetPosition() - GetPrevious().Translation();
    for (unsigned i = 0; i < GetBoundCount(); ++i) {
        const vok::cBound* a = GetBound(i);
        const mat4 A = a->GetPlacement(GetBoundTransform(i)) * m_World;
        for (unsigned j = 0; j < wall->GetBoundCount(); ++j) {
            const vok::cBound* b = wall->GetBound(j);
            const mat4 B = b->GetPlacement(wall->GetBoundTransform(j)) * wall->GetWorld();
            vec3 n;
            if (!vok::Contact(*a, A, motion, *b, B, &n)) continue;
            const vec3 d = GetDirection();
            // A zero normal, or one pointing the same way as the heading, leaves the robot as it
            // is.
            if (n == vec3() || Dot(d, n) > 0) return;
            const vec3 r = d - n * (2 * Dot(d, n));
            if (r != d) {
                FaceDirection(r);
                // Steps by the change of direction times the step length, which moves the robot
                // back from the wall.
                TryMove((r - d) * motion.Length());
            }
            return;
        }
    }
}

void cRobot::OnCollide(cObject* other) {
    const uint32_t type = other->GetType();
    if (type == e_TypeBall) {
        // The shared g_HitTurn makes consecutive ball hits on any robots alternate between the two
        // sounds.
        if (m_Owner) m_Owner->PlaySound(g_HitTurn ? "ball_robot1" : "ball_robot0");
        g_HitTurn = !g_HitTurn;
        AddDamage(1);
        Shake(MotionOf(other));
        Push(MotionOf(other), 1);
    } else if (type == e_TypeBullets || type == e_TypeLaser) {
        AddDamage(1);
        Shake(MotionOf(other));
        Push(MotionOf(other), 1);
    } else if (type == e_TypeWall) {
        ReflectOffWall(other);
    } else if (type == e_TypeExplosion || type == e_TypeShell) {
        // Explosions and shells kill outright, whatever the damage.
        SetState(eRobotState::Dying);
    }
    // Checked after every collision. With the default max damage of 0, any collision that gets
    // here kills.
    if (m_MaxDamage <= m_Damage) SetState(eRobotState::Dying);
}

bool cRobot::OnStateChange(int, int newState) {
    const auto to = static_cast<eRobotState>(newState);
    if (to == eRobotState::Emerging) {
        // The drawn robot starts at its world matrix; gate robots add the emergence height in
        // their Update.
        m_Render = m_World;
    } else if (to == eRobotState::Active && m_Walk.IsRunning()) {
        // A walk target set before activation is restarted, with the robot turned to face it.
        FaceDirection(Normalize(m_Walk.target - GetPosition()));
        MoveTo(m_Walk.target);
    } else if (to == eRobotState::Dying && m_BreakOnDeath) {
        if (m_Owner) m_Owner->PlaySound("robot_death");
        // Breaks every part, starts the break 3 units below the drawn position and adds mesh
        // debris. With m_BreakOnDeath false, as for a robot sinking into a gate, none of this
        // happens.
        for (int p = 0; p < e_PartCount; ++p) BreakPart(p);
        HitEffect(GetRenderPosition() - vec3(0, 0, 3), eBreakMotion::Random);
        if (m_Owner) {
            auto* debris = new cMeshBreak({1, 1, 1}, m_Owner, "break01", m_BaseName);
            debris->SetPosition(GetRenderPosition());
        }
    }
    return true;
}

// Gate robots.

cGate* cGateRobot::FindGate(tHandle handle) {
    if (!m_Owner || !m_Owner->IsObject(handle)) return nullptr;
    cObject* o = m_Owner->GetObject(handle);
    return o->GetType() == e_TypeGate ? static_cast<cGate*>(o) : nullptr;
}

vok::cBound* cGateRobot::GetBound(unsigned i) const {
    // m_UseViewBody, switched by the collision methods below for each other object, picks between
    // the view body and the real body.
    return (m_UseViewBody ? m_ViewBody : m_Body).GetBound(static_cast<int>(i));
}

unsigned cGateRobot::GetBoundCount() const {
    return static_cast<unsigned>((m_UseViewBody ? m_ViewBody : m_Body).GetBoundCount());
}

bool cGateRobot::TestCollision(float* distance, int* myBound, int* otherBound, cObject* other) {
    // Walls test against the real body and everything else against the view body. The previous
    // choice is restored, so other callers see it unchanged.
    const bool keep = m_UseViewBody;
    m_UseViewBody = other->GetType() != e_TypeWall;
    const bool hit = cRobot::TestCollision(distance, myBound, otherBound, other);
    m_UseViewBody = keep;
    return hit;
}

void cGateRobot::OnCollide(cObject* other) {
    const bool keep = m_UseViewBody;
    m_UseViewBody = other->GetType() != e_TypeWall;
    cRobot::OnCollide(other);
    m_UseViewBody = keep;
}

bool cGateRobot::CanCollide(cObject* other) {
    // A robot walking home or sinking into its gate ignores walls.
    if (other->GetType() == e_TypeWall &&
        (IsIn(eRobotState::EnteringGate) || (IsIn(eRobotState::Active) && m_Homing)))
        return false;
    return cRobot::CanCollide(other);
}

void cGateRobot::SetBase(const std::string& baseName, const std::string& bodyName) {
    cRobot::SetBase(baseName, bodyName);
    // The view body starts as a copy of the body, and PlaceViewBody later shifts its placements.
    m_ViewBody.Assign(m_Body);
}

bool cGateRobot::IsGateUsable() {
    cGate* gate = FindGate(m_Gate);
    return gate && gate->IsUsable();
}

void cGateRobot::HoldGate() {
    if (IsGateUsable()) FindGate(m_Gate)->RaisePending();
}

void cGateRobot::ReleaseGate() {
    if (IsGateUsable()) FindGate(m_Gate)->LowerPending();
}

bool cGateRobot::IsGateOpen() { return IsGateUsable() && FindGate(m_Gate)->IsIn(eGateState::Open); }

void cGateRobot::GoHome() {
    // If the current gate is gone or unusable, the first usable gate in the level's list is taken.
    // With none, homing stops and the robot turns to a random direction whose x and y are drawn
    // between 0 and 1.
    if (!IsGateUsable()) {
        m_Gate = 0;
        for (cObject* o : *m_Owner)
            if (o->GetType() == e_TypeGate && static_cast<cGate*>(o)->IsUsable()) {
                m_Gate = o->GetHandle();
                break;
            }
    }
    m_Homing = m_Gate != 0;
    if (m_Homing) {
        const vec3 home = m_Owner->GetObject(m_Gate)->GetPosition();
        FaceDirection(Normalize(home - GetPosition()));
        MoveTo(home);
    } else {
        const float r2 = Random(0, 1);
        const float r1 = Random(0, 1);
        FaceDirection(Normalize(vec3(r1, r2, 0)));
    }
}

void cGateRobot::Tick() {
    cRobot::Tick();
    const auto state = GetStateAs<eRobotState>();
    // Emergence grows from 0 while the gate is open, and the robot is out once emergence plus z
    // reaches 10, e.g. at z 4 after emergence 6.
    if (state == eRobotState::Emerging && m_Emergence + GetPosition().z >= 10) {
        SetState(eRobotState::Active);
        ReleaseGate();
    } else if (state == eRobotState::Active && m_Homing && !m_Frozen && !IsGateUsable()) {
        GoHome();
    } else if (state == eRobotState::EnteringGate && m_Emergence <= 0) {
        m_BreakOnDeath = false;
        m_Scored = false;
        SetState(eRobotState::Dying);
        ReleaseGate();
    }
    PlaceViewBody();
}

void cGateRobot::Update(float dt) {
    cRobot::Update(dt);
    const auto state = GetStateAs<eRobotState>();
    if (state == eRobotState::Emerging) {
        // Losing the gate while rising or sinking kills the robot.
        if (!IsGateUsable())
            SetState(eRobotState::Dying);
        else if (IsGateOpen())
            m_Emergence += dt * GetSpeed();
    } else if (state == eRobotState::Active && m_Homing && !m_Frozen && !m_Walk.IsRunning()) {
        // The walk tween has finished, so the robot is home and starts sinking into the gate.
        if (IsGateUsable()) {
            m_Homing = false;
            HoldGate();
            SetState(eRobotState::EnteringGate);
        } else {
            GoHome();
        }
    } else if (state == eRobotState::EnteringGate) {
        if (!IsGateUsable())
            SetState(eRobotState::Dying);
        else if (IsGateOpen())
            m_Emergence -= dt * GetSpeed();
    }
    // Only the drawn position is raised or lowered by the emergence; the world matrix keeps its
    // place.
    m_Render.m[14] += m_Emergence;
}

bool cGateRobot::GetEye(vec3* eye) const { return m_Owner && m_Owner->GetCameraEye(eye); }

void cGateRobot::PlaceViewBody() {
    if (IsIn(eRobotState::Emerging)) return;
    vec3 eye;
    if (!GetEye(&eye)) {
        // Without a camera the robot is hit where it stands in the field.
        if (m_ViewBody.GetBoundCount() > 0 && m_ViewBody.GetBound(0)->GetPlacement(0).m[14] == 0) return;
        for (int i = 0; i < m_Body.GetBoundCount() && i < m_ViewBody.GetBoundCount(); ++i) {
            mat4 placement = m_Body.GetBound(i)->GetPlacement(0);
            placement.m[14] = 0;
            m_ViewBody.GetBound(i)->SetPlacements({placement});
        }
        return;
    }
    const vec3 seen = GetRenderPosition();
    const vec3 d = Normalize(seen - eye);
    if (std::fabs(d.z) < vok::kEpsilon) return;
    // Casts a ray from the eye through the drawn robot down to z = 0. Example: seen (0,0,5) and
    // eye (0,-10,15) give d about (0,0.707,-0.707), so hit = seen - d*(5/-0.707) = (0,5,0). A ray
    // parallel to the plane leaves the view body unchanged.
    const vec3 hit = seen - d * (seen.z / d.z);
    const vec3 p = GetPosition();
    mat4 turn = m_Render;
    turn.SetTranslation(vec3());
    // Bound placements are local, so the offset from the real position is turned back through the
    // inverse of the render rotation.
    const vec3 offset = TransformVector(vec3(hit.x - p.x, hit.y - p.y, 0), turn.Inverse());
    for (int i = 0; i < m_Body.GetBoundCount() && i < m_ViewBody.GetBoundCount(); ++i) {
        mat4 placement = m_Body.GetBound(i)->GetPlacement(0);
        placement.SetTranslation(placement.Translation() + offset);
        m_ViewBody.GetBound(i)->SetPlacements({placement});
    }
}

// Walking robots.

cWalkingRobot::cWalkingRobot(cWorld* level) : cGateRobot(level) { m_Meander.rate = vok::kPi / 5; }

void cWalkingRobot::SetHeading(float angle) {
    // Stores the requested angle minus the meander, so GetHeading (heading plus meander) lands on
    // the angle asked for. Resetting the meander at its current value holds it there.
    m_Heading.SetTarget(angle - m_Meander.current);
    m_Meander.Reset(m_Meander.current);
}

void cWalkingRobot::Tick() {
    cGateRobot::Tick();
    // Whenever the last meander has finished and the robot isn't turning, a new target between
    // -pi/2 and pi/2 is chosen.
    if (IsIn(eRobotState::Active) && !IsTurning() && !m_Meander.IsRunning())
        m_Meander.SetTarget((Random(0, 1) - 0.5f) * vok::kPi);
}

void cWalkingRobot::Update(float dt) {
    // The meander advances only while the robot is active, not frozen and not turning, and it does
    // so before the gate logic runs.
    if (IsIn(eRobotState::Active) && !m_Frozen && !IsTurning() &&
        m_Meander.Advance(dt) != vok::eTweenStep::Idle)
        TurnWorld();
    cGateRobot::Update(dt);
}

bool cWalkingRobot::OnStateChange(int oldState, int newState) {
    const auto to = static_cast<eRobotState>(newState);
    if (to == eRobotState::Active) {
        const vec3 p = GetPosition();
        // On activation a walking robot first faces the point at x 0 on the field's bottom; the
        // base class may then re-aim it at a walk target.
        FaceDirection(Normalize(vec3(0, m_Owner ? m_Owner->GetBottom() : 0.f, 0) - p));
    }
    return cGateRobot::OnStateChange(oldState, newState);
}

void CountRobotKill(cWorld& level, cRobot* robot) {
    const eLevelState state = level.GetState();
    // Unscored robots, and robots killed while the level is losing a life or finishing, are not
    // counted.
    if (!robot || !robot->IsScored() || state == e_LevelLostLife || state == e_LevelFinish) return;
    level.RaiseGateCountdowns(0, robot->GetType());
    ++level.GetCounts().robotsDestroyed;
    level.IncRobotKills();
    // A life is earned once the kill counter reaches the balance's nDeadRobots.
    if (level.GetRobotKills() >= static_cast<int>(level.GetBalance().nDeadRobots)) level.EarnLife();
}

void TurnRobotsIntoBonuses(cWorld& level) {
    for (cObject* o : level) {
        // Robots already dying are skipped. Each of the others drops a score bonus moving along -y
        // and dies unscored, so CountRobotKill won't count it.
        if (!o->IsType(e_FamilyRobot) || o->IsIn(eRobotState::Dying)) continue;
        level.AddBonus(e_BonusScore, o->GetPosition(), {0, -1, 0}, -1);
        static_cast<cRobot*>(o)->SetScored(false);
        o->SetState(eRobotState::Dying);
    }
}

void cRobot::RenderDebug() {
    if (!vok::theRender) return;
    vok::theRender->SetColor(1, 0.6f, 0.1f, 1);
    // Draws the body at the world matrix, not at the swayed render matrix.
    vok::DrawBody(m_Body, m_World);
    char text[16];
    // Damage is shown as a whole number.
    std::snprintf(text, sizeof text, "%i", static_cast<int>(GetDamage()));
    vok::theRender->SetColor(1, 1, 1, 1);
    vok::DrawLabel(text, 3, GetPosition() + vec3(-2, -5, 0));
}

void cGateRobot::RenderDebug() {
    cRobot::RenderDebug();
    if (!vok::theRender) return;
    vok::theRender->SetColor(0.2f, 1, 1, 1);
    vok::DrawBody(m_ViewBody, m_World);
}
