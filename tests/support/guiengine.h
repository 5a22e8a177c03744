// The GUI in the running engine on SDL's offscreen GL driver: a game object
// with the GUI, render, texture, input and font services, a focused widget
// that clears the screen and runs one scripted step per frame, and helpers
// that push real SDL events (mouse, keys, text) into the engine's own pump.
// The window is 800 x 600 unless a test fixture asks for another size.
#pragma once

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game.h"
#include "engine/core/services.h"
#include "engine/core/widget.h"
#include "engine/core/window.h"
#include "engine/gui/gui.h"
#include "engine/render/render.h"
#include "support/gl_probe.h"
#include "support/guiprobe.h"
#include "support/sdlevents.h"
#include "support/shot.h"
#include "support/tempdir.h"

namespace testsupport {

using namespace vok;

// The whole back buffer before the swap. The device's own read-back keeps to
// the desktop, which on the offscreen driver is smaller than a large window.
inline sShot ReadBackBuffer(int width, int height) {
    sShot shot;
    shot.width = width;
    shot.height = height;
    shot.rgb.reset(new uint8_t[static_cast<size_t>(width) * height * 3]);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, shot.rgb.get());
    return shot;
}

// The focused widget: a plain background, and a script of one step per frame.
class cStage : public cWidget {
public:
    cStage() : cWidget("stage") {}
    void Render() override {
        theRender->SetClearColor(0.16f, 0.22f, 0.34f, 1);
        theRender->Clear(e_ClearColor | e_ClearDepth);
    }
    void Update(float) override {
        if (onUpdate) onUpdate();
    }
    void OnInput(int kind, int code) override { inputs.push_back({kind, code}); }
    std::function<void()> onUpdate;
    std::vector<sInputEvent> inputs;
};

struct GuiEngine : ::testing::Test {
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("XDG_DATA_HOME", (temp.Path() + "/data").c_str(), 1);
        if (!vok::test::GlWindowAvailable()) GTEST_SKIP() << "no GL window can be made here";
        RegisterGUIService();
        RegisterRenderServices();
        RegisterTextureService();
        RegisterInputService();
        RegisterFontService();
        game = std::make_unique<cGame>(sGameDesc{});
        ASSERT_TRUE(game->CreateWindow(width, height, 32, true));
        // This driver has no desktop: its global mouse position is the one
        // inside the window, so the window sits at the origin for the two to
        // agree.
        SDL_SetWindowPosition(Window(), 0, 0);
        game->m_Hooks.releaseDevice = DeleteAllContexts;
        game->m_Hooks.restoreDevice = CreateAllContexts;
        // One 30 Hz tick per frame: the clock moves 34 ms with every frame.
        game->SetClock([this] { return now; }, 1000);
        stage = new cStage;
        game->SetFocusWidget("stage");
    }
    void TearDown() override {
        if (game) game->DestroyWindow();
        game.reset();
        for (eService s :
             {e_svcGUI, e_svcRender, e_svcBuffers, e_svcTextures, e_svcInput, e_svcFonts, e_svcTextRenderer})
            SetServiceHooks(s, {});
    }
    // Runs the loop; before frame n + 1 the steps[n] event batch is pushed.
    void Play(const std::vector<std::function<void()>>& steps) {
        size_t frame = 0;
        stage->onUpdate = [&] {
            now += 34;
            seen.push_back({"frame", static_cast<int>(frame), 0, 0});
            if (frame < steps.size())
                steps[frame++]();
            else
                game->Exit(0);
        };
        ASSERT_EQ(game->Run(), 0);
    }
    SDL_Window* Window() { return game->GetWindow().Handle(); }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    void Button(bool down) { Push(ButtonEvent(Window(), down)); }
    void Key(bool down, SDL_Scancode code) { Push(KeyEvent(Window(), down, code)); }
    void Text(const char* text) { Push(TextEvent(Window(), text)); }
    // The system cursor moves to the client point, and the mouse reports the
    // motion (one input event per axis).
    void MoveTo(int x, int y, bool report = true) {
        const SDL_Event e = MoveEvent(Window(), x, y);
        if (report) Push(e);
    }

    // Reads the frame back before every swap into `shot`.
    void KeepShots() {
        game->m_Hooks.swap = [this, swap = game->m_Hooks.swap] {
            shot = ReadBackBuffer(width, height);
            swap();
        };
    }

    int width = 800, height = 600;
    testsupport::sShot shot;
    testsupport::cTempDir temp{"vokgui"};
    std::unique_ptr<cGame> game;
    cStage* stage = nullptr;
    uint64_t now = 0;
    std::vector<sSeen> seen;
};

}  // namespace testsupport
