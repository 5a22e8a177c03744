// The game as a player meets it, in this process on SDL's offscreen GL
// driver with the real services, data and screen scripts: after loading the
// main menu is up; Enter opens the level choice and Enter there starts a
// level, which shows its tip first; Escape pauses it and again
// resumes it (the menu cursor goes and the mouse reaches the level at once,
// while the pause screen still fades out); the pause screen's "Main menu" ends the level with the
// "game saved" box, whose Enter leads back to the main menu; Escape there
// asks whether to quit, and "Yes" ends the program. Every step goes through
// real SDL events and the engine's own pump. On the way the options open
// from the main menu with the current volumes and Escape closes them. With VOK_SHOT_DIR set, the
// main menu, the options, the pause screen and both message boxes are saved there for a
// person to look at, and the first level's tip. Skipped without GL.
#include "screen_fixture.h"

namespace {

using namespace vok;
using screentest::sStep;
using MenuFlow = screentest::GameScreens;

TEST_F(MenuFlow, MainMenuPlayPauseBackToTheMenuAndQuit) {
    const std::vector<sStep> steps = {
        {"the main menu after loading", [&] { return Settled("main") && Focused("menu"); },
         [&] {
             Save("menu_main.png");
             EXPECT_FALSE(m_App->IsLevelRunning());
             EXPECT_GT(Gui().GetCursorCount(), 0) << "the mouse cursor shows in the menu";
             ClickOn("main", "btOptions");
         }},
        {"the options", [&] { return Settled("options") && Gone("main"); },
         [&] {
             Save("menu_options.png");
             cWindow* w = Gui().GetWindow("options");
             const auto* music = dynamic_cast<cSliderCtrl*>(w->GetControl(w->FindControl("slMusic")));
             ASSERT_NE(music, nullptr);
             EXPECT_FLOAT_EQ(music->GetValue(), g_SoundManager->GetVolume(cSoundManager::e_Music));
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the main menu again", [&] { return Settled("main") && Gone("options"); },
         [&] { Key(SDL_SCANCODE_RETURN); }},
        {"the level choice", [&] { return Settled("startN") && Gone("main"); },
         [&] { Key(SDL_SCANCODE_RETURN); }},
        {"the level's tip", [&] { return m_App->IsLevelRunning() && Settled("messagebox"); },
         [&] {
             Save("menu_tip.png");
             Key(SDL_SCANCODE_RETURN);
         }},
        {"a level running", [&] { return Focused("impact") && Gone("messagebox") && Gone("startN"); },
         [&] {
             EXPECT_EQ(Gui().GetCursorCount(), 0) << "no menu cursor over the level";
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the pause screen", [&] { return Settled("escape"); },
         [&] {
             EXPECT_GT(m_Game->m_PauseCount, 0) << "the level is paused";
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the pause screen fading out", [&] { return m_Game->m_PauseCount == 0 && !Gone("escape"); },
         [&] {
             EXPECT_EQ(Gui().GetCursorCount(), 0) << "the level has the mouse back: no menu cursor";
             EXPECT_FALSE(Gui().OnMouseMove(400, 300)) << "the mouse moves reach the level";
         }},
        {"the level resumed", [&] { return Gone("escape"); },
         [&] {
             EXPECT_EQ(m_Game->m_PauseCount, 0);
             EXPECT_TRUE(m_App->IsLevelRunning());
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"paused again", [&] { return Settled("escape"); },
         [&] {
             Save("menu_pause.png");
             ClickOn("escape", "btEnd");
         }},
        {"the game saved box", [&] { return Settled("messagebox"); },
         [&] {
             Save("menu_saved.png");
             EXPECT_FALSE(m_App->IsLevelRunning());
             EXPECT_TRUE(Focused("menu"));
             Key(SDL_SCANCODE_RETURN);
         }},
        {"back in the main menu", [&] { return Settled("main") && Gone("messagebox"); },
         [&] { Key(SDL_SCANCODE_ESCAPE); }},
        {"the quit question", [&] { return Settled("messagebox"); },
         [&] {
             Save("menu_quit.png");
             ClickOn("messagebox", "ok");
         }},
    };
    EXPECT_TRUE(Play(steps)) << "done: " << m_Done.size() << " of " << steps.size();
    EXPECT_EQ(m_Done.size(), steps.size());
}

// The loading screen shows from the splash's end until the main menu: its
// bar fills as the queue empties, and it is gone once the menu is up.
TEST_F(MenuFlow, TheLoadingScreenFillsItsBarUntilTheMenu) {
    float first = -1, last = -1;
    const auto bar = [&] { return Control<cProgressBarSysCtrl>("loading", "progress"); };
    const std::vector<sStep> steps = {
        {"the loading screen", [&] { return Focused("loading") && !Gone("loading") && bar(); },
         [&] {
             first = bar()->GetValue();
             EXPECT_EQ(Gui().GetCursorCount(), 0) << "nothing to point at while loading";
         }},
        {"the bar past its middle", [&] { return Focused("loading") && bar() && bar()->GetValue() >= 0.5f; },
         [&] {
             Save("loading.png");
             last = bar()->GetValue();
         }},
        {"the main menu", [&] { return Settled("main"); },
         [&] {
             EXPECT_TRUE(Gone("loading"));
             m_Game->Exit(0);
         }},
    };
    EXPECT_TRUE(Play(steps)) << "done: " << m_Done.size() << " of " << steps.size();
    EXPECT_LT(first, 0.5f);
    EXPECT_GT(last, first);
}

}  // namespace
