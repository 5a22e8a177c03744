// The real window, render device and frame on SDL's offscreen GL driver: what
// the focused widget draws in the 3D pass and what the overlay draws over it
// reach the screenshot file; focus loss stops the frames; a new display mode
// re-creates the window without ending the program. Skipped without GL.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game.h"
#include "engine/core/widget.h"
#include "engine/core/window.h"
#include "engine/render/display.h"
#include "engine/render/render.h"
#include "engine/render/sdl_window.h"
#include "support/gl_probe.h"
#include "support/tempdir.h"

namespace {

using namespace vok;

constexpr int kKeyF12 = 0x58;
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kYellow = 0xFFFFFF00, kMagenta = 0xFFFF00FF;

struct sRGB {
    int r, g, b;
    bool operator==(const sRGB& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const sRGB& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
const sRGB kPngRed{255, 0, 0}, kPngGreen{0, 255, 0}, kPngYellow{255, 255, 0}, kPngBackground{0, 0, 127};

struct sPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top row first, as the file stores it
    sRGB At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

bool ReadPng(const std::string& path, sPicture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

struct sColorVertex {
    float x, y, z;
    uint32_t color;
};
struct sOverlayVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

void DrawTriangle(float size, float z, uint32_t color) {
    const sColorVertex v[3] = {{-size, -size, z, color}, {size, -size, z, color}, {0, size, z, color}};
    theRender->DrawUserPrimitives(v, e_TriangleList, 1, 3, nullptr);
}

// Two triangles through the identity projection: a small red one in front,
// drawn first, and a large green one behind it. Only the depth test keeps the
// red one visible.
class cTriangleWidget : public cWidget {
public:
    cTriangleWidget() : cWidget("triangles") {}
    void Render() override {
        ++renders;
        inScenePass = theRender->InScenePass();
        theRender->SetClearColor(0, 0, 0.5f, 1);
        theRender->Clear(e_ClearColor | e_ClearDepth);
        for (int kind : {e_TransformProjection, e_TransformView, e_TransformWorld})
            theRender->SetTransform(kind, mat4());
        theRender->Disable(e_Lighting | e_Culling);
        theRender->SetTexture(nullptr);
        theRender->SetVertexFormat({true, false, true, 0});
        DrawTriangle(0.3f, 0.2f, kRed);
        DrawTriangle(0.8f, 0.6f, kGreen);
        if (after) after();
    }
    int renders = 0;
    bool inScenePass = false;
    std::function<void()> after;  // more drawing at the end of the 3D pass
};

// A quad of the overlay pass in virtual screen pixels (800 x 600, y down).
void DrawOverlayQuad(float x0, float y0, float x1, float y1, float z, uint32_t color) {
    const sOverlayVertex v[4] = {{x0, y0, z, color, 0, 0},
                                 {x1, y0, z, color, 1, 0},
                                 {x1, y1, z, color, 1, 1},
                                 {x0, y1, z, color, 0, 1}};
    theRender->DrawUserPrimitives(v, e_TriangleFan, 2, 4, nullptr);
}

struct WindowFrame : ::testing::Test {
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        if (!test::GlWindowAvailable()) GTEST_SKIP() << "no GL window can be made here";
        RegisterRenderServices();
        game = std::make_unique<cGame>(sGameDesc{});
        ASSERT_TRUE(game->CreateWindow(800, 600, 32, true));
        shotDir = root + "/data/vok/shot";
        std::system(("mkdir -p '" + shotDir + "'").c_str());
        widget = new cTriangleWidget;
        game->SetFocusWidget("triangles");
        game->m_Hooks.guiRender = [] {
            DrawOverlayQuad(50, 40, 250, 140, 0, kYellow);
            // Behind the red triangle in depth: drawn all the same, since the
            // overlay pass has no depth test.
            DrawOverlayQuad(390, 290, 410, 310, -9, kMagenta);
        };
        game->m_Hooks.swap = [this, swap = game->m_Hooks.swap] {
            ++swaps;
            swap();
        };
        game->m_Hooks.poll = [this](cInputEvents* events) {
            if (events && pressF12) events->push_back({e_InputKeyDown, kKeyF12});
            pressF12 = false;
            if (onPoll) onPoll(events);
        };
    }
    void TearDown() override {
        if (game) game->DestroyWindow();
        game.reset();
        SetServiceHooks(e_svcRender, {});
        SetServiceHooks(e_svcBuffers, {});
    }
    // One frame with the screenshot key pressed; the picture it saved.
    sPicture ShotFrame(const std::string& file) {
        pressF12 = true;
        game->DoFrame();
        sPicture picture;
        EXPECT_TRUE(ReadPng(shotDir + "/" + file, picture)) << file;
        return picture;
    }

    testsupport::cTempDir temp{"vokwindow"};
    std::string root = temp.Path();
    std::string shotDir;
    std::unique_ptr<cGame> game;
    cTriangleWidget* widget = nullptr;
    bool pressF12 = false;
    int swaps = 0;
    std::function<void(cInputEvents*)> onPoll;
};

TEST_F(WindowFrame, SceneAndOverlayReachTheScreenshot) {
    game->DoFrame();  // the first frame settles the window
    const sPicture shot = ShotFrame("vok00.png");
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    EXPECT_TRUE(widget->inScenePass);
    EXPECT_EQ(shot.At(5, 595), kPngBackground);
    // The red triangle stays in front of the green one drawn after it.
    EXPECT_EQ(shot.At(400, 330), kPngRed);
    EXPECT_EQ(shot.At(400, 420), kPngGreen);  // below the red one
    EXPECT_EQ(shot.At(400, 90), kPngGreen);   // the green apex, above it
    // The overlay: the virtual screen's origin is the picture's bottom-left
    // corner, with y up.
    EXPECT_EQ(shot.At(150, 510), kPngYellow);
    EXPECT_EQ(shot.At(45, 510), kPngBackground);
    EXPECT_EQ(shot.At(400, 300), (sRGB{255, 0, 255}));
    // The next free name is taken, and the frame went on to be presented.
    ShotFrame("vok01.png");
    EXPECT_EQ(swaps, 3);
}

// The loading and splash screens open the overlay from inside their Render,
// where the 3D pass has the depth test on: their quads must still cover one
// another in drawing order, and the 3D pass gets its depth test back after.
TEST_F(WindowFrame, OverlayInsideTheScenePassDrawsInOrderAndRestoresTheDepthTest) {
    const sFrameHooks& hooks = game->m_Hooks;
    widget->after = [&] {
        hooks.beginOverlay(800, 600);
        DrawOverlayQuad(600, 400, 700, 500, 0, kYellow);
        DrawOverlayQuad(650, 400, 750, 500, 0, kMagenta);  // same depth, over the right half
        hooks.endOverlay();
        for (int kind : {e_TransformProjection, e_TransformView, e_TransformWorld})
            theRender->SetTransform(kind, mat4());
        theRender->Disable(e_Lighting);
        theRender->SetVertexFormat({true, false, true, 0});
        DrawTriangle(0.1f, 0.9f, kMagenta);  // behind the red triangle
    };
    game->DoFrame();
    const sPicture shot = ShotFrame("vok00.png");
    EXPECT_EQ(shot.At(620, 150), kPngYellow);
    EXPECT_EQ(shot.At(675, 150), (sRGB{255, 0, 255}));
    EXPECT_EQ(shot.At(740, 150), (sRGB{255, 0, 255}));
    EXPECT_EQ(shot.At(380, 315), kPngRed);  // the late triangle stays hidden
}

TEST_F(WindowFrame, FocusLossStopsFramesUntilTheFocusComesBack) {
    std::vector<bool> soundPauses;
    game->m_Hooks.soundPause = [&](bool pause) { soundPauses.push_back(pause); };
    int frames = 0, idlePolls = 0, rendersWhenLost = -1, rendersWhenBack = -1;
    onPoll = [&](cInputEvents* events) {
        if (!events) {  // the loop waits instead of drawing
            if (++idlePolls == 2) {
                rendersWhenBack = widget->renders;
                game->PostMessage({e_msgActivate, 1, 0});
            }
            return;
        }
        if (++frames == 3) {
            rendersWhenLost = widget->renders;
            game->PostMessage({e_msgActivate, 0, 0});
        }
        if (frames == 6) game->Exit(7);
    };
    EXPECT_EQ(game->Run(), 7);
    EXPECT_EQ(rendersWhenLost, 3);
    EXPECT_EQ(rendersWhenBack, 3);  // nothing drawn while in the background
    EXPECT_EQ(widget->renders, 6);
    EXPECT_EQ(soundPauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(game->m_Active);
}

TEST_F(WindowFrame, NewDisplayModeRecreatesTheWindowAndTheProgramGoesOn) {
    const Uint32 firstId = SDL_GetWindowID(game->GetWindow().Handle());
    game->SetDisplay(true, 800, 600, 0);  // what is in use already: nothing happens
    EXPECT_EQ(SDL_GetWindowID(game->GetWindow().Handle()), firstId);

    game->Exit(3);  // left in the queue by the old window
    EXPECT_TRUE(game->SetDisplay(true, 640, 480, 0));
    EXPECT_NE(SDL_GetWindowID(game->GetWindow().Handle()), firstId);
    int w = 0, h = 0;
    game->GetClientSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    int frames = 0;
    onPoll = [&](cInputEvents* events) {
        if (events && ++frames == 2) game->Exit(5);
    };
    EXPECT_EQ(game->Run(), 5);

    // The overlay's virtual screen is spread over the smaller viewport.
    const sPicture shot = ShotFrame("vok00.png");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    EXPECT_EQ(shot.At(120, 408), kPngYellow);  // (150, 510) of 800 x 600
    EXPECT_EQ(shot.At(30, 408), kPngBackground);
    EXPECT_EQ(shot.At(320, 265), kPngRed);
}

TEST_F(WindowFrame, DisplayChangeSkipsAFrameWhileTheDeviceResets) {
    game->DoFrame();
    game->HandleMessage({e_msgDisplayChange, 32, 1024 | 768 << 16});
    game->DoFrame();  // the device resets: nothing is drawn or presented
    EXPECT_EQ(widget->renders, 1);
    EXPECT_EQ(swaps, 1);
    game->DoFrame();
    EXPECT_EQ(widget->renders, 2);
    EXPECT_EQ(swaps, 2);
}

TEST_F(WindowFrame, FullScreenAndBackToAWindow) {
    // Full screen covers the desktop and leaves the monitor's mode alone;
    // the size asked for is the size the game draws at, fitted in.
    ASSERT_TRUE(game->SetDisplay(false, 640, 360, 0));
    EXPECT_FALSE(game->IsWindowed());
    EXPECT_EQ(SDL_GetWindowFlags(game->GetWindow().Handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    int w = 0, h = 0;
    game->GetDisplayMode(&w, &h, nullptr);
    EXPECT_EQ(w, static_cast<int>(game->GetStartMode().width));
    EXPECT_EQ(h, static_cast<int>(game->GetStartMode().height));
    game->GetClientSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    int cw = 0, ch = 0;
    game->GetWindow().GetClientSize(&cw, &ch);
    const sViewport& view = theRender->GetViewport();
    ASSERT_GT(view.width, 0);
    // 16:9 on whatever the screen is: the aspect is kept and the picture centred.
    EXPECT_NEAR(static_cast<double>(view.width) / view.height, 640.0 / 360.0, 0.01) << cw << "x" << ch;
    EXPECT_LE(std::abs((cw - view.width) - 2 * view.x), 1);
    EXPECT_LE(std::abs((ch - view.height) - 2 * view.y), 1);
    EXPECT_TRUE(view.width == cw || view.height == ch);
    game->SetDisplay(false, 800, 600, 0);
    game->DoFrame();
    game->DoFrame();
    EXPECT_EQ(widget->renders, 2);

    ASSERT_TRUE(game->SetDisplay(true, 800, 600, 0));
    EXPECT_TRUE(game->IsWindowed());
    EXPECT_EQ(SDL_GetWindowFlags(game->GetWindow().Handle()) & SDL_WINDOW_FULLSCREEN, 0u);
    game->GetDisplayMode(&w, &h, nullptr);
    EXPECT_EQ(w, static_cast<int>(game->GetStartMode().width));  // the desktop's mode again
    const sPicture shot = ShotFrame("vok00.png");
    EXPECT_EQ(shot.width, 800);
    EXPECT_EQ(shot.At(400, 330), kPngRed);
}

}  // namespace
