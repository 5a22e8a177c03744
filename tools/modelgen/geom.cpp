/*
 * Builds mesh parts as flat lists of positions, uvs and 16-bit index triangles, from convex
 * polygons, lathed profiles and bevelled boxes, then edits them in place with moves, stretches,
 * turns and uv mappings. Polygon is the shared path for flat faces: it sorts corners around their
 * centre and fans them into triangles after the vertices already present, so repeated calls build
 * one solid. Append merges parts by shifting the other part's indices by the current vertex count.
 * BoundBox and BoundSphere lay out positions in a fixed order and call Static so each track has a
 * frame-0 key.
 */
#include "tools/modelgen/geom.h"

#include <algorithm>
#include <cmath>

#include "tools/common/util.h"

namespace modelgen {

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(V3 a) { return std::sqrt(Dot(a, a)); }
V3 Unit(V3 a) {
    const float l = Length(a);
    // A zero-length vector comes back unchanged instead of dividing by zero.
    return l > 0 ? a * (1 / l) : a;
}

namespace {

// Any axis value other than 0 or 1 selects z.
float& Axis(V3& v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }
float AxisOf(V3 v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

}  // namespace

// Example: n = 4, c = 5 gives col 1, row 1, s 0.25, so u runs 0.25 to 0.5 and v runs 0.5 to 0.75.
UvRect Cell(int n, int c) {
    const float s = 1.0f / n;
    const int col = c % n, row = c / n;
    // Texture v = 0 is the bottom of the picture; row 0 is the top row.
    return {col * s, 1 - (row + 1) * s, (col + 1) * s, 1 - row * s};
}

void Part::Polygon(std::vector<V3> pts, std::vector<V2> uvs, V3 inside) {
    // Fewer than three corners add nothing to the part.
    if (pts.size() < 3) return;
    V3 c;
    for (const V3& p : pts) c = c + p;
    c = c * (1.0f / pts.size());
    // Order the corners by angle around the face centre.
    V3 n = Cross(pts[1] - pts[0], pts[2] - pts[0]);
    // If the first three corners are collinear, later corners are tried until the cross product is
    // not zero.
    for (size_t i = 3; Length(n) < 1e-9f && i < pts.size(); ++i) n = Cross(pts[1] - pts[0], pts[i] - pts[0]);
    // The normal is flipped to point from `inside` towards the face centre, so the angle sort
    // below runs counter-clockwise seen from outside.
    if (Dot(n, c - inside) < 0) n = n * -1;
    n = Unit(n);
    // e1 and e2 span the face plane with e2 = n × e1, so atan2 of the two projections is the angle
    // about n.
    const V3 e1 = Unit(pts[0] - c), e2 = Cross(n, e1);
    std::vector<size_t> order(pts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::atan2(Dot(pts[a] - c, e2), Dot(pts[a] - c, e1)) <
               std::atan2(Dot(pts[b] - c, e2), Dot(pts[b] - c, e1));
    });
    // New vertices go after the existing ones, and triangle indices are offset by this base and
    // stored in 16 bits.
    const uint16_t base = uint16_t(pos.size());
    for (size_t i : order) {
        pos.push_back(pts[i]);
        // A uv follows its corner's original index, not its sorted place; corners without a uv get
        // (0, 0).
        uv.push_back(i < uvs.size() ? uvs[i] : V2{});
    }
    // Counter-clockwise seen from outside.
    for (size_t i = 1; i + 1 < order.size(); ++i)
        tri.push_back({base, uint16_t(base + i), uint16_t(base + i + 1)});
}

void Part::Append(const Part& o) {
    // Example: with 8 vertices here, the other part's triangle {0, 1, 2} becomes {8, 9, 10}.
    const uint16_t base = uint16_t(pos.size());
    pos.insert(pos.end(), o.pos.begin(), o.pos.end());
    uv.insert(uv.end(), o.uv.begin(), o.uv.end());
    for (auto t : o.tri) tri.push_back({uint16_t(t[0] + base), uint16_t(t[1] + base), uint16_t(t[2] + base)});
}

void Part::Move(V3 d) {
    for (V3& p : pos) p = p + d;
}

void Part::Stretch(V3 k) {
    for (V3& p : pos) p = {p.x * k.x, p.y * k.y, p.z * k.z};
    // A mirroring stretch turns the faces inside out: restore the winding.
    if (k.x * k.y * k.z < 0)
        for (auto& t : tri) std::swap(t[1], t[2]);
}

void Part::Turn(int axis, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // a and b are the other two axes in cyclic order (axis 2 gives a = 0, b = 1), so a positive
    // angle turns a towards b.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    for (V3& p : pos) {
        const float pa = AxisOf(p, a), pb = AxisOf(p, b);
        Axis(p, a) = pa * c - pb * s;
        Axis(p, b) = pa * s + pb * c;
    }
}

