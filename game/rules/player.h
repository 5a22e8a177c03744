// A player profile: a named person who plays, with his difficulty, the
// state that carries from level to level (score, lives, robot counter, bat,
// upgrade levels), where he last played, and a save point for every level
// of every theme he has reached.
//
// Each profile lives in its own folder "{AppPath}/profile/<storage name>/":
// "player.dat" holds the profile, "<theme>.dat" the save points of one
// theme. Both are byte streams without header:
//
//   player.dat  string name, int difficulty, int lives, int robot counter,
//               string bat, string last theme, int last level
//   <theme>.dat level records from level 0 to the end of the file, each
//               int first visit, int score, int lives, int robot counter,
//               string bat, int n, n ints (upgrade levels; we write 4)
//
// Only the current player holds his save points in memory (LoadProgress
// when he becomes current, SaveProgress when he stops being current and at
// exit). Saves replace files atomically; loaders take what is valid from a
// damaged file and log what they dropped.
#pragma once

#include <string>
#include <vector>

#include "game/rules/upgrade.h"

namespace vok {
class cStream;
}

// What a profile needs to know of the game around it. The game application
// implements it; cPlayerHostData is a plain version for tools and tests.
class cPlayerHost {
public:
    virtual ~cPlayerHost() = default;
    // Names of the bat meshes, sorted; the first is every new player's bat.
    virtual const std::vector<std::string>& GetBats() const = 0;
    // Names of the known themes, in registry order.
    virtual std::vector<std::string> GetThemeNames() const = 0;
    // The shown name of a difficulty ("Easy", "Medium", "Hard"); the number
    // itself for any other value.
    virtual std::string GetDifficultyText(int difficulty) const;
};

class cPlayerHostData : public cPlayerHost {
public:
    const std::vector<std::string>& GetBats() const override { return m_Bats; }
    std::vector<std::string> GetThemeNames() const override { return m_Themes; }

    std::vector<std::string> m_Bats;
    std::vector<std::string> m_Themes;
};

// A save point: the player's state at the start of a level.
struct sLevelProgress {
    int firstVisit = 1;  // 1 until the level's tip was shown once
    int score = 0;
    int lives = 5;
    int robots = 0;
    std::string bat;
    tUpgrades upgrades{};
};

struct sThemeProgress {
    std::string theme;
    std::vector<sLevelProgress> levels;  // index = level index
};

// A theme name that may become part of a file name: not empty, no path
// separator, drive, macro or wildcard character, no leading dot.
bool IsPlainName(const std::string& name);
// A folder name that may hold a profile: a plain name.
bool IsStorageName(const std::string& name);

class cPlayerBase {
public:
    virtual ~cPlayerBase() = default;
    virtual bool Load() = 0;
    virtual bool Save() = 0;
    virtual bool LoadProgress() = 0;
    virtual bool SaveProgress() = 0;
    virtual bool DeleteFiles() = 0;
    virtual const std::string& GetName() const = 0;
    virtual std::string GetDisplayName() const = 0;
};

class cPlayer : public cPlayerBase {
public:
    static constexpr size_t kNameLength = 6;

    // `name` is cut to six characters for the player's name; Load takes the
    // whole of it as the folder name. `host` must outlive the player.
    cPlayer(const std::string& name, const cPlayerHost* host);

    // Reads "player.dat" from the folder named as the constructor's
    // argument. A missing or damaged file keeps the fields as built (or as
    // far as they were read) and logs why.
    bool Load() override;
    // Writes "player.dat". False, with a warning, when it could not be
    // written; the old file is then kept.
    bool Save() override;
    // Appends the save points of every known theme that has a file.
    bool LoadProgress() override;
    // Writes the save points of every theme and forgets those written. A
    // theme whose file could not be written stays in memory, so the next
    // save tries again; false then.
    bool SaveProgress() override;
    // Removes the profile folder. Refused for a folder name that is not a
    // plain name, so that nothing but this profile can ever be removed.
    bool DeleteFiles() override;
    const std::string& GetName() const override { return m_Name; }
    // The folder Load reads from, when it is not the constructor's name.
    void SetFolder(const std::string& folder) { m_Given = folder; }
    // "name (difficulty text)".
    std::string GetDisplayName() const override;

    // The theme's save points, made (empty, at the end) when missing.
    sThemeProgress& FindThemeProgress(const std::string& theme);
    // The save point of a level; reaching a new level creates it (and the
    // ones before it) from the save point before. A negative index is
    // taken as 0.
    sLevelProgress& GetLevelProgress(const std::string& theme, int index);
    // Player state := save point (score, lives, robots, bat, upgrades).
    void RestoreLevelState(const std::string& theme, int index);
    // Save point := player state; the first-visit flag stays.
    void StoreLevelState(const std::string& theme, int index);

    // Bat := name when it is a known bat, else empty with a warning.
    void SetPlayerBat(const std::string& name);
    // Ignored outside level 0..4 or track 0..3.
    void SetUpgrade(int level, int track);
    int GetUpgrade(int track) const;  // 0 outside 0..3
    int GetSpentPoints() const;
    // Upgrade points that `score` (-1: the player's own) has earned against
    // the ascending thresholds.
    int GetEarnedPoints(const std::vector<int>& thresholds, int score = -1) const;
    // The score needed for the n-th point (1-based), 0 outside.
    static int GetPointThreshold(const std::vector<int>& thresholds, int n);
    float GetRPGFactor(int track, float x) const;

    // "{AppPath}/profile/<storage>/", as an engine path; "" when the
    // storage name is not a plain name.
    std::string GetFolder() const;

    std::string m_Name;
    std::string m_StorageName = "plr000";
    int m_Difficulty = 1;
    int m_Score = 0;
    int m_Lives = 5;
    int m_Robots = 0;
    std::string m_Bat;
    std::string m_LastTheme;
    int m_LastLevel = 0;
    tUpgrades m_Upgrades{};
    std::vector<sThemeProgress> m_Progress;

private:
    std::string MakeFolder() const;  // GetFolder, creating it when missing
    bool ReadPlayer(vok::cStream& stream);
    bool SaveTheme(const std::string& folder, const sThemeProgress& record) const;
    bool HasThemeProgress(const std::string& theme) const;
    std::string FirstBat() const;
    void CorrectState(const std::string& file, int& lives, int& robots, std::string& bat) const;

    const cPlayerHost* m_Host;
    std::string m_Given;  // the constructor's argument: the folder name on Load
};

// Reads one level record; false (and the record unchanged) when the stream
// ended inside it. Upgrade lists of any length give exactly four levels,
// each within 0..4.
bool ReadLevelProgress(vok::cStream& stream, sLevelProgress* record);
void WriteLevelProgress(vok::cStream& stream, const sLevelProgress& record);

// The player's multiplier for a base value x on an upgrade track (see
// cPlayer::GetRPGFactor).
inline float GetRpgFactor(const cPlayer& player, int upgrade, float x) { return player.GetRPGFactor(upgrade, x); }
