/*
 * Runs one ball through the game loop. Tick handles state steps and bonus effects such as bat
 * attraction, blinking and jumping bricks. Update adopts any stored direction, moves the ball and
 * runs its speed, size and sway. OnCollide measures the contact with ContactGeometry,
 * ContactWithBound and EntryContact, then HandleContact picks a response: HitBat or Reflect.
 * Reflect and PullTowardsBat only write m_Pending. OnCollide and state changes into or out of Held
 * clear it, and Update is the only place that applies it, so a bounce takes effect one Update
 * later.
 */
#include "game/objects/ball.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/tick.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/brick.h"
#include "game/objects/world.h"
#include "game/rules/random.h"

namespace {

using vok::kTickTime;
// Rate of the speed tween that SpeedUp and SpeedDown start; while it runs, Update copies its
// current value into m_Speed.
constexpr float kSpeedRate = 20;
// The last move is split into this many steps when looking for the first contact. With a 10-unit
// move and contact found at step 2, ContactWithBound leaves 10 - 2 * 2 = 6 units of path.
constexpr int kContactSteps = 5;

// Exact comparison; a zero m_Pending is the marker for "no stored direction".
bool IsZero(const vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// -limit or +limit after the sign of v (+ for 0) when |v| is below limit.
float AtLeast(float v, float limit) {
    if (std::fabs(v) >= limit) return v;
    // For example AtLeast(0.1, 0.2) gives 0.2, AtLeast(-0.1, 0.2) gives -0.2 and AtLeast(0, 0.2)
    // gives 0.2.
    return v < 0 ? -limit : limit;
}

}  // namespace

// Without a level, the speed comes from a default-built cBalance. Both tweens are reset to their
// start values, so nothing animates at creation.
cBall::cBall(cWorld* level) : cObject(level) {
    AssignBody(m_Body, "ball");
    m_Speed = level ? level->GetBalance().fSpeedBall : cBalance().fSpeedBall;
    m_SpeedTween.rate = kSpeedRate;
    m_SpeedTween.Reset(m_Speed);
    m_SizeTween.rate = 1;
    m_SizeTween.Reset(1);
    SetCollisionGroup(eCollisionGroup::Mover);
}

// Radius of bound 0 when it is a sphere, which SetSize rescales; any other body reads as radius 1.
float cBall::GetRadius() const {
    if (m_Body.GetBoundCount() > 0 && m_Body.GetBound(0)->GetType() == vok::e_BoundSphere)
        return static_cast<const vok::cSphere*>(m_Body.GetBound(0))->GetRadius();
    return 1;
}

void cBall::Tick() {
    // The base Tick runs first, so a ball set to Started is already Flying within this same call.
    cObject::Tick();
    if (IsIn(eBallState::Started)) SetState(eBallState::Flying);
    if (IsIn(eBallState::Flying)) {
        m_SpinAngle -= 0.0025f;
        // The angle drops by 0.0025 each tick and wraps to 0 once it reaches -720.
        if (m_SpinAngle <= -720) m_SpinAngle = 0;
        if (m_Owner && m_Owner->IsBonusRunning(e_BonusBatAttraction)) PullTowardsBat();
        if (m_Blinking && m_Owner) {
            const float T = m_Owner->GetBalance().fTimeBlinkBallDelta;
            // The clock wraps at 2T, and the sound plays only in the one tick whose clock lies in
            // [T - tick, T). With T = 0.5, it plays once per second, just before the half-second
            // mark.
            if (m_BlinkClock >= T - kTickTime && m_BlinkClock < T) m_Owner->PlaySound("ball_blinking");
            m_BlinkClock += kTickTime;
            if (m_BlinkClock >= 2 * T) m_BlinkClock = 0;
        }
        // MakeBricksJump divides by m_Speed, hence the positive-speed guard.
        if (m_Owner && m_Owner->IsBonusRunning(e_BonusJumpingBricks) && m_Speed > 0) MakeBricksJump();
    }
    // A Lost ball is reported and removed only when it has an owner.
    if (IsIn(eBallState::Lost) && m_Owner) {
        m_Owner->OnObjectDestroyed(this);
        Remove();
    }
    m_LockCooldown = std::fmax(0.f, m_LockCooldown - kTickTime);
}

// A falling ball near the bottom line bends towards the bat.
void cBall::PullTowardsBat() {
    cBat* bat = m_Owner->GetBat();
    const float y = GetPosition().y, bottom = m_Owner->GetBottom();
    const cBalance& balance = m_Owner->GetBalance();
    // The pull acts only on a ball moving down whose height lies strictly between the bottom line
    // and fDistBatAttraction above it. The caller has already checked m_Owner.
    if (!bat || m_Direction.y >= 0 || y <= bottom || y >= bottom + balance.fDistBatAttraction) return;
    const vec3 pull = Normalize(bat->GetPosition() - GetPosition()) * balance.fFactorBatAttraction;
    // Stored, not applied: Update turns the ball next frame.
    m_Pending = Normalize(m_Direction + pull);
}

// Ten times a second, bricks that the ball would reach before it could rise
// above them jump out of its way.
void cBall::MakeBricksJump() {
    m_JumpScanClock += kTickTime;
    if (m_JumpScanClock <= 0.1f) return;
    m_JumpScanClock = 0;
    // Each brick is treated as a sphere of half its largest size. `ahead` is how far along the
    // path its centre lies, off2 is the squared sideways gap, and d is where the path enters the
    // sphere. Example: size (20, 10, 10) gives r = 10. A centre 30 ahead and 6 aside gives off2 =
    // 36 and d = 30 - 8 = 22. At speed 100 that takes 0.22, and (5 + 7) / 30 = 0.4 >= 0.22, so the
    // brick jumps.
    const vec3 p = GetPosition(), dir = Normalize(m_Direction);
    for (cObject* o : m_Owner->Objects(e_TypeBrick)) {
        cBrick* brick = static_cast<cBrick*>(o);
        // Skips bricks that cannot collide, are destroyed, do not count for completion, are
        // already jumping or have no bound.
        if (o->GetCollisionGroup() == eCollisionGroup::None || o->IsIn(eBrickState::Destroyed) ||
            !m_Owner->CountsForCompletion(o) || brick->IsJumping() || o->GetBoundCount() == 0)
            continue;
        const vec3 to = o->GetPosition() - p;
        const float ahead = Dot(to, dir);
        if (ahead <= 0) continue;
        const vec3 size = o->GetBound(0)->GetSize();
        const float r = 0.5f * std::fmax(size.x, std::fmax(size.y, size.z));
        const float off2 = to.LengthSq() - ahead * ahead;
        if (off2 > r * r) continue;
        const float d = ahead - std::sqrt(r * r - off2);
        if (d >= 0 && (size.z * 0.5f + 7) / 30 >= d / m_Speed) brick->Jump(r + 7, r + 7);  // over 30 frames
    }
}

void cBall::Update(float dt) {
    // The watchdog runs for every state, as does the stored direction, which is adopted and
    // cleared before any move.
    CheckInsideField(dt);
    m_SizeTween.Advance(dt);
    if (!IsZero(m_Pending)) {
        SetDirection(m_Pending);
        m_Pending = vec3();
    }
    if (!IsIn(eBallState::Flying)) return;
    // A ball below the death line becomes Lost instead of moving; the next Tick reports and
    // removes it.
    if (m_Owner && m_Owner->GetDeathLine() > GetPosition().y) {
        SetState(eBallState::Lost);
    } else {
        Move(m_Direction * (m_Speed * dt));
    }
    // The new speed is applied after this frame's move, so it first shows next frame.
    if (m_SpeedTween.Advance(dt) != vok::eTweenStep::Idle) SetSpeed(m_SpeedTween.current);
    if (m_Drunk) {
        m_DrunkClock += dt;
        // The side vector lies in the field plane, at right angles to the heading. The sway is 25
        // * sin(7t) per second, and TryMove may refuse it.
        const vec3 side = Normalize(Cross(m_Direction, {0, 0, 1}));
        TryMove(side * (25 * std::sin(m_DrunkClock * 7) * dt));
    }
}

// Held balls collide with nothing, flying balls pass through receivers and magnettos, and balls
// never meet balls.
bool cBall::CanCollide(cObject* other) {
    const uint32_t type = other->GetType();
    if (IsIn(eBallState::Held)) return false;
    if (IsIn(eBallState::Flying) && (type == e_TypeReceiver || type == e_TypeMagnetto)) return false;
    return type != e_TypeBall;
}

bool cBall::OnStateChange(int oldState, int newState) {
    // Held balls aim along the bat's bounce direction, free balls along
    // their own: a bounce stored before either change is stale.
    const int held = static_cast<int>(eBallState::Held);
    if (newState == held || oldState == held) m_Pending = vec3();
    // Holding the ball resets its idle bounce count.
    if (newState == held) m_IdleBounces = 0;
    return true;
}

void cBall::SetPosition(float x, float y, float z) { cObject::SetPosition(x, y, z); }

bool cBall::TryMove(const vec3& d) { return cObject::TryMove(d); }

void cBall::SpeedUp() {
    // SpeedUp runs only while the speed is not above the base. With base 100 and factor 1.5, a
    // ball at 100 heads for 150, and one at 150 stays there. Without an owner the target equals
    // the current speed.
    const float base = m_Owner ? m_Owner->GetBalance().fSpeedBall : m_Speed;
    if (m_Speed > base) return;
    const float factor = m_Owner ? m_Owner->GetBalance().fSpeedBallFactor : 1;
    m_SpeedTween.current = m_Speed;
    m_SpeedTween.SetTarget(m_Speed * factor);
}

// SpeedDown runs only while the speed is not below the base: 150 heads for 100, 100 heads for
// about 66.7, and there it stops. A factor of 0 would divide by zero, so it is refused.
void cBall::SpeedDown() {
    const float base = m_Owner ? m_Owner->GetBalance().fSpeedBall : m_Speed;
    const float factor = m_Owner ? m_Owner->GetBalance().fSpeedBallFactor : 1;
    if (m_Speed < base || factor == 0) return;
    m_SpeedTween.current = m_Speed;
    m_SpeedTween.SetTarget(m_Speed / factor);
}

void cBall::SetDrunk(bool on) {
    // The sway phase restarts only when the setting actually changes.
    if (on == m_Drunk) return;
    m_Drunk = on;
    m_DrunkClock = 0;
}

// The direction is stored as given, not normalised. The spin axis is kept perpendicular to it in
// the field plane for drawing.
void cBall::SetDirection(float x, float y, float z) {
    m_Direction = {x, y, z};
    m_SpinAxis = Cross(m_Direction, {0, 0, 1});
}

void cBall::SetSize(eBallSize size) {
    // The drawn size eases towards the factor (0.7, 1 or 1.4), while the collision sphere takes
    // radius 1 * factor at once.
    const float factor = size == eBallSize::Small ? 0.7f : size == eBallSize::Big ? 1.4f : 1.f;
    m_SizeTween.SetTarget(factor);
    vok::cBound* bound = m_Body.GetBound(0);
    if (m_Body.GetBoundCount() == 0 || bound == vok::GetDefaultBound()) {
        LogWarning("cBall", "SetSize: base bound not found\n");
    } else if (bound->GetType() != vok::e_BoundSphere) {
        LogWarning("cBall", "SetSize: base bound invalid\n");
    } else {
        static_cast<vok::cSphere*>(bound)->SetRadius(1.f * factor);
    }
}

void cBall::CheckInsideField(float dt) {
    // The check runs once every kWatchdogTime seconds. A ball outside the field is moved to the
    // bat and held there. With no bat, it stays where it is.
    m_Watchdog -= dt;
    if (m_Watchdog > 0) return;
    m_Watchdog = kWatchdogTime;
    if (!m_Owner || m_Owner->IsInsideField(GetPosition())) return;
    if (cBat* bat = m_Owner->GetBat()) {
        SetPosition(bat->GetPosition());
        bat->HoldBall(GetHandle());
    }
}

// Example: (0.01, 0.1, 0) becomes (0.05, 0.2, 0) and then about (0.243, 0.970, 0). Each component
// only grows in size and keeps its sign, and z passes through.
vec3 cBall::LimitAngle(vec3 d) {
    d.x = AtLeast(d.x, kMinDirX);
    d.y = AtLeast(d.y, kMinDirY);
    return Normalize(d);
}

void cBall::Reflect(float distance, const vec3& n, bool turn) {
    // A crazy ball ignores its heading and leaves along the normal turned by up to 0.4 pi either
    // way. A zero normal, or a heading already leaving the surface, keeps the heading. Otherwise
    // the heading is mirrored in the normal. Example: heading (0, -1, 0) with n (0, 1, 0) gives
    // (0, 1, 0), which LimitAngle makes about (0.05, 0.999). With distance 4, the ball moves (0.2,
    // 8): back 4 along the old path and out 4 along the new one.
    vec3 next;
    if (m_Crazy) {
        next = TransformVector(n, mat4::RotationZ(Random(-0.4f * vok::kPi, 0.4f * vok::kPi)));
    } else if (IsZero(n) || Dot(m_Direction, n) > 0) {
        next = m_Direction;
    } else {
        next = m_Direction - n * (2 * Dot(m_Direction, n));
    }
    if (turn) next = IdleTurn(next);
    m_Pending = LimitAngle(next);
    TryMove((m_Pending - m_Direction) * distance);
}

// With a given bound only that one is measured. Otherwise TestCollision names the pair of bounds
// that met. Once any contact is found the result is true, even if the wall scan finds no better
// segment.
bool cBall::ContactGeometry(cObject* other, int only, vec3* normal, float* remaining, vec3* entry) {
    if (only >= 0) return ContactWithBound(other, only, normal, remaining, entry);
    int mine = 0, theirs = 0;
    if (!TestCollision(nullptr, &mine, &theirs, other)) return false;
    if (!ContactWithBound(other, theirs, normal, remaining, entry)) return false;
    if (other->GetType() != e_TypeWall || Dot(m_Direction, *normal) < 0) return true;
    // In a corner of the wall the first segment met may be one the ball is
    // already leaving: the one it is heading into decides.
    for (unsigned j = static_cast<unsigned>(theirs) + 1; j < other->GetBoundCount(); ++j) {
        vec3 n, e;
        float d = 0;
        if (ContactWithBound(other, static_cast<int>(j), &n, &d, &e) && Dot(m_Direction, n) < 0) {
            *normal = n;
            *remaining = d;
            *entry = e;
            break;
        }
    }
    return true;
}

// The ball always uses its own bound 0. B places the other bound in the world, and len is the
// distance moved this frame. A step index of 0 means no contact. `entry` is the ball's position at
// the contact step. Example: radius 1 and len 10 give steps of 2, which is more than the radius,
// so the entry is refined.
bool cBall::ContactWithBound(cObject* other, int theirs, vec3* normal, float* remaining, vec3* entry) {
    if (GetBoundCount() == 0 || theirs < 0 || theirs >= static_cast<int>(other->GetBoundCount()))
        return false;
    const vok::cBound* a = GetBound(0);
    const vok::cBound* b = other->GetBound(static_cast<unsigned>(theirs));
    const mat4 B =
        b->GetPlacement(other->GetBoundTransform(static_cast<unsigned>(theirs))) * other->GetWorld();
    const mat4& placement = a->GetPlacement(GetBoundTransform(0));
    const float len = (GetWorld().Translation() - GetPrevious().Translation()).Length();
    const int steps = kContactSteps;
    const int k = FirstContactStep(*a, placement, *b, B, steps, normal);
    if (k == 0) return false;
    *remaining = len - len / steps * k;
    *entry = StepPosition(k, steps);
    // A step longer than the ball's radius can end beyond the face the ball
    // came through, whose normal would then point the wrong way: take the
    // normal where the path enters the other bound instead.
    if (len / steps > GetRadius()) EntryContact(*a, placement, *b, B, normal, remaining, entry);
    return true;
}

// Sweeps the ball along this frame's motion against the other bound. Example: len 10 and
// interval[1] = 7 give back = 6.99, so the ball is placed at end - motion * 0.699. If the sweep or
// the contact fails, the step-based outputs stay as they were.
void cBall::EntryContact(const vok::cBound& a, const mat4& placement, const vok::cBound& b, const mat4& B,
                         vec3* normal, float* remaining, vec3* entry) {
    const vec3 end = GetWorld().Translation();
    const vec3 motion = end - GetPrevious().Translation();
    const float len = motion.Length();
    mat4 frame = GetWorld();
    float interval[2] = {0, 0};
    if (!a.Intersect(interval, placement * frame, motion, b, B)) return;
    // The interval runs back along the path from the end; its far end is
    // where the path came in. Just inside it, the nearest face is that one.
    const float back = std::fmax(0.f, std::fmin(interval[1], len) - 0.01f);
    frame.SetTranslation(end - motion * (back / len));
    vec3 n;
    if (!vok::Contact(a, placement * frame, vec3(), b, B, &n)) return;
    *normal = n;
    *remaining = back;
    *entry = frame.Translation();
}

// Robots and objects that count for completion reset the count, and anything else adds one. The
// turn starts with the 81st idle bounce in a row.
bool cBall::CountBounce(cObject* other) {
    const bool wears = other->IsType(e_FamilyRobot) || (m_Owner && m_Owner->CountsForCompletion(other));
    m_IdleBounces = wears ? 0 : m_IdleBounces + 1;
    return m_IdleBounces > kIdleBounces;
}

vec3 cBall::IdleTurn(const vec3& d) const {
    // Turns about z by a random angle within plus or minus kIdleTurn, drawn from the shared
    // generator.
    return TransformVector(d, mat4::RotationZ(Random(-kIdleTurn, kIdleTurn)));
}

void cBall::HitBat(cObject* other, const vec3& entry) {
    auto* bat = static_cast<cBat*>(other);
    // A ball already moving up is left to fly on.
    if (m_Direction.y > 0) return;
    // A ball that got past the top of the base goes back to where it met it.
    if (GetPosition().y < bat->GetBaseTop() && entry.y > GetPosition().y) SetPosition(entry);
    // The bat's aim replaces the reflected heading at once. An idle turn is kept only if it still
    // points up, and only after the angle limits.
    SetDirection(bat->GetBounceDirection(GetPosition()));
    if (CountBounce(other)) {
        const vec3 turned = IdleTurn(m_Direction);
        if (turned.y > 0) SetDirection(LimitAngle(turned));
    }
    // With the magnet bonus running, the bat catches the ball after the bounce.
    if (m_Owner && m_Owner->IsBonusRunning(e_BonusMagnet)) {
        m_Owner->PlaySound("ball_magnet");
        m_Owner->CatchBall(bat->GetHandle(), GetHandle());
    }
}

void cBall::OnCollide(cObject* other) {
    // Lost balls ignore contacts. Any stored direction is dropped so that this contact decides the
    // direction afresh.
    if (IsIn(eBallState::Lost)) return;
    m_Pending = vec3();
    const uint32_t type = other->GetType();
    // Balls bounce off the bat's base only, whichever of its bounds the
    // contact pass met first.
    int only = -1;
    if (type == e_TypeBat) {
        auto* bat = static_cast<cBat*>(other);
        // A bat without a base gets no response at all, not even the wall check.
        if (!bat->HasBase()) return;
        only = bat->GetBoundIndex(cBat::e_BoundBase);
    }
    vec3 n, entry;
    float d = 0;
    if (ContactGeometry(other, only, &n, &d, &entry)) HandleContact(other, n, d, entry);
    // The wall already got its own reflection, so it is not checked twice.
    if (type != e_TypeWall) KeepOffFieldWall();
}

// A ball gets one contact a frame, the nearest by centre distance; a ball
// squeezed between the field wall and the bat or a brick would then slip
// into the wall. The wall also turns it whenever it is in contact with it.
void cBall::KeepOffFieldWall() {
    // Needs a live field wall. The heading is the direction HandleContact just stored, if any. It
    // is made current first so that Reflect turns it, and Reflect also moves the ball by the
    // wall's remaining distance.
    if (!m_Owner || !m_Owner->IsObject(m_Owner->GetFieldWall())) return;
    cObject* wall = m_Owner->GetObject(m_Owner->GetFieldWall());
    vec3 n, entry;
    float d = 0;
    if (!ContactGeometry(wall, -1, &n, &d, &entry)) return;
    const vec3 heading = IsZero(m_Pending) ? m_Direction : m_Pending;
    if (Dot(heading, n) >= 0) return;  // already leaving it
    SetDirection(heading);
    Reflect(d, n);
}

void cBall::HandleContact(cObject* other, const vec3& n, float d, const vec3& entry) {
    const uint32_t type = other->GetType();
    // Bat contacts go only to HitBat.
    if (type == e_TypeBat) {
        HitBat(other, entry);
        return;
    }
    if (type == e_TypeWall || type == e_TypeReflector) {
        Reflect(d, n, CountBounce(other));
        if (m_Owner) m_Owner->PlaySound(type == e_TypeWall ? "ball_wall" : "ball_reflector");
        // A wall ends the response here. A reflector goes on to the checks below.
        if (type == e_TypeWall) return;
    }
    // A defence ball reflects off nothing here except gates, but its bounces still reset or add to
    // the idle count.
    if (m_Defence && type != e_TypeGate) {
        // Flies through; only the field wall turns it.
        if (other->IsType(e_FamilyBrick) || other->IsType(e_FamilyRobot)) CountBounce(other);
        return;
    }
    if (other->IsType(e_FamilyBrick) || other->IsType(e_FamilyRobot)) {
        Reflect(d, n, CountBounce(other));
        // The lock sound for a zero-strength brick plays at most once per 0.1 s; Tick counts the
        // cooldown down.
        if (other->IsType(e_FamilyBrick) && static_cast<cBrick*>(other)->GetStrength() == 0 && !m_Defence &&
            m_LockCooldown <= 0) {
            m_LockCooldown = 0.1f;
            if (m_Owner) m_Owner->PlaySound("ball_brick_lock");
        }
    }
}
