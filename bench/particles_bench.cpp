// One particle-system step (emission, motion and the vertex build of every
// pool) with the game's pools kept full: every slot of the six pools alive,
// 9733 particles, the most the game's system holds at once.
//
// TenThousandLive: the step and vertex build of exactly 10 000 live
// particles (the target is under 1 ms), in pools of the game's kinds made
// a little larger than the game's so that they hold that many: plain
// smoke, atlas fire, falling sparks and the colour-ramped tail.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/effects/particlepool.h"
#include "game/effects/particles.h"

namespace {

constexpr float kFrame = 1.f / 60;

void ParticleStep(benchmark::State& state) {
    cParticleSystem fx;
    fx.SetBillboard({1, 0, 0}, {0, 0.8f, 0.6f});
    // Continuous emitters with long lives fill their pools and keep them
    // full; the rays and the atlas bursts come and go.
    for (float rate : {40000.f}) {
        for (sEmitterHandle h : {fx.MakeTrail(rate), fx.MakeTail(rate), fx.MakeSmoke(rate)}) {
            fx.SetLifeRange(h, 1e6f, 1e6f);
            fx.SetVelocitySpread(h, 1);
            fx.SetGrowth(h, 0.01f);
        }
    }
    sEmitterHandle shine = fx.MakeShine(4000);
    fx.SetRayLength(shine, 8);
    int frame = 0;
    auto step = [&] {
        if (frame++ % 70 == 0) {
            fx.MakeSparks({0, 0, 0}, 1600, 2, 0.25f, 0.3f);
            fx.MakeExplosion(533, 6, 3, 3, {0, 0, 0});
        }
        fx.Update(kFrame);
    };
    for (int i = 0; i < 120; ++i) step();
    for (auto _ : state) step();
    state.counters["live"] = static_cast<double>(fx.CountLive());
    int quads = 0;
    for (int p = 0; p < kPoolCount; ++p) quads += fx.GetPool(static_cast<ePool>(p))->GetQuadCount();
    state.counters["quads"] = quads;
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(ParticleStep)->Unit(benchmark::kMicrosecond);

void TenThousandLive(benchmark::State& state) {
    const sPoolDesc descs[] = {
        {4000, "part_smoke", false, eParticleMotion::Plain, false},
        {2000, "part_firetail", true, eParticleMotion::Plain, false},
        {2000, "part_spark", true, eParticleMotion::Spark, false},
        {2000, "part_tail", false, eParticleMotion::Plain, true},
    };
    std::vector<cParticlePool> pools;
    for (int i = 0; i < 4; ++i) pools.emplace_back(static_cast<ePool>(i), descs[i]);
    cParticleRandom random;
    for (cParticlePool& pool : pools) {
        pool.SetBillboard({1, 0, 0}, {0, 0.8f, 0.6f});
        sEmitter e;
        // Lives longer than the run: once full, every slot stays alive.
        e.lifeMin = e.lifeMax = 1e6f;
        e.sizeMin = 0.5f;
        e.sizeMax = 1.5f;
        e.growth = 0.01f;
        e.velocityMin = {-1, -1, -1};
        e.velocityMax = {1, 1, 1};
        e.period = 1.f / 1e6f;
        if (&pool == &pools.back()) {
            e.fadeByLife = false;
            e.birth = e.middle = 0xFFFFFFFF;
            e.end = 0;
        }
        pool.AddEmitter(e, 1e6f);
    }
    for (int i = 0; i < 10; ++i)
        for (cParticlePool& pool : pools) pool.Update(kFrame, random);
    int live = 0;
    for (const cParticlePool& pool : pools) live += pool.CountLive();
    if (live != 10000) state.SkipWithError("the pools are not full");
    for (auto _ : state)
        for (cParticlePool& pool : pools) pool.Update(kFrame, random);
    int quads = 0;
    for (const cParticlePool& pool : pools) quads += pool.GetQuadCount();
    state.counters["live"] = live;
    state.counters["quads"] = quads;
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(TenThousandLive)->Unit(benchmark::kMicrosecond);

}  // namespace
