/*
 * Drives a boss robot built on cGateRobot whose parts (base, two hands, guns, lasers, shells) are
 * mesh surfaces, or body bounds of the same names when no mesh is loaded. The state machine goes
 * from Emerging to Active; Active runs one countdown per attack, and when a countdown reaches its
 * period the matching attack state takes over until it returns to Active. Hits from balls,
 * bullets, lasers, explosions and shells add damage, and each m_DamagePerPart of damage breaks one
 * part off through the breaker. At maximum damage the boss turns Dying, ends its weapon objects
 * and carried bomb, and from then on only TickDying and UpdateDying run. Gun and laser parts fire
 * through cBullets and cLaser objects spawned when Emerging ends.
 */
#include "game/objects/boss.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/base/tick.h"
#include "engine/physics/bound.h"
#include "engine/render/mesh.h"
#include "game/effects/breakphysics.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/bullets.h"
#include "game/objects/laser.h"
#include "game/objects/projectile.h"
#include "game/objects/world.h"
#include "game/rules/random.h"

namespace {

using vok::kTickTime;

// Hit sounds take turns across all bosses (apart from the robots' turn).
bool g_BossHitTurn = false;

}  // namespace

// Out-of-range parts give "", the first three are fixed names, and the rest are numbered within
// their group; for example, the second gun part is "gun01".
std::string cBoss::PartName(int part) {
    static const char* const kFixed[] = {"base", "l_hand", "r_hand"};
    if (part < 0 || part >= e_BossPartCount) return "";
    if (part < e_BossGun) return kFixed[part];
    char name[16];
    if (part < e_BossLaser)
        std::snprintf(name, sizeof name, "gun0%i", part - e_BossGun);
    else if (part < e_BossShell)
        std::snprintf(name, sizeof name, "laser0%i", part - e_BossLaser);
    else
        std::snprintf(name, sizeof name, "shell0%i", part - e_BossShell);
    return name;
}

cBoss::cBoss(cWorld* level) : cGateRobot(level) {
    std::fill(std::begin(m_Surface), std::end(m_Surface), -1);
    m_Heading.rate = 3;
    // Without a level the walk rate comes from a default-constructed balance.
    m_Walk.rate = level ? level->GetBalance().fSpeedBoss : cBalance().fSpeedBoss;
    m_Dodge.rate = 7;
    m_Carry.rate = 5;
    m_HandTween.rate = 1;
    m_Wobble.rate = 2.5f;
    // The boss dies its own way (explosions, tumble, break-up).
    m_BreakOnDeath = false;
    SetMaxDamage(20);
}

// Parts must be resolved after the base's own SetBase, because the fallback path reads bounds from
// m_Body.
void cBoss::SetBase(const std::string& baseName, const std::string& bodyName) {
    cGateRobot::SetBase(baseName, bodyName);
    // The parts are the mesh's surfaces; with no meshes loaded (headless)
    // the body's bounds of the same names stand for them.
    const vok::cMesh* mesh = vok::FindRegisteredMesh(baseName);
    m_MeshParts = mesh && !mesh->m_Surfaces.empty();
    for (int p = 0; p < e_BossPartCount; ++p)
        m_Surface[p] = m_MeshParts ? mesh->FindSurface(PartName(p)) : m_Body.FindBound(PartName(p));
    if (m_MeshParts) {
        m_Radius = mesh->m_Radius;
    } else if (m_Body.GetBoundCount() > 0) {
        m_Radius = 0;
        // Without a mesh the radius is the largest extent in the XY plane over all bounds: centre
        // distance plus half the box diagonal. Example: centre (3, 4, 0) with size 2 x 2 gives 5 +
        // 1.41 = 6.41.
        for (int i = 0; i < m_Body.GetBoundCount(); ++i) {
            const vok::cBound* b = m_Body.GetBound(i);
            const vec3 c = b->GetPlacement(0).Translation();
            const vec3 size = b->GetSize();
            m_Radius = std::max(m_Radius, vec3(c.x, c.y, 0).Length() + 0.5f * vec3(size.x, size.y, 0).Length());
        }
    }
    FindParts();
}

