// The profiles on this computer and the current player. The game
// application holds one cPlayerList for its whole life: it loads the
// profiles at start-up (LoadProfiles), lets the screens and scripts create,
// choose and delete them, and saves them at exit (SaveAll).
//
// From the end of start-up on there is always a current player. Before
// that, the questions about the current player (GetPlayerName, GetScore,
// ...) give neutral answers and log a warning instead of failing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/rules/player.h"

class cPlayerList {
public:
    // `host` must outlive the list.
    explicit cPlayerList(const cPlayerHost* host);
    ~cPlayerList();
    cPlayerList(const cPlayerList&) = delete;
    cPlayerList& operator=(const cPlayerList&) = delete;

    std::unique_ptr<cPlayer> CreatePlayer(const std::string& name) const;
    // Appends and takes ownership; no duplicate check.
    cPlayer* AddPlayer(std::unique_ptr<cPlayer> player);
    // The first player whose name matches without regard to case.
    cPlayer* FindPlayer(const std::string& name) const;
    cPlayer* FirstPlayer();
    cPlayer* NextPlayer();
    int GetPlayerCount() const { return static_cast<int>(m_Players.size()); }
    cPlayer* GetPlayerAt(int index) const;     // null outside the list
    int IndexOf(const cPlayer* player) const;  // -1 when not in the list

    cPlayer* GetCurrentPlayer() const { return m_Current; }
    // The current player's name, difficulty (the balance index), score and
    // lives; "", 1, 0 and 0 with a warning when nobody is current yet.
    std::string GetPlayerName() const;
    int GetDifficulty() const;
    int GetScore() const;
    int GetLives() const;

    // Makes the player of that name current: the old one's save points are
    // written, the new one's read. The same name as now changes nothing.
    void ChangePlayer(const std::string& name);
    // The same for the player object itself (the profile list chooses the
    // entry it shows, whatever names the others have). False when the
    // player is not in the list.
    bool ChangePlayer(cPlayer* player);
    // Removes a player and his folder; never the current player.
    bool DeletePlayer(const std::string& name);
    // The same for the player object itself (the profile list deletes the
    // entry it shows, whatever names the others have).
    bool DeletePlayer(cPlayer* player);

    void SetPlayerCounter(int n) { m_Counter = n; }
    int GetPlayerCounter() const { return m_Counter; }
    void IncPlayerCounter();  // wraps from 999 to 0
    // A folder name "plrNNN" for a new profile from the counter, moving the
    // counter past every number whose folder exists or belongs to a loaded
    // player. "" when all thousand are taken.
    std::string MakeStorageName();

    // Start-up: one player per profile folder under "{AppPath}/profile/",
    // in name order; the first becomes current. Without any, a new player
    // named `userName` (folder "plr000", medium) is made current; nothing is
    // written until exit.
    void LoadProfiles(const std::string& userName);
    // Exit: the current player's save points, then every profile, in list
    // order. False when anything could not be written.
    bool SaveAll();

private:
    void SwitchTo(cPlayer* player);
    bool IsStorageUsed(const std::string& storage) const;

    const cPlayerHost* m_Host;
    std::vector<std::unique_ptr<cPlayer>> m_Players;
    cPlayer* m_Current = nullptr;
    size_t m_Cursor = 0;
    int m_Counter = 1;
};

// Lower case of the game's 8-bit text (windows-1251: Latin and Cyrillic).
std::string LowerName(const std::string& name);
