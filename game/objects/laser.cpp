/*
 * Fires a laser beam as a ray from the laser's position. Fire sets the origin, direction and
 * length, taking the length from the level's wall when none is given, then builds the beam's draw
 * matrix and starts the fire clip or clock. While IsFiring holds, CanCollide and TestCollision
 * check the ray against each bound of another object using the free ray-sphere and ray-box
 * helpers. OnCollide records each hit handle, so a target is hit once per shot. Tick counts the
 * clock down, advances the animation and removes the laser once it is Ended.
 */
#include "game/objects/laser.h"

#include <algorithm>
#include <cmath>

#include "game/objects/wall.h"
#include "game/objects/world.h"
#include "engine/base/tick.h"

namespace {

using vok::kTickTime;
const std::string kFireClip = "fire";

// Bricks and robots match by family mask, bats only by exact type.
bool Targetable(cObject* o) {
    return o->IsType(e_FamilyBrick) || o->IsType(e_FamilyRobot) || o->GetType() == e_TypeBat;
}

// The distance along the ray to the nearest crossing of the outline.
bool RayToOutline(const std::vector<vec3>& points, const vec3& o, const vec3& d, float* t) {
    bool found = false;
    // Each pair of consecutive points is a segment, and the last point is not joined back to the
    // first. s is the distance along d and u the place on the segment (0 at a, 1 at the next
    // point), both from 2D cross products. Near-parallel segments are skipped, and the smallest s
    // >= 0 is kept.
    for (size_t i = 1; i < points.size(); ++i) {
        const vec3 a = points[i - 1], e = points[i] - points[i - 1];
        const float den = d.x * e.y - d.y * e.x;
        if (std::fabs(den) < 1e-7f) continue;
        const vec3 w = a - o;
        const float s = (w.x * e.y - w.y * e.x) / den;
        const float u = (w.x * d.y - w.y * d.x) / den;
        if (s < 0 || u < 0 || u > 1) continue;
        if (!found || s < *t) *t = s;
        found = true;
    }
    return found;
}

}  // namespace

