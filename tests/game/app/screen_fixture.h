// The game as a player meets it, in the test process on SDL's offscreen GL
// driver with the real services, data and screen scripts. A test writes
// the player's script as steps: each waits until the game is ready for it
// (a screen has faded in, a level runs), then acts through real SDL events
// that the engine's own pump delivers. With VOK_SHOT_DIR set, Save writes
// the frame on the screen there for a person to look at. Skipped without
// GL.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/paths.h"
#include "engine/core/game.h"
#include "engine/core/services.h"
#include "engine/core/widget.h"
#include "engine/core/window.h"
#include "engine/gui/controls.h"
#include "engine/gui/gui.h"
#include "engine/render/render.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "engine/sound/soundmanager.h"
#include "game/app/kolbax.h"
#include "game/app/screen_base.h"
#include "support/gl_probe.h"
#include "support/guiengine.h"
#include "support/sdlevents.h"
#include "support/shot.h"
#include "support/tempdir.h"

namespace screentest {

using namespace vok;

// One step of the player's script: wait until the game is ready for it,
// then act.
struct sStep {
    const char* what;
    std::function<bool()> ready;
    std::function<void()> act;
};

class GameScreens : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a person may choose X instead
        setenv("XDG_DATA_HOME", (m_Temp.Path() + "/data").c_str(), 1);
        if (!test::GlWindowAvailable()) GTEST_SKIP() << "no GL window can be made here";
        BeforeGame();
        Start();
    }
    void TearDown() override {
        Stop();
        if (HasFailure()) {
            // The end of the game's log tells what it last did.
            std::ifstream in(m_Temp.Path() + "/data/tavrel/kolbax2/_log.xml");
            const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::printf("%s\n", log.substr(log.size() > 6000 ? log.size() - 6000 : 0).c_str());
        }
    }

    // The program as it starts: services, window, the game up to its splash.
    void Start() {
        RegisterGUIService();
        SetServiceHooks(e_svcScript, {[] { CreateScript(); }, [] { DestroyScript(); }});
        RegisterRenderServices();
        RegisterTextureService();
        RegisterInputService();
        RegisterSoundService();
        RegisterFontService();
        RegisterScriptNamesService();
        sGameDesc desc;
        desc.identity.title = "Kolbax 2";
        desc.identity.name = "Kolbax2";
        desc.identity.folder = "tavrel/kolbax2";
        desc.identity.lockName = "Kolbax2ScreenTest";
        m_Game = std::make_unique<cGame>(desc);
        m_Game->m_Hooks.releaseDevice = DeleteAllContexts;
        m_Game->m_Hooks.restoreDevice = CreateAllContexts;
        ASSERT_TRUE(m_Game->CreateWindow(m_Width, m_Height, 32, true));
        SDL_SetWindowPosition(Window(), 0, 0);
        BeforeInit();
        m_App = std::make_unique<cKolbax>(m_Options);
        ASSERT_EQ(m_App->Init(), 0);
    }
    // The program as it ends: the game writes what it keeps.
    void Stop() {
        m_App.reset();
        if (m_Game) m_Game->DestroyWindow();
        m_Game.reset();
        for (int s = 0; s < e_svcCount; ++s) SetServiceHooks(static_cast<eService>(s), {});
    }
    // Before the engine and its input devices are made.
    virtual void BeforeGame() {}
    // Between the engine and the game (the data folder is known).
    virtual void BeforeInit() {}

    SDL_Window* Window() { return m_Game->GetWindow().Handle(); }
    cGUI& Gui() { return *m_Game->m_GUI; }

    // Runs the loop until the program ends; the steps run in order, each
    // once it is ready. False when a step never became ready.
    bool Play(const std::vector<sStep>& steps, int frameLimit = 3000) {
        size_t next = 0;
        int frames = 0;
        m_Done.clear();
        m_Game->m_Hooks.swap = [&, swap = m_Game->m_Hooks.swap] {
            m_Shot = testsupport::ReadBackBuffer(m_Width, m_Height);
            swap();
            if (m_EachFrame) m_EachFrame();
            if (++frames > frameLimit) {
                ADD_FAILURE() << "waited too long for: "
                              << (next < steps.size() ? steps[next].what : "the end");
                m_Game->Exit(1);
                return;
            }
            if (!m_Pending.empty()) {
                auto action = std::move(m_Pending.front());
                m_Pending.erase(m_Pending.begin());
                action();
            } else if (next < steps.size() && steps[next].ready()) {
                m_Done.push_back(steps[next].what);
                steps[next++].act();
            }
        };
        const int code = m_Game->Run();
        return code == 0 && next == steps.size();
    }

    // A window that is fully shown (faded in) and takes input.
    bool Settled(const char* name) {
        cWindow* w = Gui().GetWindow(name);
        if (!w || !Gui().IsWindowVisible(name)) return false;
        const auto* f = dynamic_cast<const cBaseWF*>(&w->GetFunction());
        return f && f->GetFade() >= 1;
    }
    bool Gone(const char* name) { return !Gui().IsWindowVisible(name); }
    bool Focused(const char* widget) { return m_Game->m_Focus && m_Game->m_Focus->GetName() == widget; }
    template <class T>
    T* Control(const char* window, const char* name) {
        return FindCtrl<T>(Gui().GetWindow(window), name);
    }
    std::string Text(const char* window, const char* name) {
        const auto* label = Control<cLabelCtrl>(window, name);
        return label ? label->GetText() : "(none)";
    }

    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    void Key(SDL_Scancode code) {
        for (const bool down : {true, false}) Push(testsupport::KeyEvent(Window(), down, code));
    }
    // Moves the mouse over the centre of a control (virtual units) and
    // presses and releases the left button there.
    void ClickOn(const char* window, const char* control) {
        cWindow* w = Gui().GetWindow(window);
        ASSERT_NE(w, nullptr);
        cCtrl* c = w->GetControl(w->FindControl(control));
        ASSERT_NE(c->GetID(), 0u) << control;
        // The middle of the points the control answers to.
        int left = 800, right = -1, bottom = 600, top = -1;
        for (int vy = 0; vy < 600; vy += 2)
            for (int vx = 0; vx < 800; vx += 2)
                if (c->HitTest(static_cast<float>(vx), static_cast<float>(vy))) {
                    left = std::min(left, vx), right = std::max(right, vx);
                    bottom = std::min(bottom, vy), top = std::max(top, vy);
                }
        ASSERT_GE(right, left) << control << " answers to no point";
        // Client pixels, y down, where the GUI spreads its screen.
        const auto& screen = Gui().GetScreenRect();
        const int x = screen.x + (left + right) / 2 * screen.width / 800,
                  y = screen.y + (600 - (bottom + top) / 2) * screen.height / 600;
        Push(testsupport::MoveEvent(Window(), x, y));
        // The press and the release each in a frame of their own, as a hand
        // gives them.
        for (const bool down : {true, false})
            m_Pending.push_back([this, down, x, y] { Push(testsupport::ButtonEvent(Window(), down, x, y)); });
    }
    void Save(const char* file) {
        if (const char* dir = std::getenv("VOK_SHOT_DIR"))
            testsupport::WritePng(std::string(dir) + "/" + file, m_Shot);
    }

    testsupport::cTempDir m_Temp{"vokscreens"};
    int m_Width = 800, m_Height = 600;  // the window's client size
    sKolbaxOptions m_Options;
    std::unique_ptr<cGame> m_Game;
    std::unique_ptr<cKolbax> m_App;
    testsupport::sShot m_Shot;
    std::vector<std::string> m_Done;
    std::vector<std::function<void()>> m_Pending;  // one per frame, before the steps
    std::function<void()> m_EachFrame;
};

}  // namespace screentest