// A weapon part counts only if its attack has a non-zero period (state 6 for guns, 7 for lasers, 8
// for shells). The periods are read at the time of the call, so they need to be set before SetBase
// runs for those parts to be found.
void cBoss::FindParts() {
    for (int p = 0; p < e_BossPartCount; ++p) {
        bool used = p < e_BossGun;
        if (p >= e_BossGun && p < e_BossLaser) used = GetPeriod(6) != 0;
        if (p >= e_BossLaser && p < e_BossShell) used = GetPeriod(7) != 0;
        if (p >= e_BossShell) used = GetPeriod(8) != 0;
        m_Found[p] = used && m_Surface[p] >= 0;
    }
}

bool cBoss::HasBossPart(int part) const {
    return part >= 0 && part < e_BossPartCount && m_Found[part] && m_Surface[part] >= 0;
}

int cBoss::CountWeaponParts() const {
    int n = 0;
    // Counting starts at 1, so every found part except the base is counted, the hands included.
    for (int p = 1; p < e_BossPartCount; ++p) n += HasBossPart(p);
    return n;
}

cBoss::tHandle cBoss::GetPartObject(int part) const {
    return part >= 0 && part < e_BossPartCount ? m_PartObjects[part] : 0;
}

void cBoss::SetPeriod(int state, float seconds) {
    // States outside the attack range are logged and ignored; a valid state indexes from
    // kFirstAttack.
    if (state < kFirstAttack || state >= kFirstAttack + kAttackCount) {
        LogWarning("cBoss", "SetPeriod: state invalid (%i)\n", state);
        return;
    }
    m_Periods[state - kFirstAttack] = seconds;
}

float cBoss::GetPeriod(int state) const {
    if (state < kFirstAttack || state >= kFirstAttack + kAttackCount) return 0;
    return m_Periods[state - kFirstAttack];
}

float cBoss::GetCountdown(int state) const {
    if (state < kFirstAttack || state >= kFirstAttack + kAttackCount) return 0;
    return m_Countdowns[state - kFirstAttack];
}

// Countdowns count up towards their periods, so subtracting delays each running attack. Example:
// period 4 and countdown 1, delayed by 3, becomes -2, so 6 more seconds are needed.
void cBoss::DelayAttacks(float seconds) {
    SetState(eBossState::Active);
    for (int i = 0; i < kAttackCount; ++i)
        if (m_Periods[i] != 0) m_Countdowns[i] -= seconds;
}

// The boss's vertical band is measured from the level's bottom (0 without a level).
float cBoss::GetLowY() const { return (m_Owner ? m_Owner->GetBottom() : 0.f) + m_BandLow; }
float cBoss::GetHighY() const { return (m_Owner ? m_Owner->GetBottom() : 0.f) + m_BandHigh; }

void cBoss::UpdateRange() {
    // Without a field wall object or field box, the previous x range is kept.
    if (!m_Owner || !m_Owner->IsObject(m_Owner->GetFieldWall())) return;
    vec3 lo, hi;
    if (!m_Owner->GetFieldBox(&lo, &hi)) return;
    m_MinX = lo.x;
    m_MaxX = hi.x;
    int bosses = 0;
    for (cObject* o : m_Owner->Objects(e_TypeBoss))
        if (!o->IsIn(eBossState::Dying)) ++bosses;
    // With two or more living bosses, each keeps to its own half: one at x <= 0 stops at -radius,
    // any other starts at +radius.
    if (bosses < 2) return;
    if (GetPosition().x <= 0)
        m_MaxX = -m_Radius;
    else
        m_MinX = m_Radius;
}

