/*
 * Builds and queries the field wall from its outline points. The constructor puts the wall in the
 * obstacle collision group and turns each pair of neighbouring points into one physics box; the
 * queries read the points alone.
 */
#include "game/objects/wall.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/render/render.h"

namespace {

constexpr float kWallThickness = 15;
constexpr float kWallDepth = 10;

float Cross2(const vec3& a, const vec3& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

cWall::cWall(cWorld* level, const std::vector<vec3>& points) : cObject(level), m_Points(points) {
    SetCollisionGroup(eCollisionGroup::Obstacle);
    UpdateBounds();
}

void cWall::UpdateBounds() {
    while (m_Body.GetBoundCount() > 0) m_Body.RemoveBound(0);
    if (m_Points.empty()) {
        LogWarning("cWall", "UpdateBounds: m_Points is empty\n");
        return;
    }
    // The inward normal turns each segment a quarter towards the field.
    const float turn = m_Points.back().x > m_Points.front().x ? -vok::kPi / 2 : vok::kPi / 2;
    for (size_t i = 0; i + 1 < m_Points.size(); ++i) {
        const vec3 d = m_Points[i + 1] - m_Points[i];
        const vec3 n = Normalize(TransformVector(d, mat4::RotationZ(turn)));
        char name[16];
        std::snprintf(name, sizeof name, "%i", static_cast<int>(i));
        auto* box = new vok::cBox(name, &m_Body, {d.Length(), kWallThickness, kWallDepth});
        mat4 placement = mat4::RotationZ(std::atan2(d.y, d.x));
        // The box lies along the segment, centred half a thickness behind its midpoint, so the
        // example segment is centred at (-7.5, 50) with its inner face on the segment.
        placement.SetTranslation((m_Points[i] + m_Points[i + 1]) * 0.5f - n * (kWallThickness / 2));
        box->SetPlacements({placement});
    }
}

bool cWall::GetFieldBox(vec3* min, vec3* max) const {
    if (m_Points.empty()) return false;
    vec3 lo = m_Points[0], hi = m_Points[0];
    for (const vec3& p : m_Points)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], p[c]);
            hi[c] = std::max(hi[c], p[c]);
        }
    if (min) *min = lo;
    if (max) *max = hi;
    return true;
}

bool cWall::IsInside(const vec3& p) const {
    if (m_Points.size() < 3) return false;
    int count = 0;
    for (size_t i = 0; i + 1 < m_Points.size(); ++i) {
        const vec3& a = m_Points[i];
        const vec3& b = m_Points[i + 1];
        const vec3& L = a.x < b.x ? a : b;
        const vec3& R = a.x < b.x ? b : a;
        // Counts segments whose x-span (L.x, R.x] holds p and that pass above it. The half-open
        // span keeps a shared vertex from counting twice, and vertical sides never count.
        if (L.x < p.x && p.x <= R.x && (p.y - L.y) * (R.x - L.x) - (p.x - L.x) * (R.y - L.y) < 0) ++count;
    }
    return count % 2 == 1;
}

bool cWall::RayHit(float* distance, const vec3& origin, const vec3& dir) const {
    for (size_t i = 0; i + 1 < m_Points.size(); ++i) {
        const vec3 a = m_Points[i];
        const vec3 e = m_Points[i + 1] - a;
        const float den = Cross2(dir, e);
        if (std::fabs(den) <= vok::kEpsilon) continue;
        const vec3 w = a - origin;
        const float t = Cross2(w, e) / den;    // along the ray
        const float s = Cross2(w, dir) / den;  // along the segment
        if (t >= 0 && s >= 0 && s <= 1) {
            // t is measured in units of dir, so the distance scales by its length: dir (0,2) with
            // t = 5 gives 10. Near-parallel segments are skipped and z is ignored.
            if (distance) *distance = t * dir.Length();
            return true;
        }
    }
    return false;
}

void cWall::RenderDebug() {
    if (!vok::theRender) return;
    vok::theRender->SetColor(1, 0.2f, 0.2f, 1);
    DrawBounds();
    vok::theRender->SetColor(1, 1, 1, 1);
}
