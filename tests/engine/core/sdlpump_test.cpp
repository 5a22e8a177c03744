/*
 * Checks how SDL events become the game loop's window messages, and that the pump's Flush discards
 * events still waiting. The first test gives hand-built events one at a time to
 * vok::TranslateSdlEvent and compares the queued messages with an expected string. Describe prints
 * those messages as id:wParam:lParam, and an empty string means the event gives no message. The
 * second test reads the real SDL queue through the pump, so it starts the events subsystem first
 * and shuts it down at the end.
 */
#include "engine/core/sdlpump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using vok::sMessage;

// Builds a window event for a window ID that matches no window, so the restored case below finds
// no window and reads its size as 0; data1 and data2 carry the event's own numbers, such as a new
// width and height.
SDL_Event WindowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.windowID = 9999;  // no such window
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL_strlcpy cuts the text to the event's fixed buffer and always ends it with a zero.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Each message is printed as id:wParam:lParam followed by a space, so an empty deque gives an
// empty string and two messages give, for example, "6:97:0 6:198:0 ".
std::string Describe(const std::deque<sMessage>& messages) {
    std::string out;
    for (const sMessage& m : messages)
        out += std::to_string(m.id) + ":" + std::to_string(m.wParam) + ":" + std::to_string(m.lParam) + " ";
    return out;
}

TEST(SdlPump, EventsBecomeTheWindowMessagesTheLoopKnows) {
    // Width goes in the low 16 bits and height above them, since << binds tighter than |: 640 |
    // 480 << 16 is 640 + 31457280 = 31457920.
    const intptr_t size640 = 640 | 480 << 16;
    struct sCase {
        const char* what;
        SDL_Event event;
        std::string expected;
    };
    const std::vector<sCase> cases = {
        {"quit", Plain(SDL_QUIT), "2:0:0 "},
        {"close button", WindowEvent(SDL_WINDOWEVENT_CLOSE), "2:0:0 "},
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), "3:1:0 "},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), "3:0:0 "},
        {"new size", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480),
         "4:0:" + std::to_string(size640) + " "},
        // Without the window its size reads 0: the loop then leaves the
        // device alone.
        {"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), "4:0:0 "},
        {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), "4:1:0 "},
        {"maximised", WindowEvent(SDL_WINDOWEVENT_MAXIMIZED), "4:2:0 "},
        {"moved", WindowEvent(SDL_WINDOWEVENT_MOVED, 5, 5), ""},
        {"typed text in the game's code page", Text("a\xD0\x96"), "6:97:0 6:198:0 "},
        {"a character outside the code page", Text("\xE2\x98\x83"), ""},
        {"backspace", KeyDown(SDLK_BACKSPACE), "6:8:0 "},
        {"return", KeyDown(SDLK_KP_ENTER), "6:13:0 "},
        {"escape", KeyDown(SDLK_ESCAPE), "6:27:0 "},
        {"a letter key (its text comes apart)", KeyDown(SDLK_a), ""},
        // The clipboard keys of the edit fields type what Ctrl+letter types.
        {"ctrl+a", KeyDown(SDLK_a, KMOD_LCTRL), "6:1:0 "},
        {"ctrl+c", KeyDown(SDLK_c, KMOD_RCTRL), "6:3:0 "},
        {"ctrl+v", KeyDown(SDLK_v, KMOD_LCTRL | KMOD_SHIFT), "6:22:0 "},
        {"ctrl+x", KeyDown(SDLK_x, KMOD_LCTRL), "6:24:0 "},
        {"other ctrl letters type nothing", KeyDown(SDLK_b, KMOD_LCTRL), ""},
        {"ctrl+alt is AltGr, not a clipboard key", KeyDown(SDLK_c, KMOD_LCTRL | KMOD_RALT), ""},
    };
    // Each case starts from an empty deque, so the expected text shows only what that one event
    // adds.
    for (const sCase& c : cases) {
        std::deque<sMessage> out;
        vok::TranslateSdlEvent(c.event, out);
        EXPECT_EQ(Describe(out), c.expected) << c.what;
    }
}

TEST(SdlPump, FlushDropsWhatWaits) {
    // The dummy video driver lets SDL run without a display, and only the events subsystem is
    // started.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    auto pump = vok::CreateSdlMessagePump();
    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    // Two close events are queued so that one is still waiting after Peek takes the first.
    SDL_PushEvent(&close);
    SDL_PushEvent(&close);
    sMessage msg;
    ASSERT_TRUE(pump->Peek(msg));
    EXPECT_EQ(msg.id, vok::e_msgClose);
    // A third event joins the one left over, and Flush must discard both, so the next Peek finds
    // nothing.
    SDL_PushEvent(&close);
    pump->Flush();
    EXPECT_FALSE(pump->Peek(msg));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
