/*
 * Implements the level's explosions and projectiles. An explosion lives three ticks: the first
 * makes it Live, the second blasts each hittable object its sphere touches, and the third plays a
 * sound and removes it. The projectiles share cShellBase for body, mesh and ending. A shell
 * follows a spline path and then homes on a target, a bomb falls with growing speed, a meteor
 * drops to the play plane and is tested once, and a cannonball flies a parabolic arc. Each can
 * leave an explosion.
 */
#include "game/objects/projectile.h"

#include <cmath>

#include "game/objects/bonus.h"
#include "game/objects/world.h"
#include "game/rules/random.h"
#include "engine/base/tick.h"

namespace {

using vok::kTickTime;
// Seconds between homing turns of a shell without a path; also the unit for how far each turn
// bends.
constexpr float kHomingStep = 0.06f;

// The explosion sounds take turns across all explosions.
int g_ExplosionTurn = 0;

// Ended objects are skipped, so a blast passes over anything already finished.
bool Hittable(cObject* o) {
    return !o->IsIn(eObjectState::Ended) &&
           (o->IsType(e_FamilyBrick) || o->IsType(e_FamilyRobot) || o->GetType() == e_TypeBat);
}

// Stand-in sizes of the projectiles' bodies (sphere radii).
float StandInRadius(const std::string& name) {
    // The radius used on all three axes when SetBase assigns a body; names not listed get 0.5.
    if (name == "bomb") return 1;
    if (name == "meteor") return 1.5f;
    if (name == "core") return 1;
    return 0.5f;
}

}  // namespace

// ---- cExplosion ----

cExplosion::cExplosion(cWorld* level, float radius) : cObject(level), m_Radius(radius) {
    new vok::cSphere("", &m_Body, radius);
}

cExplosion* MakeExplosion(cWorld* level, const vec3& p, float radius) {
    auto* e = level->Spawn<cExplosion>(radius);
    // An explosion's first SetPosition commits the pose, so it has no sweep.
    e->SetPosition(p);
    return e;
}

void cExplosion::Tick() {
    // The states are checked last-first so each tick takes one step. The bottom turns Created into
    // Live, the next tick blasts and ends, and the tick after plays the sound and removes.
    if (IsIn(eObjectState::Ended)) {
        static const char* sounds[3] = {"explosion0", "explosion1", "explosion2"};
        if (m_Owner) {
            m_Owner->PlaySound(sounds[g_ExplosionTurn]);
            m_Owner->OnObjectDestroyed(this);
        }
        // The turn advances even without a level, so the next explosion takes the next sound.
        g_ExplosionTurn = (g_ExplosionTurn + 1) % 3;
        Remove();
        return;
    }
    if (IsIn(eObjectState::Live)) {
        Blast();
        SetState(eObjectState::Ended);
        return;
    }
    cObject::Tick();
    if (IsIn(eObjectState::Started)) SetState(eObjectState::Live);
}

void cExplosion::Blast() {
    if (!m_Owner) return;
    // Committing makes the swept test see no motion, so the sphere is tested where it stands.
    CommitMotion();
    for (cObject* o : *m_Owner) {
        if (o == this || !Hittable(o) || o->GetBoundCount() == 0) continue;
        // The hit object is told of the explosion; the explosion gets no OnCollide of its own.
        if (TestCollision(nullptr, nullptr, nullptr, o)) o->OnCollide(this);
    }
}

// ---- cShellBase ----

cShellBase::cShellBase(cWorld* level, tHandle owner) : cObject(level), m_Shooter(owner) {}

// One name serves as mesh, body and material.
void cShellBase::SetBase(const std::string& name) { SetBase(name, name, name); }

void cShellBase::SetBase(const std::string& mesh, const std::string& body, const std::string& material) {
    m_Mesh = mesh;
    m_Material = material;
    const float r = StandInRadius(body);
    AssignBodyOr(m_Body, body, true, {r, r, r});
}

void cShellBase::EndSelf() {
    if (m_Owner) m_Owner->OnObjectDestroyed(this);
    Remove();
}

float cShellBase::GetFirstBoundHeight() const {
    // With no bound the height is 1. Bombs and meteors use this value as their explosion radius.
    if (m_Body.GetBoundCount() == 0) return 1;
    return m_Body.GetBound(0)->GetSize().y;
}

// ---- cShell ----

cShell::cShell(cWorld* level, tHandle owner) : cShellBase(level, owner) { CreateTrail(); }

