/*
 * Moves text between the system clipboard and the game's windows-1251 strings through SDL,
 * converting from and to UTF-8.
 */
#include "engine/core/clipboard.h"

#include <SDL.h>

#include "engine/base/cp1251.h"

namespace vok {

std::string GetClipboardText() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return {};
    char* utf8 = SDL_GetClipboardText();
    // A null answer from SDL reads as empty text.
    if (!utf8) return {};
    std::string text = Cp1251FromUtf8(utf8);
    SDL_free(utf8);
    return text;
}

void SetClipboardText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(Utf8FromCp1251(text).c_str());
}

}  // namespace vok
