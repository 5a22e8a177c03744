/*
 * Turns an in-memory module into file bytes: the title, 31 fixed-size sample headers, the order
 * count and a 128-entry order table, the four-byte tag, every pattern cell row by row, then the
 * raw sample bytes. Every helper appends to one growing vector, so the order of calls in Serialise
 * is the file layout itself.
 */
#include "tools/musicgen/modfile.h"

#include <algorithm>

namespace mod {
namespace {

// Holds one period per note index, three octaves of twelve. Each octave halves the period (856,
// 428, 214), and since NoteRate divides by the period, a larger period means a lower pitch.
const int kPeriods[kNotes] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                              428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                              214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

void PutName(std::vector<uint8_t>& out, const std::string& s, size_t width) {
    // Writes exactly width bytes: a longer name is cut off with no terminator, and a shorter one
    // is padded with zeros.
    for (size_t i = 0; i < width; ++i) out.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}

void Put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}

// An empty slot still takes 30 bytes (22+2+1+1+2+2), with length 0 and a repeat length of one
// word.
void PutSampleHeader(std::vector<uint8_t>& out, const sSample* s) {
    if (!s) {
        PutName(out, "", 22);
        Put16(out, 0);
        out.push_back(0);
        out.push_back(0);
        Put16(out, 0);
        Put16(out, 1);
        return;
    }
    PutName(out, s->name, 22);
    // Lengths count words, so 1000 bytes are written as 500. This relies on even data lengths,
    // because the sample bytes are later written in full.
    Put16(out, static_cast<int>(s->data.size() / 2));
    out.push_back(0);  // finetune
    out.push_back(static_cast<uint8_t>(std::clamp(s->volume, 0, 64)));
    Put16(out, s->loopLength > 0 ? s->loopStart / 2 : 0);
    Put16(out, s->loopLength > 0 ? s->loopLength / 2 : 1);
}

void PutCell(std::vector<uint8_t>& out, const sCell& c) {
    // The sample number is split: its high nibble sits beside the period's top four bits, and its
    // low nibble sits beside the effect. For example, sample 17 with period 428 (0x1AC) gives
    // 0x11, 0xAC, then 0x10 plus the effect.
    const int period = c.note >= 0 ? kPeriods[c.note] : 0;
    out.push_back(static_cast<uint8_t>((c.sample & 0xF0) | ((period >> 8) & 0x0F)));
    out.push_back(static_cast<uint8_t>(period & 0xFF));
    out.push_back(static_cast<uint8_t>(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)));
    out.push_back(static_cast<uint8_t>(c.param & 0xFF));
}

}  // namespace

// Clamping keeps -1 or an out-of-range note inside the table, so the lowest note's 856 is returned
// instead.
int NotePeriod(int note) { return kPeriods[std::clamp(note, 0, kNotes - 1)]; }

// For example, note 0 gives 7093789.2 / 1712, about 4143.6 per second.
double NoteRate(int note) { return kPalClock / (2.0 * NotePeriod(note)); }

std::vector<uint8_t> Serialise(const sModule& m) {
    std::vector<uint8_t> out;
    PutName(out, m.title, 20);
    for (size_t i = 0; i < 31; ++i) PutSampleHeader(out, i < m.samples.size() ? &m.samples[i] : nullptr);
    out.push_back(static_cast<uint8_t>(m.orders.size()));
    out.push_back(0x7F);
    for (size_t i = 0; i < 128; ++i)
        out.push_back(i < m.orders.size() ? static_cast<uint8_t>(m.orders[i]) : 0);
    PutName(out, "M.K.", 4);
    for (const sPattern& p : m.patterns)
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kChannels; ++c) PutCell(out, p.cells[r][c]);
    // Sample bytes follow in header order with no gaps between samples.
    for (const sSample& s : m.samples)
        for (int8_t b : s.data) out.push_back(static_cast<uint8_t>(b));
    return out;
}

}  // namespace mod
