#include "engine/sound/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vok {
namespace {

constexpr uint32_t kKindMask = 0xF0000000u;
constexpr uint32_t kIndexMask = 0x0FFFFFFFu;
constexpr uint32_t kKindSample = 0x10000000u;
constexpr uint32_t kKindChannel = 0x20000000u;
constexpr uint32_t kKindModule = 0x40000000u;

constexpr int kStreamBuffers = 4;
constexpr size_t kStreamFrames = 2048;  // about 46 ms per buffer
constexpr auto kStreamPeriod = std::chrono::milliseconds(20);
constexpr float kSpeedOfSound = 343.3f;

bool NoError() { return alGetError() == AL_NO_ERROR; }

ALint SourceState(ALuint source) {
    ALint state = AL_INITIAL;
    if (source) alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

ALint SourceInt(ALuint source, ALenum param) {
    ALint value = 0;
    alGetSourcei(source, param, &value);
    return value;
}

void DeleteSource(ALuint* source) {
    if (!*source) return;
    alSourceStop(*source);
    alSourcei(*source, AL_BUFFER, 0);
    alDeleteSources(1, source);
    *source = 0;
}

}  // namespace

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

cAudio::cAudio() = default;

cAudio::~cAudio() {
    if (m_Stream.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Quit = true;
        }
        m_Wake.notify_all();
        m_Stream.join();
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto& entry : m_Modules) {
        sModule& m = *entry.second;
        StopModule(&m);
        DeleteSource(&m.source);
        if (!m.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(m.buffers.size()), m.buffers.data());
        openmpt_module_destroy(m.mod);
    }
    m_Modules.clear();
    for (auto& entry : m_Samples) {
        for (sSlot& slot : entry.second->slots) DeleteSource(&slot.source);
        if (entry.second->buffer) alDeleteBuffers(1, &entry.second->buffer);
    }
    m_Samples.clear();
    Close();
}

// ---------------------------------------------------------------------------
// Device

bool cAudio::Open() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Device) return true;
    m_Device = alcOpenDevice(nullptr);
    if (!m_Device) return false;
    const ALCint attributes[] = {ALC_FREQUENCY, kRate, 0};
    m_Context = alcCreateContext(m_Device, attributes);
    if (!m_Context || !alcMakeContextCurrent(m_Context)) {
        Close();
        return false;
    }
    if (alcIsExtensionPresent(m_Device, "ALC_SOFT_pause_device")) {
        m_PauseDevice =
            reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(m_Device, "alcDevicePauseSOFT"));
        m_ResumeDevice =
            reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(m_Device, "alcDeviceResumeSOFT"));
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alGetError();
    m_Quit = false;
    m_Stream = std::thread([this] { StreamLoop(); });
    return true;
}

void cAudio::Close() {
    if (m_Context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_Context);
        m_Context = nullptr;
    }
    if (m_Device) alcCloseDevice(m_Device);
    m_Device = nullptr;
    m_PauseDevice = m_ResumeDevice = nullptr;
}

bool cAudio::Start() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Device || !m_ResumeDevice) return false;
    m_ResumeDevice(m_Device);
    return true;
}

bool cAudio::Pause() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Device || !m_PauseDevice) return false;
    m_PauseDevice(m_Device);
    return true;
}

bool cAudio::GetInfo(sDeviceInfo* info) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Device || !info) return false;
    const ALCchar* name = alcGetString(m_Device, ALC_DEVICE_SPECIFIER);
    const ALchar* version = alGetString(AL_VERSION);
    info->name = name ? name : "";
    info->version = version ? version : "";
    ALCint rate = 0;
    alcGetIntegerv(m_Device, ALC_FREQUENCY, 1, &rate);
    info->rate = rate;
    return true;
}

// ---------------------------------------------------------------------------
// Volumes and 3D

