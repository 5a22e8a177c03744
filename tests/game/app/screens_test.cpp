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

}  // namespace