// The part's box in the boss's own frame: from the mesh surface placed by
// its first frame, or from the body's bound of the same name.
static bool LocalPartBox(const vok::cMesh* mesh, const vok::cBody& body, const std::string& name, int surface,
                         vec3* a, vec3* b) {
    // A surface index outside the mesh gives no box; corners are placed by the surface's first
    // frame only.
    if (mesh) {
        if (surface < 0 || surface >= static_cast<int>(mesh->m_Surfaces.size())) return false;
        const vok::cSurface& s = mesh->m_Surfaces[static_cast<size_t>(surface)];
        *a = TransformPoint(s.m_Min, s.m_Frames.front());
        *b = TransformPoint(s.m_Max, s.m_Frames.front());
        return true;
    }
    const int i = body.FindBound(name);
    if (i < 0) return false;
    const vok::cBound* bound = body.GetBound(i);
    // The body path uses a box of the bound's size centred on its first placement.
    const vec3 h = bound->GetSize() * 0.5f;
    *a = TransformPoint(vec3() - h, bound->GetPlacement(0));
    *b = TransformPoint(h, bound->GetPlacement(0));
    return true;
}

bool cBoss::GetPartPosition(vec3* out, int part) const {
    if (!HasSurface(part)) return false;
    vec3 a, b;
    const vok::cMesh* mesh = m_MeshParts ? vok::FindRegisteredMesh(m_BaseName) : nullptr;
    if (!LocalPartBox(mesh, m_Body, PartName(part), m_Surface[part], &a, &b)) return false;
    // The reference point is the centre of the box's +x face, mapped into the world through the
    // render matrix, so it follows wobble and turning.
    const vec3 p(std::max(a.x, b.x), (a.y + b.y) / 2, (a.z + b.z) / 2);
    *out = TransformPoint(p, m_Render);
    return true;
}

bool cBoss::GetPartSize(vec3* out, int part) const {
    // Sizes come unplaced: the mesh surface's min-to-max extent, or the bound's size.
    if (!HasSurface(part)) return false;
    const vok::cMesh* mesh = m_MeshParts ? vok::FindRegisteredMesh(m_BaseName) : nullptr;
    if (mesh) {
        const vok::cSurface& s = mesh->m_Surfaces[static_cast<size_t>(m_Surface[part])];
        *out = s.m_Max - s.m_Min;
        return true;
    }
    const int i = m_Body.FindBound(PartName(part));
    if (i < 0) return false;
    *out = m_Body.GetBound(i)->GetSize();
    return true;
}

void cBoss::SetDamage(float x) {
    const float before = m_Damage;
    cGateRobot::SetDamage(x);
    // The change as m_Damage reports it after the base class has applied the value; it feeds both
    // the damage toward the next break and the level's boss damage total.
    const float change = m_Damage - before;
    m_DamageSinceBreak += change;
    if (m_Owner) m_Owner->AddBossDamage(change);
}

void cBoss::BreakPart(int part) {
    if (!HasSurface(part)) return;
    // With no mesh surface the piece starts at the boss's own render placement.
    mat4 piece = m_Render;
    const vok::cMesh* mesh = m_MeshParts ? vok::FindRegisteredMesh(m_BaseName) : nullptr;
    const int s = m_Surface[part];
    if (mesh && s < static_cast<int>(mesh->m_Surfaces.size())) {
        const vok::cSurface& surface = mesh->m_Surfaces[static_cast<size_t>(s)];
        piece = mat4::Translate(surface.m_Centre) * surface.m_Frames.front() * m_Render;
    }
    // Pieces are numbered by surface, or by part without a mesh.
    m_Breaker.SetPiece(mesh ? s : part, piece);
    const int bound = m_Body.FindBound(PartName(part));
    if (bound >= 0) {
        m_Body.RemoveBound(bound);
        // Removing a bound means the view body is copied again and placed again so that drawing
        // matches the collision body.
        m_ViewBody.Assign(m_Body);
        PlaceViewBody();
    }
    // The level's null object is skipped so only a real weapon object is ended.
    if (cObject* weapon = m_Owner ? m_Owner->GetObject(m_PartObjects[part]) : nullptr)
        if (weapon != m_Owner->GetNullObject()) weapon->SetState(eObjectState::Ended);
    // Clearing the handle, surface and found flag makes HasBossPart false, so the part is never
    // broken or fired again.
    m_PartObjects[part] = 0;
    m_Surface[part] = -1;
    m_Found[part] = false;
}

