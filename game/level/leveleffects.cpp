#include "game/level/leveleffects.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tick.h"
#include "game/level/level.h"
#include "game/level/scroller.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/bonus_reflector.h"
#include "game/objects/boss.h"
#include "game/objects/brick.h"
#include "game/objects/bullets.h"
#include "game/objects/gate.h"
#include "game/objects/meshbreak.h"
#include "game/objects/projectile.h"
#include "game/objects/robot.h"

namespace {

// Trails of shells, bombs, cannon balls (a small dark ball high over the
// field is hard to follow without one) and meteors: smoke that swells as it
// thins.
constexpr float kTrailRate = 30, kMeteorRate = 15;
// The ball's tail: short-lived bright dots, 60 a second, 1.5 units across
// a ball of normal size.
constexpr float kTailRate = 60, kTailLife = 0.3f, kTailSize = 1.5f;
// A brick or robot hit without breaking throws 10 to 20 sparks, a boss hit
// without losing a part 20 to 30; a robot that breaks down throws 30.
constexpr int kSparksMin = 10, kSparksMore = 11, kDeathSparks = 30;
constexpr int kBossSparksMin = 20, kBossSparksMore = 11;
// Gun shots puff at the muzzle.
constexpr float kMuzzleSpread = 0.3f;
// Every flying piece of a broken mesh smokes; when so many pieces fly at
// once (a score of explosions) that their smoke would pass this many
// particles, each piece puffs less often.
constexpr float kPieceSmokeRate = 30;
constexpr float kPieceSmokeBudget = 1400;

// A bat that flies away leaves a thick exhaust; one that crashes burns,
// smokes and goes off every second on its way down. Its fire and smoke are
// twice as dense and its smoke a good deal wider than the bare minimum, or
// the bat's own body hides most of them.
constexpr float kExhaustRate = 40, kCrashFireRate = 20, kCrashSmokeRate = 30;
const vec3 kCrashSmokeLift(0, 1, 2);
const vec3 kCrashFireDrift[2] = {{-0.5f, 0, 0.5f}, {0.5f, 1, 1.5f}};
const vec3 kCrashSmokeDrift[2] = {{-0.5f, 0.5f, 0.5f}, {0.5f, 2.5f, 1.5f}};
constexpr float kCrashBurstPeriod = 1, kCrashBurstSpread = 6, kCrashBurstSize = 3;
constexpr int kCrashBurstCount = 4;
// A broken gate sparks once a second above its middle, with a puff of
// smoke; the sparks are large enough to be seen at the top of the field.
constexpr float kGateSparkPeriod = 1, kGateSparkRise = 1.5f, kGateSparkMin = 0.5f, kGateSparkMax = 0.6f;
// A won scroller stage demolishes its formation bricks one by one, each in
// a blast with sparks.
constexpr float kFinaleBlastMin = 6, kFinaleBlastMax = 7;
constexpr int kFinaleSparks = 30;
// A boss's laser parts trail smoke while it takes aim, blown back towards
// the viewer; a dying boss tumbles away burning, under a thick trail.
constexpr float kLaserTrailRate = 30;
const vec3 kLaserDrift[2] = {{-1.5f, 1.5f, 2.5f}, {1.5f, 1.5f, 3.5f}};
constexpr float kTumbleFireRate = 25, kTumbleSmokeRate = 20;
// Shine rays: a bonus brick's prize (from the brick's top) and the
// reflector's two ends.
constexpr float kShineRate = 20, kPrizeRay = 8, kReflectorRay = 4, kPrizeRise = 1;

void SetEmitter(cParticleSystem& fx, const sEmitterHandle& h, float lifeMin, float lifeMax, float sizeMin,
                float sizeMax, float growth, float spread) {
    fx.SetLifeRange(h, lifeMin, lifeMax);
    fx.SetSizeRange(h, sizeMin, sizeMax);
    fx.SetGrowth(h, growth);
    fx.SetVelocitySpread(h, spread);
}

void SetTrail(cParticleSystem& fx, const sEmitterHandle& h) {
    SetEmitter(fx, h, 2, 3.5f, 0.7f, 1, 0.5f, 0.5f);
}

sEmitterHandle MakeShineAt(cParticleSystem& fx, float length, const vec3& p) {
    const sEmitterHandle h = fx.MakeShine(kShineRate);
    fx.SetRayLength(h, length);
    fx.MoveEmitter(h, p);
    return h;
}

int StandingParts(const cObject& o) {
    if (!o.IsType(e_TypeBoss)) return 0;
    int n = 0;
    for (int part = 0; part < cBoss::e_BossPartCount; ++part)
        n += static_cast<const cBoss&>(o).HasBossPart(part);
    return n;
}

}  // namespace

