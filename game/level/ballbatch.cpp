/*
 * Derives a lighter mesh from a surface whose vertices lie on a regular texture-coordinate grid,
 * as a sphere's rings and segments do, keeping every other grid line. MakeCoarseSurface refuses
 * anything that isn't such a grid. Prepare copies each surface of a mesh to be drawn from memory
 * and keeps a full and, where possible, a coarse mesh under the surface's name for GetMesh. Glows
 * are camera-facing quads gathered between BeginGlows and DrawGlows and drawn in one call.
 */
#include "game/level/ballbatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/render/material.h"
#include "engine/render/render.h"

namespace {

// Texture coordinates closer than this are one grid line.
constexpr float kGridTolerance = 1e-4f;
// A grid needs five lines each way to be thinned to three.
constexpr size_t kMinGridLines = 5;

// The distinct values, sorted.
std::vector<float> GridLines(std::vector<float> values) {
    // Example: {0, 0.00005, 0.5, 1} gives three lines {0, 0.5, 1}. A value joins the last line
    // while it stays within the tolerance of it.
    std::sort(values.begin(), values.end());
    std::vector<float> lines;
    for (float v : values)
        if (lines.empty() || v - lines.back() > kGridTolerance) lines.push_back(v);
    return lines;
}

// The line a value lies on, or -1.
int LineOf(const std::vector<float>& lines, float value) {
    // This finds the first line not below value - tolerance and accepts it only if it lies within
    // the tolerance of the value.
    const auto it = std::lower_bound(lines.begin(), lines.end(), value - kGridTolerance);
    return it != lines.end() && std::fabs(*it - value) <= kGridTolerance ? static_cast<int>(it - lines.begin())
                                                                          : -1;
}

// Every other line and the last.
std::vector<int> ThinLines(size_t count) {
    // Example: 5 lines keep {0, 2, 4}; 6 keep {0, 2, 4, 5}. Callers pass at least 5, so kept is
    // never empty.
    std::vector<int> kept;
    for (size_t i = 0; i < count; i += 2) kept.push_back(static_cast<int>(i));
    if (kept.back() != static_cast<int>(count - 1)) kept.push_back(static_cast<int>(count - 1));
    return kept;
}

float UvArea(const vok::sMeshVertex& a, const vok::sMeshVertex& b, const vok::sMeshVertex& c) {
    // Twice the signed texture-space area; its sign tells which way the triangle turns on the
    // picture.
    return (b.uv.x - a.uv.x) * (c.uv.y - a.uv.y) - (b.uv.y - a.uv.y) * (c.uv.x - a.uv.x);
}

bool Degenerate(const vok::sMeshVertex& a, const vok::sMeshVertex& b, const vok::sMeshVertex& c) {
    // Zero area in space, as where a grid row collapses to a sphere's pole.
    const vec3 n = vok::Cross(b.position - a.position, c.position - a.position);
    return vok::Dot(n, n) < 1e-12f;
}

}  // namespace