void cBoss::BreakRandomPart(int part) {
    // A hit on a named part breaks that part; a hit on the base picks one found part at random.
    if (part != e_BossBase) {
        BreakPart(part);
        HitEffect(GetPosition(), eBreakMotion::Fountain);
        return;
    }
    const int n = CountWeaponParts();
    if (n <= 0) return;
    // Example: n = 3 and RandomBits() % 3 = 1 breaks the second found part from e_BossGun on.
    int k = RandomBits() % n;
    for (int p = e_BossGun; p < e_BossPartCount; ++p) {
        if (!HasBossPart(p)) continue;
        if (k-- == 0) {
            BreakPart(p);
            HitEffect(GetPosition(), eBreakMotion::Fountain);
            return;
        }
    }
}

void cSteadyBoss::BreakRandomPart(int part) {
    // This boss loses parts only when they are hit directly; base hits break nothing.
    if (part != e_BossBase) cBoss::BreakRandomPart(part);
}

void cBoss::Wobble(float rate, float amplitude) {
    // 35 half-swings; Update flips the target's sign at each arrival until the count runs out.
    m_WobbleCount = 35;
    m_Wobble.rate = rate;
    m_Wobble.SetTarget(amplitude);
}

void cBoss::FireGun(int part, const vec3& point) {
    if (!m_Owner || !m_Owner->IsObject(GetPartObject(part))) return;
    cObject* o = m_Owner->GetObject(GetPartObject(part));
    if (o->GetType() == e_TypeBullets) static_cast<cBullets*>(o)->Shoot(point);
}

void cBoss::FireLaser(int part, const vec3& origin) {
    if (!m_Owner || !m_Owner->IsObject(GetPartObject(part))) return;
    cObject* o = m_Owner->GetObject(GetPartObject(part));
    if (o->GetType() != e_TypeLaser) return;
    const vec3 d = GetDirection();
    // The laser fires only when the boss faces downward; t is the length along the direction to
    // the death line. Example: origin y 20, death line -30 and d.y -1 give t = 50.
    if (d.y > -vok::kEpsilon) return;
    const float t = (m_Owner->GetDeathLine() - origin.y) / d.y;
    if (t <= 0) return;
    static_cast<cLaser*>(o)->Fire(origin, d, t);
}

int cBoss::TouchedPart(cObject* other) const {
    // With no bounds every hit counts as the base.
    if (m_Body.GetBoundCount() == 0) return e_BossBase;
    // The bound whose box lies nearest to the other object's centre.
    const vec3 p = other->GetPosition();
    const mat4 inv = m_World.Inverse();
    const vec3 local = TransformPoint(p, inv);
    int best = -1;
    float bestDistance = 3.4e38f;
    for (int i = 0; i < m_Body.GetBoundCount(); ++i) {
        const vok::cBound* b = m_Body.GetBound(i);
        const vec3 q = TransformPoint(local, b->GetPlacement(0).Inverse());
        const vec3 h = b->GetSize() * 0.5f;
        // Distance outside the box in X and Y only (0 when inside); z is ignored, and a tie keeps
        // the earlier bound.
        const vec3 out(std::max(std::fabs(q.x) - h.x, 0.f), std::max(std::fabs(q.y) - h.y, 0.f), 0);
        if (out.Length() < bestDistance) {
            bestDistance = out.Length();
            best = i;
        }
    }
    if (best < 0) return e_BossBase;
    const std::string& name = m_Body.GetBound(best)->GetName();
    for (int part = 0; part < e_BossPartCount; ++part)
        if (PartName(part) == name) return part;
    // A bound whose name is not a part gives -1, which stops OnCollide from breaking anything.
    return -1;
}

