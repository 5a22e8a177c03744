// Robots meet the bonuses and projectiles of the standard mode: the shells
// guards shoot and the capsules robots turn into are real objects of the
// level, and the robot bonuses reach the robots and their gates.
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"
#include "game/objects/bonus.h"
#include "game/objects/flak.h"
#include "game/objects/gate.h"
#include "game/objects/projectile.h"
#include "game/objects/robotkinds.h"

class RobotBonusTest : public LevelFixture {
public:
    void SetUp() override {
        LevelFixture::SetUp();
        ClearFlakCommands();
        cImpact::s_HintClock = 0;
    }
    // A gate that releases one guard after a second; the level plays.
    cGate* GuardGate() {
        BuildField();
        auto* gate =
            static_cast<cGate*>(L().GetObject(L().AddBrick("-20,50,0,brick,glaze,0,0,2,8,{0,0,1,0}")));
        L().SetState(e_LevelStart);
        Step();
        return gate;
    }
    cGuard* StandingGuard() {
        cGuard* guard = nullptr;
        const bool up = PlayUntil(
            [&] { return (guard = Find<cGuard>(e_TypeGuard)) && guard->IsIn(eRobotState::Active); }, 5);
        return up ? guard : nullptr;
    }
};

TEST_F(RobotBonusTest, GuardShellsAndFinishCapsulesAreObjectsOfTheLevel) {
    GuardGate();
    cGuard* guard = StandingGuard();
    ASSERT_TRUE(guard);
    const cObject::tHandle g = guard->GetHandle();
    // Dangerbots: the guard turns to the bat and shoots a shell at it.
    ASSERT_TRUE(L().OnBonus(e_BonusEvilGuard));
    auto* shell = static_cast<cShell*>(nullptr);
    ASSERT_TRUE(PlayUntil([&] { return (shell = Find<cShell>(e_TypeShell)) != nullptr; },
                          L().GetBalance().fTimeEvilGuardDelta + 2));
    EXPECT_EQ(shell->GetOwnerHandle(), g);  // never blows up its own guard
    EXPECT_EQ(shell->GetBaseName(), "s300");
    EXPECT_TRUE(shell->HasPath());
    EXPECT_FLOAT_EQ(shell->GetRadius(), L().GetBalance().fRadiusCannon);
    // A won level turns every robot into a points capsule where it stood
    // (the gate has let out a second guard by now).
    std::vector<vec3> robots;
    for (cObject* o : L())
        if (o->IsType(e_FamilyRobot)) robots.push_back(o->GetPosition());
    ASSERT_GE(robots.size(), 1u);
    const int robotKills = L().GetRobotKills();
    L().SetResult(e_ResultWon);
    L().SetState(e_LevelFinish);
    std::vector<vec3> capsules;
    for (cObject* o : L()) {
        if (o->GetType() != e_TypeBonus) continue;
        EXPECT_EQ(static_cast<cBonus*>(o)->GetKind(), e_BonusScore);
        capsules.push_back(o->GetPosition());
    }
    ASSERT_EQ(capsules.size(), robots.size());
    for (size_t i = 0; i < robots.size(); ++i) EXPECT_NEAR(Distance(capsules[i], robots[i]), 0, 1e-4f) << i;
    EXPECT_EQ(guard->GetStateAs<eRobotState>(), eRobotState::Dying);
    Step(60);
    EXPECT_EQ(L().GetRobotKills(), robotKills);  // not a kill of the player
}

TEST_F(RobotBonusTest, FreezeHoldsTheRobotsPresentUntilItEnds) {
    GuardGate();
    cGuard* guard = StandingGuard();
    ASSERT_TRUE(guard);
    const cObject::tHandle g = guard->GetHandle();
    ASSERT_TRUE(L().OnBonus(e_BonusFreezeRobots));
    EXPECT_TRUE(guard->IsFrozen());
    const vec3 at = guard->GetPosition();
    Step(60);
    ASSERT_TRUE(L().IsObject(g));
    EXPECT_NEAR(Distance(guard->GetPosition(), at), 0, 1e-4f);
    // Running out of time thaws it, and it walks on.
    L().BonusTimer(e_BonusFreezeRobots) = 2 * kDt;
    Step(3);
    EXPECT_FALSE(guard->IsFrozen());
    EXPECT_TRUE(PlayUntil([&] { return Distance(guard->GetPosition(), at) > 0.5f; }, 3));
}

TEST_F(RobotBonusTest, HomingMissilesSendAFlakShellAtEveryRobotAndHoldTheGatesBack) {
    cGate* gate = GuardGate();
    L().AddBrick("30,0,0,brick,glaze,0,0,1,12");
    cGuard* guard = StandingGuard();
    ASSERT_TRUE(guard);
    const float before = gate->GetCountdowns()[cGate::KindIndex(e_TypeGuard)];
    ASSERT_TRUE(L().OnBonus(e_BonusDestroyRobots));
    EXPECT_NEAR(gate->GetCountdowns()[cGate::KindIndex(e_TypeGuard)],
                before + L().GetBalance().fTimeDestroyRobots, 1e-3f);
    auto* shell = static_cast<cShell*>(nullptr);
    ASSERT_TRUE(PlayUntil([&] { return (shell = Find<cShell>(e_TypeShell)) != nullptr; }, 3));
    EXPECT_EQ(shell->GetTarget(), guard->GetHandle());
    EXPECT_EQ(L().GetObject(shell->GetOwnerHandle())->GetType(), static_cast<uint32_t>(e_TypeFlak));
}
