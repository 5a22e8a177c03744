/*
 * Turns a song description into a four-channel tracker module, with the melody on channel 0, bass
 * on 1, chord arpeggio on 2 and drums on 3. Instruments synthesises six samples numbered as eSlot,
 * cComposer fills one pattern of four 16-row bars per section, and Compose walks the song's order,
 * reusing a pattern when a middle section letter repeats. Any parse failure stops composing and
 * leaves a message with the song's file name in the caller's error string.
 */
#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/musicgen/song.h"

namespace music {
namespace {

constexpr double kPi = 3.14159265358979;

// Sample numbers in the module start at 1 and must follow the order of the list Instruments
// returns.
enum eSlot { kLead = 1, kBass, kChord, kKick, kSnare, kHat };
constexpr int kDrumLowNote = 12;   // C-2: kick
constexpr int kDrumHighNote = 24;  // C-3: snare and hat
constexpr int kVibrato = 0x4, kVolume = 0xC, kJump = 0xB, kSpeed = 0xF, kArpeggio = 0x0;

// A xorshift generator (shifts 13, 17, 5) with a fixed seed, so each drum comes out the same on
// every run; prev keeps the last value for Hat's high-pass.
struct cNoise {
    uint32_t state = 0x9E3779B9u;
    double prev = 0.0;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// Clamps to [-1, 1] and rounds to a signed 8-bit sample, e.g. 0.5 gives 63.5, rounded to 64, and
// 1.3 gives 127.
int8_t Quantise(double x) { return static_cast<int8_t>(std::lround(std::clamp(x, -1.0, 1.0) * 127.0)); }

// One band-limited cycle from harmonic weights (index 0 = fundamental).
std::vector<double> Cycle(int length, const std::vector<double>& harmonics) {
    std::vector<double> c(length, 0.0);
    double peak = 0.0;
    for (int i = 0; i < length; ++i) {
        // Harmonic k+1 is kept only while 2(k+1) is below the length, so no partial reaches the
        // cycle's Nyquist limit: a 32-sample cycle keeps harmonics up to 15.
        for (size_t k = 0; k < harmonics.size() && 2 * (k + 1) < static_cast<size_t>(length); ++k)
            c[i] += harmonics[k] * std::sin(2.0 * kPi * (k + 1) * i / length);
        peak = std::max(peak, std::fabs(c[i]));
    }
    for (double& x : c) x /= peak;
    return c;
}

// A pitched instrument: `cycles` periods fading from full level to `sustain`,
// then the last period loops for as long as the note is held.
mod::sSample Tonal(const char* name, const std::vector<double>& cycle, int cycles, double sustain,
                   int volume) {
    mod::sSample s;
    s.name = name;
    s.volume = volume;
    const int len = static_cast<int>(cycle.size());
    for (int n = 0; n < cycles; ++n) {
        // The level falls exponentially from 1 towards sustain; for the lead (24 cycles, sustain
        // 0.72), period 0 is 1.0 and period 12 is about 0.76.
        const double level = sustain + (1.0 - sustain) * std::exp(-4.0 * n / cycles);
        for (double x : cycle) s.data.push_back(Quantise(x * (n == cycles - 1 ? sustain : level)));
    }
    // The loop covers only the last period, which is written at exactly sustain so it repeats
    // steadily: for the lead, samples 736 to 768.
    s.loopStart = (cycles - 1) * len;
    s.loopLength = len;
    return s;
}

mod::sSample Drum(const char* name, int volume, double seconds, int note, double (*voice)(double, cNoise&)) {
    mod::sSample s;
    s.name = name;
    s.volume = volume;
    const double rate = mod::NoteRate(note);
    // The voice is sampled at mod::NoteRate(note) per second of t, at the note the drum cells
    // play, and the count is rounded down to an even number.
    const int count = static_cast<int>(seconds * rate) & ~1;
    cNoise noise;
    for (int i = 0; i < count; ++i) s.data.push_back(Quantise(voice(i / rate, noise)));
    return s;
}

double Kick(double t, cNoise&) {
    // The phase's derivative gives a pitch of 45 + 95·e^(-22t) Hz, sweeping from 140 Hz down
    // towards 45 Hz under an e^(-7t) decay.
    const double phase = 2.0 * kPi * (45.0 * t + 95.0 / 22.0 * (1.0 - std::exp(-22.0 * t)));
    return std::sin(phase) * std::exp(-7.0 * t);
}

double Snare(double t, cNoise& n) {
    return 0.75 * n.Next() * std::exp(-16.0 * t) +
           0.5 * std::sin(2.0 * kPi * 185.0 * t) * std::exp(-28.0 * t);
}

double Hat(double t, cNoise& n) {
    const double x = n.Next();
    // The difference of successive noise values acts as a first-order high-pass; each Drum call
    // makes a fresh cNoise, so prev starts at 0.
    const double hp = x - n.prev;
    n.prev = x;
    return 0.6 * hp * std::exp(-70.0 * t);
}

std::vector<mod::sSample> Instruments(float brightness) {
    std::vector<double> lead;
    // Odd harmonics weigh 1/k and even ones brightness/2 divided by k, all tilted by
    // brightness^(0.35(k-1)); lower brightness thins the even and upper partials.
    for (int k = 1; k <= 12; ++k)
        lead.push_back((k % 2 ? 1.0 : brightness * 0.5) / k * std::pow(brightness, (k - 1) * 0.35));
    std::vector<double> bass;
    for (int k = 1; k <= 10; ++k) bass.push_back((k == 1 ? 1.6 : 1.0) / k);
    std::vector<double> chord;
    // sin(πk/4) is zero for k = 4, 8 and 12, so those harmonics drop out of the chord tone.
    for (int k = 1; k <= 12; ++k) chord.push_back(std::sin(kPi * k * 0.25) / k);
    return {Tonal("lead", Cycle(32, lead), 24, 0.72, 44),   Tonal("bass", Cycle(64, bass), 40, 0.6, 52),
            Tonal("chord", Cycle(32, chord), 48, 0.45, 20), Drum("kick", 64, 0.30, kDrumLowNote, Kick),
            Drum("snare", 44, 0.22, kDrumHighNote, Snare),  Drum("hat", 22, 0.07, kDrumHighNote, Hat)};
}

// Semitones above C of a note name's letter and accidental; returns the
// number of characters read, 0 when it is no note.
int ParsePitchClass(const std::string& s, size_t pos, int& pc) {
    // Semitones above C for a to g; a following '#' raises and a lowercase 'b' lowers by one,
    // wrapping mod 12, e.g. "Bb" gives (11 + 11) % 12 = 10.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};
    if (pos >= s.size()) return 0;
    const char c = static_cast<char>(std::tolower(s[pos]));
    if (c < 'a' || c > 'g') return 0;
    pc = kSteps[c - 'a'];
    if (pos + 1 < s.size() && s[pos + 1] == '#') {
        pc = (pc + 1) % 12;
        return 2;
    }
    if (pos + 1 < s.size() && s[pos + 1] == 'b') {
        pc = (pc + 11) % 12;
        return 2;
    }
    return 1;
}

struct sChord {
    int root = 0;   // pitch class
    int third = 4;  // semitones
    int top = 7;    // second arpeggio step: fifth, or the seventh for 7-chords
};

// Reads a root, then one of the qualities "", m, 7, m7, sus or dim; anything else fails. For
// example, "F#m7" gives root 6, third 3 and top 10.
bool ParseChord(const std::string& s, sChord& c) {
    const int n = ParsePitchClass(s, 0, c.root);
    if (!n) return false;
    const std::string q = s.substr(n);
    if (q.empty()) return true;
    if (q == "m") {
        c.third = 3;
        return true;
    }
    if (q == "7") {
        c.top = 10;
        return true;
    }
    if (q == "m7") {
        c.third = 3;
        c.top = 10;
        return true;
    }
    if (q == "sus") {
        c.third = 5;
        return true;
    }
    if (q == "dim") {
        c.third = 3;
        c.top = 6;
        return true;
    }
    return false;
}

// Melody note ("c5", "f#4") to a module note for the 32-sample lead cycle (C-1 = C3).
bool ParseNote(const std::string& s, int& note) {
    int pc = 0;
    const int n = ParsePitchClass(s, 0, pc);
    if (!n || s.size() != static_cast<size_t>(n + 1) || !std::isdigit(static_cast<unsigned char>(s[n])))
        return false;
    // Only one octave digit is accepted and octave 3 is note 0, so "c5" gives 24 and "f#4" gives
    // 18; results outside 0..mod::kNotes-1 fail.
    note = (s[n] - '0' - 3) * 12 + pc;
    return note >= 0 && note < mod::kNotes;
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string t;
    while (std::getline(in, t, sep))
        if (!t.empty()) out.push_back(t);
    return out;
}

class cComposer {
public:
    cComposer(const sSong& song, std::string& error) : m_Song(song), m_Error(error) {}

