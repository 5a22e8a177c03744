/*
 * Implements the sound manager, which owns the output layer and three name-indexed tables. Their
 * buffer entries free their sample or module through that layer when destroyed. Init puts the
 * default "unnamed" entry in slot 0 of each table before opening the device, so lookups work even
 * without output. Volumes go to the output layer as whole percents and come back scaled to 0..1.
 * 3D factor changes are applied at once or flagged for Apply3D. CreateSoundManager and
 * DestroySoundManager keep the global pointer and its owner in step.
 */
#include "engine/sound/soundmanager.h"

#include "engine/base/log.h"
#include "engine/sound/audio.h"

namespace vok {

// Set only by CreateSoundManager and cleared by DestroySoundManager.
cSoundManager* g_SoundManager = nullptr;

namespace {

constexpr const char* kSender = "cSoundManager";
// Owns the manager that g_SoundManager points at.
std::unique_ptr<cSoundManager> s_Manager;

// Volumes are kept as whole percents; the small bias keeps values such as
// 0.29 from reading back as 0.28 after a float round trip.
int ToPercent(float value) { return static_cast<int>(value * 100.f + 1e-4f); }

}  // namespace

cSoundManager::cSoundBuffer::~cSoundBuffer() {
    // A zero handle, as in the default entries, has nothing to free.
    if (m_Handle && m_Audio) m_Audio->SampleFree(m_Handle);
}

cSoundManager::cMusicBuffer::~cMusicBuffer() {
    if (m_Handle && m_Audio) m_Audio->MusicFree(m_Handle);
}

// The output layer is created here, before Init, so m_Audio is set for the manager's whole life.
cSoundManager::cSoundManager() : m_Audio(std::make_unique<cAudio>()) {}

// The tables go first (freeing their samples and modules), then the output
// layer closes the device.
cSoundManager::~cSoundManager() = default;

bool cSoundManager::Init() {
    // With system true, these take the reserved front slot, id 0. The music buffer is added before
    // the music entry, so the entry's "unnamed" buffer name resolves to it.
    AddSoundBuffer("unnamed", 0, true);
    AddMusicBuffer("unnamed", 0, true);
    AddMusic("unnamed", "unnamed", 0, 0, true);
    // On failure the default entries stay, so names and ids still resolve without a device.
    if (!m_Audio->Open()) {
        LogWarning(kSender, "Init: alcOpenDevice\n");
        return false;
    }
    // Start is the same call ResumeAll uses.
    m_Audio->Start();
    return true;
}

bool cSoundManager::HasDevice() const { return m_Audio->HasDevice(); }

int cSoundManager::AddSoundBuffer(const std::string& name, uint32_t handle, bool system) {
    return m_SoundBuffers.Add(std::make_unique<cSoundBuffer>(name, handle, m_Audio.get()), name, system);
}

int cSoundManager::AddMusicBuffer(const std::string& name, uint32_t handle, bool system) {
    return m_MusicBuffers.Add(std::make_unique<cMusicBuffer>(name, handle, m_Audio.get()), name, system);
}

int cSoundManager::AddMusic(const std::string& name, const std::string& bufferName, int startOrder,
                            int length, bool system) {
    // The buffer name is looked up once, here; an entry that gets id 0 has GetHandle return 0, and
    // its Play warns.
    auto music = std::make_unique<cMusic>(name, FindMusicBuffer(bufferName), startOrder, length);
    return m_Musics.Add(std::move(music), name, system);
}

void cSoundManager::SetVolume(eStream kind, float value) {
    // Written as a negated range check so that NaN is refused too.
    if (!(value >= 0.f && value <= 1.f)) {
        LogWarning(kSender, "SetVolume: volume invalid\n");
        return;
    }
    if (kind == e_Sound) {
        if (!m_Audio->SetGlobalVolume(e_grpSample, ToPercent(value)))
            LogWarning(kSender, "SetVolume: sample gain\n");
    } else if (kind == e_Music) {
        if (!m_Audio->SetGlobalVolume(e_grpMusic, ToPercent(value)))
            LogWarning(kSender, "SetVolume: music gain\n");
        // Each music entry past slot 0 also gets the value for its own module, so a running fade
        // still ends where the header describes.
        for (int i = 1; i < m_Musics.Size(); ++i)
            if (m_Musics.Valid(i)) m_Musics.Get(i)->SetChannelVolume(value);
    }
}

float cSoundManager::GetVolume(eStream kind) const {
    const int value = m_Audio->GetGlobalVolume(kind == e_Sound ? e_grpSample : e_grpMusic);
    // A stored percent outside 0..100 reads back as 0. Any kind other than e_Sound, e_All
    // included, reads the music group.
    return value > 100 || value < 0 ? 0.f : value / 100.f;
}

bool cSoundManager::Set3DSettings(float distance, float rolloff, float doppler, bool applyNow) {
    if (!m_Audio->Set3DFactors(distance, rolloff, doppler)) {
        LogWarning(kSender, "Set3DSettings: alDistanceModel\n");
        return false;
    }
    // A deferred change waits for Apply3D, which the level calls every tick.
    if (applyNow)
        m_Audio->Apply3D();
    else
        m_3DPending = true;
    return true;
}

bool cSoundManager::Get3DSettings(float* distance, float* rolloff, float* doppler) const {
    if (!m_Audio->Get3DFactors(distance, rolloff, doppler)) {
        LogWarning(kSender, "Get3DSettings: 3D factors\n");
        return false;
    }
    return true;
}

void cSoundManager::Apply3D() {
    // Does nothing unless Set3DSettings or a new 3D cSound marked changes pending.
    if (!m_3DPending) return;
    m_Audio->Apply3D();
    m_3DPending = false;
}

bool cSoundManager::SetListener(const vec3& position, const vec3& front, const vec3& top) {
    return m_Audio->SetListener(position, front, top);
}

void cSoundManager::Set3DDistances(float minDistance, float maxDistance) {
    // Only stored here; each cSound reads them when it takes its channel, so playbacks already
    // made keep the distances they got.
    m_MinDistance = minDistance;
    m_MaxDistance = maxDistance;
}

void cSoundManager::PauseAll() { m_Audio->Pause(); }
// Resuming reuses Start, the call Init makes to begin output.
void cSoundManager::ResumeAll() { m_Audio->Start(); }

// ---------------------------------------------------------------------------
// The service

bool CreateSoundManager() {
    // Only one manager may exist at a time.
    if (g_SoundManager) {
        LogWarning("CreateSoundManager", "Manager already exists\n");
        return false;
    }
    s_Manager = std::make_unique<cSoundManager>();
    // The global is set before Init and stays set if Init fails.
    g_SoundManager = s_Manager.get();
    if (!g_SoundManager->Init()) {
        // The manager stays: the game runs on without output.
        LogWarning("CreateSoundManager", "Init\n");
        return false;
    }
    LogText("CreateSoundManager", "Ok\n");
    return true;
}

bool DestroySoundManager() {
    if (!g_SoundManager) {
        LogWarning("DestroySoundManager", "Manager does not exist\n");
        return false;
    }
    // The global is cleared first, so Audio() in cSound and cMusic returns null from here on.
    g_SoundManager = nullptr;
    s_Manager.reset();
    LogText("DestroySoundManager", "Ok\n");
    return true;
}

}  // namespace vok
