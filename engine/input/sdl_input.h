// The host side of the input: SDL events in, device data out. Only the
// application's event loop includes this header; everything else uses
// engine/input/input.h.
//
// The loop hands every SDL event to OnSystemEvent (the input never consumes
// an event, so the loop may handle it as well) and calls g_Input->Poll once
// per frame to take the engine events.
#pragma once

#include <SDL.h>

namespace vok {

// Feeds one host event to the devices of g_Input (nothing without it). Key
// auto-repeats are ignored: a held key gives one press and one release.
void OnSystemEvent(const SDL_Event& event);

// The engine window: the target of SetCursorPosition and the frame of
// GetCursorPosition. Without one the window under the mouse is used.
void SetInputWindow(SDL_Window* window);

// The cursor in client pixels. While the mouse runs in relative mode (a level
// holds the cursor) this is the host's virtual position inside the window.
void GetCursorPosition(int* x, int* y);

// The engine's key code (see input.h) for a host scancode; 0 for keys that
// have none.
int KeyCodeFromScancode(SDL_Scancode scancode);

}  // namespace vok
