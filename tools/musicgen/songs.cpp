// The game's seven pieces. Section I is each song's intro (no melody); the
// order strings run about a minute to a minute and a half before the jump
// back to the start.
#include "tools/musicgen/song.h"

namespace music {

// Each block fills a fresh sSong and pushes a copy, so nothing carries over between songs. The
// vector order is the order in which main lists and writes them.
std::vector<sSong> GameSongs() {
    std::vector<sSong> songs;
    {
        // Title screen: C major, unhurried.
        sSong s;
        // The file name doubles as the output name, so main writes music000.mod.
        s.file = "music000";
        s.title = "morning lights";
        s.tempo = 112;
        s.leadBrightness = 0.35f;
        // Bass and drum strings have 16 steps, one bar, repeated every bar. Here the root falls on
        // step 1, the fifth on steps 7 and 15, and the octave on step 9.
        s.bass = "R.....5.O.....5.";
        s.drums = "K...h...S...h.h.";
        // The fill keeps the first half of the drum bar and turns the second half into snares,
        // ending on four sixteenth-note hits.
        s.fill = "K...h...S.S.SSSS";
        // The intro has chords but an empty melody, so channel 1 stays silent there. Fill is left
        // at false.
        s.sections['I'] = {"C Am F G", ""};
        // Each melody holds 32 entries in four groups of eight, one group of eighth notes per bar,
        // matching the four chords.
        s.sections['A'] = {
            "C Am F G",
            "g4 . c5 . e5 . d5 c5 | e5 . . . a4 . - . | f4 a4 c5 . a5 . g5 f5 | e5 . d5 . . . - ."};
        s.sections['B'] = {
            "F G Em Am",
            "a4 . c5 . f5 . e5 . | d5 . b4 . g4 . . . | g4 b4 e5 . g5 . e5 . | c5 . . . a4 . - ."};
        // C/Em splits bar three into half a bar of C and half a bar of Em. The trailing true makes
        // bar four play the fill.
        s.sections['C'] = {
            "Dm G C/Em Am",
            "f5 . e5 d5 e5 . f5 . | g5 . . . d5 . b4 . | c5 . e5 . g5 . e5 . | a5 . . . . . - .", true};
        s.sections['D'] = {"F G C C",
                           "a5 . g5 . f5 . e5 . | d5 . e5 . f5 . d5 . | e5 . . . c5 . . . | - . . . - . . .",
                           true};
        // Nine sections of four bars make 36 bars, or 144 beats. At 112 beats per minute that is
        // about 77 seconds before the jump back to the intro.
        s.order = "IAABACABD";
        songs.push_back(s);
    }
    {
        // Boss fights: D minor, driving eighths.
        sSong s;
        s.file = "music001";
        s.title = "iron heart";
        s.tempo = 140;
        s.leadBrightness = 0.9f;
        // A note falls on every even step: mostly root, with the octave on step 9 and the fifth on
        // step 13, giving steady eighths.
        s.bass = "R.R.R.R.O.R.5.R.";
        s.drums = "K.h.S.h.K.KhS.hH";
        s.fill = "K.S.S.S.SSSSK.SS";
        s.sections['I'] = {"Dm Dm Bb A", ""};
        s.sections['A'] = {
            "Dm Dm Bb A",
            "d5 . a4 . d5 . e5 f5 | e5 . d5 . c5 . a4 . | bb4 . d5 . f5 . bb5 . | a5 . . . e5 . c#5 ."};
        s.sections['B'] = {
            "Gm Dm A Dm", "g5 . f5 . e5 . d5 . | f5 . . . a4 . . . | e5 . c#5 . a4 . e5 . | d5 . . . - . - .",
            true};
        s.sections['C'] = {
            "Bb C Dm Dm",
            "d5 . f5 . bb5 . a5 . | g5 . e5 . c5 . e5 . | f5 . e5 d5 e5 . a4 . | d5 . . . . . - ."};
        // Paired sixteenths such as g4/a4 count as one entry, so each bar still has eight.
        // Adjacent literals join into one string.
        s.sections['D'] = {"Gm A Dm A7",
                           "g4/a4 bb4 a4 g4 f4 . e4 . | e4/f4 g4 f4 e4 c#4 . a4 . | d5 . f5 . a5 . f5 . | "
                           "e5 . c#5 . a4 . - .",
                           true};
        // Ten sections make 40 bars, or 160 beats; at 140 per minute that is about 69 seconds.
        s.order = "IAABACABCD";
        songs.push_back(s);
    }
    {
        // Levels with an even number: G major, bright.
        sSong s;
        s.file = "music002";
        s.title = "open field";
        s.tempo = 128;
        s.leadBrightness = 0.6f;
        // The root falls on steps 1, 5 and 9, the octave on 7 and 15, and the fifth on 13.
        s.bass = "R...R.O.R...5.O.";
        s.drums = "K.h.S.h.K.K.S.h.";
        s.fill = "K.h.S.h.K.S.SSHH";
        s.sections['I'] = {"G Em C D", ""};
        s.sections['A'] = {
            "G Em C D",
            "b4 . d5 . g5 . f#5 . | e5 . b4 . . . - . | c5 . e5 . a5 . g5 . | f#5 . e5 . d5 . - ."};
        // A note followed by two holds lasts three eighths, so the notes cross the beat.
        s.sections['B'] = {
            "C D Bm Em",
            "e5 . . g5 . . e5 . | f#5 . . a5 . . f#5 . | d5 . f#5 . b5 . a5 . | g5 . . . . . - .", true};
        // Both G/Em and C/D split their bars into two half-bar chords.
        s.sections['C'] = {
            "Am D G/Em C/D",
            "a4 . c5 . e5 . a5 . | f#5 . d5 . a4 . d5 . | g5 . f#5 . e5 . d5 . | c5 . b4 . a4 . - ."};
        s.sections['D'] = {"C D G G",
                           "e5/f#5 g5 . e5 c5 . e5 . | d5/e5 f#5 . d5 a4 . d5 . | g5 . d5 . b4 . d5 . | "
                           "g4 . . . - . . .",
                           true};
        // Nine sections make 144 beats; at 128 per minute that is 67.5 seconds.
        s.order = "IAABACABD";
        songs.push_back(s);
    }
    {
        // Levels with an odd number: E minor, a little swing in the bass.
        sSong s;
        s.file = "music003";
        s.title = "glass garden";
        s.tempo = 118;
        s.leadBrightness = 0.45f;
        // Bass notes fall three steps apart, then two (steps 1, 4, 7, then 9, 12, 15), which makes
        // each half bar uneven.
        s.bass = "R..R..5.R..O..5.";
        s.drums = "K.h.S.hKK.h.S.hh";
        s.fill = "K.h.S.hKK.S.SSSS";
        s.sections['I'] = {"Em Em C D", ""};
        s.sections['A'] = {
            "Em Em C D",
            "e5 . . g5 . . b4 . | e5 . d5 . b4 . - . | c5 . e5 . g5 . e5 . | f#5 . . . d5 . - ."};
        s.sections['B'] = {
            "Am Em C B",
            "a4 . c5 . e5 . a5 . | g5 . e5 . b4 . . . | c5 . e5 . g5 . e5 . | d#5 . . . f#5 . - .", true};
        s.sections['C'] = {
            "C D G Em",
            "g5 . e5 . c5 . e5 . | f#5 . d5 . a4 . d5 . | b4 . d5 . g5 . b5 . | e5 . . . - . - ."};
        s.sections['D'] = {
            "Am B7 Em Em",
            "c5 . b4 . a4 . e5 . | d#5 . f#5 . a5 . f#5 . | g5 . f#5 . e5 . b4 . | e5 . . . - . . .", true};
        // Ten sections make 160 beats; at 118 per minute that is about 81 seconds.
        s.order = "IAABACABCD";
        songs.push_back(s);
    }
    {
        // Scroller stages: A minor, fast.
        sSong s;
        s.file = "music004";
        s.title = "night run";
        s.tempo = 150;
        s.leadBrightness = 0.8f;
        // Root and octave alternate on every even step.
        s.bass = "R.O.R.O.R.O.R.O.";
        s.drums = "K.h.S.h.K.h.S.hS";
        s.fill = "K.S.S.SSK.SSSSSS";
        s.sections['I'] = {"Am F C G", ""};
        s.sections['A'] = {
            "Am F C G",
            "a4 . c5 . e5 . a5 . | a5 . g5 . f5 . c5 . | e5 . g5 . c5 . e5 . | d5 . b4 . g4 . b4 ."};
        // A repeated name such as e5 e5 gives two separate attacks, whereas e5 followed by . holds
        // one note.
        s.sections['B'] = {
            "Am F G E",
            "e5 e5 . e5 d5 c5 d5 . | c5 c5 . c5 a4 f4 a4 . | b4 b4 . d5 g5 . f5 . | e5 . . . g#4 . b4 .",
            true};
        s.sections['C'] = {
            "F G Am Am",
            "c5 . d5 . e5 . f5 . | g5 . f5 . e5 . d5 . | e5 . a4 . c5 . e5 . | a5 . . . - . - ."};
        s.sections['D'] = {"Dm E Am Am",
                           "f5/e5 d5 a4 d5 f5 . a5 . | g#5/f#5 e5 b4 e5 g#5 . b5 . | a5 . e5 . c5 . e5 . | "
                           "a4 . . . - . . .",
                           true};
        // Ten sections make 160 beats; at 150 per minute that is 64 seconds.
        s.order = "IAABACABCD";
        songs.push_back(s);
    }
    {
        // The foundry's levels: E minor over a hammering bass, heavy and steady.
        sSong s;
        s.file = "music005";
        s.title = "anvil song";
        s.tempo = 122;
        s.leadBrightness = 0.75f;
        // Every even step has a note, mostly root, with the octave on steps 5 and 15 and the fifth
        // on step 13.
        s.bass = "R.R.O.R.R.R.5.O.";
        s.drums = "K.h.S.hhK.K.S.h.";
        s.fill = "K.h.S.hhS.S.SSSS";
        s.sections['I'] = {"Em C D Em", ""};
        s.sections['A'] = {
            "Em C D Em",
            "e5 . . e5 g5 . e5 . | c5 . . . e5 . g5 . | f#5 . d5 . a4 . d5 . | e5 . . . b4 . - ."};
        s.sections['B'] = {
            "Am Em B Em",
            "a4 . c5 . e5 . a5 . | g5 . . . e5 . b4 . | b4 . d#5 . f#5 . a5 . | g5 . f#5 . e5 . - .", true};
        s.sections['C'] = {
            "C D Bm Em",
            "g5 . . . e5 . c5 . | a5 . . . f#5 . d5 . | b5 . a5 . f#5 . d5 . | e5 . . . - . - ."};
        s.sections['D'] = {"Am B7 Em Em",
                           "c5/d5 e5 . c5 a4 . e5 . | d#5/e5 f#5 . d#5 b4 . f#5 . | e5 . b4 . g4 . b4 . | "
                           "e4 . . . - . . .",
                           true};
        // Ten sections make 160 beats; at 122 per minute that is about 79 seconds.
        s.order = "IAABACABCD";
        songs.push_back(s);
    }
    {
        // The reef's levels: F major, slow and rocking like a swell.
        sSong s;
        s.file = "music006";
        s.title = "tide pool";
        s.tempo = 104;
        s.leadBrightness = 0.3f;
        // The third on step 15 takes the place of the fifth used on step 7.
        s.bass = "R.....5.O.....3.";
        s.drums = "K...h.h.S...h.hh";
        s.fill = "K...h.h.S.S.S.SS";
        s.sections['I'] = {"F Dm Bb C", ""};
        s.sections['A'] = {
            "F Dm Bb C", "c5 . . a4 . . c5 . | d5 . . . f5 . - . | d5 . f5 . bb5 . a5 . | g5 . . . e5 . - ."};
        s.sections['B'] = {
            "Bb F Gm C", "f5 . . d5 . . bb4 . | c5 . . . a4 . . . | bb4 . d5 . g5 . f5 . | e5 . . . c5 . - .",
            true};
        s.sections['C'] = {
            "Dm Am Bb F",
            "a5 . . f5 . . d5 . | e5 . . . c5 . a4 . | d5 . f5 . bb5 . a5 . | f5 . . . - . - ."};
        s.sections['D'] = {"Gm C F F",
                           "bb4/c5 d5 . bb4 g4 . d5 . | c5/d5 e5 . c5 g4 . e5 . | f5 . c5 . a4 . c5 . | "
                           "f4 . . . - . . .",
                           true};
        // Nine sections make 144 beats; at 104 per minute that is about 83 seconds.
        s.order = "IAABACABD";
        songs.push_back(s);
    }
    return songs;
}

}  // namespace music
