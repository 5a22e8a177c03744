/*
 * Implements cSound and cMusic as thin handles over the output layer reached through
 * g_SoundManager. Each call fetches the cAudio afresh, so once no manager exists every action
 * returns false or does nothing. A cSound takes a channel for its buffer when constructed; if the
 * sample is flagged 3D, it sets the manager's min and max distances on that channel and marks 3D
 * changes pending. On destruction a cSound gives the channel up, stopping it only when it loops.
 * cMusic has no channel of its own: its buffer's module handle serves as the channel for play,
 * volume and fades.
 */
#include "engine/base/log.h"
#include "engine/sound/audio.h"
#include "engine/sound/soundmanager.h"

namespace vok {
namespace {

// Null when no manager exists; every caller checks it before use.
cAudio* Audio() { return g_SoundManager ? g_SoundManager->GetAudio() : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// cSound

cSound::cSound(int bufferId) { GetChannelFor(bufferId); }

// Id 0 means the name was not found, which leaves the instance without a channel, and its first
// Play then warns. Asking for "unnamed" on purpose stays silent.
cSound::cSound(const std::string& bufferName) {
    const int id = g_SoundManager ? g_SoundManager->FindSoundBuffer(bufferName) : 0;
    if (id == 0) {
        if (bufferName != "unnamed")
            LogWarning("cSound", "constructor: sound buffer not found '%s'\n", bufferName.c_str());
        return;
    }
    GetChannelFor(id);
}

cSound::~cSound() { Release(); }

// The source's channel is zeroed, so its destructor will not stop a looping playback this instance
// now owns.
cSound::cSound(cSound&& other) noexcept
    : m_Channel(other.m_Channel), m_BufferID(other.m_BufferID), m_Reported(other.m_Reported) {
    other.m_Channel = 0;
}

cSound& cSound::operator=(cSound&& other) noexcept {
    if (this != &other) {
        // The playback held so far is released first, and stopped if it loops, before the other's
        // is taken over.
        Release();
        m_Channel = other.m_Channel;
        m_BufferID = other.m_BufferID;
        m_Reported = other.m_Reported;
        other.m_Channel = 0;
    }
    return *this;
}

// A looping playback ends with its instance; any other plays on to its end.
void cSound::Release() {
    // A non-looping channel is only forgotten here, so the mixer plays it to its end.
    if (m_Channel && IsLooping()) Stop();
    m_Channel = 0;
}

void cSound::GetChannelFor(int bufferId) {
    cAudio* audio = Audio();
    if (!audio) return;
    const cSoundManager::cSoundBuffer* buffer = g_SoundManager->GetSoundBuffer(bufferId);
    // Buffer 0 is the default "unnamed" entry, so it is detected by pointer and given no channel.
    if (!buffer || buffer == g_SoundManager->GetSoundBuffer(0)) return;
    m_BufferID = bufferId;
    m_Channel = audio->SampleGetChannel(buffer->m_Handle);
    if (!m_Channel) {
        LogWarning("cSound", "Init: alGenSources '%s'\n", buffer->m_Name.c_str());
        return;
    }
    sSampleInfo info;
    // Only samples flagged kSample3D get distances. The others keep their channel and return here,
    // and -1 distances pass through unchanged.
    if (!audio->SampleGetInfo(buffer->m_Handle, &info) || !(info.flags & kSample3D)) return;
    if (!audio->ChannelSet3DAttributes(m_Channel, g_SoundManager->GetMinDistance(),
                                       g_SoundManager->GetMaxDistance())) {
        LogWarning("cSound", "Init: alSource3f '%s'\n", buffer->m_Name.c_str());
        return;
    }
    // Pending changes take effect at the manager's next Apply3D.
    g_SoundManager->Mark3DPending();
}

bool cSound::Play(bool restart) {
    if (!m_Channel) {
        // m_Reported limits the warning to the first failed Play of this instance.
        if (!m_Reported) LogWarning("cSound", "Play: invalid sound (id = %i)\n", m_BufferID);
        m_Reported = true;
        return false;
    }
    cAudio* audio = Audio();
    return audio && audio->ChannelPlay(m_Channel, restart);
}

bool cSound::Pause() {
    cAudio* audio = Audio();
    return audio && audio->ChannelPause(m_Channel);
}

bool cSound::Stop() {
    cAudio* audio = Audio();
    if (!audio || !audio->ChannelStop(m_Channel)) return false;
    // The channel is forgotten only when the stop succeeds; after a failure it stays held.
    m_Channel = 0;
    return true;
}

bool cSound::IsActive() const {
    cAudio* audio = Audio();
    return audio && audio->ChannelIsActive(m_Channel) == e_chPlaying;
}

bool cSound::IsLooping() const {
    cAudio* audio = Audio();
    unsigned flags = 0;
    return audio && audio->ChannelGetFlags(m_Channel, &flags) && (flags & kSampleLoop);
}

bool cSound::SetLoop(bool loop) {
    cAudio* audio = Audio();
    return audio && audio->ChannelSetLoop(m_Channel, loop);
}

bool cSound::SetVolume(float volume) {
    cAudio* audio = Audio();
    return audio && audio->ChannelSetVolume(m_Channel, volume);
}

bool cSound::SetPan(float pan) {
    cAudio* audio = Audio();
    return audio && audio->ChannelSetPan(m_Channel, pan);
}

bool cSound::SetPosition(const vec3& position) {
    cAudio* audio = Audio();
    return audio && audio->ChannelSetPosition3D(m_Channel, position);
}

// ---------------------------------------------------------------------------
// cMusic

uint32_t cMusic::GetHandle() const {
    // Id 0 is the default buffer, which holds no module.
    if (!g_SoundManager || m_BufferID == 0) return 0;
    return g_SoundManager->GetMusicBuffer(m_BufferID)->m_Handle;
}

bool cMusic::Play() {
    const uint32_t handle = GetHandle();
    cAudio* audio = Audio();
    if (!handle || !audio) {
        LogWarning("cMusic", "Play: invalid music '%s'\n", m_Name.c_str());
        return false;
    }
    // The module is repositioned only when it is not already at the start order, and a failed
    // reposition fails the Play.
    if (audio->MusicGetOrder(handle) != m_StartOrder && !audio->MusicSetOrder(handle, m_StartOrder)) {
        LogWarning("cMusic", "Play: openmpt set_position_order_row\n");
        return false;
    }
    // The module handle is passed where a channel id goes.
    return audio->ChannelPlay(handle, false);
}

bool cMusic::IsActive() const {
    cAudio* audio = Audio();
    return audio && audio->ChannelIsActive(GetHandle()) == e_chPlaying;
}

void cMusic::SetChannelVolume(float value) {
    cAudio* audio = Audio();
    if (audio) audio->ChannelSetRestVolume(GetHandle(), value);
}

bool cMusic::Fade(bool fadeIn, float seconds) {
    const uint32_t handle = GetHandle();
    cAudio* audio = Audio();
    if (!handle || !audio) return false;
    // Truncates: 1.5 s gives 1500 ms, and 0.0009 s gives 0.
    const int ms = static_cast<int>(seconds * 1000.f);
    // A fade-out passes -2 instead of a volume. A fade-in first drops to 0, then slides up to the
    // current music volume over the same time.
    if (!fadeIn) return audio->ChannelSlideVolume(handle, -2.f, ms);
    audio->ChannelSetVolume(handle, 0.f);
    return audio->ChannelSlideVolume(handle, g_SoundManager->GetVolume(cSoundManager::e_Music), ms);
}

}  // namespace vok
