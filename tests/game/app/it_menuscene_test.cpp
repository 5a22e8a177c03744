// The menu background as a player meets it: the hall behind the main menu
// with its music, the bat and level previews the screens ask for (also when
// the level under a previewed bat is cleared), the switch to the level's
// music when a level starts and back to the menu music after it, at 800 x
// 600 and in a wide window. With VOK_SHOT_DIR set the frames are saved
// there for a person to look at.
#include <SDL.h>

#include "game/app/gamemusic.h"
#include "game/app/kolbax_level.h"
#include "game/app/menuscene.h"
#include "game/level/level.h"
#include "game/objects/bat.h"
#include "screen_fixture.h"

namespace {

using namespace vok;
using MenuFlow = screentest::GameScreens;
using screentest::sStep;

// Ready once the condition holds and the milliseconds have passed since
// the previous step acted (music fades run on the sound device's clock).
struct sWait {
    Uint64 since = 0;
    std::function<bool()> After(Uint64 ms, std::function<bool()> condition) {
        return [this, ms, condition] { return SDL_GetTicks64() - since >= ms && condition(); };
    }
    void Mark() { since = SDL_GetTicks64(); }
};

std::string LevelMusic(int index) { return index % 2 ? "music003" : "music002"; }

TEST_F(MenuFlow, MenuSceneShowsPreviewsAndSwitchesTheMusic) {
    sWait wait;
    cMenuWidget* menu = nullptr;
    int level = -1;
    const std::vector<sStep> steps = {
        {"the main menu over the hall", [&] { return Settled("main") && Focused("menu"); },
         [&] {
             Save("menuscene_main.png");
             menu = m_App->GetMenuWidget();
             ASSERT_NE(menu, nullptr);
             EXPECT_LT(menu->GetFigureTimer(), cMenuWidget::kFirstFigure) << "the hall is ticked";
             EXPECT_TRUE(IsMusicPlaying("music000"));
             m_App->ShowMenuBat("bat01");
             wait.Mark();
         }},
        {"the bat on the projector", wait.After(300, [] { return true; }),
         [&] {
             Save("menuscene_bat.png");
             EXPECT_TRUE(menu->IsBatShown());
             ASSERT_NE(menu->GetBat(), nullptr);
             EXPECT_EQ(menu->GetBat()->GetMeshName(), "bat01");
             // The standard level is cleared under the preview: the bat is
             // deleted with it, and the preview must not reach it any more.
             m_App->ShowMenuLevel(m_App->Themes().GetThemeByIndex(0).name, 1);
             EXPECT_EQ(menu->GetBat(), nullptr);
             EXPECT_FALSE(menu->IsBatShown());
             m_App->ShowMenuBat("bat02");
             wait.Mark();
         }},
        {"the level and the bat previews", wait.After(1500, [] { return true; }),
         [&] {
             Save("menuscene_level.png");
             EXPECT_TRUE(menu->IsLevelShown());
             EXPECT_TRUE(menu->IsBatShown());
             m_App->ShowMenuBat("");
             m_App->ShowMenuLevel("", 0);
             EXPECT_FALSE(menu->IsBatShown());
             EXPECT_FALSE(menu->IsLevelShown());
             EXPECT_EQ(menu->GetBatHandle(), 0u);
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the level choice", [&] { return Settled("startN") && Gone("main"); },
         [&] { Key(SDL_SCANCODE_RETURN); }},
        {"the level's tip", [&] { return m_App->IsLevelRunning() && Settled("messagebox"); },
         [&] {
             Key(SDL_SCANCODE_RETURN);
             wait.Mark();
         }},
        {"a level with its own music",
         wait.After(1600, [&] { return m_App->IsLevelRunning() && Focused("impact"); }),
         [&] {
             level = m_App->GetCurrentLevel();
             EXPECT_TRUE(IsMusicPlaying(LevelMusic(level))) << LevelMusic(level);
             EXPECT_FALSE(IsMusicPlaying("music000")) << "the menu music has faded out";
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the pause screen", [&] { return Settled("escape"); }, [&] { ClickOn("escape", "btEnd"); }},
        {"the game saved box", [&] { return Settled("messagebox"); },
         [&] {
             Key(SDL_SCANCODE_RETURN);
             wait.Mark();
         }},
        {"the menu music again", wait.After(1600, [&] { return Settled("main"); }),
         [&] {
             EXPECT_TRUE(IsMusicPlaying("music000"));
             EXPECT_FALSE(IsMusicPlaying(LevelMusic(level))) << "the level's music has faded out";
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the quit question", [&] { return Settled("messagebox"); }, [&] { ClickOn("messagebox", "ok"); }},
    };
    EXPECT_TRUE(Play(steps)) << "done: " << m_Done.size() << " of " << steps.size();
}

TEST_F(MenuFlow, MenuSceneFillsAWideWindow) {
    sWait wait;
    const std::vector<sStep> steps = {
        {"the main menu", [&] { return Settled("main") && Focused("menu"); },
         [&] {
             m_Game->SetDisplay(true, 1280, 720, 0);
             // The frames are read at the size the window got.
             m_Game->GetClientSize(&m_Width, &m_Height);
             wait.Mark();
         }},
        {"a figure on its way", wait.After(2500, [] { return true; }),
         [&] {
             Save("menuscene_wide.png");
             EXPECT_GT(m_Shot.width * 3, m_Shot.height * 4) << "a window wider than 4:3";
             EXPECT_GT(m_App->GetMenuWidget()->GetFigures().GetUsedCount(), 0) << "the first figure flies";
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the quit question", [&] { return Settled("messagebox"); }, [&] { Key(SDL_SCANCODE_RETURN); }},
    };
    EXPECT_TRUE(Play(steps)) << "done: " << m_Done.size() << " of " << steps.size();
}

}  // namespace
