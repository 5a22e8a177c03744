/*
 * Implements the brick kinds that each change one rule of cBrick. BrickKindFromCode and
 * MakeBrickOfKind turn a level code into the right class, and cLinkedBrick adds a "{id}" tenth
 * field shared by transmitters and receivers. Balls are tracked by handle across ticks and
 * resolved through LiveBall each time, so a ball removed meanwhile is skipped. The one-way brick,
 * transmitter and receiver move between states of their own in Tick, holding a ball while they
 * carry it and setting it Flying again when they let go.
 */
#include "game/objects/brick_kinds.h"

#include <cmath>
#include <cstdio>

#include "game/objects/ball.h"
#include "game/objects/flak.h"
#include "game/objects/projectile.h"
#include "game/objects/world.h"
#include "game/rules/textread.h"
#include "engine/base/tick.h"

namespace {

using vok::kTickTime;

cBall* LiveBall(cWorld* level, cObject::tHandle h) {
    // This returns null without a level, for a handle whose object is gone, or for an object that
    // is not a ball.
    if (!level || !level->IsObject(h)) return nullptr;
    cObject* o = level->GetObject(h);
    return o->GetType() == e_TypeBall ? static_cast<cBall*>(o) : nullptr;
}

void ReleaseBall(cWorld* level, cObject::tHandle h) {
    // A handle that no longer names a ball, including 0, is ignored.
    if (cBall* ball = LiveBall(level, h)) ball->SetState(eBallState::Flying);
}

// Reads "{%i}"; false for anything else.
bool ReadLinkId(const std::string& piece, int* id) {
    int n = 0, used = 0;
    // %n stores how many characters were consumed, so text after the closing brace fails. "{7}"
    // gives 7, while "{7}x" and "{7" fail. %i also takes "{0x10}" as 16.
    if (std::sscanf(piece.c_str(), "{%i}%n", &n, &used) != 1 || used != static_cast<int>(piece.size()))
        return false;
    *id = n;
    return true;
}

}  // namespace

eBrickKind BrickKindFromCode(int code) {
    // Codes outside Plain..Flak fall back to a plain brick; codes inside the range are kept as
    // they are.
    return code >= static_cast<int>(eBrickKind::Plain) && code <= static_cast<int>(eBrickKind::Flak)
               ? static_cast<eBrickKind>(code)
               : eBrickKind::Plain;
}

cBrick* MakeBrickOfKind(cWorld* level, eBrickKind kind) {
    switch (kind) {
        case eBrickKind::Lock:
            return level->Spawn<cLockBrick>();
        case eBrickKind::Key:
            return level->Spawn<cKeyBrick>();
        case eBrickKind::Explosive:
            return level->Spawn<cExplBrick>();
        case eBrickKind::Bomb:
            return level->Spawn<cBombBrick>();
        case eBrickKind::OneWay:
            return level->Spawn<cOneWayBrick>();
        case eBrickKind::BallBrick:
            return level->Spawn<cBallBrick>();
        case eBrickKind::BallFactory:
            return level->Spawn<cBallFactory>();
        // The robot gate belongs to the standard mode (cImpact::MakeBrick).
        case eBrickKind::Magnet:
            return level->Spawn<cMagnetto>();
        case eBrickKind::Transmitter:
            return level->Spawn<cTransmitter>();
        case eBrickKind::Receiver:
            return level->Spawn<cReceiver>();
        case eBrickKind::Flak:
            return level->Spawn<cFlak>();
        case eBrickKind::Plain:
        case eBrickKind::Gate:
            break;
    }
    // Gate and Plain both end here as an ordinary cBrick.
    return level->Spawn<cBrick>();
}

// ---- link ids ----

bool cLinkedBrick::FromString(const std::string& line) {
    if (!cBrick::FromString(line)) return false;
    const std::vector<std::string> pieces = SplitPieces(line, ',');
    // Exactly ten pieces are needed. A nine-piece line fails, although the base fields have
    // already been applied.
    return pieces.size() == 10 && ReadLinkId(pieces[9], &m_LinkId);
}

std::string cLinkedBrick::ToString() const {
    char id[32];
    std::snprintf(id, sizeof id, ",{%i}", m_LinkId);
    return cBrick::ToString() + id;
}

// ---- lock and key ----

bool cLockBrick::OnStateChange(int oldState, int newState) {
    const auto to = static_cast<eBrickState>(newState);
    if (!cBrick::OnStateChange(oldState, newState)) return false;
    // It entered the completion count locked (reading strength 0); it
    // leaves it the same way, whether unlocked since or not.
    if (to == eBrickState::Destroyed) m_Locked = true;
    return true;
}

