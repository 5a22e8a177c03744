/*
 * Carries out the swept contact tests for spheres and boxes. cSphere and cBox both pass Intersect
 * on to BoundIntersect. When the displacement is almost zero, BoundIntersect runs a static overlap
 * test. Otherwise, after a quick axis-aligned rejection for box targets, it casts a ray from A's
 * centre back along its path against B grown by A's ball radius. Contact reruns that test and then
 * picks a centre-to-centre or face normal, and GetBoundReach gives broad-phase sizes that cover
 * these tests. Boxes are examined in their own frame by inverting the linear part of their world
 * matrix.
 */
#include "engine/physics/bound.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/body.h"

namespace vok {

namespace {

// The largest finite float; RayBox starts its interval at plus and minus this value so that only
// the slabs narrow it.
constexpr float kFloatMax = 3.4028235e38f;

// The inverse of the rotation and scale part of M.
mat4 RotationInverse(const mat4& M) { return M.LinearInverse(); }

// Removes the translation first, then undoes rotation and scale.
vec3 LocalCoords(const vec3& p, const mat4& M) {
    return TransformVector(p - M.Translation(), RotationInverse(M));
}

float MinEdge(const vec3& s) { return std::min(s.x, std::min(s.y, s.z)); }

// Can the world box [lo, hi] meet the box of size s at M? Answered from the
// world box around the turned box, so false only when they are clearly apart;
// the exact tests decide the rest. A (nearly) flat M, which the exact tests
// treat as no turn at all, always gets "maybe".
bool MayMeetBox(const vec3& lo, const vec3& hi, const mat4& M, const vec3& s) {
    const float* m = M.m;
    const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[1] * (m[4] * m[10] - m[8] * m[6]) +
                      m[2] * (m[4] * m[9] - m[8] * m[5]);
    // A determinant below 2*kEpsilon in size, or NaN (which the negated comparison also catches),
    // gives "maybe".
    if (!(std::fabs(det) >= 2 * kEpsilon)) return true;
    const vec3 h(std::fabs(s.x) / 2, std::fabs(s.y) / 2, std::fabs(s.z) / 2);
    for (int a = 0; a < 3; ++a) {
        // The world half-extent of the turned box along axis a: each local half edge times how far
        // its axis reaches along a. With the identity and s = (2, 4, 6), this gives 1, 2, 3.
        const float ext = std::fabs(m[a]) * h.x + std::fabs(m[4 + a]) * h.y + std::fabs(m[8 + a]) * h.z;
        const float c = m[12 + a];
        // A tolerance that grows with the sizes involved, so rounding does not turn a touch into a
        // miss.
        const float slack = 1e-4f * (1 + ext + std::fabs(c));
        if (lo[a] > c + ext + slack || hi[a] < c - ext - slack) return false;
    }
    return true;
}

// Solves |o + t v - c| = r with the half-b form. Example: o at the origin, v = (1, 0, 0), c = (5,
// 0, 0) and r = 1 give a = 1, b = -5, k = 24 and D = 1, so t0 = 4 and t1 = 6.
bool RaySphere(const vec3& o, const vec3& v, const vec3& c, float r, float& t0, float& t1) {
    const vec3 L = o - c;
    const float a = Dot(v, v);
    const float b = Dot(v, L);
    const float k = Dot(L, L) - r * r;
    const float D = b * b - a * k;
    if (D < 0) return false;
    const float s = std::sqrt(D);
    t0 = (-b - s) / a;
    t1 = (-b + s) / a;
    return true;
}

// One slab side of the ray-box clip.
bool Clip(float den, float num, float& t0, float& t1) {
    // Keeps the part of [t0, t1] where den * t >= num. A positive den raises t0, a negative den
    // lowers t1, and a zero den keeps everything when num <= 0 and empties the interval otherwise.
    // Returns false once the interval would be empty.
    if (den > 0) {
        if (num > den * t1) return false;
        if (num > den * t0) t0 = num / den;
    } else if (den < 0) {
        if (num > den * t0) return false;
        if (num > den * t1) t1 = num / den;
    } else if (num > 0) {
        return false;
    }
    return true;
}

bool RayBox(const vec3& o, const vec3& v, const mat4& M, const vec3& s, float& t0, float& t1) {
    const mat4 inv = RotationInverse(M);
    const vec3 lo = TransformVector(o - M.Translation(), inv);
    const vec3 lv = TransformVector(v, inv);
    t0 = -kFloatMax;
    t1 = kFloatMax;
    for (int i = 0; i < 3; ++i) {
        // The two calls keep -s/2 <= lo + t lv <= s/2 on axis i. On a miss both ends are zeroed,
        // which BoundIntersect reads as no contact.
        if (!Clip(lv[i], -lo[i] - s[i] / 2, t0, t1) || !Clip(-lv[i], lo[i] - s[i] / 2, t0, t1)) {
            t0 = t1 = 0;
            return false;
        }
    }
    return true;
}

float DistSq(const vec3& a, const vec3& b) { return (a - b).LengthSq(); }

bool StaticTest(const cBound& A, const mat4& MA, const cBound& B, const mat4& MB) {
    const vec3 pA = MA.Translation(), pB = MB.Translation();
    const int ka = A.GetType(), kb = B.GetType();
    if (ka == e_BoundSphere && kb == e_BoundSphere) {
        const float r = static_cast<const cSphere&>(A).GetRadius() +
                        static_cast<const cSphere&>(B).GetRadius();
        return DistSq(pA, pB) <= r * r;
    }
    if (ka == e_BoundSphere && kb == e_BoundBox) {
        // The box's own frame decides (a stretched box reaches farther than
        // its edges say).
        return SphereInBox(pA, static_cast<const cSphere&>(A).GetRadius(), MB, B.GetSize());
    }
    if (ka == e_BoundBox && kb == e_BoundSphere) {
        const float rB = static_cast<const cSphere&>(B).GetRadius();
        const vec3 sA = A.GetSize();
        const float reach = MinEdge(sA) / 2 + rB;
        // Contact here needs both conditions: the centres within half of A's smallest edge plus
        // rB, and B's sphere inside A's grown box.
        return DistSq(pA, pB) <= reach * reach && SphereInBox(pB, rB, MA, sA);
    }
    if (ka == e_BoundBox && kb == e_BoundBox) {
        const vec3 sA = A.GetSize(), sB = B.GetSize();
        // Contact when either box's inner ball (half its smallest edge) lies inside the other box
        // grown by that ball's radius.
        return SphereInBox(pA, MinEdge(sA) / 2, MB, sB) || SphereInBox(pB, MinEdge(sB) / 2, MA, sA);
    }
    return false;
}

// The ray test of a moving bound: a ray from A's centre back along its path.
bool RayTest(const cBound& A, const mat4& MA, const vec3& u, const cBound& B, const mat4& MB,
             float& t0, float& t1) {
    const vec3 pA = MA.Translation(), pB = MB.Translation();
    // The ray runs from A's current centre back towards its previous pose, so a positive t means
    // distance back along the path.
    const vec3 v = -u;
    const int ka = A.GetType(), kb = B.GetType();
    float grow;  // radius of the ball that stands for A
    if (ka == e_BoundSphere)
        grow = static_cast<const cSphere&>(A).GetRadius();
    else if (ka == e_BoundBox)
        grow = MinEdge(A.GetSize()) / 2;
    else
        return false;
    if (kb == e_BoundSphere)
        return RaySphere(pA, v, pB, static_cast<const cSphere&>(B).GetRadius() + grow, t0, t1);
    if (kb == e_BoundBox)
        return RayBox(pA, v, MB, B.GetSize() + vec3(2 * grow, 2 * grow, 2 * grow), t0, t1);
    return false;
}

// Can A, moving by d to MA, meet the box B at MB at all? Only the part of
// the ray test's line that the path covers counts.
bool PathMayMeetBox(const cBound& A, const mat4& MA, const vec3& d, const cBound& B, const mat4& MB) {
    float grow;
    if (A.GetType() == e_BoundSphere)
        grow = static_cast<const cSphere&>(A).GetRadius();
    else if (A.GetType() == e_BoundBox)
        grow = MinEdge(A.GetSize()) / 2;
    else
        return true;
    // q is the previous centre. The world box around the segment from q to p is checked against B
    // grown the same way as in RayTest.
    const vec3 p = MA.Translation(), q = p - d;
    const vec3 lo(std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z));
    const vec3 hi(std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z));
    return MayMeetBox(lo, hi, MB, B.GetSize() + vec3(2 * grow, 2 * grow, 2 * grow));
}

