// The boss's attacks that play out over several frames (the brick throw,
// the charge, the bomb drop), its shells, and its death: five explosions,
// a smoking tumble away from the viewer, then the break-up.
#include <cmath>

#include "engine/base/tick.h"
#include "engine/render/mesh.h"
#include "game/effects/breakphysics.h"
#include "game/objects/bat.h"
#include "game/objects/boss.h"
#include "game/objects/brick.h"
#include "game/objects/meshbreak.h"
#include "game/objects/projectile.h"
#include "game/objects/world.h"
#include "game/rules/random.h"

namespace {

using vok::kTickTime;
// The number of timed explosions before the boss starts to tumble; TickDying counts them in
// m_Count.
constexpr int kDeathBlasts = 5;
// Seconds between the opening blasts, then between the smaller blasts that follow while the boss
// tumbles.
constexpr float kBlastTime = 0.25f, kTumbleBlastTime = 0.4f;

}  // namespace

// Picks the highest brick in the band that counts toward completing the level; because of >=, a
// later brick at an equal height replaces an earlier one. Returns false without changing any state
// when either hand is gone or no brick qualifies.
bool cBoss::EnterThrow() {
    if (!m_Owner || !HasBossPart(e_BossLeftHand) || !HasBossPart(e_BossRightHand)) return false;
    cObject* target = nullptr;
    for (cObject* o : m_Owner->Objects(e_FamilyBrick)) {
        if (!m_Owner->CountsForCompletion(o)) continue;
        const float y = o->GetPosition().y;
        if (y < GetLowY() || y > GetHighY()) continue;
        if (!target || y >= target->GetPosition().y) target = o;
    }
    if (!target) return false;
    m_Count = 0;
    m_Walk.rate = m_Owner->GetBalance().fSpeedBossFast;
    m_HandTween.rate = 1;
    m_HandTween.Reset(vec3());
    m_Hands[0] = m_Hands[1] = mat4();
    // Stop where the hands reach the brick.
    vec3 size;
    float reach = 0;
    vec3 hand;
    // Reach is the hand's sideways distance from the boss's centre in local space plus the hand's
    // height. For example, a hand at local x -6 with size.y 2 gives a reach of 8, so the walk
    // stops 8 units short of the brick along d. If the hand's size or position is unavailable, the
    // reach stays 0 and the boss walks onto the brick's centre.
    if (GetPartSize(&size, e_BossLeftHand) && GetPartPosition(&hand, e_BossLeftHand))
        reach = std::fabs(TransformPoint(hand, m_Render.Inverse()).x) + std::fabs(size.y);
    const vec3 d = Normalize(target->GetPosition() - GetPosition());
    FaceDirection(d);
    m_Walk.Reset(GetPosition());
    m_Walk.SetTarget(target->GetPosition() - d * reach);
    m_TargetBrick = target->GetHandle();
    return true;
}