void cKeyBrick::SpawnRemains() {
    if (!m_Owner) return;
    // Every lock brick in the level is unlocked, not only nearby ones.
    for (cObject* o : *m_Owner)
        if (o->GetType() == e_TypeLockBrick) static_cast<cLockBrick*>(o)->Unlock();
}

// ---- explosive ----

bool cExplBrick::IsDoneDying() {
    // This runs once per Tick while the brick is destroyed, so kDelay of ticks pass before the
    // explosion. The 1e-4 allows for rounding in the summed tick times.
    m_Clock += kTickTime;
    if (m_Clock < kDelay - 1e-4f) return false;
    // The explosion happens once, on the tick the brick is released for removal.
    if (m_Owner) MakeExplosion(m_Owner, GetPosition(), ExplosionRadius());
    return true;
}

// ---- bomb ----

void cBombBrick::SpawnRemains() {
    if (!m_Owner) return;
    auto* bomb = m_Owner->Spawn<cBomb>(0);
    bomb->SetPosition(GetPosition());
}

// ---- ball brick ----

void cBallBrick::SpawnRemains() {
    if (!m_Owner) return;
    cBall* ball = LiveBall(m_Owner, m_Owner->AddBall(""));
    if (!ball) return;
    ball->SetPosition(GetPosition());
    // The new ball goes on along the direction of the last hit, passed through LimitAngle.
    ball->SetDirection(cBall::LimitAngle(GetHitDirection()));
}

// ---- one-way ----

bool cOneWayBrick::FromString(const std::string& line) {
    const bool ok = cBrick::FromString(line);
    // Zero strength makes ordinary balls and bullets harmless. Explosions and shells still destroy
    // it through cBrick::OnCollide.
    SetStrength(0);
    SetDamage(0);
    return ok;
}

void cOneWayBrick::OnCollide(cObject* other) {
    // Outside Standing, or for anything but a flying ball, it behaves as a normal brick.
    if (!IsIn(eOneWayState::Standing) || other->GetType() != e_TypeBall || !other->IsIn(eBallState::Flying)) {
        cBrick::OnCollide(other);
        return;
    }
    // Where the ball was, seen from the brick with its rotation undone.
    const vec3 from = other->GetPrevious().Translation() - GetPosition();
    const vec3 local = TransformVector(from, mat4::RotationZ(-GetRotation()));
    // The ball is taken only when it came from the local −y side and its |y| exceeds |x|. From
    // (0.5, −2) it is taken; from (2, −1) it bounces.
    if (local.y >= 0 || std::fabs(local.y) <= std::fabs(local.x)) {
        cBrick::OnCollide(other);
        return;
    }
    m_Ball = other->GetHandle();
    // The ball leaves along the brick's local +y, turned into world space.
    m_Exit = Normalize(TransformVector({0, 1, 0}, GetWorld()));
    other->SetState(eBallState::Held);
    SetState(eOneWayState::Opening);
}

bool cOneWayBrick::OnStateChange(int oldState, int newState) {
    if (!cBrick::OnStateChange(oldState, newState)) return false;
    const auto state = static_cast<eOneWayState>(newState);
    if (state == eOneWayState::Opening || state == eOneWayState::Closing) {
        if (m_Owner) m_Owner->PlaySound("gate");
        // The world matrix snapshot is what CarryBall compares against to detect group motion.
        m_Stored = GetWorld();
        m_Clock = 0;
    }
    if (state == eOneWayState::Shooting) m_Clock = 0;
    // A destroyed brick frees any ball it still holds, so the ball is not left Held.
    if (state == eOneWayState::Destroyed) ReleaseBall(m_Owner, m_Ball);
    return true;
}

void cOneWayBrick::CarryBall() {
    cBall* ball = LiveBall(m_Owner, m_Ball);
    if (!ball) return;
    // Moving with a group: the ball rides along and the exit turns too.
    if (!(GetWorld() == m_Stored)) {
        const vec3 offset = ball->GetPosition() - m_Stored.Translation();
        // This gives the motion since the snapshot. The ball's offset and the exit direction both
        // get the same turn.
        const mat4 turn = m_Stored.Inverse() * GetWorld();
        ball->SetPosition(GetPosition() + TransformVector(offset, turn));
        m_Exit = Normalize(TransformVector(m_Exit, turn));
        m_Stored = GetWorld();
    }
}

