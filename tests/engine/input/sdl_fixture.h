// SDL with a driver that needs no display; tests skip when it cannot start.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "event_print.h"

class cSdlTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* driver = ForcedDriver())
            setenv("SDL_VIDEODRIVER", driver, 1);
        else
            setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO | ExtraSubsystems()) != 0) GTEST_SKIP() << "SDL: " << SDL_GetError();
        m_Up = true;
        Drain();
    }
    void TearDown() override {
        if (vok::g_Input) vok::DestroyInput();
        vok::SetInputWindow(nullptr);
        if (m_Window) SDL_DestroyWindow(m_Window);
        if (m_Up) SDL_Quit();
    }
    virtual Uint32 ExtraSubsystems() const { return 0; }
    virtual const char* ForcedDriver() const { return nullptr; }

    // Hands every waiting SDL event to the input, as the game loop does.
    static void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) vok::OnSystemEvent(e);
    }
    static void Drain() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    static vok::cInputEvents PollInput() {
        vok::cInputEvents events;
        EXPECT_TRUE(vok::g_Input->Poll(&events));
        return events;
    }

    bool m_Up = false;
    SDL_Window* m_Window = nullptr;
};

