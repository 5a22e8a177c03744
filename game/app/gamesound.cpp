/*
 * Maps the fixed list of gameplay sound names to loaded buffer ids. Build scans the buffer names
 * once and records each name's id at that name's table position. Play looks up an id and plays it
 * as a one-shot sound.
 */
#include "game/app/gamesound.h"

#include "engine/base/log.h"
#include "engine/sound/soundmanager.h"

namespace {


// Sender tag for this file's log lines.
const char kSender[] = "cKolbax";

}  // namespace

const char* GetGameSoundName(int index) {
    return index >= 0 && index < kGameSoundCount ? kGameSoundNames[index] : "";
}

// Linear scan of the name table: the first match wins, and no match gives -1.
int FindGameSound(const std::string& name) {
    for (int k = 0; k < kGameSoundCount; ++k)
        if (name == kGameSoundNames[k]) return k;
    return -1;
}

bool IsInterfaceSound(const std::string& name) { return name == "click" || name == "typing"; }

void cGameSoundTable::Build(const std::vector<std::string>& bufferNames) {
    // Clears every entry to 0, so a rebuild drops the ids of an earlier build.
    m_Buffers.assign(kGameSoundCount, 0);
    // Index i is the buffer id; starting at 1 skips buffer 0.
    for (size_t i = 1; i < bufferNames.size(); ++i) {
        const int k = FindGameSound(bufferNames[i]);
        if (k >= 0)
            m_Buffers[k] = static_cast<int>(i);
        else if (!IsInterfaceSound(bufferNames[i]))
            LogWarning(kSender, "ParseResources: unusable sound found: %s\n", bufferNames[i].c_str());
    }
    // Each entry still 0 after the scan is reported by its number, for example 45 for "life".
    for (int k = 0; k < kGameSoundCount; ++k)
        if (m_Buffers[k] == 0) LogWarning(kSender, "ParseResources: sound not loaded: %i\n", k);
}

void cGameSoundTable::BuildFromSoundManager() {
    std::vector<std::string> names;
    if (vok::g_SoundManager) {
        const int count = vok::g_SoundManager->GetSoundBufferCount();
        for (int i = 0; i < count; ++i) names.push_back(vok::g_SoundManager->GetSoundBuffer(i)->m_Name);
    }
    Build(names);
}

int cGameSoundTable::GetBuffer(int index) const {
    return index >= 0 && index < static_cast<int>(m_Buffers.size()) ? m_Buffers[index] : 0;
}

bool cGameSoundTable::Play(int index) const {
    const int buffer = GetBuffer(index);
    // Buffer id 0 marks an empty entry, so nothing plays and false is returned.
    if (buffer == 0 || !vok::g_SoundManager) return false;
    // A one-shot sound plays to its end after its instance is gone.
    vok::cSound sound(buffer);
    return sound.Play();
}

// An unknown name becomes -1, which GetBuffer maps to 0.
bool cGameSoundTable::Play(const std::string& name) const { return Play(FindGameSound(name)); }
