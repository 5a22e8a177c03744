/*
 * Tests the player profile and the profile list against the temporary game folder that AppFolder
 * provides. The Players fixture registers two bats and two themes in the host data. Loaded
 * rebuilds a player from a profile folder the way the profile loader does. PlayerFile and
 * LevelRecord assemble player.dat and theme progress bytes field by field with the Str and Int
 * helpers, so tests can write intact, cut or impossible files and check what loading keeps. The
 * ProfileList tests then cover scanning, naming, deleting and switching profiles.
 */
#include "game/rules/player.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "app_fixture.h"
#include "game/app/playerlist.h"

namespace apptest {
namespace {

// The host data is what a player checks bats and themes against; every cPlayer in these tests is
// built on m_Host, so it must be filled before a player is made.
class Players : public AppFolder {
protected:
    void SetUp() override {
        AppFolder::SetUp();
        // "bat_a" comes first: new players start with it, and damaged or unknown bats fall back to
        // it in the cases below.
        m_Host.m_Bats = {"bat_a", "bat_b"};
        // The order here is the order in which LoadProgress lists themes in m_Progress, so forest
        // comes before ice.
        m_Host.m_Themes = {"forest", "ice"};
    }

    // A player whose folder is `storage`, as the profile loader makes him.
    std::unique_ptr<cPlayer> Loaded(const std::string& storage) {
        auto player = std::make_unique<cPlayer>(storage, &m_Host);
        // Load reads only player.dat; save points stay unloaded until LoadProgress is called.
        player->Load();
        return player;
    }

