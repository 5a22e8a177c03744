// Samples, their playback slots and the channels that address them.
#include "engine/sound/audio.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/sound/audio_parts.h"

namespace vok {

using namespace audio;

// Handles are the kind bits OR a counter that cycles through 1..kIndexMask and never reaches 0.
// For example, the first channel handle is 0x20000001. When the counter stands at 0x0FFFFFFF, the
// modulo brings it back to 1.
uint32_t cAudio::NextHandle(uint32_t kind, uint32_t* counter) {
    *counter = (*counter % kIndexMask) + 1;
    return kind | *counter;
}

// A sample is refused when it has no frames or has other than one or two channels. Without a
// device only the info record is kept, so the handle still resolves. The handle is taken only
// after the AL buffer has loaded, so a failed load uses up no handle number.
uint32_t cAudio::SampleLoad(sPcm&& pcm, int maxPlaybacks, unsigned flags) {
    if (pcm.Frames() == 0 || pcm.channels < 1 || pcm.channels > 2) return 0;
    std::lock_guard<std::mutex> lock(m_Lock);
    auto sample = std::make_unique<sSample>();
    // The playback limit is raised to at least 1, so SampleGetChannel can always create a first
    // slot.
    sample->info = {flags, pcm.rate, pcm.channels, std::max(1, maxPlaybacks), pcm.FileBytes()};
    if (m_Device) {
        // This clears any earlier error flag, so NoError below judges only alGenBuffers and
        // alBufferData.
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

// Every slot's source is deleted before the buffer, because OpenAL refuses to delete a buffer
// still attached to a source. All channel handles of the sample stop resolving once the record is
// erased.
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
    // A slot with handle 0 is free.
    if (slot.handle == 0) return false;
    // A slot handed out but never played counts as busy, so a new channel is not given away again
    // before its first ChannelPlay.
    if (!slot.started) return true;
    const ALint state = SourceState(slot.source);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// The AL source is kept for reuse while every per-channel setting returns to its default. Giving
// the slot a new handle makes the previous owner's handle unresolvable in FindSlot.
void cAudio::ResetSlot(sSlot* slot, uint32_t handle) {
    if (slot->source) alSourceStop(slot->source);
    const ALuint source = slot->source;
    *slot = sSlot{};
    slot->source = source;
    slot->handle = handle;
}

// Unlike ResetSlot, this keeps the settings and the source; clearing the handle frees the slot and
// makes the stopped channel's handle invalid.
void cAudio::ReleaseSlot(sSlot* slot) {
    if (slot->source) alSourceStop(slot->source);
    slot->handle = 0;
    slot->started = false;
}

// A slot is chosen in this order: the first slot that is not busy, then a new slot while fewer
// than info.max exist, and only then a takeover.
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
            // Slots without a source or not yet started count as offset 0. Because of the strict
            // comparison below, ties go to the earliest slot in the vector.
            const ALint offset = slot.source && slot.started ? SourceInt(slot.source, AL_SAMPLE_OFFSET) : 0;
            if (offset > longest) {
                longest = offset;
                pick = &slot;
            }
        }
    }
    // Every call hands out a fresh handle, even when the slot was already free.
    ResetSlot(pick, NextHandle(kKindChannel, &m_NextChannel));
    return pick->handle;
}

// The kind bits reject sample and module handles at once. Channel handles are found by a linear
// scan over every slot of every sample.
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
    // The error flag is cleared so that NoError reflects only this alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (NoError() && source) return source;
    // When the library gives no more sources, one is taken from any slot that is not busy; that
    // slot gets a new source at its next play.
    for (auto& entry : m_Samples)
        for (sSlot& slot : entry.second->slots)
            if (slot.source && !SlotBusy(slot)) {
                source = slot.source;
                slot.source = 0;
                alSourceStop(source);
                // The old buffer is detached so that PlaySlot can attach the buffer of its own
                // sample.
                alSourcei(source, AL_BUFFER, 0);
                return source;
            }
    return 0;
}

// Volume, loop and placement are all pushed from the slot record. That is why the setters can
// change the record alone while there is no source, and let this run at play time.
void cAudio::ApplySlot(const sSlot& slot) {
    const ALuint s = slot.source;
    alSourcef(s, AL_GAIN, SampleGain(slot));
    alSourcei(s, AL_LOOPING, slot.loop ? AL_TRUE : AL_FALSE);
    if (slot.positioned) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(s, AL_POSITION, slot.position.x, slot.position.y, slot.position.z);
        alSourcef(s, AL_ROLLOFF_FACTOR, m_Rolloff);
        // Negative distances mean never set, so the source keeps its current values.
        if (slot.minDistance >= 0.f) alSourcef(s, AL_REFERENCE_DISTANCE, slot.minDistance);
        if (slot.maxDistance >= 0.f) alSourcef(s, AL_MAX_DISTANCE, slot.maxDistance);
    } else {
        // Panning: a listener-relative source on the unit circle in front.
        const float pan = std::max(-1.f, std::min(slot.pan, 1.f));
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        // For example, pan 0.6 gives position (0.6, 0, -0.8). The source stays at distance 1 on
        // the listener's front half, and roll-off 0 removes distance attenuation.
        alSource3f(s, AL_POSITION, pan, 0.f, -std::sqrt(1.f - pan * pan));
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.f);
    }
}