// An origin outside the sphere (cc > 0) that faces away (b > 0) can never meet it. An origin
// inside clamps the entry to 0. Example: o at zero, d=(1,0,0), c=(5,0,0), r=1 gives b=-5, cc=24,
// disc=1, t=4.
bool RaySphereEntry(const vec3& o, const vec3& d, const vec3& c, float r, float* t) {
    const vec3 m = o - c;
    const float b = Dot(m, d), cc = Dot(m, m) - r * r;
    if (cc > 0 && b > 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    *t = std::fmax(0.f, -b - std::sqrt(disc));
    return true;
}

// Slab test in the box's own space, where the box spans -s/2..s/2. Because lo + t*ld is the same
// line, t is also the world ray's parameter. Example: lo=(-5,0,0), ld=(1,0,0), s=(2,2,2): the x
// slab gives 4..6, y and z are parallel and inside, so t=4.
bool RayBoxEntry(const vec3& o, const vec3& d, const mat4& M, const vec3& s, float* t) {
    const mat4 inv = M.Inverse();
    const vec3 lo = TransformPoint(o, inv), ld = TransformVector(d, inv);
    float t0 = 0, t1 = 3.4e38f;
    for (int i = 0; i < 3; ++i) {
        const float h = s[i] / 2;
        if (std::fabs(ld[i]) < 1e-9f) {
            if (lo[i] < -h || lo[i] > h) return false;
            continue;
        }
        float a = (-h - lo[i]) / ld[i], b = (h - lo[i]) / ld[i];
        if (a > b) std::swap(a, b);
        t0 = std::fmax(t0, a);
        t1 = std::fmin(t1, b);
        if (t0 > t1) return false;
    }
    *t = t0;
    return true;
}

cLaser::cLaser(cWorld* level, tHandle owner)
    : cObject(level),
      m_Shooter(owner),
      m_Animation(vok::CopyAnimations("laser")),
      m_HasFireClip(m_Animation.HasNode(kFireClip)) {
    // The laser's single bound is a sphere of radius 0.5 in m_Body. Joining the Mover group makes
    // the laser look for contacts.
    new vok::cSphere("laser", &m_Body, 0.5f);
    SetCollisionGroup(eCollisionGroup::Mover);
}

void cLaser::Tick() {
    cObject::Tick();
    if (IsIn(eObjectState::Started)) SetState(eObjectState::Live);
    if (m_FireClock > 0) m_FireClock = std::fmax(0.f, m_FireClock - kTickTime);
    m_Animation.Update(kTickTime);
    if (IsIn(eObjectState::Ended)) {
        if (m_Owner) m_Owner->OnObjectDestroyed(this);
        Remove();
    }
}

bool cLaser::Fire(const vec3& origin, const vec3& direction, float length) {
    if (IsFiring()) return false;
    // The laser moves to origin before the length is known, so a shot that finds no length still
    // leaves it there.
    SetPosition(origin);
    if (length == 0 && m_Owner) {
        float d = 0;
        // With no length given, the level's wall test supplies it; failing that, the nearest
        // crossing with the field wall's outline does.
        if (m_Owner->RayToWall(&d, origin, direction)) {
            length = d;
        } else if (m_Owner->IsObject(m_Owner->GetFieldWall())) {
            auto* wall = static_cast<cWall*>(m_Owner->GetObject(m_Owner->GetFieldWall()));
            if (wall->GetType() == e_TypeWall && RayToOutline(wall->GetPoints(), origin, direction, &d) &&
                d >= 0)
                length = d;
        }
    }
    if (length <= 0) return false;
    // Clearing the hit list lets each shot hit every target again.
    m_Hits.clear();
    m_Direction = direction;
    m_Length = length;
    // The beam mesh, m_MeshLength long along x, is stretched to length, thickened by m_WidthScale,
    // turned toward direction in the xy plane and moved to origin. For example, length 20 with
    // m_MeshLength 1 scales x by 20.
    m_Beam = mat4::Scale({length / m_MeshLength, m_WidthScale, m_WidthScale}) *
             mat4::RotationZ(std::atan2(direction.y, direction.x)) * mat4::Translate(origin);
    m_FireClock = kFireTime;
    if (m_HasFireClip) m_Animation.Play(kFireClip, vok::cFrameCounter::e_Forward, true);
    if (!m_Harmless && m_Owner) m_Owner->PlaySound("laser");
    return true;
}

bool cLaser::IsFiring() const {
    return m_HasFireClip ? m_Animation.IsPlaying(kFireClip) : m_FireClock > 0;
}

bool cLaser::WasHit(tHandle h) const { return std::find(m_Hits.begin(), m_Hits.end(), h) != m_Hits.end(); }

bool cLaser::CanCollide(cObject* other) {
    // Harmless beams, idle lasers, the shooter and targets already hit this shot are never
    // offered.
    if (m_Harmless || !IsFiring() || other->GetHandle() == m_Shooter || WasHit(other->GetHandle()))
        return false;
    return Targetable(other);
}

bool cLaser::TestCollision(float* distance, int* myBound, int* otherBound, cObject* other) {
    if (!IsFiring()) return false;
    const vec3 o = GetPosition();
    for (unsigned j = 0; j < other->GetBoundCount(); ++j) {
        const vok::cBound* b = other->GetBound(j);
        const mat4 B = b->GetPlacement(other->GetBoundTransform(j)) * other->GetWorld();
        float t = 0;
        bool hit = false;
        if (b->GetType() == vok::e_BoundSphere) {
            // Growing the other bound by half the beam's width lets the thin ray stand for the
            // whole beam.
            const float r = static_cast<const vok::cSphere*>(b)->GetRadius() + m_Width / 2;
            hit = RaySphereEntry(o, m_Direction, B.Translation(), r, &t);
        } else {
            const vec3 grow(m_Width / 2, m_Width / 2, m_Width / 2);
            hit = RayBoxEntry(o, m_Direction, B, b->GetSize() + grow, &t);
        }
        // Hits past the beam's end are ignored, and the first bound that meets wins, not the
        // nearest.
        if (!hit || t > m_Length) continue;
        // The laser has one bound, so its index is always 0.
        if (myBound) *myBound = 0;
        if (otherBound) *otherBound = static_cast<int>(j);
        if (distance) *distance = t;
        return true;
    }
    return false;
}

void cLaser::OnCollide(cObject* other) {
    if (!WasHit(other->GetHandle())) m_Hits.push_back(other->GetHandle());
}
