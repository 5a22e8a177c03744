// Drawing a running level at 800 x 600 on the offscreen GL driver, and the
// whole game from its start to a level on screen.
//
//   cd build/game && ../bench/level_render_bench     (needs the generated data)
//
// BM_LevelFrame: frames per second of the fullest of the first theme's
// levels (background, stage, every brick, bat, ball, effects, score line);
// counters: bricks drawn, draw calls and triangles of the last frame, peak
// memory of this process.
// BM_LevelFrameWithout/N: the same frame without the layer N (an eLevelLayer
// bit; 0 = the whole frame, 63 = nothing but the clear and the swap, 62 =
// the background picture alone, 59 = the bricks and walls alone), to split
// the frame's cost; its CPU time is that of all threads.
// BM_GameToLevel: the game program from start through splash, loading and
// the level's first frames (0.1 s of play) to its exit; counter: the
// program's peak memory. Run it under xvfb-run: on the offscreen driver the
// window never becomes active and the inactive game idles between frames.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_device.h"
#include "bench_level.h"
#include "game/level/impact.h"

namespace {

double PeakMegabytes(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Runs the level frame with the renderer's layers `layers` drawn.
void RunLevelFrames(benchmark::State& state, unsigned layers) {
    vok::cSdlWindow window;
    if (!OpenBenchDevice(window, state, "level bench")) return;
    {
        cBenchLevelData loaded("aurora");
        if (!loaded.IsLoaded()) {
            state.SkipWithError("generated data missing: run from build/game");
        } else {
            cBenchHost host(loaded.GetData());
            cImpact level;
            level.SetHost(&host);
            cLevelRender draw;
            draw.SetLayers(layers);
            const int index = loaded.StartFullestLevel(level, draw);
            level.Tick();
            DrawLevelFrame(draw, level);
            for (auto _ : state) {
                level.Tick();
                level.Update(1.f / 60);
                draw.Tick(level);
                draw.Update(level, 1.f / 60);
                DrawLevelFrame(draw, level);
            }
            state.counters["fps"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["level"] = index;
            state.counters["drawn"] = draw.GetDrawnCount();
            state.counters["layer_held"] = static_cast<double>(draw.GetBrickLayer().GetHeldCount());
            state.counters["layer_redraws"] = draw.GetBrickLayer().GetRedrawCount();
            double laid = 0;
            for (const vok::sViewport& r : draw.GetBrickLayer().GetRects()) laid += r.width * r.height;
            state.counters["layer_rects"] = static_cast<double>(draw.GetBrickLayer().GetRects().size());
            state.counters["layer_px"] = laid;
            const vok::sFrameStats& stats = vok::theRender->GetFrameStats();
            state.counters["calls"] = stats.drawCalls;
            state.counters["triangles"] = stats.primitives;
            state.counters["peak_MB"] = PeakMegabytes(RUSAGE_SELF);
        }
    }
    CloseBenchDevice(window);
}
void BM_LevelFrame(benchmark::State& state) { RunLevelFrames(state, e_LayerAll); }
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same frame without one layer (the argument, an eLevelLayer bit; 0
// leaves nothing out): the difference to /0 is what that layer costs. The
// CPU column counts every thread of the process, the rasteriser's included,
// so that the split holds on a busy machine too.
void BM_LevelFrameWithout(benchmark::State& state) {
    RunLevelFrames(state, e_LayerAll & ~static_cast<unsigned>(state.range(0)));
}
BENCHMARK(BM_LevelFrameWithout)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(3.0)
    ->Arg(0)
    ->Arg(e_LayerBackground)
    ->Arg(e_LayerDust)
    ->Arg(e_LayerBricks)
    ->Arg(e_LayerObjects)
    ->Arg(e_LayerEffects)
    ->Arg(e_LayerText)
    ->Arg(e_LayerAll)
    ->Arg(e_LayerAll & ~e_LayerBackground)
    ->Arg(e_LayerAll & ~e_LayerBricks);

// Runs the game for its first level; the time includes start-up, loading,
// 0.1 s of the level and shutdown.
void BM_GameToLevel(benchmark::State& state) {
    if (access("./kolbax2", X_OK) != 0) {
        state.SkipWithError("run from build/game");
        return;
    }
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            // A window on a display when there is one (xvfb-run): the
            // offscreen driver's window never becomes active, and an
            // inactive game idles between frames.
            if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("ALSOFT_DRIVERS", "null", 1);
            execl("./kolbax2", "kolbax2", "--level", "aurora", "0", "--level-time", "0.1",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) state.SkipWithError("the game did not run");
    }
    state.counters["game_peak_MB"] = PeakMegabytes(RUSAGE_CHILDREN);
}
BENCHMARK(BM_GameToLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
