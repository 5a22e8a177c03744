/*
 * Renders an sSound. Render sizes a float buffer to the latest voice end, or to the loop length
 * plus 0.1 s, and mixes each voice into it through RenderVoice. It then either folds the buffer
 * into a seamless loop and normalises it, or normalises it and fades its edges. Each voice runs
 * its own oscillator or sample-and-hold noise, pitch slide, vibrato, optional low-pass and
 * high-pass filters, envelope and tremolo, sample by sample. The noise is seeded from a hash of
 * the sound's name plus the voice index, so the output depends only on the table. WriteWav
 * converts the result to 16-bit mono and writes it through libsndfile.
 */
#include "tools/sfxgen/synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace sfx {
namespace {

constexpr double kTwoPi = 6.283185307179586;

uint32_t HashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    // A zero hash becomes 1 because a xorshift state of 0 stays 0 and would give constant noise.
    return h ? h : 1u;
}

// xorshift32: tiny, and identical on every platform.
struct cNoise {
    uint32_t state;
    explicit cNoise(uint32_t seed) : state(seed ? seed : 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 and subtracting 1 maps the 32-bit state into -1..1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Two-pole state-variable filter; cheap to retune every sample.
struct cFilter {
    float low = 0.0f, band = 0.0f;
    float LowPass(float in, float cutoff) {
        // The coefficient is 2·sin(π·fc/fs); capping fc at fs/6, which is 7350 Hz, keeps it at
        // most 2·sin(π/6) = 1.
        const float f = 2.0f * std::sin(static_cast<float>(kTwoPi) * 0.5f *
                                        std::min(cutoff, kSampleRate / 6.0f) / kSampleRate);
        low += f * band;
        const float high = in - low - 0.7f * band;
        band += f * high;
        return low;
    }
};

struct cHighPass {
    float prevIn = 0.0f, prevOut = 0.0f;
    float Step(float in, float cutoff) {
        const float rc = 1.0f / (static_cast<float>(kTwoPi) * cutoff);
        // One-pole high-pass: at 1500 Hz, rc ≈ 1.06e-4 s and a ≈ 0.82, so slow changes die away
        // while fast ones pass.
        const float a = rc / (rc + 1.0f / kSampleRate);
        prevOut = a * (prevOut + in - prevIn);
        prevIn = in;
        return prevOut;
    }
};

float Envelope(const sVoice& v, float t) {
    // With attack 0 this test never passes, so there is no division by zero; a zero hold skips the
    // punch stage the same way.
    if (t < v.attack) return t / v.attack;
    t -= v.attack;
    if (t < v.hold) return 1.0f + v.punch * (1.0f - t / v.hold);
    t -= v.hold;
    if (t >= v.decay) return 0.0f;
    const float x = 1.0f - t / v.decay;
    return x * x;
}

float Lerp(float a, float b, float x) { return a + (b - a) * x; }

float Oscillator(eWave wave, double phase, float duty) {
    switch (wave) {
        case eWave::Square:
            return phase < duty ? 1.0f : -1.0f;
        case eWave::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case eWave::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case eWave::Triangle:
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case eWave::Noise:
            return 0.0f;
    }
    return 0.0f;
}

void RenderVoice(const sVoice& v, uint32_t seed, std::vector<float>& out) {
    const int first = static_cast<int>(v.start * kSampleRate);
    const int count = static_cast<int>(v.Length() * kSampleRate);
    const float len = v.Length();
    cNoise noise(seed);
    cFilter lp;
    cHighPass hp;
    double phase = 0.0;
    float held = noise.Next();
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float x = t / len;
        float f = v.freqEnd > 0.0f ? v.freq * std::pow(v.freqEnd / v.freq, x) : v.freq;
        if (v.vibDepth > 0.0f)
            f *= std::pow(2.0f, v.vibDepth / 12.0f * std::sin(static_cast<float>(kTwoPi) * v.vibRate * t));
        phase += f / kSampleRate;
        float s;
        if (v.wave == eWave::Noise) {
            // A new random value is drawn each time the phase wraps, so freq is the rate of new
            // values: 9000 Hz gives one about every 4.9 samples.
            if (phase >= 1.0) held = noise.Next();
            s = held;
        } else {
            s = Oscillator(v.wave, phase - std::floor(phase),
                           v.dutyEnd < 0.0f ? v.duty : Lerp(v.duty, v.dutyEnd, x));
        }
        phase -= std::floor(phase);
        if (v.lowpass > 0.0f)
            s = lp.LowPass(
                s, v.lowpassEnd > 0.0f ? v.lowpass * std::pow(v.lowpassEnd / v.lowpass, x) : v.lowpass);
        if (v.highpass > 0.0f) s = hp.Step(s, v.highpass);
        float amp = Envelope(v, t) * v.volume;
        if (v.tremDepth > 0.0f)
            amp *= 1.0f - v.tremDepth * 0.5f * (1.0f + std::sin(static_cast<float>(kTwoPi) * v.tremRate * t));
        out[first + i] += s * amp;
    }
}

void Normalise(std::vector<float>& buf, float level) {
    float peak = 0.0f;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    if (peak <= 0.0f) return;
    const float g = level / peak;
    for (float& s : buf) s *= g;
}

// Short ramps at both ends so that no sound starts or stops with a click.
void Declick(std::vector<float>& buf) {
    // The fade-in is 1 ms (44 samples) and the fade-out 5 ms (220), each capped at a quarter of
    // the buffer.
    const int in = std::min<int>(static_cast<int>(buf.size()) / 4, kSampleRate / 1000);
    const int out = std::min<int>(static_cast<int>(buf.size()) / 4, kSampleRate / 200);
    for (int i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / out;
}

// Folds the rendered tail into the head: the sample after the last one is
// then the first one, so the sound repeats without a seam.
std::vector<float> MakeLoop(const std::vector<float>& buf, int length) {
    // The cross-fade is at most 0.1 s and never longer than the tail rendered beyond length.
    const int fade = std::min<int>(kSampleRate / 10, static_cast<int>(buf.size()) - length);
    std::vector<float> out(buf.begin(), buf.begin() + length);
    for (int i = 0; i < fade; ++i) {
        const float x = static_cast<float>(i) / fade;
        out[i] = buf[i] * x + buf[length + i] * (1.0f - x);
    }
    return out;
}

}  // namespace

std::vector<float> Render(const sSound& sound) {
    // Loops render 0.1 s past their length so that MakeLoop has a tail to fold back.
    float end = sound.loop ? sound.loopLength + 0.1f : 0.0f;
    for (const sVoice& v : sound.voices) end = std::max(end, v.start + v.Length());
    std::vector<float> buf(static_cast<size_t>(end * kSampleRate) + 1, 0.0f);
    const uint32_t seed = HashName(sound.name);
    for (size_t i = 0; i < sound.voices.size(); ++i)
        RenderVoice(sound.voices[i], seed + static_cast<uint32_t>(i) * 7919u, buf);
    if (sound.loop) {
        buf = MakeLoop(buf, static_cast<int>(sound.loopLength * kSampleRate));
        // Loops skip Declick, because fading both ends to zero would leave a dip at the seam.
        Normalise(buf, sound.level);
    } else {
        Normalise(buf, sound.level);
        Declick(buf);
    }
    return buf;
}

bool WriteWav(const sSound& sound, const std::string& path) {
    const std::vector<float> buf = Render(sound);
    std::vector<short> pcm(buf.size());
    for (size_t i = 0; i < buf.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(buf[i], -1.0f, 1.0f) * 32767.0f));
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const sf_count_t written = sf_writef_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    return sf_close(f) == 0 && written == static_cast<sf_count_t>(pcm.size());
}

}  // namespace sfx