void cBoss::HitSparks() {
    // The sparks are drawn from the boss's shake (the level's effects
    // follow hits on their own); nothing to keep here.
}

bool cBoss::CanCollide(cObject* other) {
    if (IsIn(eBossState::Dying)) return false;
    const uint32_t type = other->GetType();
    if (type == e_TypeBomb) return false;
    // The bat is met only during the first second of a charge; a bat contact sets m_Timer to 1,
    // which closes this again.
    if (type == e_TypeBat) return IsIn(eBossState::Charge) && m_Timer < 1;
    return cGateRobot::CanCollide(other);
}

void cBoss::OnCollide(cObject* other) {
    if (IsIn(eBossState::Dying)) return;
    const uint32_t type = other->GetType();
    bool hit = false;
    int part = e_BossBase;
    if (type == e_TypeBall) {
        // A ball that hit within the last kHitMemory seconds is ignored, so one contact spread
        // over several frames counts once.
        for (const sRecentHit& h : m_RecentHits)
            if (h.ball == other->GetHandle()) return;
        if (m_Owner) m_Owner->PlaySound(g_BossHitTurn ? "ball_robot1" : "ball_robot0");
        g_BossHitTurn = !g_BossHitTurn;
        const vec3 d = static_cast<cBall*>(other)->GetDirection();
        AddDamage(1);
        Shake(d);
        Push(d, 0.5f);
        // A hit during a charge stops the charge walk where it is.
        if (IsIn(eBossState::Charge)) m_Walk.Reset(m_Walk.current);
        m_RecentHits.push_back({other->GetHandle(), kHitMemory});
        hit = true;
        part = TouchedPart(other);
    } else if (type == e_TypeBat) {
        if (IsIn(eBossState::Charge)) m_Timer = 1;
    } else if (type == e_TypeWall) {
        // A wall stops any dodge or walk at the current position; only a standing boss gets the
        // base handling.
        if (m_Dodge.IsRunning() || m_Walk.IsRunning()) {
            m_Dodge.Reset(GetPosition());
            m_Walk.Reset(GetPosition());
        } else {
            cGateRobot::OnCollide(other);
        }
    } else if (type == e_TypeExplosion || type == e_TypeShell) {
        // Damage per hit: ball 1, explosion or shell 0.8, bullets 0.15, laser power times 0.65.
        AddDamage(0.8f);
        hit = true;
    } else if (type == e_TypeBullets) {
        AddDamage(0.15f);
        Shake(static_cast<cBullets*>(other)->GetDirection());
        hit = true;
        part = TouchedPart(other);
    } else if (type == e_TypeLaser) {
        const auto* laser = static_cast<cLaser*>(other);
        AddDamage(laser->GetPower() * 0.65f);
        Shake(laser->GetDirection());
        Push(laser->GetDirection(), laser->GetPower() * 1.1f);
        if (IsIn(eBossState::Charge)) m_Walk.Reset(m_Walk.current);
        hit = true;
    }
    // Dying is checked before breaking, so the fatal hit breaks nothing.
    if (m_Damage >= m_MaxDamage) SetState(eBossState::Dying);
    if (!hit || IsIn(eBossState::Dying)) return;
    // Parts break only once the damage since the last break reaches the share per part.
    if (m_DamageSinceBreak < m_DamagePerPart) {
        HitSparks();
        return;
    }
    m_DamageSinceBreak = 0;
    // Breaking needs the base bound to still exist and a known part.
    if (m_Body.FindBound("base") >= 0 && part >= 0) BreakRandomPart(part);
}

