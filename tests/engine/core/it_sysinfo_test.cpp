// The system report on a real display: SDL's offscreen driver with the
// software OpenGL renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/sysinfo.h"

namespace {

class SystemReportDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST_F(SystemReportDisplay, NamesTheAdapterBeforeAnyWindowExists) {
    vok::sDisplayDevice device;
    vok::QueryDisplayDevice(&device);
    EXPECT_FALSE(device.adapter.empty());
    EXPECT_NE("offscreen", device.adapter) << "the OpenGL renderer should name the adapter";
    EXPECT_FALSE(device.monitor.empty());
    // The probe leaves no window and no current context behind.
    EXPECT_EQ(nullptr, SDL_GL_GetCurrentContext());
    EXPECT_EQ(nullptr, SDL_GetWindowFromID(1));
}

}  // namespace
