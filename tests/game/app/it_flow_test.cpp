// A whole game through real input, on a small theme of two levels written
// for the test beside the game's own themes: a new user makes his profile
// (types his name, Enter), goes from the main menu to the level choice, the
// first level with its tip, a pause, the level played to the end by the
// computer, the statistics counting up (a key shows the end at once, a
// second one closes them), an upgrade point spent, the second level played
// by a player who keeps his bat away from the ball until every life is
// gone, the game-over box, the score on the highscores screen that follows,
// the music volume and the window size changed in the options, and
// quitting. A second start of the program finds the player, his progress,
// the settings and the highscore again. With VOK_SHOT_DIR set, every
// screen on the way is saved there.
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/sound/soundmanager.h"
#include "game/app/gamectrl_imagelist.h"
#include "game/app/screen_statistics.h"
#include "game/level/level.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/rules/upgrade.h"
#include "screen_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace vok;
using screentest::sStep;

// Two short levels; the theme sorts before the game's own, so the level
// choice opens on it.
const char kTrialTheme[] = R"(system{
version=1.0
delta=0
}
meshes{
brick
}
textures{
ruby
jade
}
scenes{
field01
}
level{
name=Warm-up
type=standard
bottom=-30
scene=0
wall=-45,-30 -45,70 45,70 45,-30
tip=Three bricks to break.\nKeep the ball in play!
bricks{
-6,30,0,0,0,16777215,0,1,0
0,30,0,0,0,16777215,0,1,0
6,30,0,0,0,16777215,0,1,0
}
}
level{
name=Last stand
type=standard
bottom=-30
scene=0
wall=-45,-30 -45,70 45,70 45,-30
tip=Do not let it fall.
bricks{
-30,60,0,0,1,16777215,0,1,0
30,60,0,0,1,16777215,0,1,0
}
}
)";

class GameFlow : public screentest::GameScreens {
protected:
    // The game's data with the trial theme added to its themes.
    void BeforeInit() override {
        const fs::path data = fs::absolute(g_StaticPath);
        const fs::path root = m_Temp.Path() + "/static";
        if (!fs::exists(root)) {
            fs::create_directories(root / "theme");
            for (const auto& entry : fs::directory_iterator(data))
                if (entry.path().filename() != "theme")
                    fs::create_directory_symlink(entry.path(), root / entry.path().filename());
            for (const auto& entry : fs::directory_iterator(data / "theme"))
                fs::create_symlink(entry.path(), root / "theme" / entry.path().filename());
            std::ofstream(root / "theme" / "academy.lvs") << kTrialTheme;
            fs::create_symlink(data / "theme" / "aurora.png", root / "theme" / "academy.png");
        }
        g_StaticPath = root.string();
        // One frame is one tick of game time, however long it takes to draw.
        m_Game->SetClock([this] { return m_Clock; }, 30);
        m_EachFrame = [this] { ++m_Clock; };
    }

    cPlayer& Player() { return *m_App->GetCurrentPlayer(); }
    cLevel* Level() { return dynamic_cast<cLevel*>(m_Game->m_Focus); }

    // The player's hand in the second level: the ball is served with the
    // space bar, then the mouse throws the bat to the side away from it.
    void DodgeBall() {
        cLevel* level = Level();
        if (!level || m_Game->m_PauseCount > 0) return;
        float ballX = 0;
        for (cBall* ball : level->Objects<cBall>(e_TypeBall)) ballX = ball->GetPosition().x;
        if (++m_Frame % 20 == 0) Key(SDL_SCANCODE_SPACE);
        const int dx = ballX > 0 ? -300 : 300;
        Push(testsupport::MoveEvent(Window(), 400 + dx, 300));
    }

