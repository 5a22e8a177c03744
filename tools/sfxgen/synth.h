// A small effect synthesiser: a sound is a handful of voices (oscillator or
// noise, each with its own pitch slide, vibrato, duty sweep, envelope and
// filters) mixed, normalised and written as 16-bit mono samples. Everything
// is computed from the parameters and a seed taken from the sound's name, so
// the same table always renders the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

constexpr int kSampleRate = 44100;

enum class eWave { Square, Saw, Sine, Triangle, Noise };

struct sVoice {
    float start = 0.0f;  // seconds after the sound starts
    eWave wave = eWave::Square;
    float freq = 440.0f;    // Hz at the voice start (for noise: sample-and-hold rate)
    float freqEnd = 0.0f;   // > 0: exponential slide to this frequency over the voice
    float vibDepth = 0.0f;  // semitones
    float vibRate = 0.0f;   // Hz
    float duty = 0.5f;      // square pulse width at the start ...
    float dutyEnd = -1.0f;  // ... and at the end (< 0: constant)
    float attack = 0.003f;  // seconds, linear rise
    float hold = 0.0f;      // seconds at full level
    float decay = 0.2f;     // seconds, falling to silence
    float punch = 0.0f;     // extra level at the start of the hold, fading over it
    float volume = 1.0f;
    float lowpass = 0.0f;     // cutoff Hz at the start (0: off)
    float lowpassEnd = 0.0f;  // cutoff Hz at the end (0: constant)
    float highpass = 0.0f;    // cutoff Hz (0: off)
    float tremDepth = 0.0f;   // 0..1
    float tremRate = 0.0f;    // Hz
    float Length() const { return attack + hold + decay; }
};

struct sSound {
    std::string name;
    std::vector<sVoice> voices;
    float level = 0.8f;       // peak after normalisation
    bool loop = false;        // seamless loop: the tail is cross-faded into the head
    float loopLength = 0.0f;  // seconds, for loops
};

// Renders the sound to samples in -1..1.
std::vector<float> Render(const sSound& sound);

// Renders and writes a 16-bit PCM mono WAV file. Returns false on failure.
bool WriteWav(const sSound& sound, const std::string& path);

// The game's effects in table order, then the two interface sounds.
std::vector<sSound> GameSounds();

}  // namespace sfx