bool cAudio::SetGlobalVolume(eVolumeGroup group, int value) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Volume[group] = std::max(0, std::min(value, 100));
    UpdateGains();
    return true;
}

int cAudio::GetGlobalVolume(eVolumeGroup group) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Volume[group];
}

bool cAudio::Set3DFactors(float distance, float rolloff, float doppler) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (distance == 0.f || rolloff > 10.f || doppler > 10.f) return false;
    if (distance > 0.f) m_Distance = distance;
    if (rolloff >= 0.f) m_Rolloff = rolloff;
    if (doppler >= 0.f) m_Doppler = doppler;
    return true;
}

bool cAudio::Get3DFactors(float* distance, float* rolloff, float* doppler) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (distance) *distance = m_Distance;
    if (rolloff) *rolloff = m_Rolloff;
    if (doppler) *doppler = m_Doppler;
    return true;
}

bool cAudio::Apply3D() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Device) return false;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alSpeedOfSound(kSpeedOfSound / m_Distance);
    alDopplerFactor(m_Doppler);
    for (auto& entry : m_Samples)
        for (const sSlot& slot : entry.second->slots)
            if (slot.source && slot.positioned) alSourcef(slot.source, AL_ROLLOFF_FACTOR, m_Rolloff);
    return NoError();
}

bool cAudio::SetListener(const vec3& position, const vec3& front, const vec3& top) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Device) return false;
    const ALfloat orientation[] = {front.x, front.y, front.z, top.x, top.y, top.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
    return NoError();
}

float cAudio::SampleGain(const sSlot& slot) const { return slot.volume * m_Volume[e_grpSample] / 100.f; }
float cAudio::MusicGain(const sModule& module) const { return module.volume * m_Volume[e_grpMusic] / 100.f; }

void cAudio::UpdateGains() {
    for (auto& entry : m_Samples)
        for (const sSlot& slot : entry.second->slots)
            if (slot.source) alSourcef(slot.source, AL_GAIN, SampleGain(slot));
    for (auto& entry : m_Modules)
        if (entry.second->source) alSourcef(entry.second->source, AL_GAIN, MusicGain(*entry.second));
}

// ---------------------------------------------------------------------------
// Samples and their playback slots

uint32_t cAudio::NextHandle(uint32_t kind, uint32_t* counter) {
    *counter = (*counter % kIndexMask) + 1;
    return kind | *counter;
}

uint32_t cAudio::SampleLoad(sPcm&& pcm, int maxPlaybacks, unsigned flags) {
    if (pcm.Frames() == 0 || pcm.channels < 1 || pcm.channels > 2) return 0;
    std::lock_guard<std::mutex> lock(m_Lock);
    auto sample = std::make_unique<sSample>();
    sample->info = {flags, pcm.rate, pcm.channels, std::max(1, maxPlaybacks), pcm.FileBytes()};
    if (m_Device) {
        alGetError();
        alGenBuffers(1, &sample->buffer);
        const ALenum format = pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        alBufferData(sample->buffer, format, pcm.samples.data(),
                     static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
        if (!NoError()) {
            if (sample->buffer) alDeleteBuffers(1, &sample->buffer);
            return 0;
        }
    }
    const uint32_t handle = NextHandle(kKindSample, &m_NextSample);
    m_Samples[handle] = std::move(sample);
    return handle;
}

bool cAudio::SampleFree(uint32_t handle) {
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto it = m_Samples.find(handle);
    if (it == m_Samples.end()) return false;
    for (sSlot& slot : it->second->slots) DeleteSource(&slot.source);
    if (it->second->buffer) alDeleteBuffers(1, &it->second->buffer);
    m_Samples.erase(it);
    return true;
}

bool cAudio::SampleGetInfo(uint32_t handle, sSampleInfo* info) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto it = m_Samples.find(handle);
    if (it == m_Samples.end() || !info) return false;
    *info = it->second->info;
    return true;
}

