/*
 * Checks cBroadPhase against brute force. A grid is built from 120 random boxes, one of which
 * covers the whole field. Boxes are then drifted, moved, toggled and set to NaN over 300 steps,
 * with Update called each step. Each step runs 20 queries whose results must equal AllPairs
 * exactly, order included. The largest loose count seen must be above zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/broadphase.h"

using vok::cBroadPhase;
using vok::sAabb;

namespace {

// Brute-force reference that lists used boxes in ascending index. A box that fails IsNumber (for
// example one with a NaN coordinate) is always listed, as if it could be anywhere.
std::vector<int> AllPairs(const std::vector<sAabb>& boxes, const std::vector<uint8_t>& used, const sAabb& q) {
    std::vector<int> out;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (used[i] && (!boxes[i].IsNumber() || boxes[i].Overlaps(q))) out.push_back(static_cast<int>(i));
    return out;
}

// Boxes drift, jump across the field, leave and rejoin, turn into "anywhere"
// and back, and one spans the whole field; after every update each query
// answers what checking every box would.
TEST(BroadPhase, UpdatesAnswerLikeCheckingEveryBox) {
    uint32_t seed = 99;
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 69069 + 1;
        return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
    };
    auto box = [](float x, float y, float r) { return sAabb{{x - r, y - r, -1}, {x + r, y + r, 1}}; };
    const size_t n = 120;
    std::vector<sAabb> boxes(n);
    std::vector<uint8_t> used(n, 1);
    for (size_t i = 0; i < n; ++i) boxes[i] = box(rnd(-50, 50), rnd(-40, 40), rnd(1, 4));
    boxes[7] = box(0, 0, 60);  // the whole field
    cBroadPhase grid;
    grid.Build(boxes, used);
    size_t sawLoose = 0;
    std::vector<int> got;
    // Per step, each box except 7 has a 30% chance to drift up to 0.5 in x and y, 0.2% to jump,
    // 0.2% to toggle its used flag, and 0.05% to get a NaN lo.x. A box that is not a number has a
    // further 0.15% chance to be replaced by a finite box.
    for (int step = 0; step < 300; ++step) {
        for (size_t i = 0; i < n; ++i) {
            if (i == 7) continue;
            const float roll = rnd(0, 1);
            const vec3 c = (boxes[i].lo + boxes[i].hi) * 0.5f;
            if (roll < 0.3f) {
                const vec3 m(rnd(-0.5f, 0.5f), rnd(-0.5f, 0.5f), 0);
                boxes[i].lo += m;
                boxes[i].hi += m;
            } else if (roll < 0.302f) {
                boxes[i] = box(rnd(-60, 60), rnd(-50, 50), rnd(1, 4));
            } else if (roll < 0.304f) {
                used[i] = !used[i];
            } else if (roll < 0.3045f) {
                boxes[i].lo.x = std::numeric_limits<float>::quiet_NaN();
            } else if (roll < 0.306f && !boxes[i].IsNumber()) {
                boxes[i] = box(c.y, c.y, 2);
            }
        }
        grid.Update(boxes, used);
        sawLoose = std::max(sawLoose, grid.GetLooseCount());
        for (int k = 0; k < 20; ++k) {
            const sAabb q = box(rnd(-60, 60), rnd(-50, 50), rnd(0.5f, 8));
            // Query fills got, and the vectors are compared with ==, so the grid must report the
            // same indices in ascending order.
            grid.Query(q, got);
            ASSERT_EQ(got, AllPairs(boxes, used, q)) << "step " << step << " query " << k;
        }
    }
    EXPECT_GT(sawLoose, 0u);  // the grid was kept, not only rebuilt
}

}  // namespace
