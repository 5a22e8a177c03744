/*
 * Looks up named music in the global sound manager and starts it, fades it or asks whether it is
 * playing.
 */
#include "game/app/gamemusic.h"

#include "engine/sound/soundmanager.h"

namespace {

// An id of 0 or below counts as not found.
vok::cMusic* FindMusic(const std::string& name) {
    if (!vok::g_SoundManager) return nullptr;
    const int id = vok::g_SoundManager->FindMusic(name);
    return id > 0 ? vok::g_SoundManager->GetMusic(id) : nullptr;
}

}  // namespace

bool FadeMusic(const std::string& name, bool in, float seconds) {
    vok::cMusic* music = FindMusic(name);
    if (!music) return false;
    if (!in) return music->Fade(false, seconds);
    // The fade-in runs only if Play succeeded; a failed Play returns false with no fade.
    return music->Play() && music->Fade(true, seconds);
}

bool IsMusicPlaying(const std::string& name) {
    const vok::cMusic* music = FindMusic(name);
    return music && music->IsActive();
}
