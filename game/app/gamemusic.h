// The game's music: named music entries of the sound manager (one module
// each, loaded by the loading queue) started with a fade-in and stopped
// with a fade-out. The menus play "music000"; a level plays the music its
// start chose (see StartLevel) while it has the focus. Volumes are the
// sound manager's: the music volume applies to every entry at once.
#pragma once

#include <string>

// Starts the music and fades it in over `seconds` (in), or fades it out to
// silence, after which it stops (out). False when the music is unknown or
// there is no sound output; nothing else happens then.
bool FadeMusic(const std::string& name, bool in, float seconds);
// Whether the music is playing (fading in or out counts as playing).
bool IsMusicPlaying(const std::string& name);
