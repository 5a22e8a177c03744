/*
 * Keeps a player's profile and per-theme progress in a folder under the profile root. Load reads
 * player.dat and LoadProgress reads one <theme>.dat for each theme the host names; Save and
 * SaveProgress write them back through a cStream. Progress is a list of sThemeProgress, each a
 * vector of sLevelProgress save points created on demand by GetLevelProgress. RestoreLevelState
 * and StoreLevelState copy those save points to and from the live score, lives, robots, bat and
 * upgrades. Load copies the given name into m_StorageName, and until that name passes
 * IsStorageName, every folder call comes back empty.
 */
#include "game/rules/player.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/filesystem.h"
#include "engine/files/hostpath.h"
#include "engine/files/stream.h"

namespace {

const char kProfileRoot[] = "{AppPath}/profile/";
const char kPlayerFile[] = "player.dat";

// Keeps a level read from a file within 0..kUpgradeMax; for example -3 becomes 0.
int ClampUpgrade(int level) { return std::min(std::max(level, 0), kUpgradeMax); }

bool IsTrack(int track) { return track >= 0 && track < kUpgradeTracks; }

// A bat the game has (any bat while the host lists none).
bool IsKnownBat(const cPlayerHost* host, const std::string& bat) {
    // With no bat list every name is accepted, so a host without bats cannot reject a file.
    if (!host || host->GetBats().empty()) return true;
    const auto& bats = host->GetBats();
    return std::find(bats.begin(), bats.end(), bat) != bats.end();
}

bool Exists(const std::string& path) {
    const vok::filename name(path);
    return vok::cFileSystem().Exist(name);
}

}  // namespace

float UpgradeFactor(int level, float x) {
    if (x <= 1.f) return 1.f;
    // Example: level 2 with x = 1.5 gives 1 + 2 * 0.5 * 0.25 = 1.25. When x is 1 or less the
    // factor stays 1 whatever the level.
    return 1.f + static_cast<float>(level) * (x - 1.f) * 0.25f;
}

std::string cPlayerHost::GetDifficultyText(int difficulty) const {
    static const char* const kTexts[] = {"Easy", "Medium", "Hard"};
    if (difficulty >= 0 && difficulty <= 2) return kTexts[difficulty];
    // An out-of-range difficulty shows as its number, e.g. 5 gives "5".
    return std::to_string(difficulty);
}

bool IsPlainName(const std::string& name) {
    // The leading-dot test rejects "." and ".."; separators, a drive colon, '{' (the start of a
    // path placeholder) and wildcards are rejected too. So "../x" and "a/b" never become part of a
    // path.
    return !name.empty() && name[0] != '.' && name.find_first_of("/\\:{*?") == std::string::npos;
}

bool IsStorageName(const std::string& name) { return IsPlainName(name); }

// ---------------------------------------------------------------------------
// Level records

bool ReadLevelProgress(vok::cStream& stream, sLevelProgress* record) {
    // Reading into a local leaves *record untouched when the read fails.
    sLevelProgress read;
    read.firstVisit = stream.ReadInt();
    read.score = stream.ReadInt();
    read.lives = stream.ReadInt();
    read.robots = stream.ReadInt();
    read.bat = stream.ReadString();
    // The count comes from the file: every value is read (so the next
    // record starts in the right place), but only four are kept, and the
    // loop ends with the data.
    const int count = stream.ReadInt();
    // Tracks the file does not supply stay at level 0.
    read.upgrades.fill(0);
    for (int i = 0; i < count && !stream.IsEnd(); ++i) {
        const int level = stream.ReadInt();
        if (i < kUpgradeTracks) read.upgrades[i] = ClampUpgrade(level);
    }
    // Checks for errors only after all values are consumed, so a record cut anywhere is rejected
    // whole.
    if (stream.HasError()) return false;
    *record = read;
    return true;
}

void WriteLevelProgress(vok::cStream& stream, const sLevelProgress& record) {
    stream.WriteInt(record.firstVisit);
    stream.WriteInt(record.score);
    stream.WriteInt(record.lives);
    stream.WriteInt(record.robots);
    stream.WriteString(record.bat);
    // The count written is the array size, so ReadLevelProgress reads exactly these values back.
    stream.WriteInt(kUpgradeTracks);
    for (int level : record.upgrades) stream.WriteInt(level);
}

// ---------------------------------------------------------------------------
// cPlayer