    cPlayerHostData m_Host;
};

// player.dat bytes with the given fields.
std::string PlayerFile(const std::string& name, int difficulty, int lives, int robots, const std::string& bat,
                       const std::string& theme, int level) {
    // Field order as the loader reads it. With "Bob" and "bat_b", the name is 5 bytes, the three
    // ints are 12, and the bat is 7, which the damaged-profile cases cut into.
    return Str(name) + Int(difficulty) + Int(lives) + Int(robots) + Str(bat) + Str(theme) + Int(level);
}

// One level record with an upgrade list of any length.
std::string LevelRecord(int first, int score, int lives, int robots, const std::string& bat,
                        const std::vector<int>& upgrades, int count = -1) {
    std::string out = Int(first) + Int(score) + Int(lives) + Int(robots) + Str(bat);
    // Any negative count, the default -1 included, writes the list's real size. Only a
    // non-negative count can disagree with the list, as 0x7FFFFFFF with two entries does.
    out += Int(count < 0 ? static_cast<int>(upgrades.size()) : count);
    for (int u : upgrades) out += Int(u);
    return out;
}

TEST_F(Players, ProfileAndSavePointsSurviveSaveAndLoad) {
    cPlayer player("Annabelle", &m_Host);
    // The constructor keeps at most six characters of the name.
    EXPECT_EQ(player.GetName(), "Annabe");
    player.m_StorageName = "plr004";
    player.m_Difficulty = 2;
    player.m_Lives = 3;
    player.m_Robots = 7;
    player.SetPlayerBat("bat_b");
    player.m_LastTheme = "ice";
    player.m_LastLevel = 4;
    player.m_Score = 1234;
    // The arguments are the level (0..4) and then the track (0..3), as the range checks in
    // UpgradePointsAndFactors show; here power is set to level 3.
    player.SetUpgrade(3, e_UpgradePower);
    // Storing at index 2 first creates records 0 and 1 with defaults. Record 2 takes the current
    // score, bat and upgrades.
    player.StoreLevelState("ice", 2);
    // This creates forest's first record; clearing firstVisit checks that the flag survives the
    // round trip.
    player.GetLevelProgress("forest", 0).firstVisit = 0;
    ASSERT_TRUE(player.Save());
    ASSERT_TRUE(player.SaveProgress());
    // A successful SaveProgress writes each theme's file and then drops the records from memory.
    EXPECT_TRUE(player.m_Progress.empty());

    auto back = Loaded("plr004");
    EXPECT_EQ(back->GetName(), "Annabe");
    EXPECT_EQ(back->m_StorageName, "plr004");
    EXPECT_EQ(back->m_Difficulty, 2);
    EXPECT_EQ(back->m_Lives, 3);
    EXPECT_EQ(back->m_Robots, 7);
    EXPECT_EQ(back->m_Bat, "bat_b");
    EXPECT_EQ(back->m_LastTheme, "ice");
    EXPECT_EQ(back->m_LastLevel, 4);

    ASSERT_TRUE(back->LoadProgress());
    ASSERT_EQ(back->m_Progress.size(), 2u);  // registry order: forest, ice
    EXPECT_EQ(back->m_Progress[0].theme, "forest");
    EXPECT_EQ(back->m_Progress[0].levels.size(), 1u);
    EXPECT_EQ(back->m_Progress[0].levels[0].firstVisit, 0);
    const std::vector<sLevelProgress>& ice = back->m_Progress[1].levels;
    ASSERT_EQ(ice.size(), 3u);
    EXPECT_EQ(ice[0].score, 0);
    EXPECT_EQ(ice[2].score, 1234);
    EXPECT_EQ(ice[2].bat, "bat_b");
    EXPECT_EQ(ice[2].upgrades[e_UpgradePower], 3);
    EXPECT_EQ(ice[2].firstVisit, 1);
    // Exactly four upgrade levels are written for each record.
    EXPECT_EQ(ReadBytes(Profile("plr004") / "ice.dat").size(), 3u * (4 * 4 + 2 + 5 + 4 + 4 * 4));
}

TEST_F(Players, ReachingALevelCopiesTheSavePointBefore) {
    cPlayer player("p", &m_Host);
    // Asking for level 3 of an unknown theme creates records 0..3, all with default values.
    const sLevelProgress& third = player.GetLevelProgress("x", 3);
    EXPECT_EQ(third.lives, 5);
    const sThemeProgress& x = player.FindThemeProgress("x");
    ASSERT_EQ(x.levels.size(), 4u);
    for (const sLevelProgress& level : x.levels) {
        EXPECT_EQ(level.firstVisit, 1);
        EXPECT_EQ(level.score, 0);
        EXPECT_EQ(level.bat, "bat_a");
    }
    player.m_Score = 500;
    player.m_Lives = 2;
    player.StoreLevelState("x", 4);
    player.m_Score = 0;
    // Index 6 lies past the five records, so the last one (record 4) is restored, bringing back
    // score 500 and lives 2.
    player.RestoreLevelState("x", 6);  // made from record 4
    EXPECT_EQ(player.m_Score, 500);
    EXPECT_EQ(player.m_Lives, 2);
    // A negative index restores one of the default records, so the score goes back to 0, not 500.
    player.RestoreLevelState("x", -2);  // never indexes before the list
    EXPECT_EQ(player.m_Score, 0);
}

TEST_F(Players, UpgradePointsAndFactors) {
    cPlayer player("p", &m_Host);
    const std::vector<int> thresholds = {4800, 16500, 30000};
    struct {
        int score, earned;
    } const points[] = {{16500, 2}, {4799, 0}, {40000, 3}, {4800, 1}};
    // The result counts the thresholds reached: 16500 reaches 4800 and 16500 for 2, 40000 reaches
    // all 3, and 4799 reaches none.
    for (const auto& c : points) EXPECT_EQ(player.GetEarnedPoints(thresholds, c.score), c.earned) << c.score;
    EXPECT_EQ(player.GetEarnedPoints({}, 99999), 0);
    // The n-th threshold is at index n - 1; n = 0 and n past the list both give 0.
    EXPECT_EQ(cPlayer::GetPointThreshold(thresholds, 2), 16500);
    EXPECT_EQ(cPlayer::GetPointThreshold(thresholds, 0), 0);
    EXPECT_EQ(cPlayer::GetPointThreshold(thresholds, 4), 0);

    // Levels and tracks outside their ranges change nothing and read as 0.
    for (int bad : {-1, 5}) player.SetUpgrade(bad, 0);
    for (int bad : {-1, 4}) player.SetUpgrade(1, bad);
    // None of the out-of-range calls above set anything, so nothing counts as spent.
    EXPECT_EQ(player.GetSpentPoints(), 0);
    EXPECT_EQ(player.GetUpgrade(-1), 0);
    EXPECT_EQ(player.GetUpgrade(4), 0);
    player.SetUpgrade(3, 1);
    player.SetUpgrade(3, 2);
    player.SetUpgrade(3, 3);
    // Score 0 reaches no threshold, yet once upgrades are set the result is 3, the size of the
    // list.
    EXPECT_EQ(player.GetEarnedPoints(thresholds, 0), 3);  // all points spent: all earned

    struct {
        int level;
        float x, factor;
    } const factors[] = {{4, 2.f, 2.f}, {2, 1.5f, 1.25f}, {4, 0.8f, 1.f}, {0, 3.f, 1.f}, {3, 1.f, 1.f}};
    // These cases fit 1 + (x - 1) * level / 4. Level 2 at x 1.5 gives 1.25, level 4 at x 2 gives
    // 2, and x below 1 gives 1.
    for (const auto& c : factors) EXPECT_FLOAT_EQ(UpgradeFactor(c.level, c.x), c.factor);
    EXPECT_FLOAT_EQ(player.GetRPGFactor(1, 2.f), 1.75f);
    EXPECT_FLOAT_EQ(player.GetRPGFactor(7, 2.f), 1.f);
}

TEST_F(Players, BatMustBeKnown) {
    cPlayer player("p", &m_Host);
    // A new player starts with the first bat in the host list.
    EXPECT_EQ(player.m_Bat, "bat_a");
    cLogCapture log;
    // An unknown bat is refused: m_Bat is left empty and the log names the refused bat.
    player.SetPlayerBat("bat_z");
    EXPECT_EQ(player.m_Bat, "");
    EXPECT_TRUE(Contains(log.Text(), "bat_z"));
}

// Damaged player.dat files: each loads, keeps what was read whole, and
// never leaves a value that could index out of bounds later.
TEST_F(Players, DamagedProfilesLoadWhatIsValid) {
    // The cases cut the intact file at 5 + 12 + 4, which is 4 bytes into the bat string, and at
    // size - 2, which is inside the last int.
    const std::string full = PlayerFile("Bob", 2, 3, 4, "bat_b", "ice", 6);
    struct {
        const char* what;
        std::string bytes;
        std::string name;
        int difficulty, lives, lastLevel;
        std::string bat;
        const char* warning;
    } const cases[] = {
        {"intact", full, "Bob", 2, 3, 6, "bat_b", ""},
        {"zero length", "", "plr001", 1, 5, 0, "bat_a", "damaged"},
        {"name length past the end", RawLength(500) + "Bob", "plr001", 1, 5, 0, "bat_a", "damaged"},
        {"cut inside the bat", full.substr(0, 5 + 12 + 4), "Bob", 2, 3, 0, "bat_a", "damaged"},
        {"cut inside the last level", full.substr(0, full.size() - 2), "Bob", 2, 3, 0, "bat_b", "damaged"},
        {"difficulty too high", PlayerFile("Bob", 7, 3, 4, "bat_b", "", 1), "Bob", 1, 3, 1, "bat_b",
         "out of range"},
        {"difficulty negative", PlayerFile("Bob", -1, 3, 4, "bat_b", "", 1), "Bob", 1, 3, 1, "bat_b",
         "out of range"},
        {"last level negative", PlayerFile("Bob", 0, 3, 4, "bat_b", "", -5), "Bob", 0, 3, 0, "bat_b", ""},
        {"impossible lives and bat", PlayerFile("Bob", 0, INT_MIN, -4, "bat_z", "", 1), "Bob", 0, 0, 1, "bat_a",
         "unknown bat in player.dat"},
        {"long name", PlayerFile(std::string(30000, 'x'), 0, 3, 4, "bat_b", "", 1), "xxxxxx", 0, 3, 1, "bat_b",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rewrites the same plr001 file. Fields that were not read whole keep their
        // defaults: the folder name as name, difficulty 1, 5 lives, last level 0 and bat_a.
        WriteBytes(Profile("plr001") / "player.dat", c.bytes);
        cLogCapture log;
        auto player = Loaded("plr001");
        EXPECT_EQ(player->GetName(), c.name);
        EXPECT_EQ(player->m_Difficulty, c.difficulty);
        EXPECT_EQ(player->m_Lives, c.lives);
        EXPECT_EQ(player->m_LastLevel, c.lastLevel);
        EXPECT_EQ(player->m_Bat, c.bat);
        EXPECT_TRUE(Contains(log.Text(), c.warning));
    }
}

// Damaged progress files: the records before the damage stay, upgrade lists
// of any length give four levels within 0..4, and loading always ends.
TEST_F(Players, DamagedProgressKeepsTheValidRecords) {
    // Record b's upgrades {4, 4, 0, 1} are what the intact case expects as the last list.
    const std::string a = LevelRecord(0, 100, 4, 1, "bat_a", {1, 2, 3, 4});
    const std::string b = LevelRecord(1, 200, 3, 2, "bat_b", {4, 4, 0, 1});
    struct {
        const char* what;
        std::string bytes;
        size_t levels;
        tUpgrades lastUpgrades;
    } const cases[] = {
        {"intact", a + b, 2, {4, 4, 0, 1}},
        {"zero length", "", 0, {}},
        {"second record cut", a + b.substr(0, 10), 1, {1, 2, 3, 4}},
        {"bat length past the end",
         a + Int(1) + Int(2) + Int(3) + Int(4) + RawLength(30000) + "x",
         1,
         {1, 2, 3, 4}},
        {"two upgrades", a + LevelRecord(1, 5, 5, 0, "bat_a", {2, 3}), 2, {2, 3, 0, 0}},
        {"seven upgrades", LevelRecord(1, 5, 5, 0, "bat_a", {1, 1, 1, 1, 4, 4, 4}) + a, 2, {1, 2, 3, 4}},
        {"huge count", a + LevelRecord(1, 5, 5, 0, "bat_a", {1, 2}, 0x7FFFFFFF), 2, {1, 2, 0, 0}},
        {"negative count", LevelRecord(1, 5, 5, 0, "bat_a", {}, -9) + a, 2, {1, 2, 3, 4}},
        {"levels out of range", LevelRecord(1, 5, 5, 0, "bat_a", {-3, 9, 4, 5}), 1, {0, 4, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Short upgrade lists are padded with 0, long ones are cut to four, and levels are
        // clamped: -3 becomes 0, and 9 or 5 become 4. In "seven upgrades", the record after the
        // long list is still found, so its extra entries are skipped rather than read as the next
        // record.
        WriteBytes(Profile("plr001") / "forest.dat", c.bytes);
        cLogCapture log;
        auto player = Loaded("plr001");
        player->LoadProgress();
        log.Text();
        const sThemeProgress& forest = player->FindThemeProgress("forest");
        ASSERT_EQ(forest.levels.size(), c.levels);
        if (c.levels) {
            EXPECT_EQ(forest.levels.back().upgrades, c.lastUpgrades);
            // Restoring the last record copies its upgrades into the player, so each track must
            // read within 0..kUpgradeMax.
            player->RestoreLevelState("forest", static_cast<int>(c.levels) - 1);
            for (int track = 0; track < kUpgradeTracks; ++track) {
                EXPECT_GE(player->GetUpgrade(track), 0);
                EXPECT_LE(player->GetUpgrade(track), kUpgradeMax);
            }
        }
    }
}

// A save point with values no game writes is corrected as it loads, so that
// they never reach a level or the next save.
TEST_F(Players, ImpossibleProgressValuesAreCorrected) {
    // Lives INT_MIN, robots -1 and an unknown bat are values no save writes.
    WriteBytes(Profile("plr001") / "forest.dat", LevelRecord(1, 5, INT_MIN, -1, "bat_z", {1, 1, 1, 1}));
    cLogCapture log;
    auto player = Loaded("plr001");
    player->LoadProgress();
    EXPECT_TRUE(Contains(log.Text(), "unknown bat in forest.dat")) << log.Text();
    ASSERT_EQ(player->FindThemeProgress("forest").levels.size(), 1u);
    player->RestoreLevelState("forest", 0);
    // The impossible counts are raised to 0 and the bat falls back to the first known one.
    EXPECT_EQ(player->m_Lives, 0);
    EXPECT_EQ(player->m_Robots, 0);
    EXPECT_EQ(player->m_Bat, "bat_a");
}

TEST_F(Players, SavePointsThatCouldNotBeWrittenStayInMemory) {
    cPlayer player("p", &m_Host);
    player.m_StorageName = "plr001";
    player.m_Score = 300;
    player.StoreLevelState("ice", 0);
    // A plain file where the profile folder belongs makes both writes fail.
    WriteBytes(Profile("plr001"), "a file where the folder belongs");
    cLogCapture log;
    EXPECT_FALSE(player.SaveProgress());
    EXPECT_FALSE(player.Save());
    EXPECT_TRUE(Contains(log.Text(), "Can't save progress of theme 'ice'"));
    // A failed save keeps the record in memory, so a later SaveProgress can still write it.
    ASSERT_EQ(player.m_Progress.size(), 1u);

    fs::remove(Profile("plr001"));
    EXPECT_TRUE(player.SaveProgress());
    // Once the folder can be made, the save succeeds, the records leave memory, and loading brings
    // back score 300.
    EXPECT_TRUE(player.m_Progress.empty());
    player.LoadProgress();
    EXPECT_EQ(player.GetLevelProgress("ice", 0).score, 300);
}

TEST_F(Players, DisplayNameShowsTheDifficulty) {
    cPlayer player("Bob", &m_Host);
    struct {
        int difficulty;
        const char* shown;
    } const cases[] = {{0, "Bob (Easy)"}, {2, "Bob (Hard)"}, {7, "Bob (7)"}, {-1, "Bob (-1)"}};
    for (const auto& c : cases) {
        player.m_Difficulty = c.difficulty;
        EXPECT_EQ(player.GetDisplayName(), c.shown);
    }
}

TEST_F(Players, ThemeNamesThatAreNoPlainNamesNeverBecomePaths) {
    // With profiles under m_App/profile, the theme "../../escape" would make plr001's progress
    // path resolve to m_App/escape.dat.
    m_Host.m_Themes = {"../../escape", "forest"};
    WriteBytes(m_App / "escape.dat", LevelRecord(1, 9, 9, 9, "bat_a", {}));
    cPlayer player("p", &m_Host);
    player.m_StorageName = "plr001";
    player.LoadProgress();
    // LoadProgress skips that theme instead of reading the file outside the profile.
    EXPECT_EQ(player.m_Progress.size(), 0u);
    player.GetLevelProgress("../../escape", 0);
    cLogCapture log;
    player.SaveProgress();
    EXPECT_TRUE(Contains(log.Text(), "not a plain name"));
    // Saving also refuses the name, so the file outside the profile keeps its bytes.
    EXPECT_EQ(ReadBytes(m_App / "escape.dat"), LevelRecord(1, 9, 9, 9, "bat_a", {}));
    EXPECT_FALSE(fs::exists(m_App / "profile" / "escape.dat"));
}

// ---------------------------------------------------------------------------
// The profile list

class ProfileList : public Players {
protected:
    void MakeProfile(const std::string& folder, const std::string& name, int difficulty = 1) {
        // A minimal valid profile: 5 lives, 0 robots, bat_a, no last theme and level 0.
        WriteBytes(Profile(folder) / "player.dat", PlayerFile(name, difficulty, 5, 0, "bat_a", "", 0));
    }
};

TEST_F(ProfileList, ScanTakesOnlyRealFoldersInNameOrder) {
    MakeProfile("plr002", "Zed");
    MakeProfile("PLR001", "Amy");
    fs::create_directories(Profile(".hidden"));
    WriteBytes(Profile(".directory"), "[Desktop Entry]\n");
    WriteBytes(Profile("notes.txt"), "x");
    WriteBytes(Profile("plr003"), "a plain file");
    // Each entry other than the two real profile folders is skipped: a hidden folder, a dot file,
    // a text file, a plain file with a profile-like name, and a symlink back to the game folder.
    fs::create_symlink(m_App, Profile("loop"));

    cPlayerList list(&m_Host);
    cLogCapture log;
    list.LoadProfiles("user");
    log.Text();
    std::vector<std::string> names;
    for (cPlayer* p = list.FirstPlayer(); p; p = list.NextPlayer()) names.push_back(p->GetName());
    // Players are listed by name, not by folder, so Amy in PLR001 comes before Zed in plr002.
    EXPECT_EQ(names, (std::vector<std::string>{"Amy", "Zed"}));
    ASSERT_NE(list.GetCurrentPlayer(), nullptr);
    // After a scan, the first listed player becomes current.
    EXPECT_EQ(list.GetCurrentPlayer()->GetName(), "Amy");
    for (cPlayer* p = list.FirstPlayer(); p; p = list.NextPlayer())
        EXPECT_TRUE(IsStorageName(p->m_StorageName));
}

TEST_F(ProfileList, NoProfilesMakesTheUserCurrentWithoutWriting) {
    cPlayerList list(&m_Host);
    // With no profiles, the user name becomes the only player, cut to six characters, in folder
    // plr000 with difficulty 1.
    list.LoadProfiles("Christopher");
    ASSERT_EQ(list.GetPlayerCount(), 1);
    EXPECT_EQ(list.GetPlayerName(), "Christ");
    EXPECT_EQ(list.GetCurrentPlayer()->m_StorageName, "plr000");
    EXPECT_EQ(list.GetDifficulty(), 1);
    // Nothing is written until SaveAll.
    EXPECT_FALSE(fs::exists(Profile("plr000") / "player.dat"));
    EXPECT_TRUE(list.SaveAll());
    EXPECT_TRUE(fs::exists(Profile("plr000") / "player.dat"));
}

TEST_F(ProfileList, QuestionsWithoutACurrentPlayerAreAnsweredSafely) {
    cPlayerList list(&m_Host);
    cLogCapture log;
    // Without a current player, each query returns a default, and changing or deleting only logs
    // "no current player".
    EXPECT_EQ(list.GetPlayerName(), "");
    EXPECT_EQ(list.GetDifficulty(), 1);
    EXPECT_EQ(list.GetScore(), 0);
    EXPECT_EQ(list.GetLives(), 0);
    list.ChangePlayer("nobody");
    EXPECT_FALSE(list.DeletePlayer("nobody"));
    EXPECT_TRUE(Contains(log.Text(), "no current player"));
}

TEST_F(ProfileList, DeletingRemovesExactlyThatPlayersFolder) {
    MakeProfile("plr001", "Bob");
    MakeProfile("plr002", "BOB");
    MakeProfile("plr003", "Cy");
    WriteBytes(m_App / "conf" / "highscore.dat", "keep");
    cPlayerList list(&m_Host);
    cLogCapture log;
    list.LoadProfiles("user");
    ASSERT_EQ(list.GetPlayerName(), "Bob");
    cPlayer* upper = list.GetPlayerAt(1);
    ASSERT_EQ(upper->GetName(), "BOB");

    // "BOB" matches the current "Bob" without regard to case: refused.
    EXPECT_FALSE(list.DeletePlayer("BOB"));
    EXPECT_FALSE(list.DeletePlayer(list.GetCurrentPlayer()));
    EXPECT_EQ(list.GetPlayerCount(), 3);
    EXPECT_TRUE(fs::exists(Profile("plr001")));
    EXPECT_TRUE(fs::exists(Profile("plr002")));

    // The entry itself is deleted, whatever the others are called.
    EXPECT_TRUE(list.DeletePlayer(upper));
    EXPECT_EQ(list.GetPlayerCount(), 2);
    EXPECT_FALSE(fs::exists(Profile("plr002")));
    EXPECT_TRUE(fs::exists(Profile("plr001") / "player.dat"));
    EXPECT_TRUE(fs::exists(Profile("plr003") / "player.dat"));
    EXPECT_EQ(ReadBytes(m_App / "conf" / "highscore.dat"), "keep");

    EXPECT_TRUE(list.DeletePlayer("cy"));
    EXPECT_FALSE(fs::exists(Profile("plr003")));
    EXPECT_TRUE(fs::exists(Profile("plr001") / "player.dat"));
    log.Text();
}

TEST_F(ProfileList, FolderNamesThatAreNotProfilesAreNeverDeleted) {
    WriteBytes(m_App / "profile" / "keep.txt", "x");
    // Empty names, dot names and names with either slash are refused before any path is built from
    // them, so the profile folder itself is never removed.
    for (const char* storage : {"", ".", "..", "a/b", "..\\x"}) {
        SCOPED_TRACE(storage);
        cPlayer player("odd", &m_Host);
        player.m_StorageName = storage;
        cLogCapture log;
        EXPECT_FALSE(player.DeleteFiles());
        EXPECT_FALSE(player.Save());
        log.Text();
        EXPECT_TRUE(fs::exists(m_App / "profile" / "keep.txt"));
    }
}

TEST_F(ProfileList, NewFolderNamesNeverCollide) {
    MakeProfile("plr001", "Amy");
    MakeProfile("plr001_old", "Old");
    fs::create_directories(Profile("plr002"));  // a folder without profile
    cPlayerList list(&m_Host);
    cLogCapture log;
    list.LoadProfiles("user");
    log.Text();
    // A backup folder keeps its full name: the two never share a folder.
    ASSERT_NE(list.FindPlayer("Old"), nullptr);
    // A folder name with a suffix is kept whole instead of being read as plr001.
    EXPECT_EQ(list.FindPlayer("Old")->m_StorageName, "plr001_old");
    EXPECT_EQ(list.FindPlayer("Amy")->m_StorageName, "plr001");

    list.SetPlayerCounter(1);
    // Counter 1 skips plr001 and plr002 (taken, even without a profile) and yields plr003, leaving
    // the counter at 4.
    EXPECT_EQ(list.MakeStorageName(), "plr003");
    EXPECT_EQ(list.GetPlayerCounter(), 4);

    list.SetPlayerCounter(999);
    list.IncPlayerCounter();
    // The counter wraps from 999 to 0.
    EXPECT_EQ(list.GetPlayerCounter(), 0);
    EXPECT_EQ(list.MakeStorageName(), "plr000");
}

TEST_F(ProfileList, ChangingPlayerSavesTheOldSavePointsAndLoadsTheNew) {
    MakeProfile("plr001", "Amy");
    MakeProfile("plr002", "Ben");
    cPlayerList list(&m_Host);
    cLogCapture log;
    list.LoadProfiles("user");
    list.GetCurrentPlayer()->m_Score = 70;
    list.GetCurrentPlayer()->StoreLevelState("ice", 1);

    // Changing to the current player's own name does nothing.
    list.ChangePlayer("Amy");  // the same name: nothing saved
    EXPECT_FALSE(fs::exists(Profile("plr001") / "ice.dat"));

    // The name is matched without regard to case. Leaving Amy writes her save points, so her
    // ice.dat appears.
    list.ChangePlayer("ben");
    EXPECT_EQ(list.GetPlayerName(), "Ben");
    EXPECT_TRUE(fs::exists(Profile("plr001") / "ice.dat"));
    list.ChangePlayer("Amy");
    // Changing back reloads Amy's progress from the file just written.
    EXPECT_EQ(list.GetCurrentPlayer()->GetLevelProgress("ice", 1).score, 70);

    // An unknown name keeps the current player and logs the message checked below.
    list.ChangePlayer("Nobody");
    EXPECT_EQ(list.GetPlayerName(), "Amy");
    EXPECT_TRUE(Contains(log.Text(), "Can't find payer 'Nobody', leave old player."));
}

TEST(PlayerNames, CaseIsIgnoredForLatinAndCyrillic) {
    EXPECT_EQ(LowerName("AbC"), "abc");
    // Windows-1251 capital letters are lowered; letters already lowercase stay unchanged.
    EXPECT_EQ(LowerName("\xC0\xDF\xA8"), "\xE0\xFF\xB8");  // windows-1251 capitals
    EXPECT_EQ(LowerName("\xE0\xFF"), "\xE0\xFF");
}

}  // namespace
}  // namespace apptest
