/*
 * Keeps the loaded player profiles, owned as unique_ptr in a vector, and a raw pointer to the
 * current one that only ever points into that vector. LoadProfiles fills the list from the profile
 * folders at start-up and makes the first current. ChangePlayer and DeletePlayer find players by
 * case-insensitive name or by pointer, and both overloads go through IndexOf; ChangePlayer then
 * uses SwitchTo. SaveAll writes everything at exit. Names compare through LowerName, which folds
 * the 8-bit text byte by byte. MakeStorageName and IsStorageUsed share the wrapping counter to
 * hand out free three-digit profile folder names.
 */
#include "game/app/playerlist.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/base/log.h"
#include "engine/files/filesystem.h"
#include "engine/files/hostpath.h"

namespace {

const char kSender[] = "cMiddle";
// The counter runs from 0 to 999, which fits the three digits of StorageFor's format.
// MakeStorageName also tries at most this many names.
const int kCounterLimit = 1000;

// Capitals of windows-1251 outside the two plain alphabets, and their small
// letters.
const unsigned char kCapitals[] = {0x80, 0x81, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0xA1,
                                   0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xBD};
// Paired by position with kCapitals: the small letter at index i belongs to the capital at index
// i.
const unsigned char kSmall[] = {0x90, 0x83, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA2,
                                0xBC, 0xB4, 0xB8, 0xBA, 0xBF, 0xB3, 0xBE};

// The block 0xC0 to 0xDF moves up by 0x20, so 0xC1 gives 0xE1. Any byte outside both ranges and
// kCapitals, including a letter that is already small, comes back unchanged.
unsigned char LowerChar(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + ('a' - 'A'));
    if (c >= 0xC0 && c <= 0xDF) return static_cast<unsigned char>(c + 0x20);
    for (size_t i = 0; i < sizeof kCapitals; ++i)
        if (c == kCapitals[i]) return kSmall[i];
    return c;
}

void WarnNoPlayer(const char* operation) { LogWarning("cKX", "%s: no current player yet\n", operation); }

std::string StorageFor(int counter) {
    char text[16];
    std::snprintf(text, sizeof text, "plr%03i", counter);
    return text;
}