// A slot is busy while it waits for its first play or while it plays or is
// paused.
bool cAudio::SlotBusy(const sSlot& slot) const {
    if (slot.handle == 0) return false;
    if (!slot.started) return true;
    const ALint state = SourceState(slot.source);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void cAudio::ResetSlot(sSlot* slot, uint32_t handle) {
    if (slot->source) alSourceStop(slot->source);
    const ALuint source = slot->source;
    *slot = sSlot{};
    slot->source = source;
    slot->handle = handle;
}

void cAudio::ReleaseSlot(sSlot* slot) {
    if (slot->source) alSourceStop(slot->source);
    slot->handle = 0;
    slot->started = false;
}

uint32_t cAudio::SampleGetChannel(uint32_t handle) {
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto it = m_Samples.find(handle);
    if (it == m_Samples.end()) return 0;
    sSample& sample = *it->second;
    sSlot* pick = nullptr;
    for (sSlot& slot : sample.slots)
        if (!SlotBusy(slot)) {
            pick = &slot;
            break;
        }
    if (!pick && static_cast<int>(sample.slots.size()) < sample.info.max) {
        sample.slots.emplace_back();
        pick = &sample.slots.back();
    }
    if (!pick) {
        // Every slot is busy: take over the one that has played longest.
        ALint longest = -1;
        for (sSlot& slot : sample.slots) {
            const ALint offset = slot.source && slot.started ? SourceInt(slot.source, AL_SAMPLE_OFFSET) : 0;
            if (offset > longest) {
                longest = offset;
                pick = &slot;
            }
        }
    }
    ResetSlot(pick, NextHandle(kKindChannel, &m_NextChannel));
    return pick->handle;
}

cAudio::sSlot* cAudio::FindSlot(uint32_t channel, sSample** owner) const {
    if ((channel & kKindMask) != kKindChannel) return nullptr;
    for (auto& entry : m_Samples)
        for (sSlot& slot : entry.second->slots)
            if (slot.handle == channel) {
                if (owner) *owner = entry.second.get();
                return &slot;
            }
    return nullptr;
}

cAudio::sModule* cAudio::FindModule(uint32_t handle) const {
    const auto it = m_Modules.find(handle);
    return it == m_Modules.end() ? nullptr : it->second.get();
}

// A new source, or one taken from a slot that is idle when the library has
// no more to give.
unsigned cAudio::AcquireSource() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (NoError() && source) return source;
    for (auto& entry : m_Samples)
        for (sSlot& slot : entry.second->slots)
            if (slot.source && !SlotBusy(slot)) {
                source = slot.source;
                slot.source = 0;
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
                return source;
            }
    return 0;
}

void cAudio::ApplySlot(const sSlot& slot) {
    const ALuint s = slot.source;
    alSourcef(s, AL_GAIN, SampleGain(slot));
    alSourcei(s, AL_LOOPING, slot.loop ? AL_TRUE : AL_FALSE);
    if (slot.positioned) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(s, AL_POSITION, slot.position.x, slot.position.y, slot.position.z);
        alSourcef(s, AL_ROLLOFF_FACTOR, m_Rolloff);
        if (slot.minDistance >= 0.f) alSourcef(s, AL_REFERENCE_DISTANCE, slot.minDistance);
        if (slot.maxDistance >= 0.f) alSourcef(s, AL_MAX_DISTANCE, slot.maxDistance);
    } else {
        // Panning: a listener-relative source on the unit circle in front.
        const float pan = std::max(-1.f, std::min(slot.pan, 1.f));
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, pan, 0.f, -std::sqrt(1.f - pan * pan));
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.f);
    }
}