bool BoundIntersect(float* interval, const cBound& A, const mat4& MA, const vec3& d,
                    const cBound& B, const mat4& MB) {
    // Zeroed first, so any false return leaves (0, 0).
    if (interval) interval[0] = interval[1] = 0;
    const float len = d.Length();
    // A displacement too short to have a direction is no motion at all.
    if (len <= kEpsilon) return StaticTest(A, MA, B, MB);
    if (B.GetType() == e_BoundBox && !PathMayMeetBox(A, MA, d, B, MB)) return false;
    float t0 = 0, t1 = 0;
    // d / len is a unit vector, so t0 and t1 come out as world distances.
    if (!RayTest(A, MA, d / len, B, MB, t0, t1)) return false;
    if (t0 == 0 && t1 == 0) return false;
    // t <= 0 lies ahead of A's current centre, and t0 > len lies beyond the previous pose.
    // Example: A of radius 1 at the origin, moved by d = (10, 0, 0), and B of radius 1 at (-5, 0,
    // 0) give a grown radius of 2, t0 = 3 and t1 = 7. Since 3 <= 10, they meet with interval (3,
    // 7).
    if (t0 <= 0 && t1 <= 0) return false;
    if (t0 > 0 && t0 > len) return false;
    if (interval) {
        interval[0] = t0;
        interval[1] = t1;
    }
    return true;
}