void cOneWayBrick::Shoot() {
    cBall* ball = LiveBall(m_Owner, m_Ball);
    if (!ball) return;
    const vok::cBody& body = GetBody();
    const float extent = body.GetBoundCount() > 0 ? body.GetBound(0)->GetSize().y : 2.f;
    ball->SetDirection(m_Exit);
    // Each tick pushes the ball by extent / kShootTime × tick, so over kShootTime it covers about
    // bound 0's y size, or 2 without bounds.
    ball->SetPosition(ball->GetPosition() + m_Exit * (extent / kShootTime * kTickTime));
}

void cOneWayBrick::Tick() {
    // Opening lasts one tick. Shooting pushes the ball until kShootTime and then releases it.
    // Closing clears the handle and returns to Standing. The base Tick runs last.
    const auto state = GetStateAs<eOneWayState>();
    if (state == eOneWayState::Opening || state == eOneWayState::Shooting) CarryBall();
    if (state == eOneWayState::Opening) {
        // The opening clip has played.
        SetState(eOneWayState::Shooting);
    } else if (state == eOneWayState::Shooting) {
        Shoot();
        m_Clock += kTickTime;
        if (m_Clock >= kShootTime - 1e-4f) {
            ReleaseBall(m_Owner, m_Ball);
            SetState(eOneWayState::Closing);
        }
    } else if (state == eOneWayState::Closing) {
        m_Ball = 0;
        SetState(eOneWayState::Standing);
    }
    cBrick::Tick();
}

// ---- ball factory ----

cBallFactory::cBallFactory(cWorld* level) : cBrick(level) {
    // The cooldown counts down at 2 units per second.
    m_Cooldown.rate = 2;
    m_Cooldown.Reset(0);
    vok::cBodyManager* bodies = vok::GetBodies();
    // The ball radius is taken from the registered "ball" body's "normal" bound, or bound 0 if
    // there is none. It is used only when that bound is a sphere.
    if (bodies && bodies->Find("ball") != 0) {
        const vok::cBody* ball = bodies->Get("ball");
        const int normal = ball->FindBound("normal");
        const vok::cBound* b = ball->GetBound(normal >= 0 ? normal : 0);
        if (b->GetType() == vok::e_BoundSphere)
            m_BallRadius = static_cast<const vok::cSphere*>(b)->GetRadius();
    }
}

void cBallFactory::Update(float dt) {
    cBrick::Update(dt);
    // The cooldown only advances here, so IsRunning clears only as frames are updated.
    m_Cooldown.Advance(dt);
}

void cBallFactory::OnCollide(cObject* other) {
    // While cooling down, hits are ignored completely, damage included.
    if (m_Cooldown.IsRunning() || IsIn(eBrickState::Destroyed)) return;
    cBrick::OnCollide(other);
    const uint32_t type = other->GetType();
    vec3 d;
    if (type == e_TypeBall)
        d = static_cast<cBall*>(other)->GetDirection();
    else if (type == e_TypeBullets)
        d = GetHitDirection();
    // For bullets, the direction is the hit direction cBrick::OnCollide recorded. A zero direction
    // spawns nothing.
    if (!m_Owner || (type != e_TypeBall && type != e_TypeBullets) || d.LengthSq() == 0) return;
    cBall* ball = LiveBall(m_Owner, m_Owner->AddBall(""));
    if (!ball) return;
    // The new ball starts just outside the brick: the brick's half extent plus the ball's radius
    // along the hit direction.
    ball->SetPosition(GetPosition() + d * (GetHalfExtent() + m_BallRadius));
    ball->SetDirection(d);
    // Counting down from 2r at rate 2 takes r seconds; with r = 0.5, new balls come at most every
    // 0.5 s.
    m_Cooldown.Reset(2 * m_BallRadius);
    m_Cooldown.SetTarget(0);
}

// ---- magnet ----

bool cMagnetto::FromString(const std::string& line) {
    const bool ok = cBrick::FromString(line);
    SetStrength(0);
    SetDamage(0);
    return ok;
}

bool cMagnetto::OnStateChange(int oldState, int newState) {
    const auto to = static_cast<eBrickState>(newState);
    // Refusing Destroyed means nothing can destroy a magnet, explosions included.
    return to != eBrickState::Destroyed && cBrick::OnStateChange(oldState, newState);
}