bool cAudio::PlaySlot(sSample* sample, sSlot* slot, bool restart) {
    if (!m_Device) return false;
    if (!slot->source) {
        slot->source = AcquireSource();
        if (!slot->source) return false;
        alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(sample->buffer));
    }
    const ALint state = SourceState(slot->source);
    if (state == AL_PLAYING && !restart) return true;
    ApplySlot(*slot);
    if (restart && state != AL_STOPPED && state != AL_INITIAL) alSourceRewind(slot->source);
    alSourcePlay(slot->source);
    slot->started = true;
    return NoError();
}

// ---------------------------------------------------------------------------
// Channels

bool cAudio::ChannelPlay(uint32_t channel, bool restart) {
    std::lock_guard<std::mutex> lock(m_Lock);
    sSample* sample = nullptr;
    if (sSlot* slot = FindSlot(channel, &sample)) return PlaySlot(sample, slot, restart);
    if (sModule* module = FindModule(channel)) return PlayModule(module);
    return false;
}

bool cAudio::ChannelPause(uint32_t channel) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (sSlot* slot = FindSlot(channel)) {
        if (SourceState(slot->source) != AL_PLAYING) return false;
        alSourcePause(slot->source);
        return NoError();
    }
    sModule* module = FindModule(channel);
    if (!module || !module->playing || module->paused) return false;
    alSourcePause(module->source);
    module->paused = true;
    return true;
}

bool cAudio::ChannelStop(uint32_t channel) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (sSlot* slot = FindSlot(channel)) {
        ReleaseSlot(slot);
        return true;
    }
    sModule* module = FindModule(channel);
    if (!module) return false;
    StopModule(module);
    return true;
}

int cAudio::ChannelIsActive(uint32_t channel) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (const sSlot* slot = FindSlot(channel)) {
        if (!slot->started) return e_chStopped;
        const ALint state = SourceState(slot->source);
        return state == AL_PLAYING ? e_chPlaying : state == AL_PAUSED ? e_chPaused : e_chStopped;
    }
    const sModule* module = FindModule(channel);
    if (!module || !module->playing) return e_chStopped;
    return module->paused ? e_chPaused : e_chPlaying;
}

bool cAudio::ChannelGetFlags(uint32_t channel, unsigned* flags) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    sSample* sample = nullptr;
    if (const sSlot* slot = FindSlot(channel, &sample)) {
        if (flags) *flags = sample->info.flags | (slot->loop ? kSampleLoop : 0u);
        return true;
    }
    if (!FindModule(channel)) return false;
    if (flags) *flags = 0;
    return true;
}

long long cAudio::ChannelGetPosition(uint32_t channel) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    sSample* sample = nullptr;
    if (const sSlot* slot = FindSlot(channel, &sample))
        return slot->source ? static_cast<long long>(SourceInt(slot->source, AL_SAMPLE_OFFSET)) *
                                  sample->info.channels * 2
                            : 0;
    const sModule* module = FindModule(channel);
    if (!module) return -1;
    return static_cast<long long>(openmpt_module_get_position_seconds(module->mod) * kRate) * 4;
}

bool cAudio::ChannelSetLoop(uint32_t channel, bool loop) {
    std::lock_guard<std::mutex> lock(m_Lock);
    sSlot* slot = FindSlot(channel);
    if (!slot) return false;
    slot->loop = loop;
    if (slot->source) alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    return true;
}

bool cAudio::ChannelSetVolume(uint32_t channel, float volume) {
    std::lock_guard<std::mutex> lock(m_Lock);
    volume = std::max(0.f, std::min(volume, 1.f));
    if (sSlot* slot = FindSlot(channel)) {
        slot->volume = volume;
        if (slot->source) alSourcef(slot->source, AL_GAIN, SampleGain(*slot));
        return true;
    }
    sModule* module = FindModule(channel);
    if (!module) return false;
    module->volume = volume;
    module->sliding = false;
    if (module->source) alSourcef(module->source, AL_GAIN, MusicGain(*module));
    return true;
}