// Without a device, playing fails even though the handle is valid.
bool cAudio::PlaySlot(sSample* sample, sSlot* slot, bool restart) {
    if (!m_Device) return false;
    if (!slot->source) {
        slot->source = AcquireSource();
        if (!slot->source) return false;
        alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(sample->buffer));
    }
    const ALint state = SourceState(slot->source);
    // A channel already playing is left alone unless a restart is asked for.
    if (state == AL_PLAYING && !restart) return true;
    ApplySlot(*slot);
    // Only a playing or paused source needs rewinding; alSourcePlay starts a stopped or initial
    // source from the beginning anyway.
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
    // The slot is looked up first. Handle kinds differ, so at most one of the two lookups can
    // match.
    if (sSlot* slot = FindSlot(channel, &sample)) return PlaySlot(sample, slot, restart);
    if (sModule* module = FindModule(channel)) return PlayModule(module);
    return false;
}

bool cAudio::ChannelPause(uint32_t channel) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (sSlot* slot = FindSlot(channel)) {
        // A slot that has no source yet reads as AL_INITIAL, so pausing it fails.
        if (SourceState(slot->source) != AL_PLAYING) return false;
        alSourcePause(slot->source);
        return NoError();
    }
    sModule* module = FindModule(channel);
    // A module can be paused only while it is playing and not already paused.
    if (!module || !module->playing || module->paused) return false;
    alSourcePause(module->source);
    module->paused = true;
    return true;
}

bool cAudio::ChannelStop(uint32_t channel) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (sSlot* slot = FindSlot(channel)) {
        // After a stop the channel handle no longer resolves, since ReleaseSlot clears it.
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
        // A slot that has been handed out but never played reports stopped here, although SlotBusy
        // counts it as busy.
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
        // The channel's own loop flag is merged into the flags kept from loading. Modules report
        // no flags.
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
    // AL_SAMPLE_OFFSET counts frames, so the bytes are frames × channels × 2. For example, offset
    // 1000 of a stereo sample gives 4000.
    if (const sSlot* slot = FindSlot(channel, &sample))
        return slot->source ? static_cast<long long>(SourceInt(slot->source, AL_SAMPLE_OFFSET)) *
                                  sample->info.channels * 2
                            : 0;
    const sModule* module = FindModule(channel);
    if (!module) return -1;
    // The module's play position in seconds becomes frames at kRate, then ×4 for 16-bit stereo.
    // For example, 2.5 s gives 110250 × 4 = 441000.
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
    // The volume is clamped to 0..1 for both slots and modules.
    volume = std::max(0.f, std::min(volume, 1.f));
    if (sSlot* slot = FindSlot(channel)) {
        slot->volume = volume;
        if (slot->source) alSourcef(slot->source, AL_GAIN, SampleGain(*slot));
        return true;
    }
    sModule* module = FindModule(channel);
    if (!module) return false;
    module->volume = volume;
    // An explicit volume cancels any running slide, so the stream thread no longer overwrites it.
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
    // Setting a pan turns the channel back from 3D placement into panning.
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
    // A 3D position replaces panning until ChannelSetPan is called again.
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
    // The distances are stored as given; a negative value leaves the source's current distance
    // untouched in ApplySlot.
    slot->minDistance = minDistance;
    slot->maxDistance = maxDistance;
    if (slot->source) ApplySlot(*slot);
    return true;
}

// The inner block releases the lock before calling ChannelSetVolume, which takes it again;
// std::mutex is not recursive.
bool cAudio::ChannelSetRestVolume(uint32_t channel, float volume) {
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        sModule* module = FindModule(channel);
        if (!module) return false;
        if (module->sliding) {
            // During a slide to silence the new volume is ignored, so the slide still ends in a
            // stop.
            if (!module->stopAfterSlide) module->slideTo = std::max(0.f, std::min(volume, 1.f));
            return true;
        }
    }
    return ChannelSetVolume(channel, volume);
}

bool cAudio::ChannelSlideVolume(uint32_t channel, float target, int milliseconds) {
    std::lock_guard<std::mutex> lock(m_Lock);
    sModule* module = FindModule(channel);
    if (!module) return false;
    module->slideFrom = module->volume;
    // A negative target means slide to 0 and then stop; targets above 1 are clamped.
    module->slideTo = target < 0.f ? 0.f : std::min(target, 1.f);
    module->stopAfterSlide = target < 0.f;
    // For example, 500 ms gives 500 × 44100 / 1000 = 22050 frames. A time of 0 still counts as 1
    // frame, so the slide ends at the next rendered chunk. The stream thread advances the slide in
    // Refill.
    module->slideFrames = std::max<long long>(1, static_cast<long long>(milliseconds) * kRate / 1000);
    module->slideDone = 0;
    module->sliding = true;
    return true;
}

}  // namespace vok
