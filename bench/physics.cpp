// Swept bound tests per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/bound.h"

using namespace vok;

namespace {

// Paths of a unit sphere around a brick: about a third of them meet it.
struct sPaths {
    std::vector<mat4> at;
    std::vector<vec3> d;
    // A linear congruential generator with the fixed seed 7 yields the same 1024 paths on each
    // run. rnd scales the top 24 bits of the state to [0, 1) and then into [lo, hi). Starts fall
    // in a 16 x 12 area around the origin; moving paths get a displacement of up to 2 on x and y,
    // resting ones a zero vector.
    explicit sPaths(bool moving) {
        uint32_t seed = 7;
        auto rnd = [&seed](float lo, float hi) {
            seed = seed * 69069 + 1;
            return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
        };
        for (int i = 0; i < 1024; ++i) {
            at.push_back(mat4::Translate({rnd(-8, 8), rnd(-6, 6), 0}));
            d.push_back(moving ? vec3(rnd(-2, 2), rnd(-2, 2), 0) : vec3());
        }
    }
};

void Run(benchmark::State& state, const cBound& a, const cBound& b, const mat4& MB, bool moving) {
    const sPaths p(moving);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        hits += a.Intersect(nullptr, p.at[i], p.d[i], b, MB);
        // Masking with 1023 cycles through the 1024 paths, which holds only because the count is a
        // power of two.
        i = (i + 1) & 1023;
    }
    // Keeps the summed hits live so the Intersect calls cannot be dropped.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

void BM_SweptSphereVsBox(benchmark::State& state) {
    cSphere ball("ball", nullptr, 1);
    cBox brick("brick", nullptr, {6, 3, 3});
    Run(state, ball, brick, mat4::RotationZ(0.2f) * mat4::Translate({1, 1, 0}), true);
}
BENCHMARK(BM_SweptSphereVsBox);

void BM_SweptSphereVsSphere(benchmark::State& state) {
    cSphere ball("ball", nullptr, 1), other("other", nullptr, 3);
    Run(state, ball, other, mat4::Translate({1, 1, 0}), true);
}
BENCHMARK(BM_SweptSphereVsSphere);

void BM_RestingSphereVsBox(benchmark::State& state) {
    cSphere ball("ball", nullptr, 1);
    cBox brick("brick", nullptr, {6, 3, 3});
    Run(state, ball, brick, mat4::RotationZ(0.2f) * mat4::Translate({1, 1, 0}), false);
}
BENCHMARK(BM_RestingSphereVsBox);

void BM_ContactWithNormal(benchmark::State& state) {
    cSphere ball("ball", nullptr, 1);
    cBox brick("brick", nullptr, {6, 3, 3});
    const sPaths p(true);
    size_t i = 0;
    vec3 n;
    for (auto _ : state) {
        // The box here is placed with a default-constructed mat4 rather than the rotated transform
        // that the Intersect cases use.
        benchmark::DoNotOptimize(Contact(ball, p.at[i], p.d[i], brick, mat4(), &n));
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContactWithNormal);

}  // namespace