// The largest stretch the rotation and scale part of M gives any vector
// (bounded from above, and never below 1 so that a matrix too flat to invert
// is still covered).
float Stretch(const mat4& M) {
    // The largest row sum of |r_i·r_j| bounds the largest eigenvalue of the Gram matrix, so its
    // root bounds the stretch. A rotation with uniform scale 2 gives sums of 4 and a stretch of 2;
    // a scale of 0.5 gives 0.5, which is lifted to 1.
    const vec3 r[3] = {{M[0], M[1], M[2]}, {M[4], M[5], M[6]}, {M[8], M[9], M[10]}};
    float best = 0;
    for (int i = 0; i < 3; ++i) {
        float sum = 0;
        for (int j = 0; j < 3; ++j) sum += std::fabs(Dot(r[i], r[j]));
        best = std::max(best, sum);
    }
    return std::max(1.f, std::sqrt(best));
}

}  // namespace

const char* GetBoundKindName(int kind) {
    switch (kind) {
        case e_BoundSphere: return "sphere";
        case e_BoundBox: return "box";
        case e_BoundSegment: return "segment";
        default: return "";
    }
}

// Starting with one placement keeps the list non-empty. Once AppendBound runs, the owner's list
// holds this bound.
cBound::cBound(const std::string& name, cBody* owner) : m_Name(name), m_Placements(1) {
    if (owner) owner->AppendBound(this);
}

const mat4& cBound::GetPlacement(int i) const {
    if (i < 0 || i >= GetPlacementCount()) return m_Placements[0];
    return m_Placements[i];
}

void cBound::SetPlacements(std::vector<mat4> placements) {
    if (placements.empty()) placements.resize(1);
    m_Placements = std::move(placements);
}

bool cSphere::Intersect(float* interval, const mat4& MA, const vec3& d, const cBound& other,
                        const mat4& MB) const {
    return BoundIntersect(interval, *this, MA, d, other, MB);
}

cBound* cSphere::Clone(cBody* body) const {
    cSphere* copy = new cSphere(GetName(), body, m_Radius);
    // CopyBase replaces the single placement from the constructor with the source's list.
    copy->CopyBase(*this);
    return copy;
}

bool cBox::Intersect(float* interval, const mat4& MA, const vec3& d, const cBound& other,
                     const mat4& MB) const {
    return BoundIntersect(interval, *this, MA, d, other, MB);
}

cBound* cBox::Clone(cBody* body) const {
    cBox* copy = new cBox(GetName(), body, m_Size);
    copy->CopyBase(*this);
    return copy;
}

float cBox::GetMinEdge() const { return MinEdge(m_Size); }