cPlayer::cPlayer(const std::string& name, const cPlayerHost* host)
    : m_Name(name.substr(0, kNameLength)), m_Host(host), m_Given(name) {
    // m_Name is cut to kNameLength for display, but m_Given keeps the full name, which Load uses
    // for the storage folder.
    m_Bat = FirstBat();
    if (m_Bat.empty()) LogWarning("cProfileAddWF", "Insert player. Bats not found!\n");
}

std::string cPlayer::FirstBat() const {
    if (!m_Host || m_Host->GetBats().empty()) return std::string();
    return m_Host->GetBats().front();
}

std::string cPlayer::GetFolder() const {
    // An empty result means "no storage"; every caller tests for it before building a path.
    if (!IsStorageName(m_StorageName)) return std::string();
    return kProfileRoot + m_StorageName + "/";
}

std::string cPlayer::MakeFolder() const {
    const std::string folder = GetFolder();
    if (folder.empty()) {
        LogWarning("cPlayer", "Player '%s': '%s' is no profile folder name\n", m_Name.c_str(),
                   m_StorageName.c_str());
        return folder;
    }
    // Drops the trailing slash for the file system calls.
    const vok::filename name(folder.substr(0, folder.size() - 1));
    vok::cFileSystem files;
    if (!files.IsFolder(name)) files.CreateFolder(name);
    return folder;
}

bool cPlayer::Load() {
    // The folder is keyed on the full given name. A name read from the file only changes m_Name,
    // never the folder.
    m_StorageName = m_Given;
    const std::string folder = GetFolder();
    // A player without a folder or without a file is new and keeps the defaults; this still counts
    // as success.
    if (folder.empty()) return true;
    const std::string path = folder + kPlayerFile;
    if (!Exists(path)) return true;
    vok::cStream stream;
    // A non-zero LoadStream result means failure; fields already taken by ReadPlayer stay, and
    // Load still returns true.
    if (vok::LoadStream(path, &stream) != 0 || !ReadPlayer(stream))
        LogWarning("cPlayer", "Profile %s is damaged; keeping what could be read\n",
                   vok::ShownPath(vok::filename(path).path()).c_str());
    return true;
}

// Takes each field only when it was read whole, so a cut file keeps the
// fields before the cut.
bool cPlayer::ReadPlayer(vok::cStream& stream) {
    const std::string name = stream.ReadString();
    // An empty stored name keeps the current one.
    if (!stream.HasError() && !name.empty()) m_Name = name.substr(0, kNameLength);
    const int difficulty = stream.ReadInt();
    if (!stream.HasError()) m_Difficulty = difficulty;
    const int lives = stream.ReadInt();
    if (!stream.HasError()) m_Lives = lives;
    const int robots = stream.ReadInt();
    if (!stream.HasError()) m_Robots = robots;
    const std::string bat = stream.ReadString();
    if (!stream.HasError()) m_Bat = bat;
    const std::string theme = stream.ReadString();
    if (!stream.HasError()) m_LastTheme = theme;
    const int level = stream.ReadInt();
    if (!stream.HasError()) m_LastLevel = level;

    // Same fallback as cBalanceTable::GetBalance, so the difficulty can index the balance records.
    if (m_Difficulty < 0 || m_Difficulty > 2) {
        LogWarning("cPlayer", "Player '%s': difficulty %i out of range, using 1\n", m_Name.c_str(),
                   m_Difficulty);
        m_Difficulty = 1;
    }
    if (m_LastLevel < 0) m_LastLevel = 0;
    // Corrects the members in place through the reference parameters.
    CorrectState("player.dat", m_Lives, m_Robots, m_Bat);
    return !stream.HasError();
}

// Values no game writes (a damaged or made-up file) become the nearest
// possible ones, so they never reach a level or the next save.
void cPlayer::CorrectState(const std::string& file, int& lives, int& robots, std::string& bat) const {
    // Each value is clamped on its own: lives -2 with robots 3 become 0 and 3.
    if (lives < 0 || robots < 0) {
        LogWarning("cPlayer", "Player '%s': negative lives or robots in %s, using 0\n", m_Name.c_str(),
                   file.c_str());
        lives = std::max(lives, 0);
        robots = std::max(robots, 0);
    }
    if (!IsKnownBat(m_Host, bat)) {
        LogWarning("cPlayer", "Player '%s': unknown bat in %s, using the first bat\n", m_Name.c_str(),
                   file.c_str());
        // This is empty when the host lists no bats.
        bat = FirstBat();
    }
}

