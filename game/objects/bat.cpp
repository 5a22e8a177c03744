/*
 * Runs the player's bat. SetPosition moves it, carries any held balls by the same step and tilts
 * it the way it moved. Its base bound is replaced by m_BaseBox, which UpdateBaseBox widens with
 * the size tween. GetWidth, GetBaseTop and GetBounceDirection read that box to place and aim
 * balls. State changes drive the rest: Death releases held balls, and FlyingAway or Crashing also
 * end every bonus and start StepFlight, which Update runs each frame. The gun, cannon and laser
 * count down ammo and end their bonus when it runs out.
 */
#include "game/objects/bat.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/tick.h"
#include "engine/render/debugdraw.h"
#include "engine/render/render.h"
#include "game/objects/ball.h"
#include "game/objects/bonus.h"
#include "game/objects/brick.h"
#include "game/objects/world.h"
#include "game/rules/random.h"

namespace {

using vok::kTickTime;
// Tilt target while the bat moves sideways, signed by the direction of movement.
constexpr float kTilt = 0.17f;

// Extent along world axis c of a box of size s whose axes are the rows of M
// (bodies read from models may come with their axes permuted).
float WorldExtent(const mat4& M, const vec3& s, int c) {
    // Projects the box onto world axis c. Example: local x and y swapped, so rows (0, 1, 0) and
    // (1, 0, 0), with size (4, 10, 2): the extent along world x is 10.
    return std::fabs(M[c]) * s.x + std::fabs(M[4 + c]) * s.y + std::fabs(M[8 + c]) * s.z;
}

// Shared by every bat, and kept from level to level.
int g_FlightTurn = 0;
int g_ExplosionTurn = 0;

}  // namespace

// Size starts at 1, so the base box begins at the body's own size.
cBat::cBat(cWorld* level) : cObject(level) {
    m_SizeTween.rate = 2;
    m_SizeTween.Reset(1);
    m_TiltTween.rate = 0.85f;
    m_DipTween.rate = 5;
    SetCollisionGroup(eCollisionGroup::Obstacle);
}

// The base index returns the resized copy; every other index returns the body's own bound.
vok::cBound* cBat::GetBound(unsigned i) const {
    if (static_cast<int>(i) == m_BoundIndex[e_BoundBase]) return &m_BaseBox;
    return m_Body.GetBound(static_cast<int>(i));
}

// Returns 0 for an index other than 0 or 1, or for a bound that was not found.
int cBat::GetBoundIndex(int i) const {
    if (i < 0 || i > 1 || m_BoundIndex[i] < 0) return 0;
    return m_BoundIndex[i];
}

// Order matters: the body must be assigned before its bounds are looked up by name, and the base
// placement must be copied before UpdateBaseBox sizes the box.
void cBat::SetBase(const std::string& meshName, const std::string& bodyName) {
    m_MeshName = meshName;
    if (!AssignBody(m_Body, bodyName))
        LogWarning("cBat", "SetBase: body with name '%s' not found\n", bodyName.c_str());
    const char* names[2] = {"bat", "base"};
    for (int i = 0; i < 2; ++i) {
        m_BoundIndex[i] = m_Body.FindBound(names[i]);
        if (m_BoundIndex[i] < 0) LogWarning("cBat", "SetBase: bound %s not found\n", names[i]);
    }
    if (m_BoundIndex[e_BoundBase] >= 0)
        m_BaseBox.SetPlacements({m_Body.GetBound(m_BoundIndex[e_BoundBase])->GetPlacement(0)});
    UpdateBaseBox();
}

// Each local axis i grows by f only in the part of it that lies along world x. Example: base axes
// aligned with the world and f = 1.2 turn a width of 10 into 12, leaving height and depth
// unchanged. If local y lies along world x, size.y is the one that grows.
void cBat::UpdateBaseBox() {
    if (m_BoundIndex[e_BoundBase] < 0) return;
    const vok::cBound* base = m_Body.GetBound(m_BoundIndex[e_BoundBase]);
    // The width factor stretches world x, whichever local axis lies along it.
    const mat4& P = base->GetPlacement(0);
    const float f = std::fabs(m_SizeTween.current);
    vec3 size = base->GetSize();
    for (int i = 0; i < 3; ++i)
        size[i] *= std::fabs(P[4 * i]) * f + std::fabs(P[4 * i + 1]) + std::fabs(P[4 * i + 2]);
    m_BaseBox.SetSize(size);
}

float cBat::GetWidth() const {
    if (!HasBase()) return 0;
    // The full world-x extent of the resized base box, or 0 without a base.
    return WorldExtent(m_BaseBox.GetPlacement(0) * GetWorld(), m_BaseBox.GetSize(), 0);
}