void cShell::Tick() {
    cObject::Tick();
    if (IsIn(eObjectState::Started)) {
        SetState(eObjectState::Live);
        if (m_Owner) m_Owner->PlaySound("s300");
    }
    // A shell on a path faces along the path's tangent. Without one, it turns toward the target
    // once m_Elapsed reaches kHomingStep.
    if (IsIn(eObjectState::Live)) {
        if (HasPath())
            SetFlightDirection(Normalize(PathTangent(m_Elapsed)));
        else if (m_Elapsed >= kHomingStep)
            Home();
    }
    if (IsIn(eObjectState::Ended)) {
        if (m_Owner) MakeExplosion(m_Owner, GetPosition(), 1.5f * m_Radius);
        EndSelf();
    }
}

void cShell::Home() {
    // A missing level or target ends the shell, which then explodes in Tick.
    if (!m_Owner || !m_Owner->IsObject(m_Target)) {
        SetState(eObjectState::Ended);
        return;
    }
    cObject* target = m_Owner->GetObject(m_Target);
    const vec3 v = target->GetPosition() - GetPosition();
    // Within 3 units the shell counts as a hit: it ends, and the target is told directly rather
    // than through the contact pass.
    if (v.Length() < 3) {
        SetState(eObjectState::Ended);
        target->OnCollide(this);
        return;
    }
    const vec3 d = m_Direction;
    // Turns part of the way from the current direction to the target, 0.25 per kHomingStep of
    // elapsed time: a quarter after 0.06 s, half after 0.12 s. Resetting m_Elapsed starts the next
    // interval.
    SetFlightDirection(Normalize(d + (Normalize(v) - d) * (0.25f * m_Elapsed / kHomingStep)));
    m_Elapsed = 0;
}

void cShell::Update(float dt) {
    if (IsIn(eObjectState::Live)) {
        m_Elapsed += dt;
        if (HasPath()) {
            // At the path's end the keys are dropped. With a target the shell switches to homing,
            // first turning kHomingStep later; otherwise it ends.
            if (m_Elapsed > GetPathTime()) {
                m_Keys.clear();
                if (m_Target)
                    m_Elapsed = 0;
                else
                    SetState(eObjectState::Ended);
            } else {
                // Path positions are set, not moved, so the contact tests do not sweep them.
                SetPosition(PathPoint(m_Elapsed));
            }
        } else {
            Move(m_Direction * (m_Speed * dt));
        }
    }
    // The draw matrix is refreshed on every update, live or not.
    m_Render = m_Orientation * GetWorld();
}

void cShell::SetPath(const std::vector<vec3>& points, float speed) {
    m_Keys.clear();
    if (speed != 0) m_Speed = speed;
    // Fewer than two points or a zero length leave no path. A zero speed keeps the current speed.
    if (points.size() < 2) return;
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += Distance(points[i], points[i - 1]);
    if (length == 0) return;
    // Key times grow with the distance run. For example, points (0,0,0), (3,0,0), (3,4,0) at speed
    // 10 give length 7 and times 0, 0.3 and 0.7.
    const float total = length / (m_Speed != 0 ? m_Speed : kDefaultSpeed);
    float run = 0;
    m_Keys.push_back({0, points[0]});
    for (size_t i = 1; i < points.size(); ++i) {
        run += Distance(points[i], points[i - 1]);
        m_Keys.push_back({total * run / length, points[i]});
    }
    SetPosition(PathPoint(0));
    SetFlightDirection(Normalize(PathTangent(0)));
}

namespace {

// Uniform Catmull-Rom: u=0 gives p1 and u=1 gives p2, with p0 and p3 shaping the curve between
// them.
vec3 CatmullRom(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
           0.5f;
}

// The derivative with respect to u, not time, so callers normalize it.
vec3 CatmullRomSlope(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float u) {
    return ((p2 - p0) + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * (2 * u) +
            (p1 * 3 - p0 - p2 * 3 + p3) * (3 * u * u)) *
           0.5f;
}

}  // namespace

vec3 cShell::PathPoint(float t) const {
    if (m_Keys.empty()) return GetPosition();
    if (m_Keys.size() == 1 || t <= 0) return m_Keys.front().point;
    size_t i = 0;
    while (i + 2 < m_Keys.size() && t > m_Keys[i + 1].time) ++i;
    const float span = m_Keys[i + 1].time - m_Keys[i].time;
    const float u = span > 0 ? std::fmin(1.f, (t - m_Keys[i].time) / span) : 1.f;
    const vec3& p0 = m_Keys[i > 0 ? i - 1 : i].point;
    const vec3& p3 = m_Keys[i + 2 < m_Keys.size() ? i + 2 : i + 1].point;
    return CatmullRom(p0, m_Keys[i].point, m_Keys[i + 1].point, p3, u);
}