// Returns false and leaves out unchanged unless every check passes.
bool MakeCoarseSurface(const vok::cSurface& surface, vok::cSurface& out) {
    const std::vector<vok::sMeshVertex>& v = surface.m_Vertices;
    if (surface.m_Kind != vok::e_TriangleList || v.empty()) return false;
    std::vector<float> us, vs;
    for (const vok::sMeshVertex& x : v) {
        us.push_back(x.uv.x);
        vs.push_back(x.uv.y);
    }
    const std::vector<float> uLines = GridLines(us), vLines = GridLines(vs);
    // With fewer than five lines a way, thinning would save too little.
    if (uLines.size() < kMinGridLines || vLines.size() < kMinGridLines) return false;
    const size_t nu = uLines.size();
    // Row-major, one entry per grid node; each holds the first vertex found there.
    std::vector<int> node(nu * vLines.size(), -1);
    std::vector<int> column(v.size()), row(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        column[i] = LineOf(uLines, v[i].uv.x);
        row[i] = LineOf(vLines, v[i].uv.y);
        int& n = node[static_cast<size_t>(row[i]) * nu + static_cast<size_t>(column[i])];
        if (n < 0) n = static_cast<int>(i);
    }
    // Any empty node means the vertices do not fill the grid.
    if (std::find(node.begin(), node.end(), -1) != node.end()) return false;
    // Every triangle joins neighbouring grid nodes and all turn the same way
    // in the texture: the surface is the grid's own mesh.
    const size_t corners = surface.m_Indices.empty() ? v.size() / 3 * 3 : surface.m_Indices.size() / 3 * 3;
    // Without indices the vertices are taken three at a time; either count is rounded down to
    // whole triangles, so 10 indices give 9 corners.
    const auto corner = [&](size_t k) {
        return surface.m_Indices.empty() ? k : static_cast<size_t>(surface.m_Indices[k]);
    };
    // The first non-zero texture area sets the winding; triangles with zero area are skipped.
    float turn = 0;
    for (size_t k = 0; k < corners; k += 3) {
        const size_t a = corner(k), b = corner(k + 1), c = corner(k + 2);
        // Out-of-range indices refuse the surface rather than being read.
        if (a >= v.size() || b >= v.size() || c >= v.size()) return false;
        for (size_t p : {b, c})
            if (std::abs(column[p] - column[a]) > 1 || std::abs(row[p] - row[a]) > 1) return false;
        const float area = UvArea(v[a], v[b], v[c]);
        if (area == 0) continue;
        if (turn == 0) turn = area;
        if ((area > 0) != (turn > 0)) return false;
    }
    if (turn == 0) return false;

    // Name and frames come from the source; the vertices are the fine ones at the kept grid nodes.
    vok::cSurface coarse;
    coarse.m_Name = surface.m_Name;
    coarse.m_Frames = surface.m_Frames;
    coarse.m_Kind = vok::e_TriangleList;
    std::vector<int> index(v.size(), -1);  // fine vertex -> coarse vertex
    // Each fine vertex is copied once; its coarse number is stored as a 16-bit index.
    const auto take = [&](int column, int row) {
        const auto fine = static_cast<size_t>(node[static_cast<size_t>(row) * nu + static_cast<size_t>(column)]);
        if (index[fine] < 0) {
            index[fine] = static_cast<int>(coarse.m_Vertices.size());
            coarse.m_Vertices.push_back(v[fine]);
        }
        return static_cast<uint16_t>(index[fine]);
    };
    // Both directions keep the first and last lines, so the coarse grid covers the same texture
    // area.
    const std::vector<int> cs = ThinLines(nu), rs = ThinLines(vLines.size());
    for (size_t r = 0; r + 1 < rs.size(); ++r)
        for (size_t c = 0; c + 1 < cs.size(); ++c) {
            // The nodes a, b, d and e are the cell's corners: this one, next column, next row and
            // diagonal. Two triangles, abd and bed, cover the cell.
            const uint16_t a = take(cs[c], rs[r]), b = take(cs[c + 1], rs[r]), d = take(cs[c], rs[r + 1]),
                           e = take(cs[c + 1], rs[r + 1]);
            for (std::array<uint16_t, 3> t : {std::array<uint16_t, 3>{a, b, d}, std::array<uint16_t, 3>{b, e, d}}) {
                const auto& p = coarse.m_Vertices;
                if (Degenerate(p[t[0]], p[t[1]], p[t[2]])) continue;  // at a pole
                // Triangles are turned to the source's winding so both forms face the same way.
                if ((UvArea(p[t[0]], p[t[1]], p[t[2]]) > 0) != (turn > 0)) std::swap(t[1], t[2]);
                coarse.m_Indices.insert(coarse.m_Indices.end(), t.begin(), t.end());
            }
        }
    // A grid whose every cell collapsed has nothing to draw.
    if (coarse.m_Indices.empty()) return false;
    vok::ComputeBounds(coarse);
    out = std::move(coarse);
    return true;
}

// A null mesh leaves the map empty, so GetMesh returns null for every name.
void cBallBatch::Prepare(const vok::cMesh* mesh) {
    m_Surfaces.clear();
    if (!mesh) return;
    for (const vok::cSurface& s : mesh->m_Surfaces) {
        sForms& forms = m_Surfaces[s.m_Name];
        vok::cSurface own = s;
        own.m_VertexBuffer = nullptr;  // drawn from the CPU
        own.m_IndexBuffer = nullptr;
        forms.full.m_Name = forms.coarse.m_Name = mesh->m_Name;
        forms.full.m_Surfaces = {own};
        vok::cSurface thin;
        // When no coarse form can be made, hasCoarse stays false and GetMesh falls back to the
        // full one.
        forms.hasCoarse = MakeCoarseSurface(own, thin);
        if (forms.hasCoarse) forms.coarse.m_Surfaces = {std::move(thin)};
    }
}

// An unknown surface gives null; a coarse request on a surface without one gets the full mesh.
const vok::cMesh* cBallBatch::GetMesh(const std::string& surface, bool coarse) const {
    const auto it = m_Surfaces.find(surface);
    if (it == m_Surfaces.end()) return nullptr;
    return coarse && it->second.hasCoarse ? &it->second.coarse : &it->second.full;
}

// The axes apply to every glow added until the next BeginGlows.
void cBallBatch::BeginGlows(const vec3& right, const vec3& up) {
    m_Glows.clear();
    m_Right = right;
    m_Up = up;
}

// The square spans the camera's right and up axes, radius each way. Its triangles are 0-1-2 and
// 0-2-3, with texture (0,0) at the bottom left.
void cBallBatch::AddGlow(const vec3& centre, float radius, uint32_t colour) {
    const vec3 x = m_Right * radius, y = m_Up * radius;
    const vec3 p[4] = {centre - x - y, centre + x - y, centre + x + y, centre - x + y};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3})
        m_Glows.push_back({p[k].x, p[k].y, p[k].z, colour, uv[k][0], uv[k][1]});
}

// Six vertices make one glow, so vertices / 3 is the triangle count.
void cBallBatch::DrawGlows(int texture) const {
    if (m_Glows.empty() || !vok::theRender) return;
    vok::BindMaterialTexture(texture);
    const int vertices = static_cast<int>(m_Glows.size());
    vok::theRender->DrawUserPrimitives(m_Glows.data(), vok::e_TriangleList, vertices / 3, vertices, nullptr);
}