void cMagnetto::Tick() {
    cBrick::Tick();
    if (!IsIn(eBrickState::Standing) || !m_Owner) return;
    const cBalance& gb = m_Owner->GetBalance();
    bool bent = false;
    for (cObject* o : *m_Owner) {
        if (o->GetType() != e_TypeBall || !o->IsIn(eBallState::Flying)) continue;
        const vec3 to = GetPosition() - o->GetPosition();
        if (to.Length() >= gb.fDistMagnetto) continue;
        auto* ball = static_cast<cBall*>(o);
        // For example, a direction of (1, 0, 0) with the magnet along +y and a force of 15 gives
        // 15/30 = 0.5, so (1, 0.5, 0) normalizes to about (0.89, 0.45, 0).
        ball->SetDirection(Normalize(ball->GetDirection() + Normalize(to) * (gb.fSpeedMagnettoForce / 30)));
        bent = true;
    }
    // The sound marks only the tick on which bending starts, not every tick it continues.
    if (bent && !m_Bending) m_Owner->PlaySound("magnetto");
    m_Bending = bent;
}

// ---- transmitter and receiver ----

bool cTransmitter::FromString(const std::string& line) {
    const bool ok = cLinkedBrick::FromString(line);
    SetStrength(0);
    SetDamage(0);
    return ok;
}

bool cTransmitter::OnStateChange(int oldState, int newState) {
    const auto state = static_cast<eLinkState>(newState);
    // Transmitters cannot be destroyed. Entering Holding restarts the clock and the position
    // tracking.
    if (state == eLinkState::Destroyed || !cBrick::OnStateChange(oldState, newState)) return false;
    if (state == eLinkState::Holding) {
        m_Clock = 0;
        m_Last = GetPosition();
        if (m_Owner) m_Owner->PlaySound("teleport");
    }
    return true;
}

void cTransmitter::OnCollide(cObject* other) {
    if (IsIn(eLinkState::Standing) && other->GetType() == e_TypeBall && other->IsIn(eBallState::Flying)) {
        auto* ball = static_cast<cBall*>(other);
        const vec3 d = ball->GetDirection();
        // Before the ball is held, its direction is nudged by +0.1 in x and y.
        ball->SetDirection(Normalize(vec3(d.x + 0.1f, d.y + 0.1f, d.z)));
        ball->SetState(eBallState::Held);
        m_Ball = ball->GetHandle();
        SetState(eLinkState::Holding);
        return;
    }
    cBrick::OnCollide(other);
}

void cTransmitter::Tick() {
    cBrick::Tick();
    if (!IsIn(eLinkState::Holding) || !m_Owner) return;
    if (cBall* ball = LiveBall(m_Owner, m_Ball))
        ball->SetPosition(ball->GetPosition() + GetPosition() - m_Last);
    m_Last = GetPosition();
    m_Clock += kTickTime;
    if (m_Clock < kHoldTime - 1e-4f) return;
    SetState(eLinkState::Standing);
    // The first receiver with the same link id takes the ball, and the search stops there.
    for (cObject* o : *m_Owner) {
        if (o->GetType() != e_TypeReceiver || static_cast<cReceiver*>(o)->GetLinkId() != GetLinkId())
            continue;
        if (LiveBall(m_Owner, m_Ball)) static_cast<cReceiver*>(o)->Receive(m_Ball);
        break;
    }
    m_Ball = 0;
}

bool cReceiver::FromString(const std::string& line) {
    const bool ok = cLinkedBrick::FromString(line);
    SetStrength(0);
    SetDamage(0);
    return ok;
}

bool cReceiver::OnStateChange(int oldState, int newState) {
    const auto state = static_cast<eLinkState>(newState);
    if (state == eLinkState::Destroyed || !cBrick::OnStateChange(oldState, newState)) return false;
    if (state == eLinkState::Holding) {
        m_Clock = 0;
        if (m_Owner) m_Owner->PlaySound("teleport");
    }
    return true;
}

void cReceiver::Receive(tHandle ball) {
    // A stale handle is ignored, so the receiver's current ball stays.
    cBall* b = LiveBall(m_Owner, ball);
    if (!b) return;
    // A ball still held here from before goes first.
    if (m_Ball != ball) ReleaseBall(m_Owner, m_Ball);
    b->SetPosition(GetPosition());
    m_Ball = ball;
    SetState(eLinkState::Holding);
    // Each ball received restarts the full release delay.
    m_Clock = 0;
}

void cReceiver::Tick() {
    cBrick::Tick();
    if (!IsIn(eLinkState::Holding)) return;
    m_Clock += kTickTime;
    if (m_Clock < kReleaseTime - 1e-4f) return;
    SetState(eLinkState::Standing);
    // The ball leaves with the direction it had when the transmitter took it.
    ReleaseBall(m_Owner, m_Ball);
    m_Ball = 0;
}
