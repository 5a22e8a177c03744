// The game shell: resource index names, the game sound table, and the level
// flow (StartLevel, EndLevel and the screens after a level) with a level
// that only records what the game asks of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "engine/base/paths.h"
#include "engine/base/tick.h"
#include "game/app/gamesound.h"
#include "game/app/kolbax.h"
#include "game/level/resources.h"

using apptest::Contains;

namespace {

// One expected split of a brick name: the base text, the number (-1 when there is none) and the e
// flag.
struct sBrickCase {
    const char* name;
    const char* base;
    int number;
    bool e;
};

TEST(ShellResources, BrickNamesSplitIntoBaseNumberAndVariant) {
    // The table shows the rules. The e marker matches in either case, and a double underscore
    // still splits. Digits are read up to the first non-digit ("12abc" gives 12), and a part
    // without leading digits gives 0. Too many parts, or an empty base, give an empty base. When
    // there are two numbers the first is kept.
    const sBrickCase cases[] = {
        {"brick", "brick", -1, false},     {"brick_3", "brick", 3, false}, {"brick_e", "brick", -1, true},
        {"brick_E_2", "brick", 2, true},   {"moss__1", "moss", 1, false},  {"moss_x7", "moss", 0, false},
        {"moss_12abc", "moss", 12, false}, {"a_1_2_3_4", "", -1, false},   {"___", "", -1, false},
        {"stone_2_9", "stone", 2, false},
    };
    for (const sBrickCase& c : cases) {
        const sBrickName n = ParseBrickName(c.name);
        EXPECT_EQ(n.base, c.base) << c.name;
        EXPECT_EQ(n.number, c.number) << c.name;
        EXPECT_EQ(n.e, c.e) << c.name;
    }
}

TEST(ShellResources, BrickSetsFillGapsAndKeepVariantsApart) {
    const std::vector<std::string> loaded = {"brick_1",   "brick_3", "brick_e_2",
                                             "missing_2", "stone",   "brick_999999999"};
    // find returns a 1-based position, or 0 for an unknown name. missing_2 is in the list but is
    // reported as not loaded.
    const tFindResource find = [&](const std::string& n) {
        for (size_t i = 0; i < loaded.size(); ++i)
            if (loaded[i] == n && n != "missing_2") return static_cast<int>(i) + 1;
        return 0;
    };
    sBrickSets sets;
    apptest::cLogCapture log;
    IndexBrickSets(loaded, find, &sets);
    // The oversized number is logged and adds no slots, so the brick list stays at four.
    EXPECT_TRUE(Contains(log.Text(), "brick_999999999"));
    // Trace: brick_1 is found as 1 and brick_3 as 2. The gap at slot 2 takes the mesh below it
    // (1), and slot 0 has nothing below it, giving 0, 1, 1, 2. brick_e_2 (3) goes to e, and stone,
    // with no number, fills slot 0 with 5.
    EXPECT_EQ(sets.numbered["brick"], (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(sets.e["brick"], 3);
    EXPECT_EQ(sets.numbered["stone"], (std::vector<int>{5}));
    EXPECT_EQ(sets.numbered.count("missing"), 0u);
    // The level's damage mesh count: the filled gaps count, the variant not.
    EXPECT_EQ(CountBrickMeshes(sets, "brick"), 4);
    EXPECT_EQ(CountBrickMeshes(sets, "missing"), 0);
}

TEST(ShellResources, BatsAndBackgroundsByName) {
    // Kept: bat, batNN and batNN followed by an underscore and text, returned sorted. Dropped:
    // bat01_ with nothing after the underscore, ball, ba and xbat.
    EXPECT_EQ(FindBats({"bat02", "ball", "bat01_", "bat01", "bat", "ba", "bat03_wide", "xbat"}),
              (std::vector<std::string>{"bat", "bat01", "bat02", "bat03_wide"}));
    const std::vector<std::string> backs =
        FindBackgrounds({"back02", "back00", "gui", "back01", "background"});
    // back00 and gui are left out, and the rest keep their given order.
    EXPECT_EQ(backs, (std::vector<std::string>{"back02", "back01", "background"}));
    // The number chooses among the names (5 gives b3 out of three), and an empty list gives
    // "back".
    EXPECT_EQ(PickBackground({"b1", "b2", "b3"}, 5), "b3");
    EXPECT_EQ(PickBackground({}, 5), "back");
    // A theme naming its own backgrounds takes its turn among them only.
    EXPECT_EQ(PickBackground({"sea1", "sea2"}, {"b1", "b2", "b3"}, 5), "sea2");
    // An empty theme list falls back to the general list.
    EXPECT_EQ(PickBackground({}, {"b1", "b2", "b3"}, 5), "b3");
}

TEST(ShellSounds, TableByNameAndIndex) {
    EXPECT_EQ(FindGameSound("ball_bat"), 0);
    EXPECT_EQ(FindGameSound("weapon"), 19);
    EXPECT_EQ(FindGameSound("bonus_good"), 39);
    EXPECT_EQ(FindGameSound("life"), 45);
    EXPECT_EQ(FindGameSound("score_add"), 58);
    // click is not in the table, so it gives -1. Index 59 has the empty name.
    EXPECT_EQ(FindGameSound("click"), -1);
    EXPECT_STREQ(GetGameSoundName(59), "");

    // Buffer 0 holds a name outside the table, so sound k sits at buffer k+1 until sound 7, which
    // is left out to trigger the not-loaded report.
    std::vector<std::string> buffers = {"unnamed"};
    for (int k = 0; k < kGameSoundCount; ++k)
        if (k != 7) buffers.push_back(GetGameSoundName(k));
    buffers.push_back("click");
    buffers.push_back("typing");
    buffers.push_back("gunn");
    buffers.push_back("gun");  // a later buffer of the same name wins

    cGameSoundTable table;
    apptest::cLogCapture log;
    table.Build(buffers);
    const std::string text = log.Text();
    // gunn is reported as unusable, while click and typing are accepted even though they have no
    // table slot.
    EXPECT_TRUE(Contains(text, "ParseResources: unusable sound found: gunn"));
    EXPECT_FALSE(Contains(text, "unusable sound found: click"));
    EXPECT_FALSE(Contains(text, "unusable sound found: typing"));
    EXPECT_TRUE(Contains(text, "ParseResources: sound not loaded: 7\n"));
    EXPECT_FALSE(Contains(text, "sound not loaded: 8\n"));
    EXPECT_EQ(table.GetBuffer(0), 1);
    EXPECT_EQ(table.GetBuffer(7), 0);
    // Sound 20 is named gun, and it gets the last buffer because the second gun replaced the
    // first.
    EXPECT_EQ(table.GetBuffer(20), static_cast<int>(buffers.size()) - 1);
    // Indices out of range give 0, the same as a sound with no buffer.
    EXPECT_EQ(table.GetBuffer(-1), 0);
    EXPECT_EQ(table.GetBuffer(59), 0);
    // No sound manager: silence, never a crash.
    EXPECT_FALSE(table.Play(0));
    EXPECT_FALSE(table.Play(7));
    EXPECT_FALSE(table.Play("nothing"));
}

// A level that records what the game feeds it and ends when told. Like a
// real level it plays on the game's current player.
class cFakeSlot : public cLevelSlot {
public:
    // end is called from Finish, so finishing the slot ends the level in the game. player is asked
    // for the game's current player at each start.
    cFakeSlot(std::function<void()> end, std::function<cPlayer*()> player)
        : m_End(std::move(end)), m_Player(std::move(player)) {}
    std::string GetWidgetName() const override { return "impact"; }
    void Start(const cLevelRecord& record, const sLevelEntry& entry) override {
        m_Names.push_back(record.name);
        m_Entries.push_back(entry);
        // The score at start shows what the game carried over from the previous level.
        m_StartScores.push_back(m_Player()->m_Score);
        // Counts and result are reset on each start, so a restarted level does not report the
        // previous run.
        m_Counts = sLevelCounts();
        m_Result = e_ResultNone;
    }
    std::string GetMusic() const override { return "music002"; }
    eLevelResult GetResult() const override { return m_Result; }
    sLevelCounts GetCounts() const override { return m_Counts; }
    // Stops are counted so tests can check that ending a level stops the slot once.
    void Stop() override { ++m_Stops; }
    void Clear() override {}
    void Finish(eLevelResult result) override {
        // The result is stored before m_End runs, so anything m_End reaches sees it through
        // GetResult.
        m_Result = result;
        m_End();
    }
    void SetAutoplay(bool) override {}
    cLevel* GetLevel() override { return nullptr; }
    void Preview(const cLevelRecord&, const std::string&) override {}

    std::function<void()> m_End;
    std::vector<std::string> m_Names;
    std::function<cPlayer*()> m_Player;
    std::vector<sLevelEntry> m_Entries;
    std::vector<int> m_StartScores;
    sLevelCounts m_Counts;
    eLevelResult m_Result = e_ResultNone;
    int m_Stops = 0;
};

class ShellFlow : public apptest::AppFolder {
protected:
    void SetUp() override {
        apptest::AppFolder::SetUp();
        vok::g_StaticPath = "data";  // the assembled game folder, with its themes
    }
    // A game past loading with a fake level; the theme aurora from the data.
    std::unique_ptr<cKolbax> MakeGame(const sKolbaxOptions& options = sKolbaxOptions()) {
        auto game = std::make_unique<cKolbax>(options);
        game->Themes().LoadThemes();
        game->Players().LoadProfiles("tester");
        // The lambdas hold the raw game pointer. The slot is handed to the game below, and m_Slot
        // points into it only while that game lives.
        auto slot = std::make_unique<cFakeSlot>([g = game.get()] { g->EndLevel(); },
                                                [g = game.get()] { return g->GetCurrentPlayer(); });
        m_Slot = slot.get();
        // No second slot is given, so this game has no scroller level.
        game->SetLevelSlots(std::move(slot), nullptr);
        return game;
    }
    cFakeSlot* m_Slot = nullptr;
};

TEST_F(ShellFlow, StartLevelFeedsTheRecordAndShowsTheTipOnce) {
    auto game = MakeGame();
    const cThemeRecord& theme = game->Themes().GetTheme("aurora");
    ASSERT_GE(theme.levels.size(), 2u);
    EXPECT_EQ(game->StartLevel("aurora", 1), 0);
    EXPECT_EQ(game->StartLevel("aurora", 1), 0);
    ASSERT_EQ(m_Slot->m_Entries.size(), 2u);
    EXPECT_EQ(m_Slot->m_Names[0], theme.levels[1].name);
    EXPECT_TRUE(m_Slot->m_Entries[0].showTip);
    // The second start of the same level does not show the tip again.
    EXPECT_FALSE(m_Slot->m_Entries[1].showTip);
    EXPECT_EQ(m_Slot->m_Entries[0].index, 1);
    // The theme names its own backgrounds, level by level.
    ASSERT_GE(theme.backgrounds.size(), 2u);
    // Entry 0 is level 1, and it gets the theme's background at the same index, 1.
    EXPECT_EQ(m_Slot->m_Entries[0].background, theme.backgrounds[1]);
    EXPECT_EQ(game->GetCurrentTheme(), "aurora");
    EXPECT_EQ(game->GetCurrentPlayer()->m_LastLevel, 1);

    // Unknown levels and themes are refused and start nothing.
    apptest::cLogCapture log;
    // Refused starts return 1, and the slot's entry count stays at two.
    EXPECT_EQ(game->StartLevel("aurora", 999), 1);
    EXPECT_EQ(game->StartLevel("nosuch", 0), 1);
    EXPECT_EQ(m_Slot->m_Entries.size(), 2u);
}

TEST_F(ShellFlow, WonLevelStartsTheNextOneWithTheScoreCarried) {
    auto game = MakeGame();
    ASSERT_EQ(game->StartLevel("aurora", 0), 0);
    // The score is set through the slot's player to show that it is the game's current player that
    // gets carried on.
    m_Slot->m_Player()->m_Score = 120;
    m_Slot->m_Counts.bricksDestroyed = 7;
    m_Slot->m_Counts.robotsDestroyed = 2;
    // Finish calls EndLevel through the slot's callback. That stops the slot once and fills the
    // statistics from its counts.
    m_Slot->Finish(e_ResultWon);
    EXPECT_FALSE(game->IsLevelRunning());
    EXPECT_EQ(m_Slot->m_Stops, 1);
    EXPECT_EQ(game->GetStatistics().bricks, 7);
    EXPECT_EQ(game->GetStatistics().robots, 2);
    game->OnScreenClosed("statistics");  // as the statistics screen does when it has closed
    ASSERT_EQ(m_Slot->m_Entries.size(), 2u);
    EXPECT_EQ(m_Slot->m_Entries[1].index, 1);
    // The next level starts with the 120 points, not from zero.
    EXPECT_EQ(m_Slot->m_StartScores[1], 120);
    EXPECT_TRUE(game->IsLevelRunning());
    EXPECT_FALSE(game->HasExited());
}

TEST_F(ShellFlow, LastLevelWonAndGameOverEnterTheHighscores) {
    struct sCase {
        eLevelResult result;
        bool lastLevel;
    };
    // A won last level goes through the statistics screen and then the congratulation box. A lost
    // first level goes straight to the game-over box. Either way, closing the box with a score of
    // 500 adds one highscore and starts no level.
    for (const sCase c : {sCase{e_ResultWon, true}, sCase{e_ResultLost, false}}) {
        auto game = MakeGame();
        const int last = static_cast<int>(game->Themes().GetTheme("aurora").levels.size()) - 1;
        ASSERT_EQ(game->StartLevel("aurora", c.lastLevel ? last : 0), 0);
        m_Slot->m_Player()->m_Score = 500;
        m_Slot->Finish(c.result);
        // The screens close as the player closes them.
        if (c.result == e_ResultWon) game->OnScreenClosed("statistics");
        game->OnScreenClosed("messagebox");
        EXPECT_EQ(m_Slot->m_Entries.size(), 1u) << c.result;
        EXPECT_EQ(game->Highscores().GetCount(), 1u) << c.result;
        // Back in the menus (the highscores screen), and the game goes on.
        EXPECT_EQ(game->GetGameState(), 1) << c.result;
        EXPECT_FALSE(game->HasExited()) << c.result;
    }
}

TEST_F(ShellFlow, GivenLevelEndsTheProgramWithItsResult) {
    // The exit code is the result's number.
    for (eLevelResult result : {e_ResultAborted, e_ResultWon, e_ResultLost}) {
        // With levelGiven set, ending the level exits with the result's number, and the tick that
        // follows starts nothing new.
        sKolbaxOptions options;
        options.levelGiven = true;
        options.theme = "aurora";
        auto game = MakeGame(options);
        ASSERT_EQ(game->StartLevel("aurora", 0), 0);
        m_Slot->Finish(result);
        EXPECT_TRUE(game->HasExited());
        EXPECT_EQ(game->GetExitCode(), static_cast<int>(result));
        game->Tick(vok::kTickTime);
        EXPECT_EQ(m_Slot->m_Entries.size(), 1u);
    }
}

TEST_F(ShellFlow, LevelTimeLimitAbortsTheLevel) {
    sKolbaxOptions options;
    options.levelTime = 0.5f;
    auto game = MakeGame(options);
    ASSERT_EQ(game->StartLevel("aurora", 0), 0);
    // With the limit at 0.5, the level is still running after 14 ticks of kTickTime and is aborted
    // on the 15th.
    for (int i = 0; i < 14; ++i) game->Tick(vok::kTickTime);
    EXPECT_TRUE(game->IsLevelRunning());
    game->Tick(vok::kTickTime);
    EXPECT_EQ(m_Slot->m_Result, e_ResultAborted);
    EXPECT_FALSE(game->IsLevelRunning());
}

TEST(ShellOptions, LevelOptionNeedsThemeAndNumber) {
    struct sCase {
        std::vector<const char*> args;
        bool ok;
        bool given;
        int level;
    };
    // --level needs a theme and a non-negative number. A missing, non-numeric or negative number
    // fails, and so does a level time of 0.
    const sCase cases[] = {
        {{"kolbax2", "--level", "aurora", "3"}, true, true, 3},
        {{"kolbax2"}, true, false, 0},
        {{"kolbax2", "--level", "aurora"}, false, false, 0},
        {{"kolbax2", "--level", "aurora", "x"}, false, false, 0},
        {{"kolbax2", "--level", "aurora", "-1"}, false, false, 0},
        {{"kolbax2", "--level-time", "0"}, false, false, 0},
    };
    for (const sCase& c : cases) {
        sKolbaxOptions options;
        std::string error;
        std::vector<char*> argv;
        // The entries point at string literals. const_cast only fits the char** parameter, and the
        // parser is expected not to write through them.
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(ParseKolbaxOptions(static_cast<int>(argv.size()), argv.data(), &options, &error), c.ok)
            << c.args.size();
        // When parsing fails, only the returned result is checked.
        if (c.ok) {
            EXPECT_EQ(options.levelGiven, c.given);
            EXPECT_EQ(options.level, c.level);
        }
    }
}

}  // namespace
