// A song as we write it: 4-bar sections of chords and melody, a bass and a
// drum figure per bar, and the order of the sections. The composer turns it
// into a module: channel 1 melody, 2 bass, 3 arpeggiated chords, 4 drums.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/musicgen/modfile.h"

namespace music {

struct sSection {
    // Four bars, one chord each ("Am", "F", "G7", "Bb", "C/G" = two half-bar chords).
    std::string chords;
    // 32 eighth notes: "e5" note, "." hold, "-" rest, "e5/g5" two sixteenths; empty = no melody.
    std::string melody;
    bool fill = false;  // last bar plays the drum fill
};

struct sSong {
    std::string file;  // music entry and file name
    std::string title;
    int tempo = 125;    // beats per minute (4 rows a beat at speed 6)
    std::string bass;   // 16 steps a bar: R root, 3 third, 5 fifth, 7 seventh, O octave, . nothing, - cut
    std::string drums;  // 16 steps a bar: K kick, S snare, h hat, H loud hat, . nothing
    std::string fill;   // replaces the drums in the last bar of a section marked fill
    std::map<char, sSection> sections;
    std::string order;            // section letters in play order; the end jumps back to the start
    float leadBrightness = 0.5f;  // 0 soft (sine-like) .. 1 bright (square-like)
};

std::vector<sSong> GameSongs();

// Builds the module; returns false with a message when the notation is wrong.
bool Compose(const sSong& song, mod::sModule& out, std::string& error);

}  // namespace music