void Part::MapPlanar(const UvRect& r, int axisU, int axisV) {
    const V3 lo = Min(), hi = Max();
    // The 1e-6 floor keeps a flat extent from dividing by zero; every vertex then gets the rect's
    // low edge on that axis.
    const float du = std::max(1e-6f, AxisOf(hi, axisU) - AxisOf(lo, axisU));
    const float dv = std::max(1e-6f, AxisOf(hi, axisV) - AxisOf(lo, axisV));
    for (size_t i = 0; i < pos.size(); ++i) {
        const float u = (AxisOf(pos[i], axisU) - AxisOf(lo, axisU)) / du;
        const float v = (AxisOf(pos[i], axisV) - AxisOf(lo, axisV)) / dv;
        // Writes uv[i] by index, so uv must already be as long as pos.
        uv[i] = {r.u0 + (r.u1 - r.u0) * u, r.v0 + (r.v1 - r.v0) * v};
    }
}

void Part::MapInto(const UvRect& r) {
    // Maps 0..1 to the rect linearly; uvs outside 0..1 land outside it.
    for (V2& t : uv) t = {r.u0 + (r.u1 - r.u0) * t.u, r.v0 + (r.v1 - r.v0) * t.v};
}

void Part::Static() {
    // Only empty tracks get a key: the pivot as position, a zero-angle rotation about z and unit
    // scale. Existing keys are kept.
    if (posKeys.empty()) posKeys.push_back({0, pivot});
    if (rotKeys.empty()) rotKeys.push_back({0, {0, 0, 1}, 0});
    if (sclKeys.empty()) sclKeys.push_back({0, {1, 1, 1}});
}

V3 Part::Min() const {
    // An empty part gives the origin for both Min and Max.
    V3 m = pos.empty() ? V3{} : pos[0];
    for (const V3& p : pos) m = {std::min(m.x, p.x), std::min(m.y, p.y), std::min(m.z, p.z)};
    return m;
}

V3 Part::Max() const {
    V3 m = pos.empty() ? V3{} : pos[0];
    for (const V3& p : pos) m = {std::max(m.x, p.x), std::max(m.y, p.y), std::max(m.z, p.z)};
    return m;
}