bool SphereInBox(const vec3& c, float r, const mat4& M, const vec3& s) {
    // After the quick world-box check, the centre in the box's frame must lie within half an edge
    // plus r on every axis. Because r is compared in local units, a scaled box scales it too.
    if (!MayMeetBox(c, c, M, s + vec3(2 * r, 2 * r, 2 * r))) return false;
    const vec3 l = LocalCoords(c, M);
    return std::fabs(l.x) <= s.x / 2 + r && std::fabs(l.y) <= s.y / 2 + r &&
           std::fabs(l.z) <= s.z / 2 + r;
}

bool BoxNormal(const mat4& M, const vec3& s, const vec3& p, vec3& normal) {
    const vec3 l = LocalCoords(p, M);
    const vec3 h = s / 2;
    // e is the smallest inward distance from p to a face (negative once p is beyond one), so H
    // marks the faces at that distance, and the first axis in x, y, z order to reach it wins.
    // Example: s = (4, 2, 2) and local p = (1.5, 0.2, 0) give e = 0.5 and H = (1.5, 0.5, 0.5), so
    // the +x face is chosen.
    const float e = std::min(h.x - std::fabs(l.x), std::min(h.y - std::fabs(l.y), h.z - std::fabs(l.z)));
    const vec3 H = h - vec3(e, e, e);
    vec3 n;
    bool found = false;
    for (int i = 0; i < 3 && !found; ++i) {
        if (H[i] <= l[i]) {
            n[i] = 1;
            found = true;
        } else if (l[i] <= -H[i]) {
            n[i] = -1;
            found = true;
        }
    }
    if (!found) return false;
    // The normal is carried into the world by M and normalized again, since M may scale.
    normal = Normalize(TransformVector(n, M));
    return true;
}

bool Contact(const cBound& A, const mat4& MA, const vec3& d, const cBound& B, const mat4& MB,
             vec3* normal) {
    // A normal is looked for only after the swept test reports contact.
    if (!A.Intersect(nullptr, MA, d, B, MB)) return false;
    const vec3 pA = MA.Translation(), pB = MB.Translation();
    const int ka = A.GetType(), kb = B.GetType();
    vec3 n;
    bool ok = false;
    if (ka == e_BoundSphere && kb == e_BoundSphere) {
        n = Normalize(pA - pB);
        ok = true;
    } else if (ka == e_BoundSphere && kb == e_BoundBox) {
        ok = BoxNormal(MB, B.GetSize(), pA, n);
    } else if (ka == e_BoundBox && kb == e_BoundSphere) {
        ok = BoxNormal(MA, A.GetSize(), pB, n);
        // Normals point from B towards A, so a face normal of A is negated.
        n = -n;
    } else if (ka == e_BoundBox && kb == e_BoundBox) {
        // Box against box uses the face of the box with the larger smallest edge (A's on ties),
        // seen from the other box's centre.
        if (MinEdge(B.GetSize()) <= MinEdge(A.GetSize())) {
            ok = BoxNormal(MA, A.GetSize(), pB, n);
            n = -n;
        } else {
            ok = BoxNormal(MB, B.GetSize(), pA, n);
        }
    }
    if (ok && normal) {
        n.z = 0;
        *normal = Normalize(n);
    }
    return ok;
}

// Example: a 2×2×2 box under the identity has extent √12/2 ≈ 1.73, spread √3 ≈ 1.73 and growth 1.
// A sphere gets its radius, 1 and its radius. Any other kind keeps the defaults 0, 1, 0.
sBoundReach GetBoundReach(const cBound& b, const mat4& M) {
    sBoundReach r;
    if (b.GetType() == e_BoundSphere) {
        const float radius = std::fabs(static_cast<const cSphere&>(b).GetRadius());
        r.extent = radius;
        r.spread = 1;
        r.growth = radius;
    } else if (b.GetType() == e_BoundBox) {
        const vec3 s = b.GetSize();
        const float k = Stretch(M);
        r.extent = s.Length() / 2 * k;
        // A tester's growth g moves every face out by g, which lengthens the half diagonal by at
        // most √3·g before the stretch k applies.
        r.spread = std::sqrt(3.f) * k;
        r.growth = std::fabs(MinEdge(s)) / 2;
    }
    return r;
}

}  // namespace vok