vec3 cShell::PathTangent(float t) const {
    // Without two keys the current direction stands; u is kept within 0..1.
    if (m_Keys.size() < 2) return m_Direction;
    size_t i = 0;
    while (i + 2 < m_Keys.size() && t > m_Keys[i + 1].time) ++i;
    const float span = m_Keys[i + 1].time - m_Keys[i].time;
    const float u = span > 0 ? std::fmax(0.f, std::fmin(1.f, (t - m_Keys[i].time) / span)) : 0.f;
    const vec3& p0 = m_Keys[i > 0 ? i - 1 : i].point;
    const vec3& p3 = m_Keys[i + 2 < m_Keys.size() ? i + 2 : i + 1].point;
    return CatmullRomSlope(p0, m_Keys[i].point, m_Keys[i + 1].point, p3, u);
}

void cShell::SetTarget(tHandle target, float speed) {
    if (speed != 0) m_Speed = speed;
    // A handle that is not an object of the level is ignored, and the previous target is kept.
    if (m_Owner && m_Owner->IsObject(target)) m_Target = target;
}

void cShell::SetFlightDirection(const vec3& v) {
    m_Direction = v;
    // Turns about z toward the xy heading, then tilts about z x v by the climb angle atan2(z,
    // flat). The tilt is skipped when that axis has zero length.
    const float flat = std::sqrt(v.x * v.x + v.y * v.y);
    const float s = v.x > 0 ? 1.f : -1.f;
    const vec3 axis = Normalize(Cross({0, 0, 1}, v));
    m_Orientation = mat4::RotationZ(std::atan2(v.y, v.x));
    if (axis.LengthSq() > 0)
        m_Orientation = m_Orientation * mat4::RotationAxis(axis, s * std::atan2(v.z, flat));
}

// ---- cBomb ----

cBomb::cBomb(cWorld* level, tHandle owner) : cShellBase(level, owner) {
    SetBase("bomb");
    CreateTrail();
    SetCollisionGroup(eCollisionGroup::Mover);
}

void cBomb::Tick() {
    // While m_Held is set, a bomb still Created does nothing at all.
    if (m_Held && IsIn(eObjectState::Created)) return;
    cObject::Tick();
    if (IsIn(eObjectState::Started)) {
        if (m_Owner) m_Owner->PlaySound("bomb");
        SetState(eObjectState::Live);
    }
    if (IsIn(eObjectState::Ended)) EndSelf();
}

void cBomb::Update(float dt) {
    if (!IsIn(eObjectState::Live)) return;
    // Falls along -y, its speed growing by 10 units/s each second.
    Move(vec3(0, -1, 0) * (m_FallSpeed * dt));
    m_FallSpeed += 10 * dt;
    m_ContactTimer += dt;
    // After a test, once kRetestTime has passed, the timer restarts. CanCollide refuses until the
    // timer reaches kRetestTime again, so contacts are tried about once per interval.
    if (m_ContactTimer >= kRetestTime && m_Tested) {
        m_Tested = false;
        m_ContactTimer = 0;
    }
    if (m_Owner && GetPosition().y < m_Owner->GetDeathLine()) SetState(eObjectState::Ended);
}

bool cBomb::CanCollide(cObject* other) {
    if (m_ContactTimer < kRetestTime || other->GetHandle() == m_Shooter) return false;
    const uint32_t type = other->GetType();
    // Gates and flak are bricks, but a bomb passes them.
    if (type == e_TypeGate || type == e_TypeFlak) return false;
    return other->IsType(e_FamilyBrick) || other->IsType(e_FamilyRobot) || type == e_TypeBat;
}

bool cBomb::TestCollision(float* distance, int* myBound, int* otherBound, cObject* other) {
    m_Tested = true;
    // Tested in the play plane.
    const float z = m_World[14], zp = m_Previous[14];
    // Both poses lose their depth so the sweep lies in z=0, and both are restored afterwards.
    m_World[14] = m_Previous[14] = 0;
    const bool hit = cObject::TestCollision(distance, myBound, otherBound, other);
    m_World[14] = z;
    m_Previous[14] = zp;
    return hit;
}

