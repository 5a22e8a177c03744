// The game as a player meets it, in this process on SDL's offscreen GL
// driver with the real services, data and screen scripts: after loading the
// main menu is up; Enter starts a level; Escape pauses it and again
// resumes it; the pause screen's "Main menu" ends the level with the
// "game saved" box, whose Enter leads back to the main menu; Escape there
// asks whether to quit, and "Yes" ends the program. Every step goes through
// real SDL events and the engine's own pump. On the way the options open
// from the main menu with the current volumes and Escape closes them. With VOK_SHOT_DIR set, the
// main menu, the options, the pause screen and both message boxes are saved there for a
// person to look at. Skipped without GL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "engine/base/locale.h"
#include "engine/base/paths.h"
#include "engine/core/game.h"
#include "engine/core/services.h"
#include "engine/core/widget.h"
#include "engine/core/window.h"
#include "engine/gui/controls.h"
#include "engine/gui/gui.h"
#include "engine/render/render.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "engine/sound/soundmanager.h"
#include "game/app/kolbax.h"
#include "game/app/screen_base.h"
#include "game/app/screen_help.h"
#include "support/gl_probe.h"
#include "support/sdlevents.h"
#include "support/shot.h"
#include "support/tempdir.h"

namespace {

using namespace vok;

// One step of the player's script: wait until the game is ready for it,
// then act.
struct sStep {
    const char* what;
    std::function<bool()> ready;
    std::function<void()> act;
};

class MenuFlow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("XDG_DATA_HOME", (m_Temp.Path() + "/data").c_str(), 1);
        if (!test::GlWindowAvailable()) GTEST_SKIP() << "no GL window can be made here";
        RegisterGUIService();
        SetServiceHooks(e_svcScript, {[] { CreateScript(); }, [] { DestroyScript(); }});
        RegisterRenderServices();
        RegisterTextureService();
        RegisterInputService();
        RegisterSoundService();
        RegisterFontService();
        RegisterScriptNamesService();
        sGameDesc desc;
        desc.identity.title = "Kolbax 2";
        desc.identity.name = "Kolbax2";
        desc.identity.folder = "tavrel/kolbax2";
        desc.identity.lockName = "Kolbax2MenuTest";
        m_Game = std::make_unique<cGame>(desc);
        m_Game->m_Hooks.releaseDevice = DeleteAllContexts;
        m_Game->m_Hooks.restoreDevice = CreateAllContexts;
        ASSERT_TRUE(m_Game->CreateWindow(800, 600, 32, true));
        SDL_SetWindowPosition(Window(), 0, 0);
        m_App = std::make_unique<cKolbax>();
        ASSERT_EQ(m_App->Init(), 0);
    }
    void TearDown() override {
        m_App.reset();
        if (m_Game) m_Game->DestroyWindow();
        m_Game.reset();
        if (HasFailure()) {
            // The end of the game's log tells what it last did.
            std::ifstream in(m_Temp.Path() + "/data/tavrel/kolbax2/_log.xml");
            const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::printf("%s\n", log.substr(log.size() > 6000 ? log.size() - 6000 : 0).c_str());
        }
        for (int s = 0; s < e_svcCount; ++s) SetServiceHooks(static_cast<eService>(s), {});
    }

    SDL_Window* Window() { return m_Game->GetWindow().Handle(); }
    cGUI& Gui() { return *m_Game->m_GUI; }

    // Runs the loop until the program ends; the steps run in order, each
    // once it is ready. False when a step never became ready.
    bool Play(const std::vector<sStep>& steps, int frameLimit = 3000) {
        size_t next = 0;
        int frames = 0;
        m_Game->m_Hooks.swap = [&, swap = m_Game->m_Hooks.swap] {
            sViewport rect;
            m_Shot.rgb = theRender->ReadFrontBuffer(&rect);
            m_Shot.width = rect.width;
            m_Shot.height = rect.height;
            swap();
            if (++frames > frameLimit) {
                ADD_FAILURE() << "waited too long for: "
                              << (next < steps.size() ? steps[next].what : "the end");
                m_Game->Exit(1);
                return;
            }
            if (!m_Pending.empty()) {
                auto action = std::move(m_Pending.front());
                m_Pending.erase(m_Pending.begin());
                action();
            } else if (next < steps.size() && steps[next].ready()) {
                m_Done.push_back(steps[next].what);
                steps[next++].act();
            }
        };
        const int code = m_Game->Run();
        return code == 0 && next == steps.size();
    }

    // A window that is fully shown (faded in) and takes input.
    bool Settled(const char* name) {
        cWindow* w = Gui().GetWindow(name);
        if (!w || !Gui().IsWindowVisible(name)) return false;
        const auto* f = dynamic_cast<const cBaseWF*>(&w->GetFunction());
        return f && f->GetFade() >= 1;
    }
    bool Gone(const char* name) { return !Gui().IsWindowVisible(name); }
    bool Focused(const char* widget) { return m_Game->m_Focus && m_Game->m_Focus->GetName() == widget; }

    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    void Key(SDL_Scancode code) {
        for (const bool down : {true, false}) Push(testsupport::KeyEvent(Window(), down, code));
    }
    // Moves the mouse over the centre of a control (virtual units) and
    // presses and releases the left button there.
    void ClickOn(const char* window, const char* control) {
        cWindow* w = Gui().GetWindow(window);
        ASSERT_NE(w, nullptr);
        cCtrl* c = w->GetControl(w->FindControl(control));
        ASSERT_NE(c->GetID(), 0u) << control;
        // The middle of the points the control answers to.
        int left = 800, right = -1, bottom = 600, top = -1;
        for (int vy = 0; vy < 600; vy += 2)
            for (int vx = 0; vx < 800; vx += 2)
                if (c->HitTest(static_cast<float>(vx), static_cast<float>(vy))) {
                    left = std::min(left, vx), right = std::max(right, vx);
                    bottom = std::min(bottom, vy), top = std::max(top, vy);
                }
        ASSERT_GE(right, left) << control << " answers to no point";
        // Virtual units to the window's pixels, through the picture's
        // place in the window (which a wide window letterboxes).
        const sScreenRect& screen = Gui().GetScreenRect();
        const int x = screen.x + (left + right) / 2 * screen.width / 800;
        const int y = screen.y + (600 - (bottom + top) / 2) * screen.height / 600;
        Push(testsupport::MoveEvent(Window(), x, y));
        // The press and the release each in a frame of their own, as a hand
        // gives them.
        for (const bool down : {true, false})
            m_Pending.push_back([this, down, x, y] { Push(testsupport::ButtonEvent(Window(), down, x, y)); });
    }
    void Save(const char* file) {
        if (const char* dir = std::getenv("VOK_SHOT_DIR"))
            testsupport::WritePng(std::string(dir) + "/" + file, m_Shot);
    }

    testsupport::cTempDir m_Temp{"vokmenus"};
    std::unique_ptr<cGame> m_Game;
    std::unique_ptr<cKolbax> m_App;
    testsupport::sShot m_Shot;
    std::vector<std::string> m_Done;
    std::vector<std::function<void()>> m_Pending;  // one per frame, before the steps
};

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
        {"a level running", [&] { return m_App->IsLevelRunning() && Focused("impact") && Gone("main"); },
         [&] {
             EXPECT_EQ(Gui().GetCursorCount(), 0) << "no menu cursor over the level";
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the pause screen", [&] { return Settled("escape"); },
         [&] {
             EXPECT_GT(m_Game->m_PauseCount, 0) << "the level is paused";
             Key(SDL_SCANCODE_ESCAPE);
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

// ---------------------------------------------------------------------------
// Players, highscores and help, as a player reaches them from the main menu.

namespace fs = std::filesystem;

class PlayerScreens : public MenuFlow {
protected:
    // The user's settings script asks about the player while the game
    // starts, before any profile is loaded.
    void SetUp() override {
        apptest::WriteBytes(AppFolder() / "conf/settings.lua",
                            "Early = { theGame:GetPlayerName(), theGame:GetScore(), theGame:GetLives(),\n"
                            "  theGame:GetDifficulty(), theGame:gb().nScoreBrick }\n"
                            "function LoadHardwareSettings() end\n"
                            "function LoadSettings() end\n");
        MenuFlow::SetUp();
    }
    fs::path AppFolder() const { return fs::path(m_Temp.Path()) / "data/tavrel/kolbax2"; }
    // A profile folder as an earlier run left it.
    void WriteProfile(const char* folder, const std::string& name, int difficulty, int lastLevel) {
        using namespace apptest;
        WriteBytes(
            AppFolder() / "profile" / folder / "player.dat",
            Str(name) + Int(difficulty) + Int(5) + Int(0) + Str("bat01") + Str("aurora") + Int(lastLevel));
    }
    template <class T>
    T* Find(const char* window, const char* name) {
        return FindCtrl<T>(Gui().GetWindow(window), name);
    }
    std::vector<std::string> Items(const char* window, const char* list) {
        std::vector<std::string> items;
        auto* l = Find<cListSysCtrl>(window, list);
        for (int i = 0; l && i < l->GetItemCount(); ++i) items.push_back(l->GetItemText(i));
        return items;
    }
    int Selected(const char* window, const char* list) {
        auto* l = Find<cListSysCtrl>(window, list);
        return l->GetSelectedItem(0) < l->GetItemCount() ? l->GetSelectedItem(0) : -1;
    }
    std::string Text(const char* window, const char* label) {
        auto* l = Find<cLabelCtrl>(window, label);
        return l ? l->GetText() : "(none)";
    }
    bool Shown(const char* window, const char* control) {
        cCtrl* c = Find<cCtrl>(window, control);
        return c && c->HasState(cCtrl::e_Visibility);
    }
    void Type(const char* text) { Push(testsupport::TextEvent(Window(), text)); }
    const cPlayer* Current() { return m_App->GetCurrentPlayer(); }
    static std::string PageName(int i) {
        char name[16];
        std::snprintf(name, sizeof name, "game_help%02d", i);
        return name;
    }
    int HelpPage() { return dynamic_cast<cHelpWF&>(Gui().GetWindow("help")->GetFunction()).GetCurrentPage(); }
    // The box's lines that carry text.
    std::vector<std::string> BoxLines() {
        std::vector<std::string> lines;
        for (int i = 0; i < 4; ++i)
            if (std::string t = Text("messagebox", ("line" + std::to_string(i)).c_str());
                !t.empty() && t != " ")
                lines.push_back(t);
        return lines;
    }
};

// Choosing, deleting and creating players. Two profiles whose names differ
// only in case are each chosen and deleted as themselves; a damaged
// profile with a negative last level loads as level 0; a name that is a
// printf directive shows as typed.
TEST_F(PlayerScreens, PlayersAreChosenDeletedAndCreated) {
    WriteProfile("plr001", "Bob", 2, 3);
    WriteProfile("plr002", "BOB", 0, 1);
    WriteProfile("plr003", "Cy", 1, -7);
    const cPlayer* upperBob = nullptr;
    const std::vector<sStep> steps = {
        {"the main menu", [&] { return Settled("main"); },
         [&] {
             // The early questions had neutral answers (the medium balance).
             EXPECT_TRUE(GetScript()->RunString(
                 "assert(Early[1] == '' and Early[2] == 0 and Early[3] == 0 and Early[4] == 1 and "
                 "Early[5] == theGame:GetBalance(1).nScoreBrick)"));
             ClickOn("main", "btProfile");
         }},
        {"the players", [&] { return Settled("profile_select"); },
         [&] {
             // A scroll position past the end from the slider leaves the
             // list at its top.
             cWindow* w = Gui().GetWindow("profile_select");
             Gui().SendMessage(w->GetID(), e_ntfValueChanged, 50,
                               static_cast<int>(w->FindControl("slProfile")));
             EXPECT_EQ(Find<cListSysCtrl>("profile_select", "lstProfile")->GetFirstVisible(), 0);
             Save("players.png");
             EXPECT_EQ(Items("profile_select", "lstProfile"),
                       (std::vector<std::string>{"Bob (Hard)", "BOB (Easy)", "Cy (Medium)"}));
             EXPECT_EQ(Selected("profile_select", "lstProfile"), 0);
             upperBob = m_App->Players().GetPlayerAt(1);
             Key(SDL_SCANCODE_DOWN);
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the main menu with BOB", [&] { return Settled("main") && Gone("profile_select"); },
         [&] {
             EXPECT_EQ(Current(), upperBob) << "the entry chosen, not the first of that name";
             EXPECT_EQ(Text("main", "lbProfile"), "Player: BOB");
             ClickOn("main", "btProfile");
         }},
        {"the players again", [&] { return Settled("profile_select"); },
         [&] {
             EXPECT_EQ(Selected("profile_select", "lstProfile"), 1);
             // The first entry is deleted: its neighbour (BOB) stays current.
             Key(SDL_SCANCODE_UP);
             ClickOn("profile_select", "btDelete");
         }},
        {"Bob deleted", [&] { return m_App->Players().GetPlayerCount() == 2; },
         [&] {
             EXPECT_EQ(Current(), upperBob);
             EXPECT_FALSE(fs::exists(AppFolder() / "profile/plr001"));
             EXPECT_TRUE(fs::exists(AppFolder() / "profile/plr002/player.dat"));
             EXPECT_EQ(Items("profile_select", "lstProfile"),
                       (std::vector<std::string>{"BOB (Easy)", "Cy (Medium)"}));
             // Deleting the current player: the next one becomes current first.
             ClickOn("profile_select", "btDelete");
         }},
        {"BOB deleted", [&] { return m_App->Players().GetPlayerCount() == 1; },
         [&] {
             ASSERT_NE(Current(), nullptr);
             EXPECT_EQ(Current()->GetName(), "Cy");
             EXPECT_EQ(Current()->m_LastLevel, 0) << "a negative last level is read as 0";
             EXPECT_FALSE(fs::exists(AppFolder() / "profile/plr002"));
             ClickOn("profile_select", "btDelete");
         }},
        {"the only player cannot go", [&] { return Settled("messagebox"); },
         [&] {
             Save("players_only.png");
             EXPECT_EQ(BoxLines(), (std::vector<std::string>{"Can't delete the", "only player!"}));
             EXPECT_EQ(m_App->Players().GetPlayerCount(), 1);
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the players after the box", [&] { return Settled("profile_select") && Gone("messagebox"); },
         [&] { ClickOn("profile_select", "btAdd"); }},
        {"a new player", [&] { return Settled("profile_add"); },
         [&] {
             Save("players_new.png");
             auto* name = Find<cEditCtrl>("profile_add", "name");
             EXPECT_EQ(name->GetText(), m_Game->m_UserName.substr(0, 6));
             EXPECT_TRUE(Find<cCheckBoxSysCtrl>("profile_add", "medium")->IsChecked());
             // The proposed name is selected: one backspace empties the field.
             Key(SDL_SCANCODE_BACKSPACE);
             Key(SDL_SCANCODE_RETURN);
         }},
        {"no empty name", [&] { return Settled("messagebox"); },
         [&] {
             EXPECT_EQ(BoxLines(), (std::vector<std::string>{"Can't create a player", "with no name!"}));
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the new player again", [&] { return Settled("profile_add") && Gone("messagebox"); },
         [&] {
             Type("cY");
             Key(SDL_SCANCODE_RETURN);
         }},
        {"no taken name", [&] { return Settled("messagebox"); },
         [&] {
             EXPECT_EQ(BoxLines(), (std::vector<std::string>{"A player with this", "name already exists!"}));
             EXPECT_EQ(m_App->Players().GetPlayerCount(), 1);
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the name typed anew", [&] { return Settled("profile_add") && Gone("messagebox"); },
         [&] {
             for (int i = 0; i < 2; ++i) Key(SDL_SCANCODE_BACKSPACE);
             Type("%s%nAnnabel");
             ClickOn("profile_add", "hard");
         }},
        {"hard chosen", [&] { return Find<cCheckBoxSysCtrl>("profile_add", "hard")->IsChecked(); },
         [&] {
             EXPECT_FALSE(Find<cCheckBoxSysCtrl>("profile_add", "medium")->IsChecked());
             EXPECT_EQ(Find<cEditCtrl>("profile_add", "name")->GetText(), "%s%nAn");
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the players with the new one", [&] { return Settled("profile_select") && Gone("profile_add"); },
         [&] {
             EXPECT_EQ(Items("profile_select", "lstProfile"),
                       (std::vector<std::string>{"Cy (Medium)", "%s%nAn (Hard)"}));
             EXPECT_EQ(Selected("profile_select", "lstProfile"), 1);
             ASSERT_NE(Current(), nullptr);
             EXPECT_EQ(Current()->m_Difficulty, 2);
             EXPECT_FALSE(Current()->m_StorageName.empty());
             EXPECT_NE(Current()->m_StorageName, "plr003");
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the main menu with the new player", [&] { return Settled("main") && Gone("profile_select"); },
         [&] {
             EXPECT_EQ(Text("main", "lbProfile"), "Player: %s%nAn");
             ClickOn("main", "btHighscores");
         }},
        {"the empty highscores", [&] { return Settled("highscores") && Gone("main"); },
         [&] {
             Save("highscores_empty.png");
             EXPECT_TRUE(Items("highscores", "lstName").empty());
             EXPECT_TRUE(Shown("highscores", "lbEmpty"));
             EXPECT_FALSE(Shown("highscores", "lbRank0"));
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the main menu with the debug window", [&] { return Settled("main") && Gone("highscores"); },
         [&] { Gui().ShowWindow("dump"); }},
        {"the debug window drawn", [&] { return Text("dump", "fps") != ""; },
         [&] {
             Save("dump.png");
             EXPECT_NE(Text("dump", "poly").find(':'), std::string::npos);
             Gui().HideWindow("dump");
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the quit question", [&] { return Settled("messagebox"); }, [&] { Key(SDL_SCANCODE_RETURN); }},
    };
    EXPECT_TRUE(Play(steps)) << "done: " << m_Done.size() << " of " << steps.size();
}

// The highscores show the table with the last result marked and offer no
// online table without its address; with one, the view switches with the
// arrow keys. The help pages turn with Left and Right and stop at both
// ends. Taken in a wide window.
TEST_F(PlayerScreens, HighscoresAndHelpPages) {
    std::vector<std::string> lines;
    const std::vector<sStep> steps = {
        {"the main menu", [&] { return Settled("main"); },
         [&] {
             // Wide, and within the offscreen display, which the pictures
             // are cut to.
             ASSERT_TRUE(m_Game->SetDisplay(true, 1024, 576, 0));
             SDL_SetWindowPosition(Window(), 0, 0);
         }},
        {"the main menu in the wide window", [&] { return Settled("main") && m_Shot.width == 1024; },
         [&] {
             // As if three games had ended; the last one comes second.
             cHighscoreTable& table = m_App->Highscores();
             for (const auto& [name, score] :
                  {std::pair<const char*, int>{"Ann", 900}, {"Bo", 300}, {"Cy", 500}}) {
                 auto row = cHighscoreTable::CreateHighscoreNode();
                 row->m_Name = name;
                 row->m_Score = score;
                 row->m_Difficulty = 2;
                 table.AddHighscore(std::move(row));
             }
             lines = table.GetHighscoreLines(*m_App);
             Save("main_wide.png");
             // The console's report of the game's resources, filtered.
             ASSERT_TRUE(GetScript()->RunString("luaDumpKX2('scene') assert(cDataManagerKX)"));
             const std::string log = apptest::ReadBytes(m_Temp.Path() + "/data/tavrel/kolbax2/_log.xml");
             const size_t report = log.rfind("Game<space />Information");
             ASSERT_NE(report, std::string::npos);
             EXPECT_NE(log.find("Scenes.", report), std::string::npos);
             EXPECT_EQ(log.find("Meshes.", report), std::string::npos);
             ClickOn("main", "btHighscores");
         }},
        {"the highscores", [&] { return Settled("highscores"); },
         [&] {
             Save("highscores.png");
             EXPECT_EQ(Items("highscores", "lstName"), lines);
             EXPECT_EQ(Selected("highscores", "lstName"), 1);
             EXPECT_TRUE(Shown("highscores", "lbRank2"));
             EXPECT_FALSE(Shown("highscores", "lbRank3"));
             EXPECT_FALSE(Shown("highscores", "lbEmpty"));
             EXPECT_FALSE(Shown("highscores", "chOnline")) << "no address, no online table";
             Key(SDL_SCANCODE_RIGHT);  // offers nothing
             m_App->m_Settings.strLinkHiscores = "http://127.0.0.1:9/table";
             m_App->m_Settings.strCoderSpec = "the coder";
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"back in the menu", [&] { return Settled("main") && Gone("highscores"); },
         [&] {
             EXPECT_TRUE(Find<cCheckBoxSysCtrl>("highscores", "chPersonal")->IsChecked());
             ClickOn("main", "btHighscores");
         }},
        {"the highscores with the online box", [&] { return Settled("highscores"); },
         [&] {
             EXPECT_TRUE(Shown("highscores", "chOnline"));
             Key(SDL_SCANCODE_RIGHT);
         }},
        {"the online view", [&] { return Shown("highscores", "lbMessage"); },
         [&] {
             EXPECT_TRUE(Find<cCheckBoxSysCtrl>("highscores", "chOnline")->IsChecked());
             EXPECT_FALSE(Find<cCheckBoxSysCtrl>("highscores", "chPersonal")->IsChecked());
             EXPECT_TRUE(Items("highscores", "lstName").empty());
             EXPECT_EQ(Text("highscores", "lbMessage"), EngineLocale().TransferWait);
         }},
        {"the online view drawn", [&] { return true; },
         [&] {
             Save("highscores_online.png");
             Key(SDL_SCANCODE_LEFT);
         }},
        {"the local view again", [&] { return !Shown("highscores", "lbMessage"); },
         [&] {
             EXPECT_EQ(Items("highscores", "lstName"), lines);
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the main menu again", [&] { return Settled("main") && Gone("highscores"); },
         [&] { ClickOn("main", "btHelp"); }},
    };
    // Every page in turn: the page count follows from the page scripts.
    int count = 0;
    while (count < cHelpWF::kMaxPages && fs::exists("data/gui/" + PageName(count) + ".lua")) ++count;
    ASSERT_GE(count, 5) << "the help has its pages";
    std::vector<sStep> all = steps;
    all.push_back({"the first help page", [&] { return Settled("help") && Settled("game_help00"); },
                   [&] {
                       EXPECT_EQ(HelpPage(), 0);
                       EXPECT_EQ(Text("help", "lbPage"), "1 / " + std::to_string(count));
                       EXPECT_FALSE(Shown("help", "btPrev"));
                       Save("help00.png");
                       Key(SDL_SCANCODE_LEFT);  // there is none before it
                       Key(SDL_SCANCODE_RIGHT);
                   }});
    for (int i = 1; i < count; ++i)
        all.push_back(
            {"the next help page",
             [&, i] {
                 return HelpPage() == i && Settled(PageName(i).c_str()) && Gone(PageName(i - 1).c_str());
             },
             [&, i] {
                 EXPECT_EQ(Text("help", "lbPage"), std::to_string(i + 1) + " / " + std::to_string(count));
                 EXPECT_TRUE(Shown("help", "btPrev"));
                 EXPECT_EQ(Shown("help", "btNext"), i + 1 < count);
                 Save(("help" + PageName(i).substr(9) + ".png").c_str());
                 Key(SDL_SCANCODE_RIGHT);  // past the last page it stays
             }});
    all.push_back({"back from the last page",
                   [&] { return HelpPage() == count - 1 && Settled(PageName(count - 1).c_str()); },
                   [&] { Key(SDL_SCANCODE_LEFT); }});
    all.push_back({"the page before the last",
                   [&] { return HelpPage() == count - 2 && Settled(PageName(count - 2).c_str()); },
                   [&] { Key(SDL_SCANCODE_ESCAPE); }});
    all.push_back({"the main menu after the help",
                   [&] { return Settled("main") && Gone("help") && Gone(PageName(count - 2).c_str()); },
                   [&] { Key(SDL_SCANCODE_ESCAPE); }});
    all.push_back(
        {"the quit question", [&] { return Settled("messagebox"); }, [&] { Key(SDL_SCANCODE_RETURN); }});
    EXPECT_TRUE(Play(all)) << "done: " << m_Done.size() << " of " << all.size();
}

}  // namespace