bool cPlayer::Save() {
    const std::string folder = MakeFolder();
    if (folder.empty()) return false;
    vok::cStream stream;
    // The write order must match the read order in ReadPlayer.
    stream.WriteString(m_Name);
    stream.WriteInt(m_Difficulty);
    stream.WriteInt(m_Lives);
    stream.WriteInt(m_Robots);
    stream.WriteString(m_Bat);
    stream.WriteString(m_LastTheme);
    stream.WriteInt(m_LastLevel);
    // SaveStream returns 0 on success.
    if (vok::SaveStream(&stream, folder + kPlayerFile) == 0) return true;
    LogWarning("cPlayer", "Can't save player '%s'\n", m_Name.c_str());
    return false;
}

bool cPlayer::HasThemeProgress(const std::string& theme) const {
    for (const sThemeProgress& record : m_Progress)
        if (record.theme == theme) return true;
    return false;
}

bool cPlayer::LoadProgress() {
    const std::string folder = MakeFolder();
    if (folder.empty() || !m_Host) return false;
    // Only themes the host names are read; other files in the folder are ignored.
    for (const std::string& theme : m_Host->GetThemeNames()) {
        // A theme already in memory is newer than its file (its last save
        // failed); a name that is no plain name never becomes a path.
        if (!IsPlainName(theme) || HasThemeProgress(theme)) continue;
        const std::string path = folder + theme + ".dat";
        vok::cStream stream;
        // Missing or unreadable files are skipped without a warning.
        if (!Exists(path) || vok::LoadStream(path, &stream) != 0) continue;
        sThemeProgress record{theme, {}};
        sLevelProgress level;
        // Reading stops at the first record that fails; a failed record is never pushed, because
        // ReadLevelProgress leaves level unchanged.
        while (!stream.IsEnd() && ReadLevelProgress(stream, &level)) {
            CorrectState(theme + ".dat", level.lives, level.robots, level.bat);
            record.levels.push_back(level);
        }
        if (stream.HasError())
            LogWarning("cPlayer", "Progress file %s is damaged; %i level(s) kept\n",
                       vok::ShownPath(vok::filename(path).path()).c_str(), static_cast<int>(record.levels.size()));
        // A record is added even with no levels, so that theme counts as loaded and is written on
        // the next save.
        m_Progress.push_back(std::move(record));
    }
    return true;
}

bool cPlayer::SaveTheme(const std::string& folder, const sThemeProgress& record) const {
    vok::cStream stream;
    // The file is records back to back with no header or count, which is why LoadProgress reads
    // until the stream ends.
    for (const sLevelProgress& level : record.levels) WriteLevelProgress(stream, level);
    return vok::SaveStream(&stream, folder + record.theme + ".dat") == 0;
}

bool cPlayer::SaveProgress() {
    const std::string folder = MakeFolder();
    if (folder.empty()) return false;
    std::vector<sThemeProgress> unsaved;
    for (sThemeProgress& record : m_Progress) {
        if (!IsPlainName(record.theme)) {
            LogWarning("cPlayer", "Progress of theme '%s' not saved: not a plain name\n",
                       record.theme.c_str());
        } else if (!SaveTheme(folder, record)) {
            LogWarning("cPlayer", "Can't save progress of theme '%s' for player '%s'\n", record.theme.c_str(),
                       m_Name.c_str());
            unsaved.push_back(std::move(record));
        }
    }
    // Saved records and records with a bad name leave memory, and only failed ones stay. A later
    // GetLevelProgress on a saved theme starts a fresh record unless LoadProgress runs again. With
    // three themes and one failure, one record stays and the call returns false.
    m_Progress = std::move(unsaved);
    return m_Progress.empty();
}

bool cPlayer::DeleteFiles() {
    // A name that is not plain could reach outside the profile root, so nothing is deleted.
    if (!IsStorageName(m_StorageName)) {
        LogWarning("cPlayer", "Player '%s': refusing to delete folder '%s'\n", m_Name.c_str(),
                   m_StorageName.c_str());
        return false;
    }
    const vok::filename folder(kProfileRoot + m_StorageName);
    vok::cFileSystem files;
    // A folder that does not exist counts as deleted.
    if (!files.IsFolder(folder)) return true;
    if (files.DeleteFolder(folder)) return true;
    LogWarning("cPlayer", "Can't delete the folder of player '%s'\n", m_Name.c_str());
    return false;
}

