// Whether this machine can make a GL window at all (SDL's offscreen driver
// needs EGL and a GL driver). Tests of the real window skip without one.
#pragma once

#include <cstdlib>

#include "engine/render/sdl_window.h"

namespace vok::test {

inline bool GlWindowAvailable(const char* videoDriver = "offscreen") {
    static int known = -1;
    if (known < 0) {
        setenv("SDL_VIDEODRIVER", videoDriver, 0);
        cSdlWindow probe;
        known = probe.Create("probe", 64, 64, true, sBufferFormat()) && probe.CreateContext(0);
        probe.Destroy();
    }
    return known == 1;
}

}  // namespace vok::test