void cBoss::Walk(float dt) {
    // Walking pauses while pushed, during an attack delay, while frozen or without a level.
    if (IsPushed() || m_AttackDelay > 0 || m_Frozen || !m_Owner) return;
    // A dodge phase: m_Count short hops, each to a random point within 5 units of the walk
    // position, facing the bat before each hop.
    if (m_Count > 0) {
        if (m_Dodge.Advance(dt) != vok::eTweenStep::Idle) {
            SetPosition(m_Dodge.current);
            return;
        }
        FaceObject(m_Owner->GetBatHandle());
        const float u1 = Random(-5, 5);
        const float u2 = Random(-5, 5);
        m_Dodge.Reset(GetPosition());
        m_Dodge.SetTarget(m_Walk.current + vec3(u1, u2, 0));
        m_Count -= 1;
        // After the last hop the walk tween is reset to the dodge's end, so the next call finds it
        // idle and picks a new target.
        if (m_Count <= 0) m_Walk.Reset(m_Dodge.current);
        return;
    }
    const vok::eTweenStep step = m_Walk.Advance(dt);
    if (step == vok::eTweenStep::Moving) {
        SetPosition(m_Walk.current);
    } else if (step == vok::eTweenStep::Arrived) {
        FaceObject(m_Owner->GetBatHandle());
        // Arriving at a walk target starts 7 dodge hops.
        m_Count = 7;
        m_Dodge.Reset(GetPosition());
        SetPosition(m_Walk.current);
    } else {
        const float y = Random(GetLowY(), GetHighY());
        float left = 0, right = 0;
        if (!m_Owner->RayToWall(&left, {0, y, 0}, {-1, 0, 0}) || !m_Owner->RayToWall(&right, {0, y, 0}, {1, 0, 0}))
            return;
        // Example: ray results 30 (left) and 40 (right), radius 6 and x range -30..30 give lo =
        // -24 and hi = 30 (34 clamped).
        const float lo = std::clamp(m_Radius - left, m_MinX, std::max(m_MinX, m_MaxX));
        const float hi = std::clamp(right - m_Radius, m_MinX, std::max(m_MinX, m_MaxX));
        // An empty range sends the boss to x = 0.
        const float x = lo < hi ? Random(lo, hi) : 0.f;
        const vec3 to(x, y, 0);
        FaceDirection(Normalize(to - GetPosition()));
        m_Walk.Reset(GetPosition());
        m_Walk.SetTarget(to);
    }
}

void cBoss::UpdatePush(float dt) {
    const vok::eTweenStep step = m_Push.Advance(dt);
    if (step == vok::eTweenStep::Idle) return;
    // The push tween's value is used as a velocity and integrated over dt.
    TryMove(m_Push.current * dt);
    // When the push ends, dodge and walk restart from where it left the boss, toward their old
    // targets.
    if (step != vok::eTweenStep::Arrived) return;
    const vec3 p = GetPosition();
    if (m_Dodge.IsRunning()) {
        m_Dodge.current = p;
        m_Dodge.SetTarget(m_Dodge.target);
    }
    if (m_Walk.IsRunning()) {
        m_Walk.current = p;
        m_Walk.SetTarget(m_Walk.target);
    } else {
        m_Walk.Reset(p);
    }
}

