// The panel over a running level, in the real game through real input: the
// level's running bonuses appear as icons down the left edge, the bar of a
// timed one shrinks while the level plays and a weapon's stays full until
// it fires; when the destroyed robots earn a life, the panel's extra-life
// effect plays. With VOK_SHOT_DIR set, the panel is saved there with the
// icons and the effect in flight. Skipped without GL.
#include "game/app/gamectrl_bonuslist.h"
#include "game/app/gamectrl_life.h"
#include "game/level/level.h"
#include "game/objects/bonus.h"
#include "screen_fixture.h"

namespace {

using namespace vok;
using screentest::sStep;
using LevelPanel = screentest::GameScreens;

TEST_F(LevelPanel, RunningBonusesShowTheirTimeAndAnEarnedLifeItsEffect) {
    cLevel* level = nullptr;
    cBonusListCtrl* bonuses = nullptr;
    cKolbax2LifeCtrl* life = nullptr;
    const auto icon = [&](int i) { return dynamic_cast<cBonusListItemCtrl*>(bonuses->GetItem(i)); };
    int lives = 0;
    const std::vector<sStep> steps = {
        {"the main menu", [&] { return Settled("main") && Focused("menu"); },
         [&] { Key(SDL_SCANCODE_RETURN); }},
        {"the level choice", [&] { return Settled("startN") && Gone("main"); },
         [&] { Key(SDL_SCANCODE_RETURN); }},
        {"the level's tip", [&] { return m_App->IsLevelRunning() && Settled("messagebox"); },
         [&] { Key(SDL_SCANCODE_RETURN); }},
        {"the level running", [&] { return Focused("impact") && Gone("messagebox") && Settled("impact"); },
         [&] {
             level = dynamic_cast<cLevel*>(m_Game->m_Focus);
             bonuses = Control<cBonusListCtrl>("impact", "lstBonuses");
             life = Control<cKolbax2LifeCtrl>("impact", "effKolbax2Life");
             ASSERT_NE(level, nullptr);
             ASSERT_NE(bonuses, nullptr) << "the panel's script makes the bonus column";
             ASSERT_NE(life, nullptr) << "the panel's script makes the extra-life effect";
             EXPECT_EQ(bonuses->GetItemCount(), 0);
             EXPECT_TRUE(level->OnBonus(e_BonusMagnet));
             EXPECT_TRUE(level->OnBonus(e_BonusGun));
             EXPECT_TRUE(level->OnBonus(e_BonusMagnet)) << "a second capsule restarts the time";
             ASSERT_EQ(bonuses->GetItemCount(), 2) << "one icon a bonus";
         }},
        {"the icons in place", [&] { return icon(0) && icon(0)->GetStage() == cBonusListItemCtrl::e_bsShown; },
         [&] {
             ASSERT_NE(icon(1), nullptr);
             EXPECT_LT(icon(0)->GetFraction(), 1.f) << "the magnet's time runs";
             EXPECT_GT(icon(0)->GetFraction(), 0.f);
             EXPECT_FLOAT_EQ(icon(1)->GetFraction(), 1.f) << "the gun has fired nothing";
             // One robot short of an extra life, then one destroyed.
             m_App->GetCurrentPlayer()->m_Robots = static_cast<int>(level->GetBalance().nDeadRobots) - 1;
             lives = level->GetLives();
             const cObject::tHandle guard = level->AddRobot("guard");
             ASSERT_NE(guard, 0u);
             EXPECT_EQ(life->GetClock(), cKolbax2LifeCtrl::kIdle);
             level->OnObjectDestroyed(level->GetObject(guard));
             EXPECT_EQ(level->GetLives(), lives + 1);
             EXPECT_EQ(level->GetRobotKills(), 0);
             EXPECT_NE(life->GetClock(), cKolbax2LifeCtrl::kIdle) << "the effect starts";
         }},
        {"the heart in flight", [&] { return life->GetClock() > 0.8f; },
         [&] {
             Save("panel_bonuses.png");
             EXPECT_EQ(Text("impact", "lbLives"), std::to_string(lives + 1));
             level->OnBonusEnd(e_BonusMagnet);
         }},
        {"the ended bonus leaves", [&] { return bonuses->GetItemCount() == 1; },
         [&] {
             EXPECT_FLOAT_EQ(icon(0)->GetFraction(), 1.f) << "the gun stays";
             Key(SDL_SCANCODE_ESCAPE);
         }},
        {"the pause screen", [&] { return Settled("escape"); }, [&] { ClickOn("escape", "btEnd"); }},
        {"the level left", [&] { return Settled("messagebox"); },
         [&] {
             EXPECT_EQ(bonuses->GetItemCount(), 0) << "a level that goes empties its column";
             m_Game->Exit(0);
         }},
    };
    EXPECT_TRUE(Play(steps)) << "done: " << m_Done.size() << " of " << steps.size();
    EXPECT_EQ(m_Done.size(), steps.size());
}

}  // namespace
