// The game's screens without a window system: the game texts a locale
// script replaces, the message box's lines and the main menu's player line,
// and the level flow that follows the screens as they close (a table of
// what each closing leads to).
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "engine/base/tick.h"
#include "engine/script/script.h"
#include "game/app/kolbax.h"
#include "game/app/locale_kx.h"
#include "game/app/screen_menus.h"
#include "game/objects/bonus.h"

namespace {

TEST(ScreenTexts, LocaleScriptReplacesGameAndBonusTexts) {
    apptest::cLogCapture quiet;
    ASSERT_TRUE(vok::CreateScript());
    vok::cScript* script = vok::GetScript();
    luabind::module(script->GetState())[LocaleScriptClass()];
    cLocaleKX saved = GameLocale();
    ASSERT_TRUE(script->RegisterVar("locale", &GameLocale()));
    EXPECT_TRUE(
        script->RunString("locale.GameOverHeader = 'Game over'\n"
                          "locale.BonusMagnet = 'AIMANT'\n"
                          "Read = locale.Hard .. '/' .. locale.BonusLife"));
    ApplyLocaleBonusTexts();
    EXPECT_EQ(GameLocale().GameOverHeader, "Game over");
    EXPECT_EQ(GetBonusTextOf(2), "AIMANT");
    EXPECT_EQ(GetBonusTextOf(11), "EXTRA LIFE");  // not given: the built-in text
    EXPECT_TRUE(script->RunString("assert(Read == 'Hard/')"));
    GameLocale() = saved;
    ApplyLocaleBonusTexts();
    vok::DestroyScript();
}

TEST(ScreenTexts, BoxLinesAndPlayerTemplate) {
    EXPECT_EQ(SplitBoxLines(" \nGame over!\nTry again."),
              (std::vector<std::string>{" ", "Game over!", "Try again."}));
    EXPECT_EQ(SplitBoxLines("a\n\n\nb\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(SplitBoxLines("").empty());
    // Lines too long for the box break between words; a blank line stays.
    const auto upToTen = [](const std::string& line) { return line.size() <= 10; };
    EXPECT_EQ(
        WrapBoxLines({" ", "Break every brick now", "short", "Unbreakable-word here"}, upToTen),
        (std::vector<std::string>{" ", "Break", "every", "brick now", "short", "Unbreakable-word", "here"}));
    // The template is never a format: only the first "%s" is the name.
    struct sCase {
        const char* templ;
        const char* name;
        const char* shown;
    };
    for (const sCase& c :
         {sCase{"Player: %s", "Ann", "Player: Ann"}, sCase{"%s %s %n %d", "Bo", "Bo %s %n %d"},
          sCase{"No name here", "Ann", "No name here"}, sCase{"100% %s", "%s", "100% %s"}})
        EXPECT_EQ(FillNameTemplate(c.templ, c.name), c.shown) << c.templ;
}

// A level that only counts its starts; it plays on the game's player.
class cCountingSlot : public cLevelSlot {
public:
    std::string GetWidgetName() const override { return "impact"; }
    void Start(const cLevelRecord&, const sLevelEntry& entry) override { starts.push_back(entry.index); }
    std::string GetMusic() const override { return ""; }
    eLevelResult GetResult() const override { return result; }
    sLevelCounts GetCounts() const override { return sLevelCounts(); }
    void Stop() override {}
    void Clear() override {}
    void Finish(eLevelResult r) override { result = r; }
    void SetAutoplay(bool) override {}
    cLevel* GetLevel() override { return nullptr; }
    void Preview(const cLevelRecord&, const std::string&) override {}
    std::vector<int> starts;
    eLevelResult result = e_ResultNone;
};

// The game with its screens written down instead of shown (as if each had
// its window: none stands in for another).
class cScreenLog : public cKolbax {
public:
    void OnNoScreen(const std::string&) override {}
    void ShowScreen(const std::string& name, int state) override {
        shown.push_back(name);
        cKolbax::ShowScreen(name, state);
    }
    std::vector<std::string> shown;
};

class ScreenFlow : public apptest::AppFolder {
protected:
    void SetUp() override {
        apptest::AppFolder::SetUp();
        vok::g_StaticPath = "data";  // the assembled game folder, with its themes
    }
};

// What closing a screen leads to, after a level of aurora (8 levels) was
// played: the screen shown next, the level started next (-1: none), and
// whether the program ends.
TEST_F(ScreenFlow, ClosingAScreenLeadsOn) {
    struct sCase {
        const char* closed;
        const char* boxId;  // the message box shown before, "" for none
        int level;          // the level that was played (kLast: the theme's last)
        int score;          // the player's score at the end
        const char* next;   // the screen shown next ("" for none)
        int started;
        bool exits;
    };
    constexpr int kLast = -1;
    const sCase cases[] = {
        // Won with upgrade points to spend: the upgrade screen first.
        {"statistics", "", 2, 1000000, "rpg", -1, false},
        // Won without them, or after the upgrades: the next level.
        {"statistics", "", 2, 0, "impact", 3, false},
        {"rpg", "", 2, 1000000, "impact", 3, false},
        // The last level won: the congratulation box.
        {"rpg", "", kLast, 0, "messagebox", -1, false},
        // Game over and the congratulations enter the highscores when the
        // score does; otherwise back to the main menu.
        {"messagebox", "gameover", 4, 500, "highscores", -1, false},
        {"messagebox", "congratulation", kLast, 500, "highscores", -1, false},
        {"messagebox", "gameover", 4, 0, "main", -1, false},
        // The level ended from the pause screen: the game was saved.
        {"messagebox", "abort", 4, 500, "main", -1, false},
        // "Yes" to the quit question ends the program.
        {"messagebox", "quit", 0, 0, "", -1, true},
        // A box of no consequence, and screens that lead nowhere.
        {"messagebox", "", 4, 500, "", -1, false},
        {"main", "", 4, 500, "", -1, false},
        {"escape", "", 4, 500, "", -1, false},
    };
    for (const sCase& c : cases) {
        apptest::cLogCapture quiet;
        cScreenLog game;
        game.Themes().LoadThemes();
        game.Players().LoadProfiles("tester");
        auto slot = std::make_unique<cCountingSlot>();
        cCountingSlot* level = slot.get();
        // The theme may end with a scroller stage: both kinds of level count.
        game.SetLevelSlots(std::move(slot), std::make_unique<cCountingSlot>());
        const int last = static_cast<int>(game.Themes().GetTheme("aurora").levels.size()) - 1;
        ASSERT_EQ(game.StartLevel("aurora", c.level == kLast ? last : c.level), 0);
        game.GetCurrentPlayer()->m_Score = c.score;
        if (*c.boxId) game.MessageBox("text", "header", 0, c.boxId);
        level->starts.clear();
        game.shown.clear();
        game.OnScreenClosed(c.closed);
        const std::string label = std::string(c.closed) + "/" + c.boxId + "/" + std::to_string(c.score);
        EXPECT_EQ(game.shown.empty() ? "" : game.shown.front(), std::string(c.next)) << label;
        EXPECT_EQ(level->starts.empty() ? -1 : level->starts.front(), c.started) << label;
        EXPECT_EQ(game.HasExited(), c.exits) << label;
    }
}

}  // namespace
