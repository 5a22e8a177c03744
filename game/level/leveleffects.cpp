#include "game/level/leveleffects.h"

#include "game/level/level.h"
#include "game/objects/ball.h"
#include "game/objects/brick.h"
#include "game/objects/bullets.h"
#include "game/objects/meshbreak.h"
#include "game/objects/projectile.h"
#include "game/objects/robot.h"

namespace {

// Trails of shells, bombs and meteors: smoke that swells as it thins.
constexpr float kTrailRate = 30, kMeteorRate = 15;
// The ball's tail: short-lived bright dots, 60 a second, 1.5 units across
// a ball of normal size.
constexpr float kTailRate = 60, kTailLife = 0.3f, kTailSize = 1.5f;
// A brick or robot hit without breaking throws 10 to 20 sparks; a robot
// that breaks down throws 30.
constexpr int kSparksMin = 10, kSparksMore = 11, kDeathSparks = 30;
// Gun shots puff at the muzzle.
constexpr float kMuzzleSpread = 0.3f;
// Every flying piece of a broken mesh smokes.
constexpr float kPieceSmokeRate = 30;

void SetTrail(cParticleSystem& fx, const sEmitterHandle& h) {
    fx.SetLifeRange(h, 2, 3.5f);
    fx.SetSizeRange(h, 0.7f, 1);
    fx.SetGrowth(h, 0.5f);
    fx.SetVelocitySpread(h, 0.5f);
}

}  // namespace

void cLevelEffects::Clear() {
    m_Followed.clear();
    m_System.Clear();
}

void cLevelEffects::Start(cObject& o, sFollow& f) {
    cParticleSystem& fx = m_System;
    const uint32_t type = o.GetType();
    if (type == e_TypeShell || type == e_TypeBomb) {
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
    } else if (o.IsType(e_FamilyBrick)) {
        f.damage = static_cast<const cBrick&>(o).GetDamage();
    } else if (o.IsType(e_FamilyRobot)) {
        f.damage = static_cast<const cRobot&>(o).GetDamage();
        f.state = o.GetState();
    }
}

void cLevelEffects::Release(sFollow& f) {
    m_System.ReleaseEmitter(f.first);
    m_System.ReleaseEmitter(f.second);
    for (sEmitterHandle& h : f.pieces) m_System.ReleaseEmitter(h);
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
            h = m_System.MakeSmoke(kPieceSmokeRate);
            m_System.SetSizeRange(h, 0.8f, 1);
            m_System.SetGrowth(h, 0.1f);
            m_System.SetVelocitySpread(h, 1);
        }
        m_System.MoveEmitter(h, (pieces.GetPiece(i) * world).Translation());
    }
}

void cLevelEffects::Follow(cObject& o, sFollow& f) {
    cParticleSystem& fx = m_System;
    const vec3 p = o.GetPosition();
    const uint32_t type = o.GetType();
    if (type == e_TypeBall) {
        const auto& ball = static_cast<const cBall&>(o);
        // No tail while the bat holds the ball or while it blinks.
        if (ball.GetState() == 1 && !ball.IsBlinking())
            fx.SwitchOn(f.first);
        else
            fx.SwitchOff(f.first);
        const float size = kTailSize * ball.GetSizeFactor();
        fx.SetSizeRange(f.first, size, size);
    } else if (o.IsType(e_FamilyBrick)) {
        const auto& brick = static_cast<const cBrick&>(o);
        const float damage = brick.GetDamage();
        if (damage > f.damage && brick.GetState() != 2 && brick.IsVisible()) {
            const int count = kSparksMin + static_cast<int>(m_Random.Next() * kSparksMore);
            fx.MakeSparks(p, count, 0, 0.25f, 0.3f);
        }
        f.damage = damage;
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
        if (robot.GetState() == 2 && f.state != 2)
            fx.MakeSparks(p, kDeathSparks, 0.5f, 0.25f, 0.3f);
        else if (damage > f.damage && robot.GetState() != 2)
            fx.MakeSparks(p, kSparksMin + static_cast<int>(m_Random.Next() * kSparksMore), 0, 0.25f, 0.3f);
        f.damage = damage;
        f.state = robot.GetState();
        FollowPieces(robot.GetBreaker(), mat4(), f);
    }
    fx.MoveEmitter(f.first, p);
    fx.MoveEmitter(f.second, p);
}

void cLevelEffects::Update(cLevel& level, float dt) {
    if (level.GetState() < 0) {
        if (!m_Followed.empty()) Clear();
        return;
    }
    for (auto& entry : m_Followed) entry.second.seen = false;
    for (cObject* o : level) {
        const uint32_t type = o->GetType();
        const bool followed = type == e_TypeShell || type == e_TypeBomb || type == e_TypeMeteor ||
                              type == e_TypeBall || type == e_TypeExplosion || type == e_TypeMeshBreak ||
                              type == e_TypeBullets || o->IsType(e_FamilyBrick) || o->IsType(e_FamilyRobot);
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
        Release(it->second);
        it = m_Followed.erase(it);
    }
    m_System.Update(dt);
}
