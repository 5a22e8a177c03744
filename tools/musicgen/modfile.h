// Four-channel "M.K." tracker modules: 31 sample slots, 64-row patterns, an
// order list of up to 128 entries. All 16-bit values are big-endian and sample
// lengths and loop points count 16-bit words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mod {

constexpr int kChannels = 4;
constexpr int kRows = 64;
constexpr int kNotes = 36;  // C-1 .. B-3
constexpr double kPalClock = 7093789.2;

// Playback rate of a sample started at the given note (0 = C-1).
double NoteRate(int note);
int NotePeriod(int note);

struct sSample {
    std::string name;
    std::vector<int8_t> data;  // even length
    int volume = 64;           // 0..64
    int loopStart = 0;         // bytes, even
    int loopLength = 0;        // bytes, even; 0 = plays once
};

struct sCell {
    int sample = 0;  // 1..31, 0 = none
    int note = -1;   // 0..35, -1 = none
    int effect = 0;
    int param = 0;
};

struct sPattern {
    sCell cells[kRows][kChannels];
};

struct sModule {
    std::string title;
    std::vector<sSample> samples;  // at most 31
    std::vector<sPattern> patterns;
    std::vector<int> orders;
};

std::vector<uint8_t> Serialise(const sModule& m);

}  // namespace mod
