// The debug view's wire frames: one line strip each that runs over every
// edge of the unit box and every ring and meridian segment of the sphere.
#include "engine/render/debugdraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

std::set<std::pair<int, int>> Edges(const vok::sWireFrame& w) {
    std::set<std::pair<int, int>> edges;
    for (int i = 1; i < w.indexCount; ++i) {
        const int a = w.indices[i - 1], b = w.indices[i];
        EXPECT_LT(std::max(a, b), w.vertexCount);
        if (a != b) edges.insert({std::min(a, b), std::max(a, b)});
    }
    return edges;
}

TEST(DebugDraw, BoxStripDrawsTheTwelveEdgesAndNoDiagonal) {
    const vok::sWireFrame box = vok::GetUnitBoxWire();
    const auto edges = Edges(box);
    EXPECT_EQ(edges.size(), 12u);
    for (const auto& e : edges) {
        const vec3 d = box.vertices[e.first] - box.vertices[e.second];
        // An edge changes exactly one coordinate, by 2.
        const int changed = (d.x != 0) + (d.y != 0) + (d.z != 0);
        EXPECT_EQ(changed, 1) << e.first << "-" << e.second;
        EXPECT_FLOAT_EQ(d.Length(), 2);
    }
}

TEST(DebugDraw, SphereStripDrawsEveryRingAndMeridianOnTheUnitSphere) {
    const vok::sWireFrame sphere = vok::GetUnitSphereWire();
    EXPECT_EQ(sphere.vertexCount, 50);
    for (int i = 0; i < sphere.vertexCount; ++i) EXPECT_NEAR(sphere.vertices[i].Length(), 1, 1e-5f);
    // 6 rings of 8 segments, and 8 meridians of 7 segments from pole to pole.
    const auto edges = Edges(sphere);
    EXPECT_EQ(edges.size(), 6u * 8 + 8 * 7);
    for (const auto& e : edges) {
        const float length = (sphere.vertices[e.first] - sphere.vertices[e.second]).Length();
        EXPECT_LT(length, 0.8f) << "a segment cuts across the sphere: " << e.first << "-" << e.second;
    }
}

}  // namespace