float CrowdScale(int balls) {
    if (balls <= kCrowdedBalls) return 1;
    return std::max(std::sqrt(static_cast<float>(kCrowdedBalls) / static_cast<float>(balls)), kMinCrowdScale);
}

cLevelEffects::cLevelEffects() {
    // Lightning, pull, pointer, reflector (eBeams).
    m_Beams.emplace_back(90, "effect_lighting", 3.f);
    m_Beams.emplace_back(90, "effect_yoyo", 1.f);
    m_Beams.emplace_back(90, "effect_lpointer", 1.f);
    m_Beams.emplace_back(16, "effect_lpointer", 1.f);
}

void cLevelEffects::Clear() {
    m_Followed.clear();
    m_Sky.Clear();
    m_SkyClock = 0;
    m_System.Clear();
    for (cBeamBatch& b : m_Beams) b.ClearSlots();
}

void cLevelEffects::Start(cObject& o, sFollow& f) {
    cParticleSystem& fx = m_System;
    const uint32_t type = o.GetType();
    if (type == e_TypeShell || type == e_TypeBomb || type == e_TypeCannonBall) {
        f.first = fx.MakeTrail(kTrailRate);
        SetTrail(fx, f.first);
    } else if (type == e_TypeMeteor) {
        f.first = fx.MakeSmoke(kMeteorRate);
        fx.SetSizeRange(f.first, 1, 1.5f);
        fx.SetGrowth(f.first, -0.6f);
        fx.SetVelocitySpread(f.first, 0.5f);
        f.second = fx.MakeTrail(kMeteorRate);
        SetTrail(fx, f.second);
    } else if (type == e_TypeBall) {
        f.first = fx.MakeTail(kTailRate);
        fx.SetLifeRange(f.first, kTailLife, kTailLife);
    } else if (type == e_TypeExplosion) {
        const float r = static_cast<const cExplosion&>(o).GetRadius();
        fx.MakeExplosion(1, 0, r, 2 * r, o.GetPosition());
    } else if (type == e_TypeReflector) {
        const auto& r = static_cast<const cReflector&>(o);
        f.first = MakeShineAt(fx, kReflectorRay, r.GetA());
        f.second = MakeShineAt(fx, kReflectorRay, r.GetB());
    } else if (o.IsType(e_FamilyBrick)) {
        f.brick = true;
        f.damage = static_cast<const cBrick&>(o).GetDamage();
        f.prize = static_cast<const cBrick&>(o).GetPrize();
    } else if (o.IsType(e_FamilyRobot)) {
        f.damage = static_cast<const cRobot&>(o).GetDamage();
        f.state = o.GetState();
        f.parts = StandingParts(o);
    }
}

void cLevelEffects::Release(sFollow& f) {
    m_System.ReleaseEmitter(f.first);
    m_System.ReleaseEmitter(f.second);
    for (sEmitterHandle& h : f.pieces) m_System.ReleaseEmitter(h);
    for (sEmitterHandle& h : f.lasers) m_System.ReleaseEmitter(h);
    f.pieces.clear();
}

