// The display gamma on a real X server: the test runs itself again under
// Xvfb (whose one CRTC has a 256-entry ramp that starts all zero) with a
// game window on SDL's X11 driver, sets a gamma and reads the server's ramp
// back. Skipped without xvfb-run.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/display.h"
#include "engine/render/gamma_x11.h"
#include "engine/render/sdl_window.h"
#include "support/xvfb.h"

namespace {

using namespace vok;

const char* const kChild = "VOK_GAMMA_CHILD";

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// What the child checks, on Xvfb; returns through gtest's own result.
void CheckOnServer() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    cSdlWindow window;
    ASSERT_TRUE(window.Create("gamma", 320, 240, true, sBufferFormat{}));

    // A fresh server's ramp is all zero: no gamma, the standard value.
    EXPECT_FLOAT_EQ(GetGamma(&window), 1.0f);

    for (const float want : {1.4f, 0.7f, 1.0f}) {
        SetGamma(&window, want);
        uint16_t r[kGammaRampSize], g[kGammaRampSize], b[kGammaRampSize];
        ASSERT_TRUE(ReadScreenGamma(r, g, b));
        uint16_t expected[kGammaRampSize];
        RampFromGamma(want, expected);
        for (int i = 0; i < kGammaRampSize; i += 51) {
            EXPECT_EQ(r[i], expected[i]) << i;
            EXPECT_EQ(b[i], expected[i]) << i;
        }
        EXPECT_NEAR(GetGamma(&window), want, 0.01f);
    }
    window.Destroy();
    SDL_Quit();
}

TEST(DisplayGamma, IsSetOnTheServersScreenAndReadBack) {
    if (std::getenv(kChild)) {
        CheckOnServer();
        return;
    }
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    const std::string command = std::string("env ") + kChild + "=1 SDL_VIDEODRIVER=x11 timeout 120 " +
                                testsupport::XvfbRun() + " '" + self +
                                "' --gtest_filter=DisplayGamma.* >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Without an X11 window nothing is read or written.
TEST(DisplayGamma, OtherVideoDriversLeaveTheScreenAlone) {
    if (std::getenv(kChild)) return;
    uint16_t r[kGammaRampSize], g[kGammaRampSize], b[kGammaRampSize];
    EXPECT_FALSE(ReadScreenGamma(r, g, b));  // SDL's video is not running here
    EXPECT_FLOAT_EQ(GetGamma(nullptr), 1.0f);
}

}  // namespace
