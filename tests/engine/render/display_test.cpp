// Display modes, the gamma ramp and the buffer format dialog's answers: the
// parts of the window layer that need no display.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/display.h"
#include "engine/render/sdl_window.h"

namespace vok {
namespace {

// One FindDisplayMode call: the mode asked for, whether a mode was found, and what the argument
// holds after the call.
struct sFindCase {
    sDisplayMode request;
    bool found;
    sDisplayMode result;
};

TEST(DisplayModes, FindTakesTheGreatestListedModeNotAboveTheRequest) {
    cDisplay display;
    display.SetModes({{1024, 768, 32, 60}, {800, 600, 32, 60}, {800, 600, 16, 60}, {1024, 768, 32, 85}});
    // SetModes orders the list smallest first, and the 16-bit 800x600 mode comes before the 32-bit
    // one.
    ASSERT_EQ(display.GetModes().front(), (sDisplayMode{800, 600, 16, 60}));
    // Every field acts as a ceiling: 1024x768x32 at 70 Hz gets the 60 Hz mode because 85 is above
    // 70, and 800x600 at 24 bits gets the 16-bit mode.
    const sFindCase cases[] = {
        {{1000, 700, 32, 85}, true, {800, 600, 32, 60}},
        {{1024, 768, 32, 85}, true, {1024, 768, 32, 85}},
        {{1024, 768, 32, 70}, true, {1024, 768, 32, 60}},
        {{1280, 1024, 32, 85}, true, {1024, 768, 32, 85}},
        {{800, 600, 24, 85}, true, {800, 600, 16, 60}},
        {{640, 480, 32, 85}, false, {640, 480, 32, 85}},  // below the smallest: unchanged
    };
    for (const sFindCase& c : cases) {
        sDisplayMode m = c.request;
        EXPECT_EQ(display.FindDisplayMode(m), c.found) << c.request.width << "x" << c.request.height;
        EXPECT_EQ(m, c.result) << c.request.width << "x" << c.request.height;
    }
}

TEST(DisplayModes, ChangeAsksForRefresh85AndKeepsZeroFields) {
    cDisplay display;
    display.SetModes({{800, 600, 32, 60}, {1024, 768, 32, 85}});
    // 1000x700 falls back to 800x600, and that mode's refresh of 60 replaces the 85 that was asked
    // for.
    display.ChangeDisplayMode(nullptr, 1000, 700, 32);
    int w = 0, h = 0, bits = 0;
    display.GetDisplayMode(&w, &h, &bits);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(display.ModeRecord().refresh, 60u);
    // Below every mode: passed on as asked, with refresh 85.
    display.ChangeDisplayMode(nullptr, 640, 480, 0);
    EXPECT_EQ(display.ModeRecord(), (sDisplayMode{640, 480, 32, 85}));
    // Restoring goes back to the mode recorded as StartMode.
    display.RestoreDisplayMode(nullptr);
    EXPECT_EQ(display.ModeRecord(), display.StartMode());
}

TEST(DisplayModes, WindowIsCentredWithIntegerDivision) {
    cDisplay display;
    display.SetModes({{1024, 768, 32, 60}});
    display.ChangeDisplayMode(nullptr, 1024, 768, 32);
    int x = -1, y = -1;
    // Centring halves the leftover space and truncates: (1024 - 801) / 2 = 111 and (768 - 623) / 2
    // = 72. With false, the origin is 0, 0.
    display.WindowOrigin(true, 801, 623, &x, &y);
    EXPECT_EQ(x, 111);
    EXPECT_EQ(y, 72);
    display.WindowOrigin(false, 1024, 768, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(Gamma, PowerCurveRoundTrips) {
    uint16_t ramp[kGammaRampSize];
    RampFromGamma(1.0f, ramp);
    // Gamma 1 gives i x 256, so the top entry is 65280, not 65535.
    for (int i = 0; i < kGammaRampSize; ++i) ASSERT_EQ(ramp[i], i * 256) << i;
    for (float g : {0.5f, 1.0f, 1.8f, 2.2f}) {
        RampFromGamma(g, ramp);
        float back = 0;
        // The same ramp goes in for all three channels, and the value read back must be within
        // 0.02 of the gamma that was written.
        ASSERT_TRUE(GammaFromRamp(ramp, ramp, ramp, &back));
        EXPECT_NEAR(back, g, 0.02f) << g;
    }
}

TEST(Gamma, IdentityRampsReadAsOne) {
    uint16_t win[kGammaRampSize], x11[kGammaRampSize];
    for (int i = 0; i < kGammaRampSize; ++i) {
        win[i] = static_cast<uint16_t>(i * 256);
        x11[i] = static_cast<uint16_t>(i * 257);
    }
    float g = 0;
    ASSERT_TRUE(GammaFromRamp(win, win, win, &g));
    EXPECT_NEAR(g, 1.0f, 1e-4f);
    // X servers use i x 257: the top entries pull the mean a little down.
    ASSERT_TRUE(GammaFromRamp(x11, x11, x11, &g));
    EXPECT_NEAR(g, 1.0f, 0.03f);
}

// A zero ramp, even in the green channel alone, gives false and leaves the output at 7; without a
// window, GetGamma reads 1.
TEST(Gamma, AnEmptyRampIsAFailureNotNaN) {
    uint16_t zero[kGammaRampSize] = {}, identity[kGammaRampSize];
    for (int i = 0; i < kGammaRampSize; ++i) identity[i] = static_cast<uint16_t>(i * 256);
    float g = 7;
    EXPECT_FALSE(GammaFromRamp(zero, zero, zero, &g));
    EXPECT_FALSE(GammaFromRamp(identity, zero, identity, &g));
    EXPECT_EQ(g, 7);
    EXPECT_EQ(GetGamma(nullptr), 1.0f);
}

TEST(BufferFormatDialog, OkStoresTheChoicesAndCancelNothing) {
    sBufferFormat format;
    format.multisample = 4;
    sBufferFormatAnswers a;
    a.colorButton = 0;
    a.multisampleButton = 1;
    a.depth = false;
    a.stencil = true;
    a.vsync = true;
    // accepted is still false here, so nothing is stored and the format keeps colorBits 32 and
    // multisample 4.
    EXPECT_FALSE(ApplyBufferFormatAnswers(a, format));
    EXPECT_EQ(format.colorBits, 32);
    EXPECT_EQ(format.multisample, 4);
    a.accepted = true;
    EXPECT_TRUE(ApplyBufferFormatAnswers(a, format));
    // Colour button 0 means 16 bits and button 1 means 32; multisample button 1 gives 2 samples.
    EXPECT_EQ(format.colorBits, 16);
    EXPECT_EQ(format.multisample, 2);
    EXPECT_FALSE(format.depthBuffer);
    EXPECT_TRUE(format.stencilBuffer);
    EXPECT_TRUE(format.vsync);
    a.multisampleButton = -1;  // none chosen: unchanged
    a.colorButton = 1;
    EXPECT_TRUE(ApplyBufferFormatAnswers(a, format));
    EXPECT_EQ(format.multisample, 2);
    EXPECT_EQ(format.colorBits, 32);
}

}  // namespace
}  // namespace vok
