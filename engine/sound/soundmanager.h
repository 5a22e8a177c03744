// Sound: short effects, tracker music and the 3D listener.
//
// The sound manager is a process-wide service (CreateSoundManager /
// DestroySoundManager, reachable through g_SoundManager). It keeps three named
// resource lists: sound buffers (decoded samples), music buffers (tracker
// modules) and music entries (a module with the order to start from). Entry 0
// of each list is the default "unnamed", which stands for "none".
//
// Effects are played through cSound: each instance is one playback of a
// buffer. A sample plays at most a fixed number of times at once; a new
// playback beyond that takes over the one that has played longest. A
// non-looping sound keeps playing after its cSound is gone, so callers make
// one, call Play and drop it; a looping sound stops with its instance.
//
// Music is played through cMusic entries; modules repeat endlessly and can be
// faded in and out. Global volumes for sounds and music are 0..1.
//
// The game runs the same without an output device: creation reports the
// failure, buffers still load and resolve by name and id, and playing simply
// does nothing.
//
// The data loaders read files with ReadSoundBuffer / ReadMusicBuffer and add
// the results with AddSoundBuffer / AddMusicBuffer / AddMusic. WriteWAV
// converts any readable sound file to a 16-bit PCM WAV file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/reslist.h"
#include "engine/base/vmath.h"
#include "engine/files/filename.h"

namespace vok {

class cAudio;
class cMusic;

class cSoundManager {
public:
    // Volume kinds.
    enum eStream { e_All = 0, e_Sound = 1, e_Music = 2 };

    class cSoundBuffer {
    public:
        cSoundBuffer(const std::string& name, uint32_t handle, cAudio* audio)
            : m_Handle(handle), m_Name(name), m_Audio(audio) {}
        ~cSoundBuffer();  // frees the sample
        cSoundBuffer(const cSoundBuffer&) = delete;
        cSoundBuffer& operator=(const cSoundBuffer&) = delete;
        uint32_t m_Handle;  // 0 = none
        std::string m_Name;
        cAudio* m_Audio;
    };

    class cMusicBuffer {
    public:
        cMusicBuffer(const std::string& name, uint32_t handle, cAudio* audio)
            : m_Handle(handle), m_Name(name), m_Audio(audio) {}
        ~cMusicBuffer();  // frees the module
        cMusicBuffer(const cMusicBuffer&) = delete;
        cMusicBuffer& operator=(const cMusicBuffer&) = delete;
        uint32_t m_Handle;
        std::string m_Name;
        cAudio* m_Audio;
    };

    cSoundManager();
    virtual ~cSoundManager();
    cSoundManager(const cSoundManager&) = delete;
    cSoundManager& operator=(const cSoundManager&) = delete;

    // Makes the default entries, then opens the output device.
    bool Init();
    bool HasDevice() const;

    // The tables take ownership of the sample or module handle and return the
    // new id; `system` puts the entry into the reserved front slot when free.
    int AddSoundBuffer(const std::string& name, uint32_t handle, bool system = false);
    int AddMusicBuffer(const std::string& name, uint32_t handle, bool system = false);
    int AddMusic(const std::string& name, const std::string& bufferName, int startOrder = 0, int length = 0,
                 bool system = false);

    int FindSoundBuffer(const std::string& name) const { return m_SoundBuffers.Find(name); }
    int FindMusicBuffer(const std::string& name) const { return m_MusicBuffers.Find(name); }
    int FindMusic(const std::string& name) const { return m_Musics.Find(name); }
    cSoundBuffer* GetSoundBuffer(int id) const { return m_SoundBuffers.Get(id); }
    cMusicBuffer* GetMusicBuffer(int id) const { return m_MusicBuffers.Get(id); }
    cMusic* GetMusic(int id) const { return m_Musics.Get(id); }
    cMusic* GetMusic(const std::string& name) const { return m_Musics.Get(name); }
    int GetSoundBufferCount() const { return m_SoundBuffers.Size(); }
    int GetMusicBufferCount() const { return m_MusicBuffers.Size(); }
    int GetMusicCount() const { return m_Musics.Size(); }

    // value 0..1; e_All changes nothing.
    void SetVolume(eStream kind, float value);
    float GetVolume(eStream kind) const;