std::string cPlayer::GetDisplayName() const {
    // Gives e.g. "Pilot (Medium)"; without a host the number stands in for the text.
    const std::string text = m_Host ? m_Host->GetDifficultyText(m_Difficulty) : std::to_string(m_Difficulty);
    return m_Name + " (" + text + ")";
}

// ---------------------------------------------------------------------------
// Save points

sThemeProgress& cPlayer::FindThemeProgress(const std::string& theme) {
    for (sThemeProgress& record : m_Progress)
        if (record.theme == theme) return record;
    // A missing theme gets an empty record, so the lookup always succeeds.
    m_Progress.push_back(sThemeProgress{theme, {}});
    return m_Progress.back();
}

sLevelProgress& cPlayer::GetLevelProgress(const std::string& theme, int index) {
    if (index < 0) {
        LogWarning("cPlayer", "GetLevelProgress: level %i of theme '%s' out of range\n", index,
                   theme.c_str());
        index = 0;
    }
    std::vector<sLevelProgress>& levels = FindThemeProgress(theme).levels;
    // Fills the gap up to index. The first save point gets defaults and the first bat; each later
    // one copies the one before it and is marked with firstVisit 1. For example, with two levels
    // and index 4, levels 2 to 4 are appended as copies of level 1. The returned reference lasts
    // only until the next call that adds a theme or a level.
    while (levels.size() <= static_cast<size_t>(index)) {
        sLevelProgress next;
        if (levels.empty()) {
            next.bat = FirstBat();
        } else {
            next = levels.back();
            next.firstVisit = 1;
        }
        levels.push_back(next);
    }
    return levels[index];
}

void cPlayer::RestoreLevelState(const std::string& theme, int index) {
    // Reading a level that has never been played creates its save point first.
    const sLevelProgress& record = GetLevelProgress(theme, index);
    m_Score = record.score;
    m_Lives = record.lives;
    m_Robots = record.robots;
    m_Bat = record.bat;
    m_Upgrades = record.upgrades;
}

void cPlayer::StoreLevelState(const std::string& theme, int index) {
    sLevelProgress& record = GetLevelProgress(theme, index);
    record.score = m_Score;
    record.lives = m_Lives;
    record.robots = m_Robots;
    record.bat = m_Bat;
    record.upgrades = m_Upgrades;
}

// ---------------------------------------------------------------------------
// Bat and upgrades

void cPlayer::SetPlayerBat(const std::string& name) {
    // Cleared first, so a rejected name leaves no bat at all rather than the old one.
    m_Bat.clear();
    if (!m_Host || m_Host->GetBats().empty()) {
        LogWarning("cKX", "Bats not found!\n");
        return;
    }
    const std::vector<std::string>& bats = m_Host->GetBats();
    if (std::find(bats.begin(), bats.end(), name) == bats.end()) {
        LogWarning("cKX", "Bat '%s' not found for player '%s'\n", name.c_str(), m_Name.c_str());
        return;
    }
    m_Bat = name;
}

void cPlayer::SetUpgrade(int level, int track) {
    // Out-of-range values are ignored here, not clamped as on reading.
    if (level < 0 || level > kUpgradeMax || !IsTrack(track)) return;
    m_Upgrades[track] = level;
}

int cPlayer::GetUpgrade(int track) const { return IsTrack(track) ? m_Upgrades[track] : 0; }

int cPlayer::GetSpentPoints() const {
    int sum = 0;
    for (int level : m_Upgrades) sum += level;
    return sum;
}

// Passing -1 means the current score. The thresholds must ascend: with the preset list, score
// 20000 passes 4800 and 16500 but not 30000, so it earns 2. A player who has already spent every
// point keeps the full count.
int cPlayer::GetEarnedPoints(const std::vector<int>& thresholds, int score) const {
    if (score == -1) score = m_Score;
    const int count = static_cast<int>(thresholds.size());
    if (count == 0) return 0;
    if (GetSpentPoints() >= count) return count;
    for (int i = 0; i < count; ++i)
        if (score < thresholds[i]) return i;
    return count;
}

int cPlayer::GetPointThreshold(const std::vector<int>& thresholds, int n) {
    // n is 1-based: with the preset list, n = 1 gives 4800, and n outside 1..size gives 0.
    if (n < 1 || n > static_cast<int>(thresholds.size())) return 0;
    return thresholds[n - 1];
}

// An invalid track reads as level 0, so the factor is 1.
float cPlayer::GetRPGFactor(int track, float x) const { return UpgradeFactor(GetUpgrade(track), x); }