    // Writes the bass, chords and drums of all four bars first, then the melody; the last bar
    // takes the song's fill figure when the section asks for one. On the first parse error it
    // returns false with m_Error set, and p may be partly written.
    bool Section(const sSection& sec, mod::sPattern& p) {
        std::vector<sChord> perBar[4];
        if (!Chords(sec.chords, perBar)) return false;
        for (int bar = 0; bar < 4; ++bar) {
            Bass(perBar[bar], bar, p);
            ChordTrack(perBar[bar], bar, p);
            Drums(sec.fill && bar == 3 ? m_Song.fill : m_Song.drums, bar, p);
        }
        return Melody(sec.melody, p);
    }

private:
    bool Fail(const std::string& what) {
        m_Error = m_Song.file + ": " + what;
        return false;
    }

    // Needs exactly four space-separated bars; a bar may hold several chords split by '/', e.g. "C
    // Am/F G7 C" puts two chords in the second bar.
    bool Chords(const std::string& text, std::vector<sChord> (&perBar)[4]) {
        const std::vector<std::string> bars = Split(text, ' ');
        if (bars.size() != 4) return Fail("a section needs four chords: '" + text + "'");
        for (int b = 0; b < 4; ++b)
            for (const std::string& name : Split(bars[b], '/')) {
                sChord c;
                if (!ParseChord(name, c)) return Fail("unknown chord '" + name + "'");
                perBar[b].push_back(c);
            }
        return true;
    }