// A smoking emitter rides on every piece while it flies.
void cLevelEffects::FollowPieces(const vok::cBreak& pieces, const mat4& world, sFollow& f) {
    const int n = pieces.GetPieceCount();
    if (static_cast<int>(f.pieces.size()) < n) f.pieces.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        sEmitterHandle& h = f.pieces[static_cast<size_t>(i)];
        if (!pieces.IsPieceActive(i)) {
            m_System.ReleaseEmitter(h);
            continue;
        }
        if (h.IsNull()) {
            h = m_System.MakeSmoke(m_PieceRate);
            m_System.SetSizeRange(h, 0.8f, 1);
            m_System.SetGrowth(h, 0.1f);
            m_System.SetVelocitySpread(h, 1);
        }
        m_System.SetRate(h, m_PieceRate);
        ++m_Pieces;
        m_System.MoveEmitter(h, (pieces.GetPiece(i) * world).Translation());
    }
}

void cLevelEffects::Follow(cObject& o, sFollow& f) {
    cParticleSystem& fx = m_System;
    const vec3 p = o.GetPosition();
    const uint32_t type = o.GetType();
    if (type == e_TypeBall) {
        const auto& ball = static_cast<const cBall&>(o);
        // No tail while the bat holds the ball or while it blinks; in a
        // crowd the dots are fewer and smaller.
        const float crowd = CrowdScale(m_Balls);
        fx.SetRate(f.first, kTailRate * crowd);
        if (ball.GetState() == 1 && !ball.IsBlinking())
            fx.SwitchOn(f.first);
        else
            fx.SwitchOff(f.first);
        const float size = kTailSize * ball.GetSizeFactor() * crowd;
        fx.SetSizeRange(f.first, size, size);
    } else if (type == e_TypeBat) {
        FollowBat(static_cast<const cBat&>(o), f);
        if (o.GetState() == static_cast<int>(eBatState::Crashing)) {
            // Out of the bat's body, which would hide the smoke.
            fx.MoveEmitter(f.first, p + kCrashSmokeLift);
            fx.MoveEmitter(f.second, p + kCrashSmokeLift);
            return;
        }
    } else if (o.IsType(e_FamilyBrick)) {
        FollowBrick(o, f);
        return;
    } else if (type == e_TypeReflector) {
        return;  // its shines stay at its ends
    } else if (type == e_TypeBullets) {
        // Every new shot leaves a puff of smoke at the muzzle.
        const auto& shots = static_cast<const cBullets&>(o).GetBullets();
        for (size_t i = static_cast<size_t>(f.state); i < shots.size(); ++i)
            fx.MakePuff(kMuzzleSpread, 1, 1.5f, shots[i].previous);
        f.state = static_cast<int>(shots.size());
    } else if (type == e_TypeMeshBreak) {
        const auto& debris = static_cast<const cMeshBreak&>(o);
        FollowPieces(debris.GetPieces(), debris.GetWorld(), f);
    } else if (o.IsType(e_FamilyRobot)) {
        const auto& robot = static_cast<const cRobot&>(o);
        const float damage = robot.GetDamage();
        const int parts = StandingParts(o);
        if (robot.GetState() == 2 && f.state != 2) {
            fx.MakeSparks(p, kDeathSparks, 0.5f, 0.25f, 0.3f);
        } else if (damage > f.damage && robot.GetState() != 2) {
            // A boss that loses a part on the hit shows the part flying off instead.
            if (!o.IsType(e_TypeBoss))
                fx.MakeSparks(p, kSparksMin + static_cast<int>(m_Random.Next() * kSparksMore), 0, 0.25f,
                              0.3f);
            else if (parts >= f.parts)
                fx.MakeSparks(p, kBossSparksMin + static_cast<int>(m_Random.Next() * kBossSparksMore), 0,
                              0.25f, 0.3f);
        }
        f.damage = damage;
        f.parts = parts;
        f.state = robot.GetState();
        FollowPieces(robot.GetBreaker(), mat4(), f);
        if (o.IsType(e_TypeBoss)) FollowBoss(static_cast<const cBoss&>(o), f);
    }
    fx.MoveEmitter(f.first, p);
    fx.MoveEmitter(f.second, p);
}

