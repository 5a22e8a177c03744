// The screens around a level without a display: the level choice locks the
// levels beyond the player's progress unless the cheat setting is on; the
// statistics count up phase after phase to the final score, and a key
// shows the end at once; the upgrade screen offers the points the score
// has earned, unlocks a bat for every third point and keeps every track
// between 0 and 4. Each screen runs on a real GUI manager with the
// controls its script would make, and on the game with the themes of the
// assembled game folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "engine/gui/controls.h"
#include "engine/gui/gui.h"
#include "engine/script/script.h"
#include "game/app/gamectrl_imagelist.h"
#include "game/app/kolbax.h"
#include "game/app/screen_rpg.h"
#include "game/app/screen_start.h"
#include "game/app/screen_statistics.h"
#include "game/app/script_scene.h"
#include "game/rules/upgrade.h"

namespace {

class LevelScreens : public apptest::AppFolder {
protected:
    void SetUp() override {
        apptest::AppFolder::SetUp();
        vok::g_StaticPath = "data";  // the assembled game folder, with its themes
        vok::CreateGUI(800, 600);
        m_Game = std::make_unique<cKolbax>();
        m_Game->Themes().LoadThemes();
        m_Game->Players().LoadProfiles("tester");
        ASSERT_GE(m_Game->Themes().GetThemeCount(), 1);
    }
    void TearDown() override {
        m_Game.reset();
        vok::DestroyGUI();
        apptest::AppFolder::TearDown();
    }
    vok::cGUI& Gui() { return *vok::GetGUI(); }
    // A shown window with the function and the controls made by `fill`.
    template <class WF>
    vok::cWindow* Screen(const char* name, void (*fill)(vok::cWindow*)) {
        vok::cWindow* w = Gui().AddWindow(std::make_unique<WF>());
        w->SetName(name);
        w->SetActive(true);
        fill(w);
        Gui().SendMessage(w->GetID(), vok::e_wndAfterCreate, 0, 0);
        Gui().ShowWindow(name);
        return w;
    }
    void Key(vok::cWindow* w, int code) { Gui().SendMessage(w->GetID(), vok::e_wndKeyDown, code, 0); }
    cPlayer& Player() { return *m_Game->GetCurrentPlayer(); }

