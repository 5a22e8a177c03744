// The sound manager's reports: its tables and the output device.
#include "engine/base/log.h"
#include "engine/sound/audio.h"
#include "engine/sound/soundmanager.h"

namespace vok {
namespace {

// Log sender for the warnings DumpConfig writes.
constexpr const char* kSender = "cSoundManager";

}  // namespace

// Lists each loaded sample from id 1 up. It skips entry 0 (the default "unnamed"), empty slots,
// buffers with no handle, and samples the output layer cannot describe. Sizes come from
// SampleGetInfo's lengthBytes, so a 40960-byte sample prints as 40.0. Each size is added to
// *totalKb, which the caller zeroes first.
void cSoundManager::DumpSounds(double* totalKb) const {
    const char* rule = "  +----+------------------------+------------+\n";
    LogPrint("Sound Buffers. ^1Blue Buffers^6 - mono for using 3D.\n");
    LogPrint("%s", rule);
    LogPrint("  |  N |      Buffer name       |   size (Kb)|\n");
    LogPrint("%s", rule);
    int count = 0;
    for (int i = 1; i < m_SoundBuffers.Size(); ++i) {
        const cSoundBuffer* buffer = m_SoundBuffers.Valid(i) ? m_SoundBuffers.Get(i) : nullptr;
        sSampleInfo info;
        if (!buffer || !buffer->m_Handle || !m_Audio->SampleGetInfo(buffer->m_Handle, &info)) continue;
        const double kb = info.lengthBytes / 1024.0;
        // Rows of samples flagged kSample3D get their name wrapped in the same ^1 and ^6 markers
        // that wrap "Blue Buffers" in the heading.
        if (info.flags & kSample3D)
            LogPrint("  | %2i | ^1%22s^6 |  %8.1f  |\n", i, buffer->m_Name.c_str(), kb);
        else
            LogPrint("  | %2i | %22s |  %8.1f  |\n", i, buffer->m_Name.c_str(), kb);
        *totalKb += kb;
        ++count;
    }
    LogPrint("%s", rule);
    LogPrint("Sound buffers count: %i. All buffers size (Kb): %.1f\n", count, *totalKb);
}

// Prints two tables: music buffers with their module size in Kb, then music entries with their
// start order and length. Only the first table adds to *totalKb.
void cSoundManager::DumpMusic(double* totalKb) const {
    const char* rule =
        "  +----+-----------------------------------------------------------------+------------+\n";
    LogPrint("Music Buffers.\n");
    LogPrint("%s", rule);
    LogPrint("  |  N |                           Buffer file                           |  size (Kb) |\n");
    LogPrint("%s", rule);
    int count = 0;
    for (int i = 1; i < m_MusicBuffers.Size(); ++i) {
        const cMusicBuffer* buffer = m_MusicBuffers.Valid(i) ? m_MusicBuffers.Get(i) : nullptr;
        if (!buffer || !buffer->m_Handle) continue;
        const long long bytes = m_Audio->MusicLengthBytes(buffer->m_Handle);
        // MusicLengthBytes may report 0 or a negative value; both print as 0.0 and add nothing to
        // the total.
        const double kb = bytes > 0 ? bytes / 1024.0 : 0.0;
        LogPrint("  | %2i | %63s |  %8.1f  |\n", i, buffer->m_Name.c_str(), kb);
        *totalKb += kb;
        ++count;
    }
    LogPrint("%s", rule);
    LogPrint("Music buffers count: %i. All music buffers size: %.1f\n", count, *totalKb);

    const char* musicRule = "  +----+------------------------+--------------+--------------+\n";
    LogPrint("Musics.\n");
    LogPrint("%s", musicRule);
    LogPrint("  |  N |       music name       |    Offset    |    Length    |\n");
    LogPrint("%s", musicRule);
    int musics = 0;
    // Music entries have no handle check, so every valid slot past the default prints, even one
    // whose buffer id is 0.
    for (int i = 1; i < m_Musics.Size(); ++i) {
        if (!m_Musics.Valid(i)) continue;
        const cMusic* music = m_Musics.Get(i);
        LogPrint("  | %2i | %22s |  %10i  |  %10i  |\n", i, music->m_Name.c_str(), music->m_StartOrder,
                 music->m_Length);
        ++musics;
    }
    LogPrint("%s", musicRule);
    LogPrint("Musics count: %i\n", musics);
}

// Kind 0 prints both tables and their combined size, 1 or 2 prints only one table, and any other
// value prints no table. The volume lines print in every case, and the result is always true.
bool cSoundManager::Dump(int kind) const {
    double soundKb = 0.0, musicKb = 0.0;
    if (kind == e_All || kind == e_Sound) DumpSounds(&soundKb);
    if (kind == e_All || kind == e_Music) DumpMusic(&musicKb);
    // The combined line appears only when both totals were gathered, so a single-table dump never
    // reports a partial sum as the whole.
    if (kind == e_All) LogPrint("Sound manager occuped %.1f Kb of memory.\n", soundKb + musicKb);
    LogPrint("Settings:\n");
    LogPrint("Volumes: sound %.3f, music %.3f\n", GetVolume(e_Sound), GetVolume(e_Music));
    return true;
}

// A software mixer has no hardware buffers, memory or capability flags, so
// those lines report zero.
bool cSoundManager::DumpConfig() {
    // DumpConfig is static and reports on the global manager, so it fails with a warning before
    // CreateSoundManager or after DestroySoundManager.
    if (!g_SoundManager) {
        LogWarning(kSender, "DumpConfig: info is unavailable - sound manager was not initialized\n");
        return false;
    }
    sDeviceInfo info;
    // The device name and driver string come from the output layer; if it cannot supply them, the
    // report stops before printing anything.
    if (!g_SoundManager->GetAudio()->GetInfo(&info)) {
        LogWarning(kSender, "DumpConfig: alcGetString\n");
        return false;
    }
    LogPrint("Sound System:\n");
    LogPrint("  %s\n", info.name.c_str());
    if (!info.version.empty()) LogPrint("  Driver: %s\n", info.version.c_str());
    LogPrint("  Total hardware memory: %i\n", 0);
    LogPrint("  Free hardware memory: %i\n", 0);
    LogPrint("  The number of free Buffer slots in the hardware: %i\n", 0);
    LogPrint("  The number of free 3D Buffer slots in the hardware: %i\n", 0);
    LogPrint("  The minimum Buffer rate supported by the hardware: %i\n", 0);
    LogPrint("  The maximum Buffer rate supported by the hardware: %i\n", 0);
    LogPrint("  EAX: %s\n", "disabled");
    return true;
}

}  // namespace vok