    // The rows a list shows.
    std::vector<std::string> Items(const char* window, const char* list) {
        std::vector<std::string> items;
        auto* l = Control<cListSysCtrl>(window, list);
        for (int i = 0; l && i < l->GetItemCount(); ++i) items.push_back(l->GetItemText(i));
        return items;
    }
    // Whether a row of the highscores screen shows the player and his score.
    bool HighscoreShown(const std::string& name, int score) {
        for (const std::string& row : Items("highscores", "lstName"))
            if (row.rfind(name, 0) == 0 && row.find(" " + std::to_string(score) + " ") != std::string::npos)
                return true;
        return false;
    }
    // Presses and releases the left button over a row of a list, counted
    // from its top, as a hand does.
    void ClickOnRow(const char* window, const char* list, int row, int rowHeight) {
        cCtrl* c = Control<cCtrl>(window, list);
        ASSERT_NE(c, nullptr);
        int left = 800, right = -1, top = -1;
        for (int vy = 0; vy < 600; vy += 2)
            for (int vx = 0; vx < 800; vx += 2)
                if (c->HitTest(static_cast<float>(vx), static_cast<float>(vy)))
                    left = std::min(left, vx), right = std::max(right, vx), top = std::max(top, vy);
        ASSERT_GE(right, left) << list << " answers to no point";
        const auto& screen = Gui().GetScreenRect();
        const int vy = top - rowHeight * row - rowHeight / 2;
        const int x = screen.x + (left + right) / 2 * screen.width / 800,
                  y = screen.y + (600 - vy) * screen.height / 600;
        Push(testsupport::MoveEvent(Window(), x, y));
        for (const bool down : {true, false})
            m_Pending.push_back([this, down, x, y] { Push(testsupport::ButtonEvent(Window(), down, x, y)); });
    }
    bool ClientSize(int width, int height) {
        int w = 0, h = 0;
        m_Game->GetClientSize(&w, &h);
        return w == width && h == height && theRender->GetViewport().width == width;
    }

    uint64_t m_Clock = 0;
    int m_Frame = 0;
};

