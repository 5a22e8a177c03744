// The output layer under the sound manager: OpenAL Soft for playback,
// libopenmpt for tracker modules. Everything is addressed by 32-bit handles
// (0 = none), so the manager's tables hold plain numbers:
//   samples   - decoded sounds, each with a bounded set of playback slots;
//   channels  - one playback of a sample (a slot); when all slots of a
//               sample are busy, the one that has played longest is taken
//               over and its old handle stops working;
//   modules   - tracker music, rendered by our own stream thread into queued
//               AL buffers, repeating endlessly; a module is its own channel.
//
// Without an output device the layer still loads samples and modules and
// hands out handles, so names and ids resolve the same; playing simply
// reports failure. One mutex guards every record and every AL call; the
// stream thread takes it for each refill.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/vmath.h"
#include "engine/sound/decode.h"

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;
typedef struct openmpt_module openmpt_module;

namespace vok {

// Sample flags kept from loading, and the channel's loop flag.
constexpr unsigned kSampleLoop = 4;
constexpr unsigned kSample3D = 8;
constexpr unsigned kSampleOverPos = 0x20000;

// Channel states.
enum eChannelState { e_chStopped = 0, e_chPlaying = 1, e_chPaused = 3 };

// Volume groups of the global volumes.
enum eVolumeGroup { e_grpSample = 0, e_grpMusic = 1 };

struct sSampleInfo {
    unsigned flags = 0;
    int rate = 0;
    int channels = 0;
    int max = 0;
    size_t lengthBytes = 0;  // in the file's own sample size
};

struct sDeviceInfo {
    std::string name;     // the device's description
    std::string version;  // the library's version text
    int rate = 0;
};

class cAudio {
public:
    static constexpr int kRate = 44100;

    cAudio();
    ~cAudio();
    cAudio(const cAudio&) = delete;
    cAudio& operator=(const cAudio&) = delete;

    // Opens the default device; false leaves the layer working without output.
    bool Open();
    bool HasDevice() const { return m_Device != nullptr; }
    bool Start();  // resume all output
    bool Pause();  // pause all output, positions kept
    bool GetInfo(sDeviceInfo* info) const;

    // Global volumes, 0..100; they are kept with or without a device.
    bool SetGlobalVolume(eVolumeGroup group, int value);
    int GetGlobalVolume(eVolumeGroup group) const;

    // 3D: meters per unit, roll-off and Doppler factors (a negative value
    // keeps the current one). They take effect at Apply3D.
    bool Set3DFactors(float distance, float rolloff, float doppler);
    bool Get3DFactors(float* distance, float* rolloff, float* doppler) const;
    bool Apply3D();
    bool SetListener(const vec3& position, const vec3& front, const vec3& top);

    uint32_t SampleLoad(sPcm&& pcm, int maxPlaybacks, unsigned flags);
    bool SampleFree(uint32_t sample);
    bool SampleGetInfo(uint32_t sample, sSampleInfo* info) const;
    uint32_t SampleGetChannel(uint32_t sample);

    // Channels: sample playbacks and modules alike.
    bool ChannelPlay(uint32_t channel, bool restart);
    bool ChannelPause(uint32_t channel);
    bool ChannelStop(uint32_t channel);
    int ChannelIsActive(uint32_t channel) const;
    bool ChannelGetFlags(uint32_t channel, unsigned* flags) const;
    // Bytes of 16-bit output played (samples) or rendered (modules); -1 for
    // a bad handle.
    long long ChannelGetPosition(uint32_t channel) const;
    bool ChannelSetLoop(uint32_t channel, bool loop);
    bool ChannelSetVolume(uint32_t channel, float volume);  // 0..1
    bool ChannelGetVolume(uint32_t channel, float* volume) const;
    bool ChannelSetPan(uint32_t channel, float pan);  // -1 left .. 1 right
    bool ChannelSetPosition3D(uint32_t channel, const vec3& position);
    bool ChannelSet3DAttributes(uint32_t channel, float minDistance, float maxDistance);
    // Modules only: a linear volume slide over the given time, measured in
    // mixed samples (so it pauses with the output). A negative target slides
    // to silence and then stops the channel.
    bool ChannelSlideVolume(uint32_t channel, float target, int milliseconds);
    // Modules only: the volume a channel rests at, without cutting a slide
    // short. A slide up ends at the new volume instead; a slide to silence
    // goes on and stops the channel. Without a slide it is ChannelSetVolume.
    bool ChannelSetRestVolume(uint32_t channel, float volume);

    uint32_t MusicLoad(const void* data, size_t size);
    bool MusicFree(uint32_t music);
    int MusicGetOrder(uint32_t music) const;  // -1 for a bad handle
    bool MusicSetOrder(uint32_t music, int order);
    long long MusicLengthBytes(uint32_t music) const;  // 16-bit stereo at kRate

private:
    struct sSlot;
    struct sSample;
    struct sModule;

    sSlot* FindSlot(uint32_t channel, sSample** owner = nullptr) const;
    sModule* FindModule(uint32_t handle) const;
    uint32_t NextHandle(uint32_t kind, uint32_t* counter);
    unsigned AcquireSource();
    bool SlotBusy(const sSlot& slot) const;
    void ResetSlot(sSlot* slot, uint32_t handle);
    void ReleaseSlot(sSlot* slot);
    void ApplySlot(const sSlot& slot);
    float SampleGain(const sSlot& slot) const;
    float MusicGain(const sModule& module) const;
    void UpdateGains();
    bool PlaySlot(sSample* sample, sSlot* slot, bool restart);
    bool PlayModule(sModule* module);
    void StopModule(sModule* module);
    void Refill(sModule* module);
    size_t RenderChunk(sModule* module, unsigned buffer);
    void StreamLoop();
    void Close();

    mutable std::mutex m_Lock;
    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;
    void (*m_PauseDevice)(ALCdevice*) = nullptr;
    void (*m_ResumeDevice)(ALCdevice*) = nullptr;

    int m_Volume[2] = {100, 100};
    float m_Distance = 1.f, m_Rolloff = 1.f, m_Doppler = 1.f;

    std::map<uint32_t, std::unique_ptr<sSample>> m_Samples;
    std::map<uint32_t, std::unique_ptr<sModule>> m_Modules;
    uint32_t m_NextSample = 0, m_NextChannel = 0, m_NextModule = 0;

    std::thread m_Stream;
    std::condition_variable m_Wake;
    bool m_Quit = false;
};

}  // namespace vok