    apptest::cLogCapture m_Quiet;
    std::unique_ptr<cKolbax> m_Game;
};

void FillStart(vok::cWindow* w) {
    for (const char* name : {"ctrlThemes", "ctrlLevels"}) {
        auto* list = w->Spawn<cImageListCtrl>(name);
        list->SetPos(0, 0);
        list->SetSize(400, 400);
        list->SetSize(0, 50, vok::cCtrl::e_lstItems);
    }
    for (const char* name : {"btBack", "btPlay", "btPrev", "btNext"}) w->Spawn<vok::cButtonSysCtrl>(name);
}

TEST_F(LevelScreens, LevelChoiceLocksLevelsBeyondTheProgressUnlessCheating) {
    const cThemeRecord& theme = m_Game->Themes().GetThemeByIndex(0);
    ASSERT_GE(theme.levels.size(), 4u);
    // Two save points: the first two levels are open.
    Player().GetLevelProgress(theme.name, 1);
    struct sCase {
        bool cheat;
        std::vector<bool> locked;  // the first four levels
        int afterRights;           // the level selected after three Right keys
    };
    for (const sCase& c :
         {sCase{false, {false, false, true, true}, 1}, sCase{true, {false, false, false, false}, 3}}) {
        m_Game->m_Settings.iCheatMode = c.cheat ? 1 : 0;
        vok::cWindow* w = Screen<cStartWF>(c.cheat ? "startCheat" : "start", &FillStart);
        auto* levels = FindCtrl<cImageListCtrl>(w, "ctrlLevels");
        ASSERT_EQ(levels->GetItemCount(), static_cast<int>(theme.levels.size()));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(levels->IsItemDisabled(i), c.locked[i]) << i << " cheat " << c.cheat;
        EXPECT_EQ(levels->GetSelectedItem(0), 0);
        for (int i = 0; i < 3; ++i) Key(w, static_cast<int>(eScreenKey::Right));
        EXPECT_EQ(levels->GetSelectedItem(0), c.afterRights) << "cheat " << c.cheat;
        Key(w, static_cast<int>(eScreenKey::Left));
        EXPECT_EQ(levels->GetSelectedItem(0), c.afterRights - 1);
    }
}

TEST_F(LevelScreens, StatisticsCountPhaseAfterPhaseToTheFinalScore) {
    struct sCase {
        const char* what;
        sStatisticsInput in;
        int finalScore;
    };
    const sCase cases[] = {
        {"robots and bonuses add their points", {1000, 1600, 75.f, 3, 4, 40, 100, 10}, 1600 + 300 + 40},
        {"a level with nothing to count still runs through", {500, 500, 0.f, 0, 0, 0, 100, 10}, 500},
    };
    for (const sCase& c : cases) {
        cStatisticsCount count;
        count.Start(c.in);
        EXPECT_EQ(count.GetFinalScore(), c.finalScore) << c.what;
        EXPECT_EQ(count.GetTotal(), c.in.startScore) << c.what;
        std::vector<eStatisticsPhase> phases{count.GetPhase()};
        int lastTotal = count.GetTotal();
        for (int step = 0; step < 2000 && !count.IsDone(); ++step) {
            count.Step(1.f / 30);
            EXPECT_GE(count.GetTotal(), lastTotal) << c.what << ": the total never goes down";
            lastTotal = count.GetTotal();
            if (count.GetPhase() != phases.back()) phases.push_back(count.GetPhase());
        }
        EXPECT_EQ(phases, (std::vector<eStatisticsPhase>{eStatisticsPhase::Score, eStatisticsPhase::Time,
                                                         eStatisticsPhase::Robots, eStatisticsPhase::Bonuses,
                                                         eStatisticsPhase::Bricks, eStatisticsPhase::Done}))
            << c.what;
        EXPECT_EQ(count.GetTotal(), c.finalScore) << c.what;
        EXPECT_EQ(count.GetRobots(), c.in.robots);
        EXPECT_EQ(count.GetBricks(), c.in.bricks);
        EXPECT_EQ(count.GetSeconds(), static_cast<int>(c.in.time));
    }
    // A key during the count: the end at once.
    cStatisticsCount count;
    count.Start(cases[0].in);
    count.Step(0.2f);
    EXPECT_LT(count.GetTotal(), cases[0].finalScore);
    count.Finish();
    EXPECT_TRUE(count.IsDone());
    EXPECT_EQ(count.GetTotal(), cases[0].finalScore);
    EXPECT_EQ(count.GetBonuses(), 4);
    EXPECT_EQ(FormatPlayingTime(75), "1:15");
    EXPECT_EQ(FormatPlayingTime(609), "10:09");
}

void FillRpg(vok::cWindow* w) {
    w->Spawn<vok::cLabelSysCtrl>("lbPoints");
    auto* bats = w->Spawn<cImageListCtrl>("ctrlBats");
    bats->SetSize(100, 400);
    bats->SetSize(0, 100, vok::cCtrl::e_lstItems);
    w->Spawn<vok::cButtonSysCtrl>("btDone");
    for (const char* track : {"BatSize", "Ammo", "Power", "Defence"}) {
        w->Spawn<vok::cProgressBarSysCtrl>(std::string("pb") + track);
        w->Spawn<vok::cButtonSysCtrl>(std::string("bt") + track + "Minus");
        w->Spawn<vok::cButtonSysCtrl>(std::string("bt") + track + "Plus");
    }
}

TEST_F(LevelScreens, UpgradesSpendEarnedPointsWithinTheTracksAndUnlockBats) {
    // The five first thresholds reached: five points, none spent.
    Player().m_Score = cPlayer::GetPointThreshold(m_Game->gb().arrNextRPG, 5);
    vok::cWindow* w = Screen<cRpgWF>("rpg", &FillRpg);
    const auto& rpg = dynamic_cast<const cRpgWF&>(w->GetFunction());
    EXPECT_EQ(rpg.GetPoints(), 5);
    EXPECT_EQ(FindCtrl<vok::cLabelCtrl>(w, "lbPoints")->GetText(), "5");
    // Nothing loaded, so no bats on the screen: the rule that the screen
    // applies to its bat list. Five points open bats 0 and 1; cheating all.
    EXPECT_EQ(sRpgRules::UnlockedBats(5, 4, false), 1);
    EXPECT_EQ(sRpgRules::UnlockedBats(2, 4, false), 0);
    EXPECT_EQ(sRpgRules::UnlockedBats(5, 4, true), 4);

    auto click = [&](const std::string& name) {
        Gui().SendMessage(w->GetID(), vok::e_ntfClicked, 0, static_cast<int>(w->FindControl(name)));
    };
    struct sCase {
        const char* button;
        int power, points;  // after the click
    };
    const sCase cases[] = {
        {"btPowerMinus", 0, 5},  // nothing to take back
        {"btPowerPlus", 1, 4},  {"btPowerPlus", 2, 3}, {"btPowerPlus", 3, 2},
        {"btPowerPlus", 4, 1},  {"btPowerPlus", 4, 1},  // the track is full
        {"btPowerMinus", 3, 2},                         // a point back
    };
    for (const sCase& c : cases) {
        click(c.button);
        EXPECT_EQ(Player().GetUpgrade(e_UpgradePower), c.power) << c.button;
        EXPECT_EQ(rpg.GetPoints(), c.points) << c.button;
    }
    EXPECT_FLOAT_EQ(FindCtrl<vok::cProgressBarSysCtrl>(w, "pbPower")->GetValue(), 0.75f);
    // No points left: a plus does nothing.
    for (int i = 0; i < 2; ++i) click("btAmmoPlus");
    EXPECT_EQ(rpg.GetPoints(), 0);
    click("btAmmoPlus");
    EXPECT_EQ(Player().GetUpgrade(e_UpgradeAmmo), 2);
    EXPECT_EQ(Player().GetSpentPoints(), 5);
}

TEST(SceneScriptNames, ResultConstantsAndTheCameraClass) {
    apptest::cLogCapture quiet;
    ASSERT_TRUE(vok::CreateScript());
    RegisterSceneScriptNames(vok::GetScript()->GetState());
    EXPECT_TRUE(
        vok::GetScript()->RunString("assert(cResult.Ok == 0 and cResult.Stop == 1 and cResult.FileNotFound "
                                    "== 2 and cResult.InternalError == 3)\n"
                                    "assert(type(cCamera) == 'userdata' or type(cCamera) == 'table')"));
    vok::DestroyScript();
}

}  // namespace
