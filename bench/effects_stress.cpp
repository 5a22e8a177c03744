// The effects' stress scene: the fullest level of the first theme drawn
// whole at 800 x 600 on the offscreen GL driver (background, stage, bricks,
// bat, every ball with its tail and glow, the particles and beams, the
// score line) while 200 balls fly, twenty explosions are alive at any time
// and a meteor shower falls. The target is 60 frames a second or more.
//
//   cd build/game && ../bench/effects_stress_bench     (needs the generated data)
//
// BM_StressFrame: a whole frame as the game makes it (the level's 30 Hz
// step every other frame, the effects' step, the drawing); counter "fps".
// BM_StressDraw: the same frames with the level's own step left out of the
// time, so the figure is the effects' step and the drawing alone.
// Counters: balls, meteors and live particles at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench_device.h"
#include "bench_level.h"
#include "engine/base/tick.h"
#include "game/level/impact.h"
#include "game/level/levelrender.h"
#include "game/level/levelstart.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/brick.h"
#include "game/objects/projectile.h"
#include "game/rules/random.h"

namespace {

constexpr int kBalls = 200;
// An explosion's flash lives 1.28 s (77 frames): one every fourth frame
// (an even one: the level steps on those) keeps about twenty alive.
constexpr int kFramesPerExplosion = 4;
constexpr float kFrame = 1.f / 60;

// Processor time of the whole process so far, every thread, in seconds.
double ProcessSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Keeps the scene as busy as asked: lost balls are replaced, the meteor
// shower runs again when it ends, and the bricks never break (a cleared
// level would end the scene).
void KeepBusy(cImpact& level) {
    for (int n = level.CountObjects(e_TypeBall); n < kBalls; ++n) {
        auto* ball = static_cast<cBall*>(level.GetObject(level.AddBall("")));
        if (!ball) break;
        ball->SetPosition(Random(-40, 40), Random(-10, 45), 0);
        ball->SetDirection(cBall::LimitAngle({Random(-1, 1), Random(-1, 1), 0}));
        ball->SetState(eBallState::Flying);
    }
    if (!level.IsBonusRunning(e_BonusMeteor)) level.OnBonus(e_BonusMeteor);
    if (level.GetState() != e_LevelPlaying) level.SetState(e_LevelPlaying);
}

void StressScene(benchmark::State& state, bool timeLevelStep) {
    vok::cSdlWindow window;
    if (!OpenBenchDevice(window, state, "effects stress bench")) return;
    {
        cBenchLevelData loaded("aurora");
        if (!loaded.IsLoaded()) {
            state.SkipWithError("generated data missing: run from build/game");
        } else {
            SetRandomSeed(2026);
            cBenchHost host(loaded.GetData());
            cImpact level;
            level.SetHost(&host);
            cLevelRender draw;
            draw.SetHud(true);
            loaded.StartFullestLevel(level, draw);
            draw.SkipCameraFlight();
            for (cObject* o : level.Objects(e_TypeBrick))
                static_cast<cBrick*>(o)->SetStrength(cBrick::kMaxStrength);
            level.SetState(e_LevelPlaying);
            level.GetBat()->ReleaseBalls();
            int frame = 0;
            double untimed = 0;  // processor time of the level's steps left out
            auto step = [&](bool timed) {
                if (frame % 2 == 0) {
                    const double before = ProcessSeconds();
                    if (timed && !timeLevelStep) state.PauseTiming();
                    KeepBusy(level);
                    if (frame % kFramesPerExplosion == 0)
                        MakeExplosion(&level, {Random(-40, 40), Random(10, 65), 0}, 3);
                    level.Tick();
                    level.Update(vok::kTickTime);
                    draw.Tick(level);
                    if (timed && !timeLevelStep) {
                        state.ResumeTiming();
                        untimed += ProcessSeconds() - before;
                    }
                }
                ++frame;
                draw.Update(level, kFrame);
                if (!DrawLevelFrame(draw, level)) return;
            };
            // Two seconds to fill the scene (the shower's first meteors
            // need that long to arrive).
            for (int i = 0; i < 120; ++i) step(false);
            const double cpu0 = ProcessSeconds();
            untimed = 0;
            for (auto _ : state) step(true);
            // Every thread's time (the GL driver draws on threads of its
            // own): the figure to compare on a shared machine.
            state.counters["cpu_ms"] = 1000 * (ProcessSeconds() - cpu0 - untimed) /
                                       static_cast<double>(std::max<int64_t>(state.iterations(), 1));
            state.counters["fps"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["balls"] = level.CountObjects(e_TypeBall);
            state.counters["meteors"] = level.CountObjects(e_TypeMeteor);
            state.counters["live"] = draw.GetEffects().GetParticles().CountLive();
            level.Clear();
        }
    }
    CloseBenchDevice(window);
}

void BM_StressFrame(benchmark::State& state) { StressScene(state, true); }
void BM_StressDraw(benchmark::State& state) { StressScene(state, false); }
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_StressDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