void cLevelEffects::FollowBrick(cObject& o, sFollow& f) {
    cParticleSystem& fx = m_System;
    const auto& brick = static_cast<const cBrick&>(o);
    const vec3 p = o.GetPosition();
    const float damage = brick.GetDamage();
    if (damage > f.damage && brick.GetState() != 2 && brick.IsVisible()) {
        const int count = kSparksMin + static_cast<int>(m_Random.Next() * kSparksMore);
        fx.MakeSparks(p, count, 0, 0.25f, 0.3f);
    }
    f.damage = damage;
    // An explosive brick flashes the moment it breaks; its blast follows.
    // Every brick that a won scroller stage demolishes goes off.
    const int state = brick.GetState();
    if (state == 2 && f.state != 2 && m_Finale) {
        GoOff(p);
    } else if (o.GetType() == e_TypeExplBrick && state == 2 && f.state != 2) {
        const float r = brick.ExplosionRadius();
        fx.MakeExplosion(1, 0, r, r, p);
    }
    f.state = state;
    f.position = p;
    // A prize that the bonus bricks set while the level runs shines until
    // the brick gives it up; prizes from the level file stay a surprise.
    const bool marked = f.prize == 0 && brick.GetPrize() != 0 && brick.GetState() != 2;
    if (marked && f.first.IsNull()) f.first = MakeShineAt(fx, kPrizeRay, p + vec3(0, 0, kPrizeRise));
    if (!marked) m_System.ReleaseEmitter(f.first);
    fx.MoveEmitter(f.first, p + vec3(0, 0, kPrizeRise));
    // A broken gate sparks once a second until a repairer mends it.
    if (o.GetType() == e_TypeGate && o.GetState() == static_cast<int>(eGateState::Broken)) {
        f.clock += m_Dt;
        if (f.clock >= kGateSparkPeriod) {
            f.clock = 0;
            fx.MakeSparks(p + vec3(0, 0, kGateSparkRise), kGateSparks, 0.5f, kGateSparkMin, kGateSparkMax);
            fx.MakePuff(0.5f, 1, 1.5f, p + vec3(0, 0, kGateSparkRise));
        }
    } else {
        f.clock = 0;
    }
}

static_assert(cBoss::e_BossShell - cBoss::e_BossLaser == cLevelEffects::kLaserParts,
              "the boss's laser parts");

void cLevelEffects::FollowBoss(const cBoss& boss, sFollow& f) {
    cParticleSystem& fx = m_System;
    if (boss.IsTumbling() && f.first.IsNull()) {
        f.first = fx.MakeSmoke(kTumbleFireRate);
        SetEmitter(fx, f.first, cParticleSystem::kSmokeLife, cParticleSystem::kSmokeLife, 2, 2.5f, -1, 1);
        f.second = fx.MakeTrail(kTumbleSmokeRate);
        SetEmitter(fx, f.second, 4, 5.5f, 1.2f, 1.5f, 0.7f, 1.5f);
    }
    const bool aiming = boss.IsIn(eBossState::Lasers);
    for (int i = 0; i < kLaserParts; ++i) {
        const int part = cBoss::e_BossLaser + i;
        sEmitterHandle& h = f.lasers[static_cast<size_t>(i)];
        vec3 muzzle;
        if (!aiming || !boss.HasBossPart(part) || !boss.GetPartPosition(&muzzle, part)) {
            fx.SwitchOff(h);
            continue;
        }
        if (h.IsNull()) {
            h = fx.MakeTrail(kLaserTrailRate);
            SetTrail(fx, h);
            fx.SetVelocityRange(h, kLaserDrift[0], kLaserDrift[1]);
        }
        fx.MoveEmitter(h, muzzle);
        fx.SwitchOn(h);
    }
}

void cLevelEffects::GoOff(const vec3& p) {
    m_System.MakeExplosion(1, 0, kFinaleBlastMin, kFinaleBlastMax, p);
    m_System.MakeSparks(p, kFinaleSparks, 0, 0.25f, 0.3f);
}