    // Distance factor (meters per unit), roll-off and Doppler factors.
    bool Set3DSettings(float distance, float rolloff, float doppler, bool applyNow);
    bool Get3DSettings(float* distance, float* rolloff, float* doppler) const;
    // Applies pending 3D changes; the level calls it every tick.
    void Apply3D();
    // The listener for positioned sounds (position, facing direction, up).
    bool SetListener(const vec3& position, const vec3& front, const vec3& top);
    // Distances given to the positioned playbacks of 3D buffers (-1 keeps
    // the library's value).
    void Set3DDistances(float minDistance, float maxDistance);

    // All output stops and resumes with positions kept (window focus).
    void PauseAll();
    void ResumeAll();

    // ASCII tables through LogPrint: 0 all, 1 sound buffers, 2 music.
    bool Dump(int kind) const;
    // The output device report; works on the current manager.
    static bool DumpConfig();

    // The output layer; null before Init.
    cAudio* GetAudio() const { return m_Audio.get(); }
    void Mark3DPending() { m_3DPending = true; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }

private:
    void DumpSounds(double* totalKb) const;
    void DumpMusic(double* totalKb) const;

    std::unique_ptr<cAudio> m_Audio;  // declared first: it outlives the tables
    cResourceList<cSoundBuffer> m_SoundBuffers;
    cResourceList<cMusicBuffer> m_MusicBuffers;
    cResourceList<cMusic> m_Musics;
    bool m_3DPending = false;
    float m_MinDistance = -1.f;
    float m_MaxDistance = -1.f;
};

// One playback of a sound buffer. Moving is allowed, copying is not (a copy
// would stop a looping sound twice).
class cSound {
public:
    cSound() = default;
    explicit cSound(int bufferId);
    explicit cSound(const std::string& bufferName);
    explicit cSound(const char* bufferName) : cSound(std::string(bufferName ? bufferName : "")) {}
    virtual ~cSound();
    cSound(cSound&& other) noexcept;
    cSound& operator=(cSound&& other) noexcept;
    cSound(const cSound&) = delete;
    cSound& operator=(const cSound&) = delete;

    // True when the playback started (or was already running without restart).
    bool Play(bool restart = false);
    bool Pause();
    // Stops and forgets the playback.
    bool Stop();
    bool IsActive() const;
    bool IsLooping() const;

    // Settings of this playback: looping, volume 0..1, pan -1..1 (left to
    // right) or a position in the 3D world (use mono buffers for that).
    bool SetLoop(bool loop);
    bool SetVolume(float volume);
    bool SetPan(float pan);
    bool SetPosition(const vec3& position);

    uint32_t GetChannel() const { return m_Channel; }
    int GetBufferID() const { return m_BufferID; }

private:
    void GetChannelFor(int bufferId);
    void Release();

    uint32_t m_Channel = 0;
    int m_BufferID = 0;
    bool m_Reported = false;
};

// Named music: a module and the order to start from.
class cMusic {
public:
    cMusic(const std::string& name, int bufferId, int startOrder = 0, int length = 0)
        : m_Name(name), m_BufferID(bufferId), m_StartOrder(startOrder), m_Length(length) {}
    virtual ~cMusic() = default;

    // The module of its buffer; 0 for the default buffer.
    uint32_t GetHandle() const;
    bool Play();
    bool IsActive() const;
    // The volume the music plays at; a fade in progress is not cut short
    // (a fade-in ends at the new volume, a fade-out still ends in silence).
    void SetChannelVolume(float value);
    // Fades in from silence to the music volume, or out to silence and stop.
    bool Fade(bool fadeIn, float seconds);

    std::string m_Name;
    int m_BufferID;
    int m_StartOrder;
    int m_Length;
};

// The process's sound manager, or null.
extern cSoundManager* g_SoundManager;

bool CreateSoundManager();
bool DestroySoundManager();

// Loaders (log sender "cDataManager"). Codes: 0 success, 2 file not opened,
// 3 empty file, 4 no output or loading failed.
// maxPlaybacks is clamped to 1..20.
int ReadSoundBuffer(uint32_t* handle, int maxPlaybacks, const filename& name);
int ReadMusicBuffer(uint32_t* handle, const filename& name);
// Decodes the host file `source` (no macros, no archives) to a 16-bit PCM WAV
// at `destination`; mono mixes the channels down. 0 on success, else 4.
int WriteWAV(const std::string& source, const filename& destination, bool mono);

}  // namespace vok