bool cBoss::OnStateChange(int oldState, int newState) {
    const auto from = static_cast<eBossState>(oldState);
    const auto to = static_cast<eBossState>(newState);
    const cBalance& balance = m_Owner ? m_Owner->GetBalance() : cBalance();
    // A dying boss stays dying until it has broken up: the attack pause of
    // a lost life (DelayAttacks) must not bring it back to fight.
    if (from == eBossState::Dying && to != eBossState::Dying) return false;
    // Entering the brick throw is refused without both hands or a target.
    if (to == eBossState::ThrowBrick && !EnterThrow()) return false;
    // Leaving a state undoes its setup; the switch on the new state below then prepares it.
    switch (from) {
        case eBossState::Emerging: {
            const int parts = CountWeaponParts();
            // Example: maximum damage 20 with 4 found parts gives 5 damage per break.
            m_DamagePerPart = parts > 0 ? m_MaxDamage / static_cast<float>(parts) : m_MaxDamage;
            // Guns get cBullets and lasers get cLaser objects, each made only once; shell parts
            // get no object.
            for (int p = e_BossGun; p < e_BossShell && m_Owner; ++p) {
                if (!HasBossPart(p) || m_PartObjects[p]) continue;
                if (p < e_BossLaser) {
                    auto* bullets = m_Owner->Spawn<cBullets>(GetHandle());
                    bullets->SetDirection({0, -1, 0});
                    m_PartObjects[p] = bullets->GetHandle();
                } else {
                    auto* laser = m_Owner->Spawn<cLaser>(GetHandle());
                    laser->SetPower(m_LaserPower, m_LaserWidth);
                    m_PartObjects[p] = laser->GetHandle();
                }
            }
            UpdateRange();
            break;
        }
        case eBossState::Active:
            m_Walk.Reset(GetPosition());
            break;
        case eBossState::ThrowBrick:
            m_TargetBrick = 0;
            m_Walk.rate = balance.fSpeedBoss;
            m_AttackDelay = 1.5f;
            m_Hands[0] = m_Hands[1] = mat4();
            break;
        case eBossState::Charge:
            m_Walk.rate = balance.fSpeedBoss;
            m_Heading.rate = 3;
            m_Count = 0;
            break;
        case eBossState::GunBurst:
        case eBossState::Shells:
            m_AttackDelay = 1.5f;
            break;
        case eBossState::Bomb:
            // A bomb still held when the drop is cut short falls from here.
            if (m_Owner && m_Owner->IsObject(m_CarriedBomb))
                static_cast<cBomb*>(m_Owner->GetObject(m_CarriedBomb))->Hold(false);
            m_CarriedBomb = 0;
            break;
        default:
            break;
    }
    const tHandle bat = m_Owner ? m_Owner->GetBatHandle() : 0;
    switch (to) {
        case eBossState::Active:
            m_Count = 0;
            break;
        case eBossState::Dying:
            for (tHandle h : m_PartObjects)
                if (h && m_Owner && m_Owner->IsObject(h)) m_Owner->GetObject(h)->SetState(eObjectState::Ended);
            if (m_CarriedBomb && m_Owner && m_Owner->IsObject(m_CarriedBomb))
                m_Owner->GetObject(m_CarriedBomb)->SetState(eObjectState::Ended);
            m_CarriedBomb = 0;
            // Raising damage to the maximum here also reports the remaining damage to the level
            // through SetDamage.
            SetDamage(m_MaxDamage);
            m_Timer = 0;
            m_Count = 0;
            if (m_Owner) m_Owner->PlaySound("robot_death");
            break;
        case eBossState::Charge:
            m_Heading.rate = 6;
            FaceObject(bat);
            m_Walk.rate = balance.fSpeedBossFall;
            m_Walk.Reset(GetPosition());
            if (m_Owner && m_Owner->IsObject(bat)) m_Walk.SetTarget(m_Owner->GetObject(bat)->GetPosition());
            m_Count = 0;
            m_Timer = 0;
            break;
        case eBossState::GunBurst:
            m_Timer = 0;
            m_Count = static_cast<float>(m_GunShots);
            m_AttackDelay = 2;
            FaceObject(bat);
            break;
        case eBossState::Lasers:
            Wobble(2.5f, 0.05f);
            FaceObject(bat);
            break;
        case eBossState::Shells:
            FaceObject(bat);
            break;
        case eBossState::Bomb:
            FaceDirection({0, -1, 0});
            break;
        default:
            break;
    }
    return cGateRobot::OnStateChange(oldState, newState);
}