Part BevelBox(const std::string& name, V3 half, float bevel) {
    Part p;
    p.name = name;
    // bevel is the inset of each face's flat area; bevel 0 makes the three points of each corner
    // coincide.
    const V3 in{half.x - bevel, half.y - bevel, half.z - bevel};
    // 24 corner points: per box corner, one point pushed out along each axis.
    std::vector<V3> pts;
    // Bits 0, 1 and 2 of s pick the sign of x, y and z.
    for (int s = 0; s < 8; ++s)
        for (int a = 0; a < 3; ++a) {
            V3 q = in;
            Axis(q, a) = AxisOf(half, a);
            pts.push_back({(s & 1) ? q.x : -q.x, (s & 2) ? q.y : -q.y, (s & 4) ? q.z : -q.z});
        }
    // One face per direction of the 26 neighbours: the points furthest along it.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy && !dz) continue;
                const V3 d{float(dx), float(dy), float(dz)};
                float best = -1e9f;
                // best is the furthest extent along d, and points within 1e-4 of it form that
                // face: axis directions give the six faces, edge directions the bevel strips and
                // diagonal directions the corner triangles.
                for (const V3& q : pts) best = std::max(best, Dot(q, d));
                std::vector<V3> face;
                for (const V3& q : pts)
                    if (Dot(q, d) > best - 1e-4f && std::find_if(face.begin(), face.end(), [&](const V3& f) {
                                                        return Length(f - q) < 1e-5f;
                                                    }) == face.end())
                        face.push_back(q);
                // The solid is centred at the origin, so the origin serves as the inside point for
                // every face.
                p.Polygon(face, {}, V3{});
            }
    p.MapPlanar({0, 0, 1, 1});
    return p;
}

Part Lathe(const std::string& name, const std::vector<std::array<float, 2>>& profile, int sides) {
    Part p;
    p.name = name;
    const size_t n = profile.size();
    // Each ring has sides + 1 vertices: the last repeats the first position with u = 1, so the
    // texture does not wrap back at the seam.
    for (size_t i = 0; i < n; ++i)
        for (int s = 0; s <= sides; ++s) {
            const float a = s * 2 * float(M_PI) / sides;
            p.pos.push_back({profile[i][0], std::cos(a) * profile[i][1], std::sin(a) * profile[i][1]});
            // v runs from 1 at the first profile point to 0 at the last; this needs at least two
            // profile points.
            p.uv.push_back({float(s) / sides, 1 - float(i) / (n - 1)});
        }
    const int row = sides + 1;
    for (size_t i = 0; i + 1 < n; ++i)
        for (int s = 0; s < sides; ++s) {
            // a and b are neighbours on ring i; c and d are the same angles on ring i + 1.
            const uint16_t a = uint16_t(i * row + s), b = uint16_t(a + 1), c = uint16_t(a + row),
                           d = uint16_t(c + 1);
            // Outward facing for a profile that runs towards +x.
            p.tri.push_back({a, b, c});
            p.tri.push_back({b, d, c});
        }
    // Drop the slivers at points of radius 0 (poles).
    std::vector<std::array<uint16_t, 3>> keep;
    // At a zero-radius ring two corners of a triangle coincide, giving zero area; such triangles
    // are removed while their vertices stay.
    for (auto t : p.tri) {
        const V3 n3 = Cross(p.pos[t[1]] - p.pos[t[0]], p.pos[t[2]] - p.pos[t[0]]);
        if (Length(n3) > 1e-8f) keep.push_back(t);
    }
    p.tri = keep;
    return p;
}