// A folder of its own: not a file, and not a link that leads elsewhere.
bool IsRealFolder(const vok::filename& entry) {
    const std::string host = vok::ToHostPath(entry.path());
    struct stat st;
    // An empty host path counts as no folder. lstat does not follow a symbolic link, so a link to
    // a folder reports as a link and fails S_ISDIR.
    return !host.empty() && lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string LowerName(const std::string& name) {
    std::string out = name;
    // The cast through unsigned char keeps bytes above 0x7F from turning negative before the range
    // tests and the table lookup.
    for (char& c : out) c = static_cast<char>(LowerChar(static_cast<unsigned char>(c)));
    return out;
}

cPlayerList::cPlayerList(const cPlayerHost* host) : m_Host(host) {}

cPlayerList::~cPlayerList() = default;

std::unique_ptr<cPlayer> cPlayerList::CreatePlayer(const std::string& name) const {
    return std::make_unique<cPlayer>(name, m_Host);
}

cPlayer* cPlayerList::AddPlayer(std::unique_ptr<cPlayer> player) {
    if (!player) return nullptr;
    m_Players.push_back(std::move(player));
    return m_Players.back().get();
}

cPlayer* cPlayerList::FindPlayer(const std::string& name) const {
    const std::string wanted = LowerName(name);
    for (const auto& player : m_Players)
        if (LowerName(player->GetName()) == wanted) return player.get();
    return nullptr;
}

cPlayer* cPlayerList::FirstPlayer() {
    // FirstPlayer and NextPlayer share m_Cursor, so only one walk can run at a time. DeletePlayer
    // shifts the cursor so that a walk in progress does not skip an entry.
    m_Cursor = 0;
    return NextPlayer();
}

cPlayer* cPlayerList::NextPlayer() {
    if (m_Cursor >= m_Players.size()) return nullptr;
    return m_Players[m_Cursor++].get();
}

cPlayer* cPlayerList::GetPlayerAt(int index) const {
    // GetPlayerCount gives an int, so the comparison stays signed and a negative index is rejected
    // before the vector is indexed.
    if (index < 0 || index >= GetPlayerCount()) return nullptr;
    return m_Players[index].get();
}

int cPlayerList::IndexOf(const cPlayer* player) const {
    for (size_t i = 0; i < m_Players.size(); ++i)
        if (m_Players[i].get() == player) return static_cast<int>(i);
    return -1;
}

std::string cPlayerList::GetPlayerName() const {
    if (m_Current) return m_Current->GetName();
    WarnNoPlayer("GetPlayerName");
    return std::string();
}

int cPlayerList::GetDifficulty() const {
    if (m_Current) return m_Current->m_Difficulty;
    WarnNoPlayer("GetDifficulty");
    // 1 is the same difficulty that LoadProfiles gives a fresh player.
    return 1;
}

int cPlayerList::GetScore() const {
    if (m_Current) return m_Current->m_Score;
    WarnNoPlayer("GetScore");
    return 0;
}

int cPlayerList::GetLives() const {
    if (m_Current) return m_Current->m_Lives;
    WarnNoPlayer("GetLives");
    return 0;
}

void cPlayerList::ChangePlayer(const std::string& name) {
    // The early return compares exact names, while FindPlayer below ignores case. A name that
    // differs only in case reaches SwitchTo, which does nothing for the same player.
    if (m_Current && name == m_Current->GetName()) return;
    LogText(kSender, "Change player '%s' to '%s'\n", m_Current ? m_Current->GetName().c_str() : "",
            name.c_str());
    cPlayer* player = FindPlayer(name);
    if (!player) {
        LogWarning(kSender, "Can't find payer '%s', leave old player.\n", name.c_str());
        return;
    }
    SwitchTo(player);
}

bool cPlayerList::ChangePlayer(cPlayer* player) {
    // Membership is checked first, so a pointer the list does not own is never made current.
    if (IndexOf(player) < 0) return false;
    if (player == m_Current) return true;
    LogText(kSender, "Change player '%s' to '%s'\n", m_Current ? m_Current->GetName().c_str() : "",
            player->GetName().c_str());
    SwitchTo(player);
    return true;
}

// The old player's save points are written (and forgotten), the new one's
// read.
void cPlayerList::SwitchTo(cPlayer* player) {
    if (player == m_Current) return;
    // Saving comes before the pointer changes, so the outgoing player's progress is written from
    // his own object. Only then is the incoming player's progress read.
    if (m_Current) m_Current->SaveProgress();
    m_Current = player;
    m_Current->LoadProgress();
}

bool cPlayerList::DeletePlayer(const std::string& name) {
    if (m_Current && name == m_Current->GetName()) return false;
    LogText(kSender, "Delete player '%s'\n", name.c_str());
    cPlayer* player = FindPlayer(name);
    if (!player) {
        LogWarning(kSender, "Can't find payer '%s'.\n", name.c_str());
        return false;
    }
    return DeletePlayer(player);
}

bool cPlayerList::DeletePlayer(cPlayer* player) {
    const int index = IndexOf(player);
    if (index < 0) return false;
    if (player == m_Current) {
        LogWarning(kSender, "Can't delete the current player '%s'\n", player->GetName().c_str());
        return false;
    }
    // Ownership is taken before the erase, so the player outlives the removal long enough to
    // delete his files. He is destroyed when owned goes out of scope at the return.
    std::unique_ptr<cPlayer> owned = std::move(m_Players[index]);
    m_Players.erase(m_Players.begin() + index);
    // Example: with the cursor at 3 and index 1 deleted, the old index-3 player moves to 2. The
    // cursor becomes 2, so the walk continues with him.
    if (m_Cursor > static_cast<size_t>(index)) --m_Cursor;
    return owned->DeleteFiles();
}

void cPlayerList::IncPlayerCounter() {
    ++m_Counter;
    // Example: 999 increments to 1000 and wraps to 0.
    if (m_Counter >= kCounterLimit) m_Counter = 0;
}

bool cPlayerList::IsStorageUsed(const std::string& storage) const {
    const std::string wanted = LowerName(storage);
    for (const auto& player : m_Players)
        if (LowerName(player->m_StorageName) == wanted) return true;
    // A name counts as taken if any loaded player uses it, regardless of case, or if an entry of
    // that name already exists under the profile directory.
    return vok::cFileSystem().Exist(vok::filename("{AppPath}/profile/" + storage));
}

std::string cPlayerList::MakeStorageName() {
    // A counter set out of range through SetPlayerCounter restarts at 0.
    if (m_Counter < 0 || m_Counter >= kCounterLimit) m_Counter = 0;
    for (int tries = 0; tries < kCounterLimit; ++tries) {
        const std::string storage = StorageFor(m_Counter);
        // The counter moves on before the check, so the next call starts after the name just
        // handed out. Example: counter 5 with plr005 taken and plr006 free returns "plr006" and
        // leaves the counter at 7.
        IncPlayerCounter();
        if (!IsStorageUsed(storage)) return storage;
    }
    LogWarning(kSender, "No free profile folder name left\n");
    return std::string();
}

void cPlayerList::LoadProfiles(const std::string& userName) {
    vok::cFileSystem files;
    for (vok::filename entry = files.GetFirst("{AppPath}/profile"); !entry.empty(); entry = files.GetNext()) {
        // Only real folders are profiles: hidden entries, plain files and
        // links never are.
        const std::string folder = entry.file_ext();
        // Entries whose name starts with a dot are skipped, along with anything lstat does not
        // report as a directory.
        if (folder.empty() || folder[0] == '.' || !IsRealFolder(entry)) continue;
        // A folder whose name matches an already loaded player, regardless of case, is skipped, so
        // each name is loaded once.
        if (FindPlayer(entry.file())) continue;
        std::unique_ptr<cPlayer> player = CreatePlayer(entry.file());
        player->SetFolder(folder);
        player->Load();
        AddPlayer(std::move(player));
    }
    if (!m_Players.empty()) {
        m_Current = m_Players.front().get();
        // Only a player read from a folder gets LoadProgress here.
        m_Current->LoadProgress();
        return;
    }
    std::unique_ptr<cPlayer> player = CreatePlayer(userName);
    // The fallback player gets "plr000" directly, without MakeStorageName. He is only added to the
    // list here; his Save runs in SaveAll.
    player->m_StorageName = "plr000";
    player->m_Difficulty = 1;
    m_Current = AddPlayer(std::move(player));
}

bool cPlayerList::SaveAll() {
    bool ok = true;
    // Each call comes before "&& ok", so one failed save does not short-circuit the rest. ok ends
    // false if any save failed.
    if (m_Current) ok = m_Current->SaveProgress() && ok;
    for (const auto& player : m_Players) ok = player->Save() && ok;
    return ok;
}
