// The loop's message source over SDL: window events become the engine's
// window messages, typed text becomes character messages in the game's code
// page. Every SDL event is offered to the raw event hook first, which is how
// the input devices see keyboard, mouse and controller events.
#pragma once

#include <SDL_events.h>

#include <functional>
#include <memory>

#include "engine/core/game.h"

namespace vok {

using SdlEventHook = std::function<void(const SDL_Event&)>;
void SetSdlEventHook(SdlEventHook hook);

std::unique_ptr<cMessagePump> CreateSdlMessagePump();

// The window messages one SDL event stands for (often none).
void TranslateSdlEvent(const SDL_Event& e, std::deque<sMessage>& out);

}  // namespace vok
