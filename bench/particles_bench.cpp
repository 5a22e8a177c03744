// One particle-system step (emission, motion and the vertex build of every
// pool) with the game's pools kept full: every slot of the six pools alive,
// 9733 particles, the most the game's system holds at once.
#include <benchmark/benchmark.h>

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

}  // namespace