bool cAudio::ChannelGetVolume(uint32_t channel, float* volume) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    float value = 0.f;
    if (const sSlot* slot = FindSlot(channel))
        value = slot->volume;
    else if (const sModule* module = FindModule(channel))
        value = module->volume;
    else
        return false;
    if (volume) *volume = value;
    return true;
}

bool cAudio::ChannelSetPan(uint32_t channel, float pan) {
    std::lock_guard<std::mutex> lock(m_Lock);
    sSample* sample = nullptr;
    sSlot* slot = FindSlot(channel, &sample);
    if (!slot) return false;
    slot->pan = std::max(-1.f, std::min(pan, 1.f));
    slot->positioned = false;
    if (slot->source) ApplySlot(*slot);
    return true;
}

bool cAudio::ChannelSetPosition3D(uint32_t channel, const vec3& position) {
    std::lock_guard<std::mutex> lock(m_Lock);
    sSample* sample = nullptr;
    sSlot* slot = FindSlot(channel, &sample);
    if (!slot) return false;
    slot->positioned = true;
    slot->position = position;
    if (slot->source) ApplySlot(*slot);
    return true;
}

bool cAudio::ChannelSet3DAttributes(uint32_t channel, float minDistance, float maxDistance) {
    std::lock_guard<std::mutex> lock(m_Lock);
    sSample* sample = nullptr;
    sSlot* slot = FindSlot(channel, &sample);
    if (!slot) return false;
    slot->minDistance = minDistance;
    slot->maxDistance = maxDistance;
    if (slot->source) ApplySlot(*slot);
    return true;
}

bool cAudio::ChannelSlideVolume(uint32_t channel, float target, int milliseconds) {
    std::lock_guard<std::mutex> lock(m_Lock);
    sModule* module = FindModule(channel);
    if (!module) return false;
    module->slideFrom = module->volume;
    module->slideTo = target < 0.f ? 0.f : std::min(target, 1.f);
    module->stopAfterSlide = target < 0.f;
    module->slideFrames = std::max<long long>(1, static_cast<long long>(milliseconds) * kRate / 1000);
    module->slideDone = 0;
    module->sliding = true;
    return true;
}

// ---------------------------------------------------------------------------
// Modules

uint32_t cAudio::MusicLoad(const void* data, size_t size) {
    if (!data || size == 0) return 0;
    int error = 0;
    openmpt_module* mod =
        openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
    if (!mod) return 0;
    // Game music repeats by itself; linear interpolation keeps the sound of
    // the original samples.
    openmpt_module_set_repeat_count(mod, -1);
    openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 2);
    auto module = std::make_unique<sModule>();
    module->mod = mod;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Device) {
        alGetError();
        alGenSources(1, &module->source);
        module->buffers.resize(kStreamBuffers);
        alGenBuffers(kStreamBuffers, module->buffers.data());
        if (!NoError()) {
            DeleteSource(&module->source);
            alDeleteBuffers(kStreamBuffers, module->buffers.data());
            openmpt_module_destroy(mod);
            return 0;
        }
        module->idle = module->buffers;
        alSourcei(module->source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(module->source, AL_ROLLOFF_FACTOR, 0.f);
        alSourcef(module->source, AL_GAIN, MusicGain(*module));
    }
    const uint32_t handle = NextHandle(kKindModule, &m_NextModule);
    m_Modules[handle] = std::move(module);
    return handle;
}

bool cAudio::MusicFree(uint32_t handle) {
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto it = m_Modules.find(handle);
    if (it == m_Modules.end()) return false;
    sModule& m = *it->second;
    StopModule(&m);
    DeleteSource(&m.source);
    if (!m.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(m.buffers.size()), m.buffers.data());
    openmpt_module_destroy(m.mod);
    m_Modules.erase(it);
    return true;
}

int cAudio::MusicGetOrder(uint32_t handle) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    const sModule* module = FindModule(handle);
    return module ? openmpt_module_get_current_order(module->mod) : -1;
}

