// The SDL events a player's hands make, addressed to a window, as the tests
// push them into the engine's own pump: keys, typed text, the mouse moved
// (the system cursor goes there too), its buttons and its wheel.
#pragma once

#include <SDL.h>

namespace testsupport {

inline SDL_Event KeyEvent(SDL_Window* window, bool down, SDL_Scancode code) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return e;
}

inline SDL_Event TextEvent(SDL_Window* window, const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window);
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
}

// Warps the system cursor to the client point and reports the motion from
// where it was.
inline SDL_Event MoveEvent(SDL_Window* window, int x, int y) {
    int fromX = 0, fromY = 0;
    SDL_GetMouseState(&fromX, &fromY);
    SDL_WarpMouseInWindow(window, x, y);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = x - fromX;
    e.motion.yrel = y - fromY;
    return e;
}

inline SDL_Event ButtonEvent(SDL_Window* window, bool down, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Notches away from the player are positive.
inline SDL_Event WheelEvent(SDL_Window* window, int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window);
    e.wheel.y = notches;
    return e;
}

}  // namespace testsupport
