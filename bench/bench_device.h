// An 800 x 600 window with the render device and the buffer manager, for the
// drawing benchmarks (SDL's offscreen driver unless another is chosen).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/render/buffers.h"
#include "engine/render/render.h"
#include "engine/render/sdl_window.h"

inline bool OpenBenchDevice(vok::cSdlWindow& window, benchmark::State& state, const char* title) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!window.Create(title, 800, 600, true, vok::sBufferFormat())) {
        state.SkipWithError("no window with GL");
        return false;
    }
    vok::CreateRender();
    if (vok::theRender->Init(window, vok::sBufferFormat()) != vok::e_RenderOk) {
        state.SkipWithError("no render device");
        vok::DestroyRender();
        return false;
    }
    vok::CreateBufferManager();
    return true;
}

// Takes down what OpenBenchDevice made.
inline void CloseBenchDevice(vok::cSdlWindow& window) {
    vok::DestroyBufferManager();
    vok::theRender->Free();
    vok::DestroyRender();
    window.Destroy();
}