// Runs as phases keyed on m_Count: 0 means walking to the brick and closing the hands, and 1 means
// the brick is grabbed. At 1 the boss faces the bat, throws, then reopens its hands; Active
// follows once they are open. Losing either hand at any point ends the attack.
void cBoss::UpdateThrow(float dt) {
    if (!m_Owner || !HasBossPart(e_BossLeftHand) || !HasBossPart(e_BossRightHand)) {
        SetState(eBossState::Active);
        return;
    }
    if (IsTurning()) {
        // The grabbed brick stays in front of the boss while it turns.
        if (m_Count == 1 && m_Owner->IsObject(m_TargetBrick)) {
            cObject* brick = m_Owner->GetObject(m_TargetBrick);
            const float distance = Distance(brick->GetPosition(), GetPosition());
            brick->SetPosition(GetPosition() + GetDirection() * distance);
        }
        return;
    }
    // The hands rotate in mirror image about Z. When they arrive with m_Count 0 they have closed
    // on the brick, and the boss turns to the bat. When they arrive with m_Count 1 they have
    // reopened after the throw.
    const vok::eTweenStep hands = m_HandTween.Advance(dt);
    if (hands != vok::eTweenStep::Idle) {
        m_Hands[0] = mat4::RotationZ(m_HandTween.current.z);
        m_Hands[1] = mat4::RotationZ(-m_HandTween.current.z);
        if (hands == vok::eTweenStep::Arrived) {
            if (m_Count == 0) {
                FaceObject(m_Owner->GetBatHandle());
                m_Count = 1;
            } else {
                SetState(eBossState::Active);
            }
        }
        return;
    }
    if (IsPushed()) return;
    const vok::eTweenStep walk = m_Walk.Advance(dt);
    if (walk == vok::eTweenStep::Moving) {
        SetPosition(m_Walk.current);
        return;
    }
    vec3 size;
    // This branch runs on arrival, or when the walk is already idle before the grab. It closes the
    // hands by atan2(size.y, size.x); a 4 by 4 hand turns by 45 degrees.
    if (walk == vok::eTweenStep::Arrived || m_Count == 0) {
        if (walk == vok::eTweenStep::Arrived) SetPosition(m_Walk.current);
        if (!GetPartSize(&size, e_BossLeftHand)) {
            SetState(eBossState::Active);
            return;
        }
        m_HandTween.Reset(vec3());
        m_HandTween.SetTarget({0, 0, -std::atan2(size.y, size.x)});
        return;
    }
    // Hands closed, facing the bat: throw.
    if (!m_Owner->IsObject(m_TargetBrick)) {
        SetState(eBossState::Active);
        return;
    }
    // The mesh and skin are read before the brick is destroyed, so the thrown shell looks like the
    // brick.
    auto* brick = static_cast<cBrick*>(m_Owner->GetObject(m_TargetBrick));
    const std::string mesh = brick->GetMeshSetName(), material = brick->GetSkin();
    const vec3 from = brick->GetPosition();
    brick->SetState(eBrickState::Destroyed);
    cObject* bat = m_Owner->GetBat();
    std::vector<vec3> points;
    // When no arc can be made, the brick has already been destroyed and the attack simply ends.
    if (mesh.empty() || material.empty() || !bat ||
        !m_Owner->MakeLightningPath(&points, from, bat->GetPosition(), ePathShape::Arc) || points.size() < 2) {
        SetState(eBossState::Active);
        return;
    }
    auto* shell = m_Owner->Spawn<cShell>(GetHandle());
    shell->SetBase(mesh, mesh, material);
    shell->SetPath(points, m_Owner->GetBalance().fSpeedBossBrick);
    shell->SetRadius(m_Owner->GetBalance().fRadiusCannon);
    // The hands reopen three times faster than they closed; their arrival, with m_Count at 1, ends
    // the attack.
    m_HandTween.rate = 3;
    m_HandTween.SetTarget(vec3());
}

// The charge has two legs. The first reaches the walk target already set, which raises m_Count to
// 1. The second walks straight up at rate 30 to the band's low Y, keeping x and z, and its arrival
// ends the charge.
void cBoss::UpdateCharge(float dt) {
    if (IsTurning()) return;
    const vok::eTweenStep step = m_Walk.Advance(dt);
    SetPosition(m_Walk.current);
    if (step == vok::eTweenStep::Moving) return;
    m_Count += 1;
    if (m_Count >= 2) {
        SetState(eBossState::Active);
        return;
    }
    // Back up to the floor of the band.
    FaceDirection({0, 1, 0});
    m_Walk.rate = 30;
    const vec3 p = GetPosition();
    m_Walk.SetTarget({p.x, GetLowY(), p.z});
}

// The first call spawns a held bomb 5 units above the base part and sets it to sink to 3 units
// below it, as offsets from the boss. For example, with the base at (0,-4,0) the bomb moves from
// (0,1,0) to (0,-7,0) and follows the boss while it walks. On arrival the bomb is released and the
// attack ends.
void cBoss::UpdateBomb(float dt) {
    if (IsTurning() || !m_Owner) return;
    if (!m_CarriedBomb) {
        vec3 p;
        if (!GetPartPosition(&p, e_BossBase)) {
            SetState(eBossState::Active);
            return;
        }
        const vec3 offset = p - GetPosition();
        m_Carry.Reset(offset + vec3(0, 5, 0));
        auto* bomb = m_Owner->Spawn<cBomb>(GetHandle());
        bomb->Hold(true);
        bomb->SetPosition(GetPosition() + m_Carry.current);
        m_CarriedBomb = bomb->GetHandle();
        m_Carry.SetTarget(offset - vec3(0, 3, 0));
        return;
    }
    if (!m_Owner->IsObject(m_CarriedBomb)) {
        SetState(eBossState::Active);
        return;
    }
    auto* bomb = static_cast<cBomb*>(m_Owner->GetObject(m_CarriedBomb));
    const vok::eTweenStep step = m_Carry.Advance(dt);
    bomb->SetPosition(GetPosition() + m_Carry.current);
    if (step == vok::eTweenStep::Arrived) {
        bomb->Hold(false);
        m_CarriedBomb = 0;
        SetState(eBossState::Active);
    }
}

