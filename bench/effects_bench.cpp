// Cost of a frame of a crowded level's effects: the level's effects follow
// 200 or 400 flying balls (their tails), while explosions and sparks go off
// every few frames and shells trail smoke; the figure is the effects'
// update (following the objects, stepping the pools, building the quads,
// placing the beams) and, in the "draw" run, the drawing of every pool on
// an 800 x 600 offscreen device. The level's own step is not counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_device.h"
#include "engine/base/tick.h"
#include "game/level/impact.h"
#include "game/level/leveleffects.h"
#include "game/level/simulate.h"
#include "game/objects/ball.h"
#include "game/objects/projectile.h"
#include "game/rules/random.h"

namespace {

constexpr float kFrame = 1.f / 60;

std::unique_ptr<cImpact> MakeCrowd(int balls) {
    if (!vok::GetBodies()) PrepareBodies({"brick"}, "bat01");
    SetRandomSeed(777);
    auto level = std::make_unique<cImpact>();
    level->AddWall("-45,-35 -45,70 45,70 45,-35 -44,-35");
    level->AddBat("bat01");
    // A row of bricks that never break keeps the level from being won.
    for (int c = 0; c < 10; ++c)
        level->AddBrick(std::to_string(-27 + 6 * c) + ",68.5,0,brick,glaze,16777215,0,10000,0");
    level->SetState(e_LevelPlaying);
    for (int i = 0; i < balls; ++i) {
        auto* ball = static_cast<cBall*>(level->GetObject(level->AddBall("")));
        ball->SetPosition(Random(-40, 40), Random(-20, 60), 0);
        ball->SetDirection(cBall::LimitAngle({Random(-1, 1), Random(-1, 1), 0}));
        ball->SetState(eBallState::Flying);
    }
    return level;
}

void EffectsFrame(benchmark::State& state, bool draw) {
    vok::cSdlWindow window;
    if (draw && !OpenBenchDevice(window, state, "effects bench")) return;
    auto level = MakeCrowd(static_cast<int>(state.range(0)));
    cLevelEffects fx;
    fx.GetParticles().SetBillboard({1, 0, 0}, {0, 1, 0});
    int frame = 0;
    auto step = [&](bool timed) {
        // The level steps at 30 Hz, the picture at 60.
        if (frame % 2 == 0) {
            if (timed) state.PauseTiming();
            level->Tick();
            level->Update(vok::kTickTime);
            // Twenty explosions a second with their sparks, somewhere.
            if (frame % 6 == 0) {
                const vec3 at(Random(-40, 40), Random(-20, 60), 0);
                fx.GetParticles().MakeExplosion(1, 0, 3, 6, at);
                fx.GetParticles().MakeSparks(at, 30, 0.5f, 0.25f, 0.3f);
            }
            if (timed) state.ResumeTiming();
        }
        ++frame;
        fx.Update(*level, kFrame);
        if (draw) {
            vok::theRender->BeginScenePass();
            fx.Render();
            vok::theRender->EndScenePass();
            vok::theRender->SwapBuffers();
        }
    };
    for (int i = 0; i < 120; ++i) step(false);
    for (auto _ : state) step(true);
    state.counters["live"] = fx.GetParticles().CountLive();
    state.counters["balls"] = level->GetBallCount();
    level.reset();
    if (draw) CloseBenchDevice(window);
}

void BM_EffectsUpdate(benchmark::State& state) { EffectsFrame(state, false); }
void BM_EffectsUpdateAndDraw(benchmark::State& state) { EffectsFrame(state, true); }
BENCHMARK(BM_EffectsUpdate)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectsUpdateAndDraw)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