float cBat::GetBaseTop() const {
    // The centre height plus half the world-y extent; without a base, the bat's own height.
    if (!HasBase()) return GetPosition().y;
    const mat4 M = m_BaseBox.GetPlacement(0) * GetWorld();
    return M.Translation().y + WorldExtent(M, m_BaseBox.GetSize(), 1) / 2;
}

// r is the offset from the bat's centre in half-widths, from -1 at the left end to +1 at the
// right. The ball aims away from a pivot set h below the base top: fBatH0 while |r| < fBatK0, else
// fBatH1. Example: width 20 and an offset of 5 give r = 0.5. A point 1 above the top then aims
// along (5, 1 + h). With no base or no width, the result is the zero vector.
vec3 cBat::GetBounceDirection(const vec3& point) const {
    const float width = GetWidth();
    if (!HasBase() || width <= 0) return {};
    const vec3 p = GetPosition();
    const float r = (point.x - p.x) / (width / 2);
    static const cBalance kBuilt;
    const cBalance& b = m_Owner ? m_Owner->GetBalance() : kBuilt;
    const float h = b.fBatK0 > std::fabs(r) ? b.fBatH0 : b.fBatH1;
    return Normalize(point - vec3(p.x, GetBaseTop() - h, 0));
}

void cBat::HoldBall(tHandle handle) {
    // Nothing happens without an owner, for a ball already held, or for a handle that is not a
    // live ball. The ball is seated on the base top at its own x and the bat's z.
    if (!m_Owner || IsHolding(handle)) return;
    cObject* o = m_Owner->GetObject(handle);
    if (!m_Owner->IsObject(handle) || o->GetType() != e_TypeBall) return;
    auto* ball = static_cast<cBall*>(o);
    ball->SetState(eBallState::Held);
    const vec3 at(ball->GetPosition().x, GetBaseTop() + ball->GetRadius(), GetPosition().z);
    ball->SetPosition(at);
    ball->SetDirection(GetBounceDirection(at));
    m_Held.push_back(handle);
}

void cBat::ReleaseBalls() {
    // The list is emptied before any state changes. Only handles that are still live are set
    // Flying.
    const std::vector<tHandle> held = std::move(m_Held);
    m_Held.clear();
    if (!m_Owner) return;
    for (tHandle h : held)
        if (m_Owner->IsObject(h)) m_Owner->GetObject(h)->SetState(eBallState::Flying);
}

bool cBat::IsHolding(tHandle ball) const {
    return std::find(m_Held.begin(), m_Held.end(), ball) != m_Held.end();
}

void cBat::SetPosition(float x, float y, float z) {
    // Held balls are moved by the same step as the bat; their TryMove may stop them.
    const vec3 d = vec3(x, y, z) - GetPosition();
    if (m_Owner) {
        for (tHandle h : m_Held)
            if (m_Owner->IsObject(h)) {
                m_Owner->GetObject(h)->TryMove(d);
            }
    }
    if (IsIn(eBatState::Life) && d.x != 0) {
        m_TiltIdle = 0;
        const float target = d.x > 0 ? kTilt : -kTilt;
        // The tween is restarted only when the target changes, so steady movement keeps the tilt
        // running. m_TiltIdle restarts its count on every sideways move.
        if (m_TiltTween.target != target) m_TiltTween.SetTarget(target);
    }
    cObject::SetPosition(x, y, z);
}

void cBat::Tick() {
    cObject::Tick();
    if (IsIn(eBatState::Birth)) SetState(eBatState::Life);
    // The base box follows the size tween only in Life.
    if (IsIn(eBatState::Life) && m_SizeTween.IsRunning()) UpdateBaseBox();
    if (IsIn(eBatState::Crashing)) {
        m_CrashClock += kTickTime;
        // While crashing, an explosion sounds once per second, cycling through the three sounds
        // and across bats.
        if (m_CrashClock >= 1 && m_Owner) {
            m_CrashClock = 0;
            static const char* sounds[3] = {"explosion0", "explosion1", "explosion2"};
            m_Owner->PlaySound(sounds[g_ExplosionTurn]);
            g_ExplosionTurn = (g_ExplosionTurn + 1) % 3;
        }
    }
    // A tilt that has settled away from 0 returns to 0 after more than 0.1 s without sideways
    // movement.
    if (m_TiltTween.current != 0 && !m_TiltTween.IsRunning()) {
        m_TiltIdle += kTickTime;
        if (m_TiltIdle > 0.1f) m_TiltTween.SetTarget(0);
    }
}