    static const sChord& ChordAt(const std::vector<sChord>& bar, int step) {
        // Spreads a bar's chords evenly over its 16 steps: with two chords, steps 0..7 take the
        // first and steps 8..15 the second.
        return bar[std::min<size_t>(bar.size() - 1, static_cast<size_t>(step) * bar.size() / 16)];
    }

    // Bass root between E2 and D#3; the 64-sample cycle sounds an octave lower (C-1 = C2).
    void Bass(const std::vector<sChord>& bar, int index, mod::sPattern& p) {
        for (int k = 0; k < 16; ++k) {
            const sChord& c = ChordAt(bar, k);
            // Roots below E are raised an octave, so the bass root stays at pitch classes 4..15, E
            // up to D#.
            const int root = c.root >= 4 ? c.root : c.root + 12;
            int offset = -1;
            switch (m_Song.bass[k]) {
                case 'R':
                    offset = 0;
                    break;
                case '3':
                    offset = c.third;
                    break;
                case '5':
                    offset = 7;
                    break;
                case '7':
                    offset = 10;
                    break;
                case 'O':
                    offset = 12;
                    break;
                // '-' puts a volume effect on the bass cell without a note; any other unlisted
                // character leaves the cell empty, so the previous note rings on.
                case '-':
                    p.cells[index * 16 + k][1].effect = kVolume;
                    break;
            }
            if (offset >= 0) {
                p.cells[index * 16 + k][1].sample = kBass;
                p.cells[index * 16 + k][1].note = root + offset;
            }
        }
    }

    void ChordTrack(const std::vector<sChord>& bar, int index, mod::sPattern& p) {
        // Rows between chord strikes; with two chords half is 8, so the chord sample is struck on
        // rows 0 and 8 of the bar.
        const int half = 16 / static_cast<int>(bar.size());
        for (int k = 0; k < 16; ++k) {
            const sChord& c = ChordAt(bar, k);
            mod::sCell& cell = p.cells[index * 16 + k][2];
            if (k % half == 0) {
                cell.sample = kChord;
                cell.note = c.root;
            }
            // The arpeggio is set on every row because an effect acts only on its own row; its
            // nibbles are the third and top intervals, so a minor triad gives 0x37.
            cell.effect = kArpeggio;
            cell.param = (c.third << 4) | c.top;
        }
    }

    void Drums(const std::string& figure, int index, mod::sPattern& p) {
        for (int k = 0; k < 16; ++k) {
            mod::sCell& cell = p.cells[index * 16 + k][3];
            // K is kick, S snare and h hat; H is a hat whose channel volume is set to 40 instead
            // of the sample's 22. Other characters leave a rest.
            switch (figure[k]) {
                case 'K':
                    cell.sample = kKick;
                    cell.note = kDrumLowNote;
                    break;
                case 'S':
                    cell.sample = kSnare;
                    cell.note = kDrumHighNote;
                    break;
                case 'h':
                    cell.sample = kHat;
                    cell.note = kDrumHighNote;
                    break;
                case 'H':
                    cell.sample = kHat;
                    cell.note = kDrumHighNote;
                    cell.effect = kVolume;
                    cell.param = 40;
                    break;
            }
        }
    }

    bool MelodyStep(const std::string& token, int row, mod::sPattern& p) {
        mod::sCell& cell = p.cells[row][0];
        // '.' leaves the row empty so the previous note sounds on, and '-' silences the lead with
        // volume 0.
        if (token == ".") return true;
        if (token == "-") {
            cell.effect = kVolume;
            cell.param = 0;
            return true;
        }
        int note = 0;
        if (!ParseNote(token, note)) return Fail("bad melody note '" + token + "'");
        cell.sample = kLead;
        cell.note = note;
        return true;
    }

