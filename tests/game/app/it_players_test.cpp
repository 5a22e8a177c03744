// Players, highscores and help, as a player reaches them from the main
// menu, through real SDL events on SDL's offscreen GL driver: choosing,
// deleting and creating profiles with the message boxes of refused names,
// the highscore table with the last result marked, and the help pages.
// With VOK_SHOT_DIR set the screens are saved there for a person to look
// at. Skipped without GL.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "engine/base/locale.h"
#include "game/app/screen_help.h"
#include "screen_fixture.h"

namespace {

using namespace vok;
using screentest::sStep;
using MenuFlow = screentest::GameScreens;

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
        char name[32];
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
// The first start with no profile: the first player takes the login name
// and the main menu greets him. When the login name cannot be read the
// first player has no name: the main menu then goes to the profile choice
// by itself, where a new player is made with a name typed in, and the main
// menu greets him.
TEST_F(PlayerScreens, TheLoginNameNamesTheFirstPlayer) {
    const std::string login = m_Game->m_UserName;
    if (login.empty()) GTEST_SKIP() << "no login name here";
    const std::vector<sStep> steps = {
        {"the main menu", [&] { return Settled("main"); },
         [&] {
             ASSERT_EQ(m_App->Players().GetPlayerCount(), 1);
             EXPECT_EQ(m_App->GetPlayerName(), login.substr(0, 6));
             EXPECT_EQ(Text("main", "lbProfile"), "Player: " + login.substr(0, 6));
             m_Game->Exit(0);
         }},
    };
    EXPECT_TRUE(Play(steps));
}

class FirstStartWithoutLogin : public PlayerScreens {
protected:
    void BeforeInit() override { m_Game->m_UserName.clear(); }
};

TEST_F(FirstStartWithoutLogin, TheMainMenuAsksForAProfile) {
    const std::vector<sStep> steps = {
        {"the players, asked for by the main menu", [&] { return Settled("profile_select"); },
         [&] {
             ASSERT_EQ(m_App->Players().GetPlayerCount(), 1);
             EXPECT_EQ(m_App->GetPlayerName(), "");
             ClickOn("profile_select", "btAdd");
         }},
        {"a new player", [&] { return Settled("profile_add"); },
         [&] {
             Type("Nina");
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the players with Nina", [&] { return Settled("profile_select") && Gone("profile_add"); },
         [&] {
             EXPECT_EQ(m_App->GetPlayerName(), "Nina");
             Key(SDL_SCANCODE_RETURN);
         }},
        {"the main menu greets her", [&] { return Settled("main") && Gone("profile_select"); },
         [&] {
             EXPECT_EQ(Text("main", "lbProfile"), "Player: Nina");
             m_Game->Exit(0);
         }},
    };
    EXPECT_TRUE(Play(steps)) << "done: " << m_Done.size() << " of " << steps.size();
}

TEST_F(PlayerScreens, HighscoresAndHelpPages) {
    std::vector<std::string> lines;
    const std::vector<sStep> steps = {
        {"the main menu", [&] { return Settled("main"); },
         [&] {
             // Wide, and within the offscreen display, which the pictures
             // are cut to.
             ASSERT_TRUE(m_Game->SetDisplay(true, 1024, 576, 0));
             SDL_SetWindowPosition(Window(), 0, 0);
             m_Width = 1024, m_Height = 576;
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