void cBat::Update(float dt) {
    m_SizeTween.Advance(dt);
    m_TiltTween.Advance(dt);
    // A dip that arrives at a non-zero depth heads back to 0, so each dip goes down and comes back
    // up.
    if (m_DipTween.Advance(dt) == vok::eTweenStep::Arrived && m_DipTween.current != 0)
        m_DipTween.SetTarget(0);
    // The wobble runs for one second from 0, then -1 marks it as off.
    if (m_WobbleClock >= 0) {
        m_WobbleClock += dt;
        if (m_WobbleClock >= 1) m_WobbleClock = -1;
    }
    // When the timer expires, the next gun shot fires; FireGun sets the timer again.
    if (m_GunTimer > 0) {
        m_GunTimer -= dt;
        if (m_GunTimer <= 0) FireGun(true);
    }
    if (IsLeaving()) StepFlight(dt);
}

// Flying away climbs ever faster along one of three paths; crashing falls
// until the bat is out of sight, then it is gone.
void cBat::StepFlight(float dt) {
    m_FlightClock += dt;
    const vec3 p = GetPosition();
    // Pattern 0 climbs straight up. Patterns 1 and 2 sway by up to 12 either way. The climbing
    // speed grows by 60 per second.
    if (IsIn(eBatState::FlyingAway)) {
        static const float drift[3] = {0, 12, -12};
        m_FlightVelocity.y += 60 * dt;
        m_FlightVelocity.x = drift[m_FlightPattern] * std::sin(m_FlightClock * 2);
        cObject::SetPosition(p + m_FlightVelocity * dt);
        return;
    }
    // Crashing starts at an upward speed of 8 and loses 40 per second, so the bat rises for 0.2 s
    // and then falls. Below kCrashBottom it is reported and removed.
    m_FlightVelocity.y -= 40 * dt;
    cObject::SetPosition(p + m_FlightVelocity * dt);
    if (GetPosition().y < kCrashBottom && m_Owner) {
        m_Owner->OnObjectDestroyed(this);
        Remove();
    }
}

// Marks the bat Death and tells the level that a life was lost.
void cBat::Hurt() {
    SetState(eBatState::Death);
    if (m_Owner) m_Owner->SetState(e_LevelLostLife);
}

void cBat::OnCollide(cObject* other) {
    const auto state = GetStateAs<eBatState>();
    // A dead or leaving bat ignores all contacts.
    if (state == eBatState::Death || state == eBatState::FlyingAway || state == eBatState::Crashing) return;
    const uint32_t type = other->GetType();
    if (other->IsType(e_TypeBoss)) {
        Hurt();
    } else if (type == e_TypeBall) {
        // A held ball causes no reaction. Any other ball wobbles the bat and dips it by depth 1.
        if (IsHolding(other->GetHandle())) return;
        Wobble();
        Dip(1);
        if (m_Owner) m_Owner->PlaySound("ball_bat");
    } else if (type == e_TypeExplosion || type == e_TypeBullets || type == e_TypeLaser ||
               other->IsType(e_FamilyShell) || type == e_TypeKamikaze) {
        // In scroller games, shots and explosions do not hurt the bat.
        if (m_Owner && m_Owner->GetGameType() == eGameType::Scroller) return;
        Hurt();
    }
}

bool cBat::OnStateChange(int, int newState) {
    const auto to = static_cast<eBatState>(newState);
    if (to == eBatState::Death) ReleaseBalls();
    if (to == eBatState::FlyingAway || to == eBatState::Crashing) {
        if (m_Owner) m_Owner->OnBonusEnd(e_BonusAll);
        ReleaseBalls();
        m_FlightClock = 0;
        // The start velocity is (0, 5, 0) for flying away and (0, 8, 0) for crashing. Each
        // fly-away takes the next of the three patterns.
        m_FlightVelocity = to == eBatState::FlyingAway ? vec3(0, 5, 0) : vec3(0, 8, 0);
        if (to == eBatState::FlyingAway) {
            if (m_Owner) m_Owner->PlaySound("jetfly");
            m_FlightPattern = g_FlightTurn;
            g_FlightTurn = (g_FlightTurn + 1) % 3;
        }
    }
    return true;
}

void cBat::Dip(float depth) {
    // A dip in progress is not restarted. Both the depth (0.6 * depth) and the tween rate scale
    // with depth.
    if (m_DipTween.IsRunning()) return;
    m_DipTween.rate = 5 * depth;
    m_DipTween.SetTarget(0.6f * depth);
}

float cBat::GetEnlargeFactor() const {
    // Without an owner the factor is a plain 1.2; otherwise the player's upgrade scales it.
    if (!m_Owner) return 1.2f;
    return 1.2f * GetRpgFactor(m_Owner->GetPlayer(), e_UpgradeBatSize, 1.3f);
}

