// The private parts of cAudio shared by its files: handle kinds, stream
// sizes, the records behind sample, channel and module handles, and small
// OpenAL helpers. audio.cpp holds the device, volumes and 3D set-up,
// audio_channels.cpp the samples and their playback channels, audio_music.cpp
// the modules and the thread that streams them.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <libopenmpt/libopenmpt.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/sound/audio.h"

namespace vok {
namespace audio {

inline constexpr uint32_t kKindMask = 0xF0000000u;
inline constexpr uint32_t kIndexMask = 0x0FFFFFFFu;
inline constexpr uint32_t kKindSample = 0x10000000u;
inline constexpr uint32_t kKindChannel = 0x20000000u;
inline constexpr uint32_t kKindModule = 0x40000000u;

inline constexpr int kStreamBuffers = 4;
inline constexpr size_t kStreamFrames = 2048;  // about 46 ms per buffer
inline constexpr auto kStreamPeriod = std::chrono::milliseconds(20);
inline constexpr float kSpeedOfSound = 343.3f;

inline bool NoError() { return alGetError() == AL_NO_ERROR; }

inline ALint SourceState(ALuint source) {
    ALint state = AL_INITIAL;
    if (source) alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

inline ALint SourceInt(ALuint source, ALenum param) {
    ALint value = 0;
    alGetSourcei(source, param, &value);
    return value;
}

inline void DeleteSource(ALuint* source) {
    if (!*source) return;
    alSourceStop(*source);
    alSourcei(*source, AL_BUFFER, 0);
    alDeleteSources(1, source);
    *source = 0;
}

}  // namespace audio

struct cAudio::sSlot {
    uint32_t handle = 0;   // 0: free
    ALuint source = 0;     // made at the first play
    bool started = false;  // played since it was handed out
    bool loop = false;
    float volume = 1.f;
    float pan = 0.f;
    bool positioned = false;
    vec3 position{};
    float minDistance = -1.f;
    float maxDistance = -1.f;
};

struct cAudio::sSample {
    ALuint buffer = 0;
    sSampleInfo info;
    std::vector<sSlot> slots;
};

struct cAudio::sModule {
    openmpt_module* mod = nullptr;
    ALuint source = 0;
    std::vector<ALuint> buffers;
    std::vector<ALuint> idle;  // buffers not queued
    bool playing = false;
    bool paused = false;
    float volume = 1.f;
    // Volume slide, counted in rendered frames.
    bool sliding = false;
    bool stopAfterSlide = false;
    float slideFrom = 0.f, slideTo = 0.f;
    long long slideFrames = 0, slideDone = 0;
    std::vector<int16_t> scratch;
};

}  // namespace vok
