// The audio layer's device, volume groups and 3D set-up (samples and channels:
// audio_channels.cpp; modules and their stream: audio_music.cpp).
#include "engine/sound/audio.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/sound/audio_parts.h"

namespace vok {

using namespace audio;

cAudio::cAudio() = default;

// Joins the stream thread before touching anything it uses, then frees each module's and sample's
// sources before their buffers, since OpenAL refuses to delete a buffer still attached to a
// source. Close runs last because these AL calls need the context to still be current.
cAudio::~cAudio() {
    // The thread is joinable only after a successful Open started it.
    if (m_Stream.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            // m_Quit is set under the lock so the waiting StreamLoop cannot miss it between its
            // check and its wait; the notify follows once the lock is released.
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
    // A second Open while the device exists is a no-op that succeeds.
    if (m_Device) return true;
    m_Device = alcOpenDevice(nullptr);
    if (!m_Device) return false;
    // The attribute list is zero-terminated and asks for the kRate mixing frequency.
    const ALCint attributes[] = {ALC_FREQUENCY, kRate, 0};
    m_Context = alcCreateContext(m_Device, attributes);
    if (!m_Context || !alcMakeContextCurrent(m_Context)) {
        // Close clears m_Device, so a later Open tries again from scratch.
        Close();
        return false;
    }
    // Without this extension both pointers stay null, and Start and Pause then return false.
    if (alcIsExtensionPresent(m_Device, "ALC_SOFT_pause_device")) {
        m_PauseDevice =
            reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(m_Device, "alcDevicePauseSOFT"));
        m_ResumeDevice =
            reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(m_Device, "alcDeviceResumeSOFT"));
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Clears any pending AL error so that later NoError checks report only their own calls.
    alGetError();
    m_Quit = false;
    // The thread starts last, once the context is current and m_Quit is reset.
    m_Stream = std::thread([this] { StreamLoop(); });
    return true;
}

// Takes no lock: Open and the destructor call it while already holding m_Lock. The context is
// detached before it is destroyed.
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
    // Clamped to 0..100, so 150 stores 100 and -5 stores 0.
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
    // A zero distance is refused because Apply3D divides by it. A negative value keeps the current
    // setting, so (-1, 2, -1) changes only the rolloff.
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

// Values stored by Set3DFactors reach the device only here. A distance factor of 2 halves the
// speed of sound. Rolloff is applied only to positioned slots.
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

// Gain is the item's own volume scaled by its group's percentage: volume 0.8 with group volume 50
// gives 0.4.
float cAudio::SampleGain(const sSlot& slot) const { return slot.volume * m_Volume[e_grpSample] / 100.f; }
float cAudio::MusicGain(const sModule& module) const { return module.volume * m_Volume[e_grpMusic] / 100.f; }

// Called with m_Lock held. It reapplies the gain to every live source, so a group volume change
// also reaches sounds that are already playing.
void cAudio::UpdateGains() {
    for (auto& entry : m_Samples)
        for (const sSlot& slot : entry.second->slots)
            if (slot.source) alSourcef(slot.source, AL_GAIN, SampleGain(slot));
    for (auto& entry : m_Modules)
        if (entry.second->source) alSourcef(entry.second->source, AL_GAIN, MusicGain(*entry.second));
}

}  // namespace vok