void cBat::Enlarge(bool on) {
    if (on) {
        m_SizeTween.SetTarget(GetEnlargeFactor());
        if (m_Owner) m_Owner->PlaySound("big");
    } else if (m_SizeTween.target != 1) {
        m_SizeTween.SetTarget(1);
        if (m_Owner) m_Owner->PlaySound("small");
    }
}

void cBat::SetGun(bool on) {
    // Turning the gun off clears the ammo and, through FireGun(false), the timer.
    if (!on) {
        m_GunAmmo = 0;
        FireGun(false);
        return;
    }
    if (!m_Owner) return;
    // Ammo is the balance's count scaled by the player's ammo upgrade.
    m_GunAmmo = m_Owner->GetBalance().nBulletsGun * GetRpgFactor(m_Owner->GetPlayer(), e_UpgradeAmmo, 3);
    m_Owner->PlaySound("weapon");
}

void cBat::FireGun(bool on) {
    if (IsLeaving()) return;
    if (!on || m_GunAmmo <= 0 || !m_Owner) {
        m_GunTimer = 0;
        return;
    }
    const vec3 p = GetPosition();
    // Two bullets leave at 40% of the width either side of the centre; a width of 20 puts them at
    // plus and minus 8. Upgrades shorten the delay until the next shot, and the last shot ends the
    // gun bonus.
    const float half = GetWidth() * 0.4f;
    ShootBullets(p - vec3(half, 0, 0), p + vec3(half, 0, 0));
    m_GunAmmo -= 1;
    if (m_GunAmmo > 0) {
        m_GunTimer =
            m_Owner->GetBalance().fTimeGunDelta / GetRpgFactor(m_Owner->GetPlayer(), e_UpgradeAmmo, 2);
    } else {
        m_GunTimer = 0;
        m_Owner->OnBonusEnd(e_BonusGun);
    }
}

void cBat::SetCannon(bool on) {
    m_CannonAmmo = on && m_Owner ? static_cast<float>(m_Owner->GetBalance().nCannons) : 0.f;
    if (on && m_Owner) m_Owner->PlaySound("weapon");
}

void cBat::FireCannon() {
    if (IsLeaving() || m_CannonAmmo <= 0 || !m_Owner) return;
    vec3 lo, hi;
    if (!m_Owner->GetFieldBox(&lo, &hi)) return;
    const float r = Random(-1, 1);
    // The aim height is the field's middle plus r times the field height times fDeltaCannon. With
    // y from 0 to 100 and a delta of 0.3, it lands between 20 and 80. Without a field box, nothing
    // fires.
    const float height = (lo.y + hi.y) * 0.5f + r * (hi.y - lo.y) * m_Owner->GetBalance().fDeltaCannon;
    const vec3 muzzle = GetPosition();
    ShootCannonBall(muzzle, {muzzle.x, height, muzzle.z});
    m_CannonAmmo -= 1;
    if (m_CannonAmmo <= 0) m_Owner->OnBonusEnd(e_BonusCannon);
}

void cBat::SetLaser(bool on) {
    m_LaserAmmo = on && m_Owner ? static_cast<float>(m_Owner->GetBalance().nLaser) : 0.f;
    if (on && m_Owner) m_Owner->PlaySound("weapon");
}

void cBat::FireLaser() {
    // Only one laser can be in flight at a time. Its two strengths scale with the power upgrade,
    // and the last shot ends the laser bonus.
    if (IsLeaving() || m_LaserAmmo <= 0 || IsLaserBusy() || !m_Owner) return;
    const cPlayer& player = m_Owner->GetPlayer();
    ShootLaser(GetPosition(), GetRpgFactor(player, e_UpgradePower, 3),
               5 * GetRpgFactor(player, e_UpgradePower, 2.5f));
    m_LaserAmmo -= 1;
    if (m_LaserAmmo <= 0) m_Owner->OnBonusEnd(e_BonusLaser);
}

// Any state besides these four, such as FlyingAway or Crashing, reads as "Unknown".
const char* GetBatStateName(int state) {
    switch (static_cast<eBatState>(state)) {
        case eBatState::Created:
            return "None";
        case eBatState::Birth:
            return "Birth";
        case eBatState::Life:
            return "Life";
        case eBatState::Death:
            return "Death";
        default:
            return "Unknown";
    }
}

void cBat::RenderDebug() {
    if (!vok::theRender) return;
    // Bounds are drawn blue in Life and red otherwise. The state label sits 10 units to the right
    // of the bat.
    if (IsIn(eBatState::Life))
        vok::theRender->SetColor(0.2f, 0.4f, 1, 1);
    else
        vok::theRender->SetColor(1, 0.2f, 0.2f, 1);
    DrawBounds();
    vok::theRender->SetColor(1, 1, 1, 1);
    vok::DrawLabel(GetBatStateName(GetState()), 3, GetPosition() + vec3(10, 0, 0));
}