// The bat's own trails start with its flight or crash; a bat that comes
// back to life (a restarted level) loses them.
void cLevelEffects::FollowBat(const cBat& bat, sFollow& f) {
    cParticleSystem& fx = m_System;
    const int state = bat.GetState();
    if (state != f.state) {
        Release(f);
        f.clock = 0;
        if (state == static_cast<int>(eBatState::FlyingAway)) {
            f.first = fx.MakeTrail(kExhaustRate);
            SetEmitter(fx, f.first, 3, 4, 1, 1.3f, 1, 0.5f);
        } else if (state == static_cast<int>(eBatState::Crashing)) {
            f.first = fx.MakeSmoke(kCrashFireRate);
            SetEmitter(fx, f.first, cParticleSystem::kSmokeLife, cParticleSystem::kSmokeLife, 2, 2.5f, -1,
                       0.5f);
            f.second = fx.MakeTrail(kCrashSmokeRate);
            SetEmitter(fx, f.second, 4, 5.5f, 1.5f, 2, 0.6f, 0.5f);
            // Both rise out of the bat and towards the viewer.
            fx.SetVelocityRange(f.first, kCrashFireDrift[0], kCrashFireDrift[1]);
            fx.SetVelocityRange(f.second, kCrashSmokeDrift[0], kCrashSmokeDrift[1]);
        }
        f.state = state;
    }
    if (state == static_cast<int>(eBatState::Crashing)) {
        f.clock += m_Dt;
        if (f.clock >= kCrashBurstPeriod) {
            f.clock = 0;
            fx.MakeExplosion(kCrashBurstCount, kCrashBurstSpread, kCrashBurstSize, kCrashBurstSize,
                             bat.GetPosition());
        }
    }
}

void cLevelEffects::Update(cLevel& level, float dt) {
    if (level.GetState() < 0) {
        if (!m_Followed.empty()) Clear();
        return;
    }
    m_Dt = dt;
    const bool scroller = dynamic_cast<const cScroller*>(&level) != nullptr;
    m_Finale = scroller && level.GetResult() == e_ResultWon;
    m_Balls = 0;
    for (cObject* o : level) m_Balls += o->GetType() == e_TypeBall;
    // The pieces counted at the last update share the smoke budget.
    const float pieceSmoke = kPieceSmokeBudget / cParticleSystem::kSmokeLife;
    m_PieceRate =
        m_Pieces > 0 ? std::min(kPieceSmokeRate, pieceSmoke / static_cast<float>(m_Pieces)) : kPieceSmokeRate;
    m_Pieces = 0;
    for (auto& entry : m_Followed) entry.second.seen = false;
    for (cObject* o : level) {
        const uint32_t type = o->GetType();
        const bool followed = type == e_TypeShell || type == e_TypeBomb || type == e_TypeCannonBall ||
                              type == e_TypeMeteor || type == e_TypeBall || type == e_TypeExplosion ||
                              type == e_TypeMeshBreak || type == e_TypeBullets || type == e_TypeBat ||
                              type == e_TypeReflector || o->IsType(e_FamilyBrick) || o->IsType(e_FamilyRobot);
        if (!followed) continue;
        auto [it, made] = m_Followed.try_emplace(o->GetHandle());
        if (made) Start(*o, it->second);
        it->second.seen = true;
        Follow(*o, it->second);
    }
    for (auto it = m_Followed.begin(); it != m_Followed.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // A won scroller stage's brick usually leaves the list in the tick
        // that demolishes it.
        if (m_Finale && it->second.brick && it->second.state != 2) GoOff(it->second.position);
        Release(it->second);
        it = m_Followed.erase(it);
    }
    m_System.Update(dt);
    PlaceBeams(level, dt);
    if (scroller) StepSky(level, dt);
}

// The sky steps at the game's 30 Hz while a scroller stage runs, so its
// machines cross at the same pace whatever the frame rate.
void cLevelEffects::StepSky(cLevel& level, float dt) {
    const eLevelState st = level.GetState();
    if (st != e_LevelPlaying && st != e_LevelLostLife) return;
    vec3 lo, hi;
    if (!level.GetFieldBox(&lo, &hi)) lo = hi = vec3();
    for (m_SkyClock += dt; m_SkyClock >= vok::kTickTime; m_SkyClock -= vok::kTickTime) m_Sky.Tick(lo, hi);
}