    // An empty melody leaves channel 0 empty. "|" bar marks are dropped, and each of the remaining
    // 32 eighths fills rows 2i and 2i+1, either as one token on row 2i or as "a/b" split over both
    // rows.
    bool Melody(const std::string& text, mod::sPattern& p) {
        if (text.empty()) return true;
        const std::vector<std::string> tokens = Split(text, ' ');
        std::vector<std::string> steps;
        for (const std::string& t : tokens)
            if (t != "|") steps.push_back(t);
        if (steps.size() != 32) return Fail("a melody needs 32 eighths: '" + text + "'");
        for (int i = 0; i < 32; ++i) {
            const std::vector<std::string> halves = Split(steps[i], '/');
            if (halves.size() == 2) {
                if (!MelodyStep(halves[0], 2 * i, p) || !MelodyStep(halves[1], 2 * i + 1, p)) return false;
            } else if (!MelodyStep(steps[i], 2 * i, p)) {
                return false;
            }
        }
        AddVibrato(p);
        return true;
    }

    // Notes held longer than a beat get a gentle vibrato after their start.
    static void AddVibrato(mod::sPattern& p) {
        // A note restarts the count and a volume effect ends the note; each empty row from the
        // third after a note's start gets vibrato 0x42 (speed 4, depth 2).
        int since = 0;
        bool sounding = false;
        for (int r = 0; r < mod::kRows; ++r) {
            mod::sCell& c = p.cells[r][0];
            if (c.note >= 0) {
                since = 0;
                sounding = true;
            } else if (c.effect == kVolume)
                sounding = false;
            else if (sounding && ++since >= 3) {
                c.effect = kVibrato;
                c.param = 0x42;
            }
        }
    }

    const sSong& m_Song;
    std::string& m_Error;
};

// The song's end loops: a free effect slot on the last row jumps to order 0.
void AddLoopJump(mod::sPattern& p) {
    // Tries the drum, bass, melody and chord channels in turn for a cell with neither effect nor
    // parameter; B with parameter 0 jumps back to order 0. If no cell is free, the drum cell's
    // effect is overwritten and its parameter zeroed.
    for (int ch : {3, 1, 0, 2}) {
        mod::sCell& c = p.cells[mod::kRows - 1][ch];
        if (c.effect == 0 && c.param == 0) {
            c.effect = kJump;
            return;
        }
    }
    p.cells[mod::kRows - 1][3].effect = kJump;
    p.cells[mod::kRows - 1][3].param = 0;
}

// F06 sets six ticks per row, and F with the song's tempo (32 or more) sets beats per minute,
// which is why Compose rejects tempos below 32. Both overwrite any effect on the row-0 bass and
// drum cells.
void AddTempo(mod::sPattern& p, int tempo) {
    p.cells[0][1].effect = kSpeed;
    p.cells[0][1].param = 6;
    p.cells[0][3].effect = kSpeed;
    p.cells[0][3].param = tempo;
}

}  // namespace

bool Compose(const sSong& song, mod::sModule& out, std::string& error) {
    // The bass, drum and fill figures are later indexed by steps 0..15 without further checks, so
    // their lengths are verified here.
    if (song.bass.size() != 16 || song.drums.size() != 16 || song.fill.size() != 16) {
        error = song.file + ": bass, drums and fill need 16 steps";
        return false;
    }
    if (song.tempo < 32 || song.tempo > 255 || song.order.empty() || song.order.size() > 127) {
        error = song.file + ": tempo or order out of range";
        return false;
    }
    out = mod::sModule();
    out.title = song.title;
    out.samples = Instruments(song.leadBrightness);
    cComposer composer(song, error);
    std::map<char, int> made;
    for (size_t i = 0; i < song.order.size(); ++i) {
        const char letter = song.order[i];
        const auto sec = song.sections.find(letter);
        if (sec == song.sections.end()) {
            error = song.file + ": no section '" + std::string(1, letter) + "'";
            return false;
        }
        // The first and the last order get patterns of their own: they carry
        // the tempo and the jump back.
        const bool own = i == 0 || i + 1 == song.order.size();
        // For example, order "AABA" gives the first A pattern 0 (its own), the second A pattern 1
        // (remembered for later middle A's), B pattern 2 and the final A pattern 3.
        if (!own && made.count(letter)) {
            out.orders.push_back(made[letter]);
            continue;
        }
        mod::sPattern p;
        if (!composer.Section(sec->second, p)) return false;
        if (i == 0) AddTempo(p, song.tempo);
        if (i + 1 == song.order.size()) AddLoopJump(p);
        out.patterns.push_back(p);
        const int index = static_cast<int>(out.patterns.size()) - 1;
        if (!own) made[letter] = index;
        out.orders.push_back(index);
    }
    return true;
}

}  // namespace music
