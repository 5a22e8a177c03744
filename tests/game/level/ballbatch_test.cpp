// The coarse form of a ball surface: a lathed grid thinned to every other
// line, and surfaces that are no such grid left alone.
#include "game/level/ballbatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace {

// A sphere as the model generator lathes it: rings + 1 rows of sides + 1
// vertices (the seam doubled), texture u along the sides squeezed into
// [u0, u0 + 0.5], v down the rings; the slivers at the poles left out.
vok::cSurface LathedSphere(int rings, int sides, float u0 = 0) {
    vok::cSurface s;
    s.m_Name = "normal";
    const float pi = 3.14159265f;
    for (int i = 0; i <= rings; ++i)
        for (int k = 0; k <= sides; ++k) {
            const float a = pi * (1 - static_cast<float>(i) / static_cast<float>(rings));
            const float b = 2 * pi * static_cast<float>(k) / static_cast<float>(sides);
            const vec3 p(std::cos(a), std::cos(b) * std::sin(a), std::sin(b) * std::sin(a));
            s.m_Vertices.push_back({p, p, {u0 + 0.5f * static_cast<float>(k) / static_cast<float>(sides),
                                           1 - static_cast<float>(i) / static_cast<float>(rings)}});
        }
    const int row = sides + 1;
    for (int i = 0; i < rings; ++i)
        for (int k = 0; k < sides; ++k) {
            const auto a = static_cast<uint16_t>(i * row + k), b = static_cast<uint16_t>(a + 1),
                       c = static_cast<uint16_t>(a + row), d = static_cast<uint16_t>(c + 1);
            if (i > 0) s.m_Indices.insert(s.m_Indices.end(), {a, b, c});
            if (i + 1 < rings) s.m_Indices.insert(s.m_Indices.end(), {b, d, c});
        }
    vok::ComputeBounds(s);
    return s;
}

float UvTurn(const vok::cSurface& s, size_t k) {
    const vec2 a = s.m_Vertices[s.m_Indices[k]].uv, b = s.m_Vertices[s.m_Indices[k + 1]].uv,
               c = s.m_Vertices[s.m_Indices[k + 2]].uv;
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(BallBatchCoarse, ALathedSphereKeepsEveryOtherLineAndTurnsAsBefore) {
    const struct {
        int rings, sides;
        size_t vertices, triangles;
    } cases[] = {
        // 7 x 9 lines kept; 6 x 8 cells, the two pole rows one triangle each.
        {12, 16, 63, 80},
        // Odd line counts keep the last line: rows 0 2 4 5, columns 0 2 4 6 7.
        {5, 7, 20, 16},
    };
    for (const auto& c : cases) {
        const vok::cSurface fine = LathedSphere(c.rings, c.sides, 0.5f);
        vok::cSurface coarse;
        ASSERT_TRUE(MakeCoarseSurface(fine, coarse)) << c.rings;
        EXPECT_EQ(coarse.m_Name, fine.m_Name);
        EXPECT_EQ(coarse.m_Vertices.size(), c.vertices) << c.rings;
        EXPECT_EQ(coarse.m_Indices.size(), 3 * c.triangles) << c.rings;
        // Every vertex is one of the fine surface's, texture and normal included.
        std::set<std::tuple<float, float, float, float, float>> fineVertices;
        for (const auto& v : fine.m_Vertices)
            fineVertices.insert({v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y});
        for (const auto& v : coarse.m_Vertices)
            EXPECT_TRUE(fineVertices.count({v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y}));
        // Same facing as the fine triangles (their turn in the texture).
        const bool turn = UvTurn(fine, 0) > 0;
        for (size_t k = 0; k < coarse.m_Indices.size(); k += 3) EXPECT_EQ(UvTurn(coarse, k) > 0, turn) << k;
        EXPECT_NEAR(coarse.m_Radius, fine.m_Radius, 0.05f);
    }
}

TEST(BallBatchCoarse, SurfacesThatAreNoFullGridAreLeftAlone) {
    vok::cSurface out;
    out.m_Name = "untouched";
    const vok::cSurface sphere = LathedSphere(12, 16);
    vok::cSurface skewed = sphere;  // one vertex off the grid
    skewed.m_Vertices[40].uv.x += 0.013f;
    vok::cSurface holed = sphere;  // a grid node no vertex sits on
    holed.m_Vertices.pop_back();
    holed.m_Indices.clear();
    vok::cSurface crossing = sphere;  // a triangle over two cells
    crossing.m_Indices[1] = static_cast<uint16_t>(crossing.m_Indices[1] + 2);
    vok::cSurface strip = sphere;
    strip.m_Kind = vok::e_TriangleStrip;
    const struct {
        const char* name;
        vok::cSurface surface;
    } cases[] = {
        {"empty", vok::cSurface()}, {"too small", LathedSphere(3, 3)}, {"skewed", skewed},
        {"holed", holed},           {"crossing", crossing},           {"strip", strip},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(MakeCoarseSurface(c.surface, out)) << c.name;
        EXPECT_EQ(out.m_Name, "untouched") << c.name;
    }
}

TEST(BallBatchCoarse, APreparedMeshHandsOutEachSurfaceAloneFullOrCoarse) {
    vok::cMesh mesh("ball");
    mesh.m_Surfaces = {LathedSphere(12, 16), LathedSphere(3, 3)};
    mesh.m_Surfaces[1].m_Name = "explos";
    cBallBatch balls;
    balls.Prepare(&mesh);
    const vok::cMesh* full = balls.GetMesh("normal", false);
    const vok::cMesh* coarse = balls.GetMesh("normal", true);
    ASSERT_TRUE(full && coarse);
    ASSERT_EQ(full->m_Surfaces.size(), 1u);
    ASSERT_EQ(coarse->m_Surfaces.size(), 1u);
    EXPECT_EQ(full->m_Surfaces[0].m_Indices, mesh.m_Surfaces[0].m_Indices);
    EXPECT_LT(coarse->m_Surfaces[0].m_Indices.size(), full->m_Surfaces[0].m_Indices.size() / 3);
    // A surface too small to thin is its own coarse form.
    EXPECT_EQ(balls.GetMesh("explos", true), balls.GetMesh("explos", false));
    EXPECT_EQ(balls.GetMesh("crazy", false), nullptr);
    balls.Prepare(nullptr);
    EXPECT_EQ(balls.GetMesh("normal", false), nullptr);
}

}  // namespace