void cBoss::Tick() {
    // Hit memories age each tick, and expired ones are dropped before anything else.
    for (sRecentHit& h : m_RecentHits) h.seconds -= kTickTime;
    m_RecentHits.erase(std::remove_if(m_RecentHits.begin(), m_RecentHits.end(),
                                      [](const sRecentHit& h) { return h.seconds <= 0; }),
                       m_RecentHits.end());
    // A dying boss skips the base tick entirely.
    if (IsIn(eBossState::Dying)) {
        TickDying();
        return;
    }
    cGateRobot::Tick();
    vec3 p;
    switch (GetStateAs<eBossState>()) {
        case eBossState::Emerging:
            SetState(eBossState::Active);
            break;
        case eBossState::Active: {
            if (!m_Owner || !m_Owner->GetBat()) break;
            if (m_AttackDelay > 0) {
                m_AttackDelay -= kTickTime;
                if (m_AttackDelay > 0) break;
            }
            // The first attack whose countdown reaches its period while the boss is not walking
            // takes over. The loop then ends, so later countdowns do not advance in that tick.
            for (int i = 0; i < kAttackCount; ++i) {
                if (m_Periods[i] == 0) continue;
                m_Countdowns[i] += kTickTime;
                if (m_Countdowns[i] >= m_Periods[i] && !m_Walk.IsRunning()) {
                    m_Countdowns[i] = 0;
                    SetState(kFirstAttack + i);
                    break;
                }
            }
            break;
        }
        case eBossState::GunBurst:
            TickGun();
            break;
        case eBossState::Lasers:
            // The lasers fire once, after turning and wobbling have ended, and the boss returns to
            // Active at once.
            if (IsTurning() || IsWobbling()) break;
            for (int part = e_BossLaser; part < e_BossShell; ++part)
                if (GetPartPosition(&p, part)) FireLaser(part, p);
            SetState(eBossState::Active);
            break;
        case eBossState::Shells: {
            if (IsTurning()) break;
            cObject* bat = m_Owner ? m_Owner->GetBat() : nullptr;
            for (int part = e_BossShell; part < e_BossPartCount && bat; ++part)
                if (HasBossPart(part) && GetPartPosition(&p, part)) FireShell(p, bat->GetPosition());
            SetState(eBossState::Active);
            break;
        }
        default:
            break;
    }
}

void cBoss::TickGun() {
    if (IsTurning() || !m_Owner) return;
    // On the burst's first tick every gun is aimed along the boss's facing.
    if (m_Timer == 0)
        for (int part = e_BossGun; part < e_BossLaser; ++part)
            if (m_Owner->IsObject(m_PartObjects[part]))
                static_cast<cBullets*>(m_Owner->GetObject(m_PartObjects[part]))->SetDirection(GetDirection());
    m_Timer += kTickTime;
    // A volley every m_GunInterval seconds; the burst ends after m_Count volleys.
    if (m_Timer < m_GunInterval) return;
    vec3 p;
    for (int part = e_BossGun; part < e_BossLaser; ++part)
        if (GetPartPosition(&p, part)) FireGun(part, p);
    m_Timer = 0;
    m_Count -= 1;
    if (m_Count <= 0) SetState(eBossState::Active);
}

void cBoss::Update(float dt) {
    cGateRobot::Update(dt);
    // The wobble runs only while the boss is neither turning nor walking, as a rotation about X
    // applied on top of the render matrix.
    if (!IsTurning() && !m_Walk.IsRunning() && m_WobbleCount > 0) {
        const vok::eTweenStep step = m_Wobble.Advance(dt);
        if (step == vok::eTweenStep::Moving) m_Render = mat4::RotationX(m_Wobble.current) * m_Render;
        if (step == vok::eTweenStep::Arrived) {
            --m_WobbleCount;
            if (m_WobbleCount > 0)
                m_Wobble.SetTarget(-m_Wobble.target);
            else
                m_Wobble.Reset(0);
        }
    }
    switch (GetStateAs<eBossState>()) {
        case eBossState::ThrowBrick:
            UpdateThrow(dt);
            break;
        case eBossState::Charge:
            UpdateCharge(dt);
            break;
        case eBossState::Bomb:
            UpdateBomb(dt);
            break;
        case eBossState::Dying:
            UpdateDying(dt);
            break;
        default:
            break;
    }
}

// No lower limit on y for bosses.
float cBoss::GetMinY() const { return -3.4e38f; }
