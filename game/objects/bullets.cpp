/*
 * Keeps every bullet of one shooter in a single object. Shoot claims a free quad slot in a fixed
 * vertex buffer, and Update moves each bullet along the shared direction, rebuilds its streak quad
 * and drops bullets below the death line. TestCollision sweeps one small sphere over each bullet's
 * way since its last test. A slot counts as free while its first two vertices coincide: ClearQuad
 * restores that, while Shoot and BuildQuad break it. A bullet removed by a hit or at the death
 * line clears its slot, so a later Shoot can reuse it.
 */
#include "game/objects/bullets.h"

#include <algorithm>

#include "game/objects/world.h"

namespace {

constexpr size_t kSlots = 64;
constexpr float kMinSweep = 1;

}  // namespace

// 64 slots of six vertices give 384 default vertices, so every slot starts free; without a level
// the speed comes from a default-built balance.
cBullets::cBullets(cWorld* level, tHandle owner) : cObject(level), m_Shooter(owner), m_Vertices(kSlots * 6) {
    m_Speed = level ? level->GetBalance().fSpeedGunBullet : cBalance().fSpeedGunBullet;
    // This 0.1-radius sphere is the body's bound 0, which TestCollision places at each bullet in
    // turn.
    new vok::cSphere("bullet_bound", &m_Body, 0.1f);
    SetCollisionGroup(eCollisionGroup::Mover);
}

void cBullets::Tick() {
    cObject::Tick();
    // Update does nothing until this move to Live.
    if (IsIn(eObjectState::Started)) SetState(eObjectState::Live);
    if (IsIn(eObjectState::Ended)) {
        // The owner hears of the object before Remove is called.
        if (m_Owner) m_Owner->OnObjectDestroyed(this);
        Remove();
    }
}

bool cBullets::IsSlotFree(size_t slot) const {
    const sVertex* q = &m_Vertices[slot * 6];
    return q[0].position == q[1].position;
}

void cBullets::Shoot(const vec3& p) {
    size_t slot = 0;
    for (size_t i = 0; i < kSlots; ++i) {
        if (IsSlotFree(i)) {
            slot = i;
            break;
        }
    }
    // Taken: the first vertex leaves the second.
    m_Vertices[slot * 6].position = m_Vertices[slot * 6 + 1].position + vec3(1, 0, 0);
    // With fresh set, the next Update starts this bullet's sweep at its spawn point.
    m_Bullets.push_back({p, p, slot, true});
    if (m_Owner) m_Owner->PlaySound("gun");
}

void cBullets::ClearBullets() {
    for (const sBullet& b : m_Bullets) ClearQuad(b.slot);
    m_Bullets.clear();
}

void cBullets::ClearQuad(size_t slot) {
    for (size_t i = 0; i < 6; ++i) m_Vertices[slot * 6 + i] = sVertex();
}

void cBullets::BuildQuad(const sBullet& b) {
    // With direction (0,1,0), side is (1,0,0), so the streak is 2 units wide and trails 4 units
    // behind the bullet.
    const vec3 side = Cross(m_Direction, {0, 0, 1});
    const vec3 back = m_Direction * 4;
    const vec3 a = b.position - side - back, c = b.position - side, d = b.position + side - back,
               e = b.position + side;
    static const float uv[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
    const vec3 corners[6] = {a, c, d, d, c, e};
    for (size_t i = 0; i < 6; ++i) {
        sVertex& v = m_Vertices[b.slot * 6 + i];
        v.position = corners[i];
        v.normal = {0, 0, 1};
        v.u = uv[i][0];
        v.v = uv[i][1];
    }
}

void cBullets::Update(float dt) {
    if (!IsIn(eObjectState::Live)) return;
    // Without an owner the line is so low that no bullet is ever dropped.
    const float death = m_Owner ? m_Owner->GetDeathLine() : -1e30f;
    for (size_t i = 0; i < m_Bullets.size();) {
        sBullet& b = m_Bullets[i];
        // A bullet marked by TestCollision restarts its sweep here, so the next test covers only
        // the way flown since.
        if (b.fresh) {
            b.previous = b.position;
            b.fresh = false;
        }
        // For example, speed 20 and dt 0.05 move a bullet 1 unit.
        b.position += m_Direction * (m_Speed * dt);
        if (b.position.y < death) {
            ClearQuad(b.slot);
            // i is not advanced, because the next bullet has moved into index i.
            m_Bullets.erase(m_Bullets.begin() + static_cast<long>(i));
            continue;
        }
        BuildQuad(b);
        ++i;
    }
}

bool cBullets::CanCollide(cObject* other) {
    // Bullets never hit the object that fired them.
    if (other->GetHandle() == m_Shooter) return false;
    const uint32_t type = other->GetType();
    return other->IsType(e_FamilyBrick) || other->IsType(e_FamilyRobot) || type == e_TypeWall ||
           type == e_TypeBat;
}

bool cBullets::TestCollision(float* distance, int* myBound, int* otherBound, cObject* other) {
    if (other->GetHandle() == m_Shooter || m_Bullets.empty()) return false;
    const vok::cBound* a = m_Body.GetBound(0);
    for (unsigned j = 0; j < other->GetBoundCount(); ++j) {
        const vok::cBound* bound = other->GetBound(j);
        const mat4 B = bound->GetPlacement(other->GetBoundTransform(j)) * other->GetWorld();
        for (size_t i = 0; i < m_Bullets.size(); ++i) {
            sBullet& b = m_Bullets[i];
            const vec3 m = b.position - b.previous;
            // A bullet that has moved less than 1 unit is skipped and keeps gathering way; only
            // bullets that are actually tested get fresh.
            if (m.Length() < kMinSweep) continue;
            b.fresh = true;
            if (!a->Intersect(nullptr, mat4::Translate(b.position), m, *bound, B)) continue;
            if (myBound) *myBound = 0;
            if (otherBound) *otherBound = static_cast<int>(j);
            // The distance runs from the sweep's start to the origin of the hit bound's placement.
            if (distance) *distance = Distance(b.previous, B.Translation());
            ClearQuad(b.slot);
            // Each call reports at most one hit, and the remaining bullets wait for later tests.
            m_Bullets.erase(m_Bullets.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}