Part Sphere(const std::string& name, float r, int rings, int sides) {
    std::vector<std::array<float, 2>> prof;
    for (int i = 0; i <= rings; ++i) {
        // Example rings = 2: x runs -r, 0, r with radius 0, r, 0, so both ends are poles that
        // Lathe trims.
        const float a = float(M_PI) * (1 - float(i) / rings);
        prof.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return Lathe(name, prof, sides);
}

void Dent(Part& p, float depth, uint32_t seed) {
    const V3 lo = p.Min(), hi = p.Max(), c = (lo + hi) * 0.5f;
    for (V3& q : p.pos) {
        // Keys come from positions rounded to hundredths, so coinciding copies of a corner get the
        // same hash and move together.
        const int kx = int(std::lround(q.x * 100)), ky = int(std::lround(q.y * 100)),
                  kz = int(std::lround(q.z * 100));
        const float k = tools::Hash01(kx * 31 + kz, ky, seed) * depth;
        // Push towards the centre, mostly in the face plane (x, y).
        const V3 dir = Unit(c - q);
        // The z part of the push is scaled by 0.3.
        q = q + V3{dir.x, dir.y, dir.z * 0.3f} * k;
    }
}

Part BoundBox(const std::string& name, V3 centre, V3 size) {
    // 26 positions, only the 8 corners: corner P first, its face diagonals and
    // the far corner (padded with copies), then P's three edge neighbours last,
    // so that the reader finds P's edges and not a diagonal.
    Part p;
    p.name = name;
    auto corner = [&](int bits) {
        return V3{centre.x + ((bits & 1) ? 0.5f : -0.5f) * size.x,
                  centre.y + ((bits & 2) ? 0.5f : -0.5f) * size.y,
                  centre.z + ((bits & 4) ? 0.5f : -0.5f) * size.z};
    };
    // Corner 7 is opposite corner 0 and 3, 5, 6 are its face diagonals; 22 cycled copies fill
    // positions 1 to 22, and corners 1, 2, 4 take 23 to 25.
    const int diagonals[] = {7, 3, 5, 6};
    p.pos.push_back(corner(0));
    for (int i = 0; i < 22; ++i) p.pos.push_back(corner(diagonals[i % 4]));
    for (int bits : {1, 2, 4}) p.pos.push_back(corner(bits));
    p.uv.assign(p.pos.size(), V2{});
    // Faces for viewers; the body reader uses the positions only.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    auto index = [&](int bits) -> uint16_t {
        for (size_t i = 0; i < p.pos.size(); ++i)
            if (Length(p.pos[i] - corner(bits)) < 1e-6f) return uint16_t(i);
        return 0;
    };
    for (const auto& q : quads) {
        // Each quad is split into two triangles sharing its q[0]–q[2] diagonal.
        p.tri.push_back({index(q[0]), index(q[1]), index(q[2])});
        p.tri.push_back({index(q[0]), index(q[2]), index(q[3])});
    }
    p.Static();
    return p;
}

Part BoundSphere(const std::string& name, V3 centre, float radius) {
    // A symmetric point set (mean = centre) whose first point is a pole on the
    // surface; 50 points, never the 26 that would read as a box.
    Part p = Sphere(name, radius, 7, 7);
    // Only the name from Sphere survives; positions, uvs and triangles are rebuilt below.
    p.pos.clear();
    p.uv.clear();
    p.tri.clear();
    // One pole, six rings of eight at polar angles π/7 to 6π/7, and the other pole make 1 + 48 + 1
    // = 50 points.
    p.pos.push_back({0, 0, radius});
    for (int r = 1; r < 7; ++r)
        for (int s = 0; s < 8; ++s) {
            const float a = float(M_PI) * r / 7, b = s * float(M_PI) / 4;
            p.pos.push_back({std::sin(a) * std::cos(b) * radius, std::sin(a) * std::sin(b) * radius,
                             std::cos(a) * radius});
        }
    p.pos.push_back({0, 0, -radius});
    for (V3& q : p.pos) q = q + centre;
    p.uv.assign(p.pos.size(), V2{});
    for (uint16_t r = 0; r < 6; ++r)
        for (uint16_t s = 0; s < 8; ++s) {
            // Ring r uses vertices 1 + 8r to 8 + 8r, and 49 is the -z pole.
            const uint16_t a = uint16_t(1 + r * 8 + s), b = uint16_t(1 + r * 8 + (s + 1) % 8);
            if (r == 0) p.tri.push_back({0, a, b});
            if (r == 5) p.tri.push_back({a, 49, b});
            // Rings 0 to 4 are joined to the ring below by two triangles per step.
            if (r < 5) {
                p.tri.push_back({a, uint16_t(a + 8), b});
                p.tri.push_back({b, uint16_t(a + 8), uint16_t(b + 8)});
            }
        }
    p.Static();
    return p;
}

}  // namespace modelgen