void cBoss::FireShell(const vec3& from, const vec3& target) {
    if (!m_Owner) return;
    // The aim point is scattered by up to 5 units: a shifts it in y and b in x.
    const float a = Random(-5, 5);
    const float b = Random(-5, 5);
    std::vector<vec3> points;
    if (!m_Owner->MakeLightningPath(&points, from, target + vec3(b, a, 0), ePathShape::Random) || points.size() < 2)
        return;
    auto* shell = m_Owner->Spawn<cShell>(GetHandle());
    shell->SetBase("s300");
    shell->SetPath(points, 50);
    shell->SetRadius(m_Owner->GetBalance().fRadiusCannon);
}

void cBoss::TickDying() {
    // Below kDeathDepth this branch takes over each tick, until BreakUp removes the boss.
    if (GetPosition().z < kDeathDepth) {
        BreakUp();
        return;
    }
    m_Timer += kTickTime;
    if (!m_Owner) return;
    if (m_Count < kDeathBlasts) {
        if (m_Timer < kBlastTime) return;
        m_Timer = 0;
        // With a radius of 10, blasts land within ±5 units of the centre with size 6.5, and each
        // pushes and shakes the boss away from the blast.
        const float r = m_Radius;
        const float rx = Random(-r / 2, r / 2);
        const float ry = Random(-r / 2, r / 2);
        MakeExplosion(m_Owner, GetPosition() + vec3(rx, ry, 3), r * 0.65f);
        const vec3 away = vec3() - Normalize(vec3(rx, ry, 0));
        Push(away, 1);
        Shake(away);
        m_Count += 1;
        if (m_Count >= kDeathBlasts) {
            // After the fifth blast the tumble starts, drifting up and away from the viewer; later
            // blasts are half the size.
            m_FallVelocity = {0, 2, -10};
            m_Tumbling = true;
        }
    } else if (m_Timer >= kTumbleBlastTime) {
        m_Timer = 0;
        MakeExplosion(m_Owner, GetPosition(), m_Radius * 0.65f * 0.5f);
    }
}

void cBoss::UpdateDying(float dt) {
    if (!m_Tumbling) return;
    // The velocity gains (0,7,-15) per second, so from (0,2,-10) it is (0,9,-25) after one second.
    // The accumulated spin angles are multiplied onto m_Render each frame, so the rotation
    // compounds.
    m_FallVelocity = m_FallVelocity + vec3(0, 7, -15) * dt;
    Move(m_FallVelocity * dt);
    m_Spin = m_Spin + vec3(4.5f, 5, 2) * dt;
    m_Render = mat4::RotationX(m_Spin.x) * mat4::RotationY(m_Spin.y) * mat4::RotationZ(m_Spin.z) * m_Render;
}

// Deep below the field every part still standing flies off with a heap of
// debris; the boss goes once the pieces have flown. A boss with no part
// to break goes at once, after its one heap of debris.
void cBoss::BreakUp() {
    // The breaker advances on every call, including the first.
    const vok::eBreakStep step = m_Breaker.Update(kTickTime);
    if (!m_BrokenUp) {
        m_BrokenUp = true;
        bool broken = false;
        for (int part = 0; part < e_BossPartCount; ++part)
            if (HasBossPart(part)) {
                BreakPart(part);
                broken = true;
            }
        if (m_Owner) {
            HitEffect(GetPosition() - vec3(0, 0, 3), eBreakMotion::Random);
            auto* debris = new cMeshBreak({1, 1, 1}, m_Owner, "break01", m_BaseName);
            debris->SetPosition(GetPosition());
        }
        // The boss stays until the breaker no longer reports piece -1 active, or until it reports
        // Done.
        if (broken && m_Breaker.IsPieceActive(-1)) return;
    } else if (step != vok::eBreakStep::Done && m_Breaker.IsPieceActive(-1)) {
        return;
    }
    // BreakUp is called on every tick below kDeathDepth, so this flag makes the report to the
    // level and the removal happen only once.
    if (m_Reported) return;
    m_Reported = true;
    if (m_Owner) m_Owner->OnObjectDestroyed(this);
    Remove();
}