TEST_F(GameFlow, FromTheMenuThroughTwoLevelsToGameOverAndBack) {
    int finalScore = 0;
    float music = 0;
    const std::vector<sStep> steps = {
        {"the main menu", [&] { return Settled("main"); },
         [&] {
             Save("flow_main.png");
             ClickOn("main", "btProfile");
         }},
        {"the players", [&] { return Settled("profile_select"); },
         [&] {
             Save("flow_players.png");
             ClickOn("profile_select", "btAdd");
         }},
        {"a new player", [&] { return Settled("profile_add"); },
         [&] {
             Save("flow_newplayer.png");
             // The proposed name is selected: typing replaces it.
             Key(SDL_SCANCODE_BACKSPACE);
             Push(testsupport::TextEvent(Window(), "Tessa"));
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the players with the new one", [&] { return Settled("profile_select") && Gone("profile_add"); },
         [&] {
             ASSERT_NE(m_App->GetCurrentPlayer(), nullptr);
             EXPECT_EQ(m_App->GetPlayerName(), "Tessa");
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the main menu with the new player", [&] { return Settled("main") && Gone("profile_select"); },
         [&] {
             EXPECT_EQ(Text("main", "lbProfile"), "Player: Tessa");
             ClickOn("main", "btStart");
         }},
        {"the level choice", [&] { return Settled("startN"); },
         [&] {
             Save("flow_start.png");
             auto* levels = Control<cImageListCtrl>("startN", "ctrlLevels");
             ASSERT_NE(levels, nullptr);
             EXPECT_EQ(levels->GetItemCount(), 2);
             EXPECT_FALSE(levels->IsItemDisabled(0));
             EXPECT_TRUE(levels->IsItemDisabled(1)) << "not reached yet";
             EXPECT_EQ(Text("startN", "lbTheme"), "Academy");
             EXPECT_EQ(Text("startN", "lbLevel"), "1. Warm-up");
             Key(SDL_SCANCODE_RIGHT);  // locked: stays on the first level
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the level's tip", [&] { return m_App->IsLevelRunning() && Settled("messagebox"); },
         [&] {
             Save("flow_tip.png");
             EXPECT_EQ(m_App->GetCurrentTheme(), "academy");
             EXPECT_EQ(m_App->GetCurrentLevel(), 0);
             EXPECT_EQ(Text("messagebox", "line0"), "Three bricks to break.");
             EXPECT_GT(m_Game->m_PauseCount, 0) << "the tip pauses the level";
             // A player with a good score behind him: this level brings
             // his first upgrade point.
             Player().m_Score = 4790;
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the level with its panel", [&] { return Gone("messagebox") && Settled("impact"); },
         [&] {
             EXPECT_EQ(Gui().GetCursorCount(), 0) << "no menu cursor over the level";
             EXPECT_FALSE(Control<cCtrl>("impact", "pbBoss")->HasState(cCtrl::e_Visibility))
                 << "no boss here";
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the pause screen", [&] { return Settled("escape"); },
         [&] {
             Save("flow_pause.png");
             EXPECT_GT(m_Game->m_PauseCount, 0);
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the level resumed", [&] { return Gone("escape") && Settled("impact"); },
         [&] {
             EXPECT_EQ(m_Game->m_PauseCount, 0);
             EXPECT_EQ(Text("impact", "lbPlayer"), m_App->GetPlayerName());
             Save("flow_level.png");
             m_App->SetAutoplay(true);
         }},
        {"the statistics counting", [&] { return Settled("statistics"); },
         [&] {
             Save("flow_statistics_counting.png");
             const auto& wf =
                 dynamic_cast<const cStatisticsWF&>(Gui().GetWindow("statistics")->GetFunction());
             EXPECT_FALSE(wf.GetCount().IsDone());
             finalScore = wf.GetCount().GetFinalScore();
             EXPECT_GT(finalScore, 4800);
             Key(SDL_SCANCODE_SPACE);
         }},
        {"the final results",
         [&] { return Text("statistics", "lbTotalScore") == std::to_string(finalScore); },
         [&] {
             EXPECT_EQ(Text("statistics", "lbBricksDestroyed"), "3");
             EXPECT_EQ(Text("statistics", "lbUpgradePoints"), "1");
         }},
        {"the final results on the screen", [&] { return true; },
         [&] {
             Save("flow_statistics.png");
             Key(SDL_SCANCODE_SPACE);
         }},
        {"the upgrades", [&] { return Settled("rpg") && Gone("statistics"); },
         [&] {
             Save("flow_rpg.png");
             EXPECT_EQ(Player().m_Score, finalScore);
             EXPECT_EQ(Text("rpg", "lbPoints"), "1");
             ClickOn("rpg", "btPowerPlus");
         }},
        {"a point spent", [&] { return Text("rpg", "lbPoints") == "0"; },
         [&] {
             EXPECT_EQ(Player().GetUpgrade(e_UpgradePower), 1);
             // A short game from here: two lives, and nobody to play them.
             Player().m_Lives = 2;
             m_App->SetAutoplay(false);
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the next level's tip", [&] { return m_App->IsLevelRunning() && Settled("messagebox"); },
         [&] {
             EXPECT_EQ(m_App->GetCurrentLevel(), 1);
             EXPECT_EQ(Player().m_Lives, 2);
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the game-over box",
         [&] {
             DodgeBall();
             return !m_App->IsLevelRunning() && Settled("messagebox");
         },
         [&] {
             Save("flow_gameover.png");
             EXPECT_EQ(Text("messagebox", "line1"), "Game over!");
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the highscores after the game", [&] { return Settled("highscores") && Gone("messagebox"); },
         [&] {
             Save("flow_highscores.png");
             ASSERT_EQ(m_App->Highscores().GetCount(), 1u);
             EXPECT_EQ(m_App->Highscores().GetLastHighscorePosition(), 0);
             EXPECT_TRUE(HighscoreShown("Tessa", Player().m_Score))
                 << "rows: " << testing::PrintToString(Items("highscores", "lstName"));
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the main menu after the highscores", [&] { return Settled("main") && Gone("highscores"); },
         [&] { ClickOn("main", "btOptions"); }},
        {"the options", [&] { return Settled("options"); },
         [&] {
             Save("flow_options.png");
             music = g_SoundManager->GetVolume(cSoundManager::e_Music);
             // The thumb dragged to a third of the track (330 to 630 wide,
             // 349 to 365 high, virtual units).
             const auto& screen = Gui().GetScreenRect();
             const auto at = [&](float vx) {
                 return std::pair<int, int>{screen.x + static_cast<int>(vx) * screen.width / 800,
                                            screen.y + (600 - 357) * screen.height / 600};
             };
             const auto [fromX, y] = at(330 + music * 300);
             const int toX = at(430).first;
             Push(testsupport::MoveEvent(Window(), fromX, y));
             m_Pending.push_back([=] { Push(testsupport::ButtonEvent(Window(), true, fromX, y)); });
             m_Pending.push_back([=] { Push(testsupport::MoveEvent(Window(), (fromX + toX) / 2, y)); });
             m_Pending.push_back([=] { Push(testsupport::MoveEvent(Window(), toX, y)); });
             m_Pending.push_back([=] { Push(testsupport::ButtonEvent(Window(), false, toX, y)); });
         }},
        {"the music volume changed",
         [&] { return g_SoundManager->GetVolume(cSoundManager::e_Music) != music; },
         [&] {
             music = g_SoundManager->GetVolume(cSoundManager::e_Music);
             EXPECT_NEAR(Control<cSliderCtrl>("options", "slMusic")->GetValue(), music, 0.01);
             EXPECT_NEAR(music, 0.33f, 0.02f) << "where the thumb was let go";
             ClickOnRow("options", "lstResolution", 1, 32);  // 1024x768
         }},
        {"the larger window", [&] { return ClientSize(1024, 768); }, [&] { m_Width = 1024, m_Height = 768; }},
        {"the options in the larger window", [&] { return Settled("options"); },
         [&] {
             Save("flow_options_1024.png");
             EXPECT_TRUE(Control<cListSysCtrl>("options", "lstResolution")->IsSelectedItem(1));
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the main menu after the options", [&] { return Settled("main") && Gone("options"); },
         [&] { Key(SDL_SCANCODE_ESCAPE); }},
        {"the quit question", [&] { return Settled("messagebox"); }, [&] { ClickOn("messagebox", "ok"); }},
    };
    EXPECT_TRUE(Play(steps, 12000)) << "done: " << m_Done.size() << " of " << steps.size();
    ASSERT_EQ(m_Done.size(), steps.size());
    const std::string name = m_App->GetPlayerName();
    const int score = Player().m_Score;

    // The second start finds everything again; the window opens as before
    // and the settings make it larger.
    Stop();
    m_Width = 800, m_Height = 600;
    Start();
    const std::vector<sStep> again = {
        {"the main menu", [&] { return Settled("main"); },
         [&] {
             EXPECT_EQ(m_App->GetPlayerName(), name);
             EXPECT_EQ(Text("main", "lbProfile"), "Player: Tessa");
             EXPECT_FLOAT_EQ(g_SoundManager->GetVolume(cSoundManager::e_Music), music);
             EXPECT_TRUE(ClientSize(1024, 768));
             m_Width = 1024, m_Height = 768;
             EXPECT_EQ(m_App->Highscores().GetCount(), 1u);
             EXPECT_EQ(Player().FindThemeProgress("academy").levels.size(), 2u);
             EXPECT_EQ(Player().m_LastLevel, 1);
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the level choice", [&] { return Settled("startN"); },
         [&] {
             auto* levels = Control<cImageListCtrl>("startN", "ctrlLevels");
             EXPECT_FALSE(levels->IsItemDisabled(1)) << "reached in the first game";
             EXPECT_TRUE(levels->IsSelectedItem(1)) << "the level last played";
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the main menu again", [&] { return Settled("main") && Gone("startN"); },
         [&] { ClickOn("main", "btHighscores"); }},
        {"the highscores again", [&] { return Settled("highscores") && Gone("main"); },
         [&] {
             Save("flow_highscores_again.png");
             EXPECT_TRUE(HighscoreShown(name, score))
                 << "rows: " << testing::PrintToString(Items("highscores", "lstName"));
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the main menu at the end", [&] { return Settled("main") && Gone("highscores"); },
         [&] { Key(SDL_SCANCODE_ESCAPE); }},
        {"the quit question", [&] { return Settled("messagebox"); }, [&] { ClickOn("messagebox", "ok"); }},
    };
    EXPECT_TRUE(Play(again)) << "done: " << m_Done.size() << " of " << again.size();
}

// The same screens in a wide window: the level choice, a tip and the
// level's panel keep their layout (the screen is stretched to the window).
using WideGameFlow = GameFlow;

TEST_F(WideGameFlow, LevelChoiceTipAndPanel) {
    const std::vector<sStep> steps = {
        {"the main menu", [&] { return Settled("main"); },
         [&] {
             // As the options screen switches the display.
             m_Game->SetDisplay(true, 1280, 720, 0);
         }},
        {"the wide window",
         [&] {
             int width = 0, height = 0;
             m_Game->GetClientSize(&width, &height);
             return width == 1280 && height == 720 && theRender->GetViewport().width == 1280;
         },
         [&] {
             m_Width = 1280, m_Height = 720;
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the level choice", [&] { return Settled("startN"); },
         [&] {
             Save("wide_start.png");
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the level's tip", [&] { return m_App->IsLevelRunning() && Settled("messagebox"); },
         [&] {
             Save("wide_tip.png");
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the level with its panel", [&] { return Gone("messagebox") && Settled("impact"); },
         [&] {
             Save("wide_level.png");
             Key(SDL_SCANCODE_ESCAPE);
         }},
        // The way out is the other tests' business.
        {"the pause screen", [&] { return Settled("escape"); }, [&] { m_Game->Exit(0); }},
    };
    EXPECT_TRUE(Play(steps)) << "done: " << m_Done.size() << " of " << steps.size();
}

}  // namespace