void cBomb::OnCollide(cObject* other) {
    if (IsIn(eObjectState::Ended)) return;
    const vec3 p = GetPosition();
    // The explosion sits on the play plane. Only a bat ends the bomb, so after a brick or robot it
    // falls on and can explode again after the retest wait.
    if (m_Owner) MakeExplosion(m_Owner, {p.x, p.y, 0}, GetFirstBoundHeight());
    if (other->GetType() == e_TypeBat) SetState(eObjectState::Ended);
}

// ---- cMeteor ----

cMeteor::cMeteor(cWorld* level) : cShellBase(level, 0) {
    SetBase("meteor");
    CreateTrail();
    const float x = Random(-1, 1), y = Random(-1, 1), z = Random(-1, 1);
    // A random spin axis from three Random(-1, 1) components.
    m_SpinAxis = Normalize(vec3(x, y, z));
}

void cMeteor::Tick() {
    cObject::Tick();
    if (IsIn(eObjectState::Started)) SetState(eObjectState::Live);
    if (IsIn(eObjectState::Ended)) EndSelf();
}

void cMeteor::Update(float dt) {
    if (!IsIn(eObjectState::Live)) return;
    Move(m_Direction * (kSpeed * dt));
    // The spin grows by a fixed 0.08 per update, whatever dt is.
    m_Spin += 0.08f;
    // The meteor joins the movers once it reaches z <= 0 and leaves them after its first test, so
    // only one contact pass tests it.
    if (!m_Tested && GetPosition().z <= 0 && GetCollisionGroup() == eCollisionGroup::None)
        SetCollisionGroup(eCollisionGroup::Mover);
    if (m_Tested && GetCollisionGroup() != eCollisionGroup::None) SetCollisionGroup(eCollisionGroup::None);
    if (GetPosition().z <= kFloor) SetState(eObjectState::Ended);
}

bool cMeteor::CanCollide(cObject* other) {
    return other->IsType(e_FamilyBrick) || other->IsType(e_FamilyRobot);
}

bool cMeteor::TestCollision(float* distance, int* myBound, int* otherBound, cObject* other) {
    m_Tested = true;
    const float z = m_World[14];
    m_World[14] = 0;
    // The pose is committed at z=0, so the test is static in the play plane. On a hit z stays 0,
    // so the explosion is made there.
    CommitMotion();
    const bool hit = cObject::TestCollision(distance, myBound, otherBound, other);
    if (!hit) m_World[14] = z;
    return hit;
}

void cMeteor::OnCollide(cObject*) {
    if (IsIn(eObjectState::Ended)) return;
    if (m_Owner) MakeExplosion(m_Owner, GetPosition(), GetFirstBoundHeight());
    SetState(eObjectState::Ended);
}

// ---- cCannonBall ----

cCannonBall::cCannonBall(cWorld* level) : cShellBase(level, 0) { SetBase("core"); }

void cCannonBall::Tick() {
    cObject::Tick();
    if (IsIn(eObjectState::Started)) {
        // Start and target share a height, so the arc begins and ends at the start's z.
        m_Start = GetPosition();
        m_Target.z = m_Start.z;
        if (m_Owner) m_Owner->PlaySound("cannon");
        SetState(eObjectState::Live);
    }
    if (IsIn(eObjectState::Ended)) {
        const vec3 p = GetPosition();
        // The explosion sits on the play plane with the radius from the level's balance.
        if (m_Owner) MakeExplosion(m_Owner, {p.x, p.y, 0}, m_Owner->GetBalance().fRadiusCannon);
        EndSelf();
    }
}

void cCannonBall::Update(float dt) {
    if (!IsIn(eObjectState::Live)) return;
    m_Time += dt;
    // A target above the ball ends it at once.
    if (m_Target.z > GetPosition().z) {
        SetState(eObjectState::Ended);
        return;
    }
    // h only guards against a zero distance. The ball moves straight in xy while z adds kHeight*(1
    // - s^2) with s = 2f - 1: f=0 and 1 give the start height, f=0.5 adds kHeight, and f=0.25 adds
    // 0.75*kHeight.
    const float h = Distance(m_Target, m_Start) / 2;
    const float f = m_Time / kFlightTime;
    if (h > 1.1920929e-7f && f <= 1) {
        vec3 p = m_Start + (m_Target - m_Start) * f;
        const float s = 2 * f - 1;
        p.z = m_Start.z + kHeight - kHeight * s * s;
        SetPosition(p);
    } else {
        // Past kFlightTime, or when start and target coincide, the ball ends and explodes on the
        // next Tick.
        SetState(eObjectState::Ended);
    }
}