bool cAudio::MusicSetOrder(uint32_t handle, int order) {
    std::lock_guard<std::mutex> lock(m_Lock);
    sModule* module = FindModule(handle);
    if (!module || order < 0 || order >= openmpt_module_get_num_orders(module->mod)) return false;
    openmpt_module_set_position_order_row(module->mod, order, 0);
    if (module->playing) {
        // Drop what was rendered from the old position.
        const bool paused = module->paused;
        StopModule(module);
        module->playing = true;
        module->paused = paused;
        Refill(module);
    }
    return true;
}

long long cAudio::MusicLengthBytes(uint32_t handle) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    const sModule* module = FindModule(handle);
    if (!module) return -1;
    return static_cast<long long>(openmpt_module_get_duration_seconds(module->mod) * kRate) * 4;
}

bool cAudio::PlayModule(sModule* module) {
    if (!m_Device || !module->source) return false;
    if (module->playing && !module->paused) return true;
    // Refill also resumes a paused source.
    module->playing = true;
    module->paused = false;
    Refill(module);
    return module->playing;
}

void cAudio::StopModule(sModule* module) {
    module->playing = false;
    module->paused = false;
    module->sliding = false;
    if (!module->source) return;
    alSourceStop(module->source);
    ALint queued = SourceInt(module->source, AL_BUFFERS_QUEUED);
    while (queued-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(module->source, 1, &buffer);
        if (buffer) module->idle.push_back(buffer);
    }
}

size_t cAudio::RenderChunk(sModule* module, unsigned buffer) {
    module->scratch.resize(kStreamFrames * 2);
    const size_t frames =
        openmpt_module_read_interleaved_stereo(module->mod, kRate, kStreamFrames, module->scratch.data());
    if (frames > 0)
        alBufferData(buffer, AL_FORMAT_STEREO16, module->scratch.data(), static_cast<ALsizei>(frames * 4),
                     kRate);
    return frames;
}

// Moves the slide on by the frames just rendered; true when the channel
// must stop now.
static bool AdvanceSlide(float* volume, bool* sliding, long long* done, long long total, float from, float to,
                         bool stopAfter, size_t frames) {
    *done = std::min(total, *done + static_cast<long long>(frames));
    *volume = from + (to - from) * static_cast<float>(*done) / static_cast<float>(total);
    if (*done < total) return false;
    *sliding = false;
    return stopAfter;
}

void cAudio::Refill(sModule* module) {
    if (!module->playing || module->paused || !module->source) return;
    ALint processed = SourceInt(module->source, AL_BUFFERS_PROCESSED);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(module->source, 1, &buffer);
        if (buffer) module->idle.push_back(buffer);
    }
    while (!module->idle.empty()) {
        const ALuint buffer = module->idle.back();
        const size_t frames = RenderChunk(module, buffer);
        if (frames == 0) break;
        module->idle.pop_back();
        alSourceQueueBuffers(module->source, 1, &buffer);
        if (module->sliding) {
            const bool stop =
                AdvanceSlide(&module->volume, &module->sliding, &module->slideDone, module->slideFrames,
                             module->slideFrom, module->slideTo, module->stopAfterSlide, frames);
            alSourcef(module->source, AL_GAIN, MusicGain(*module));
            if (stop) {
                StopModule(module);
                return;
            }
        }
    }
    const ALint queued = SourceInt(module->source, AL_BUFFERS_QUEUED);
    if (queued == 0) {
        module->playing = false;  // the module has ended
        return;
    }
    // Starts the queue, or picks it up again after running dry.
    if (SourceState(module->source) != AL_PLAYING) alSourcePlay(module->source);
    alGetError();
}

void cAudio::StreamLoop() {
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_Quit) {
        for (auto& entry : m_Modules) Refill(entry.second.get());
        m_Wake.wait_for(lock, kStreamPeriod, [this] { return m_Quit; });
    }
}

}  // namespace vok
