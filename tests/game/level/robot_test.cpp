// Gates, robots and the standard mode's robot rules, on a small field.
#include <gtest/gtest.h>

#include "fixture.h"
#include "game/objects/gate.h"
#include "game/objects/meshbreak.h"
#include "game/objects/robotkinds.h"

namespace {

// Records the capsules, flak orders and shells the robots ask the level for.
class cRobotLevel : public cImpact {
public:
    tHandle AddBonus(int kind, const vec3& p, const vec3&, float) override {
        m_Bonuses.push_back({kind, p});
        return 0;
    }
    void CommandFlak(tHandle target, bool) override { m_Flak.push_back(target); }
    tHandle AddShell(const std::string& base, const std::vector<vec3>& path, tHandle) override {
        m_Shells.push_back(base);
        m_ShellEnd = path.back();
        return 0;
    }
    struct sBonus {
        int kind;
        vec3 p;
    };
    std::vector<sBonus> m_Bonuses;
    std::vector<tHandle> m_Flak;
    std::vector<std::string> m_Shells;
    vec3 m_ShellEnd;
    // A scene camera, when a test sets one.
    bool GetCameraEye(vec3* eye) override {
        *eye = m_Eye;
        return m_HasEye;
    }
    bool m_HasEye = false;
    vec3 m_Eye;
};

}  // namespace

class RobotTest : public LevelFixture {
public:
    void SetUp() override {
        LevelFixture::SetUp();
        m_Level = std::make_unique<cRobotLevel>();
        m_Level->SetHost(&m_Host);
        cImpact::s_HintClock = 0;
    }
    cRobotLevel& R() { return static_cast<cRobotLevel&>(L()); }
    cGate* AddGate(float x, float y, const std::string& periods, float strength = 2) {
        const std::string line = std::to_string(x) + "," + std::to_string(y) + ",0,brick,glaze,0,0," +
                                 std::to_string(strength) + ",8,{" + periods + "}";
        return static_cast<cGate*>(L().GetObject(L().AddBrick(line)));
    }
    void Start() {
        L().SetState(e_LevelStart);
        Step();
        ASSERT_EQ(L().GetState(), e_LevelPlaying);
    }
};

TEST_F(RobotTest, GateReleasesOnlyItsKindsAtItsPeriodsAndHoldsBackAfterALostLife) {
    BuildField();
    cGate* gate = AddGate(-20, 50, "0,0,2,0");
    Start();
    // The first guard comes once the countdown of 2 s has run out.
    EXPECT_FALSE(PlayUntil([&] { return gate->GetPending() > 0; }, 1.9f));
    ASSERT_TRUE(PlayUntil([&] { return gate->IsIn(eGateState::Open); }, 1.0f));
    cGuard* guard = Find<cGuard>(e_TypeGuard);
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->GetGate(), gate->GetHandle());
    EXPECT_EQ(L().CountObjects(e_FamilyRobot), 1);
    // It rises out of the open gate, stands up and the gate closes.
    ASSERT_TRUE(PlayUntil([&] { return guard->IsIn(eRobotState::Active); }, 3));
    EXPECT_GE(guard->GetEmergence(), 10);
    EXPECT_EQ(gate->GetPending(), 0);
    ASSERT_TRUE(PlayUntil([&] { return gate->IsIn(eGateState::Closed); }, 2));
    // The next guard no sooner than period + 3 s after the first.
    EXPECT_NEAR(gate->GetCountdowns()[cGate::KindIndex(e_TypeGuard)], 5 - 2.5f, 1.0f);
    // A lost life holds every kind back fTimeDestroyRobots more seconds.
    const float before = gate->GetCountdowns()[cGate::KindIndex(e_TypeGuard)];
    L().SetState(e_LevelLostLife);
    EXPECT_NEAR(gate->GetCountdowns()[cGate::KindIndex(e_TypeGuard)],
                before + L().GetBalance().fTimeDestroyRobots, 1e-3f);
}

// A gate robot walks risen above the field; with a camera, balls meet it on
// the field where the camera's line through it lands, not below it.
TEST_F(RobotTest, WithASceneCameraBallsHitGateRobotsWhereTheyAreSeen) {
    BuildField();
    R().m_HasEye = true;
    R().m_Eye = {0, -120, 90};
    cGate* gate = AddGate(0, 40, "0,0,1,0");
    Start();
    cGuard* guard = nullptr;
    ASSERT_TRUE(PlayUntil(
        [&] { return (guard = Find<cGuard>(e_TypeGuard)) && guard->IsIn(eRobotState::Active); }, 5));
    guard->SetFrozen(true);
    Step();
    // Where the camera sees the robot's drawn centre on the field plane.
    const vec3 seen = guard->GetRenderPosition(), d = Normalize(seen - R().m_Eye);
    const vec3 onField = seen - d * (seen.z / d.z);
    ASSERT_GT(Distance(onField, guard->GetPosition()), 4.f);  // far enough apart to tell
    const vok::cBound* view = guard->GetBound(0);
    const vec3 centre = TransformPoint(vec3(), view->GetPlacement(0) * guard->GetWorld());
    EXPECT_NEAR(centre.x, onField.x, 1e-3f);
    EXPECT_NEAR(centre.y, onField.y, 1e-3f);
    // A ball rising through the field point below the robot misses it, one
    // through the seen point hits.
    for (const bool atSeen : {false, true}) {
        const vec3 target = atSeen ? onField : guard->GetPosition();
        cBall* ball = FlyingBall(target - vec3(0, 3, 0), {0, 1, 0});
        const float before = guard->GetDamage();
        for (int i = 0; i < 8 && guard->GetDamage() == before; ++i) Step();
        EXPECT_EQ(guard->GetDamage() > before, atSeen) << (atSeen ? "seen point" : "field position");
        ball->Remove();
        Step();
    }
    (void)gate;
}

TEST_F(RobotTest, GateBreaksInsteadOfDyingAndShortPeriodListsAreSafe) {
    BuildField();
    cGate* gate = AddGate(-20, 50, "5", 1);
    EXPECT_EQ(gate->GetPeriods(), std::vector<float>({5}));
    EXPECT_NE(gate->ToString().find(",{5.0}"), std::string::npos);
    // A destroyed guard raises the guard countdown: this gate has none.
    gate->RaiseCountdowns(0, e_TypeGuard);
    gate->RaiseCountdowns(7, e_TypeRobot);
    EXPECT_EQ(gate->GetCountdowns(), std::vector<float>({12}));
    Start();
    const int bricks = L().GetBrickCount();
    gate->Damage(1);
    Step();
    EXPECT_EQ(gate->GetStateAs<eGateState>(), eGateState::Broken);
    EXPECT_TRUE(L().IsObject(gate->GetHandle()));
    EXPECT_EQ(L().GetBrickCount(), bricks);  // gates never count
    gate->Repair(1);
    EXPECT_EQ(gate->GetStateAs<eGateState>(), eGateState::Closed);
    EXPECT_EQ(L().AddRobot("robot"), 0u);
    EXPECT_EQ(cGate::KindIndex(e_TypeKamikaze), 3);
    EXPECT_EQ(cGate::KindType(7), static_cast<uint32_t>(e_TypeRobot));
}

TEST_F(RobotTest, GuardLosesItsPartsInOrderShootsBackDiesAndCounts) {
    BuildField();
    cGate* gate = AddGate(0, 40, "0,0,1,0");
    Start();
    cGuard* guard = nullptr;
    ASSERT_TRUE(PlayUntil(
        [&] { return (guard = Find<cGuard>(e_TypeGuard)) && guard->IsIn(eRobotState::Active); }, 5));
    const int lost[4] = {cRobot::e_PartLeftHand, cRobot::e_PartRightLeg, cRobot::e_PartRightHand,
                         cRobot::e_PartLeftLeg};
    const cObject::tHandle h = guard->GetHandle();
    // The first hit through the contact pass, the others straight at it.
    guard->SetFrozen(true);
    cBall* ball = FlyingBall(guard->GetPosition() - vec3(0, 8, 0), {0, 1, 0});
    ASSERT_TRUE(PlayUntil([&] { return guard->GetDamage() > 0; }, 2));
    EXPECT_EQ(guard->GetStateAs<eRobotState>(), eRobotState::Acting);  // turns to shoot back
    // The ball waits out of the way for the hits made by hand.
    ball->SetSpeed(0);
    ball->SetPosition({-35, 60, 0});
    guard->SetFrozen(false);
    for (int hit = 0; hit < 4; ++hit) {
        if (hit > 0) guard->OnCollide(ball);
        EXPECT_EQ(guard->GetDamage(), hit + 1);
        EXPECT_FALSE(guard->HasPart(lost[hit])) << hit;
        for (int later = hit + 1; later < 4; ++later) EXPECT_TRUE(guard->HasPart(lost[later])) << hit;
        if (hit < 3) {
            ASSERT_TRUE(PlayUntil([&] { return L().IsObject(h) && guard->IsIn(eRobotState::Active); }, 4))
                << hit;
        }
    }
    EXPECT_EQ(R().m_Shells.size(), 3u);
    EXPECT_EQ(R().m_Shells[0], "s300");
    EXPECT_EQ(guard->GetStateAs<eRobotState>(), eRobotState::Dying);
    EXPECT_TRUE(guard->HasPart(cRobot::e_PartHead) == false);  // every part flies off at death
    // The parts fly for a second, with the robot's debris beside them.
    EXPECT_TRUE(guard->IsBreaking());
    // (the parts lost earlier have landed already)
    for (int part : {cRobot::e_PartBase, cRobot::e_PartHead, cRobot::e_PartLeftLeg})
        EXPECT_TRUE(guard->GetBreaker().IsPieceActive(part)) << part;
    EXPECT_FALSE(guard->GetBreaker().IsPieceActive(cRobot::e_PartLeftHand));
    const cMeshBreak* debris = Find<cMeshBreak>(e_TypeMeshBreak);
    ASSERT_TRUE(debris);
    EXPECT_EQ(debris->GetMeshName(), "break01");
    EXPECT_EQ(debris->GetMaterialName(), "rob01");
    const float countdown = gate->GetCountdowns()[cGate::KindIndex(e_TypeGuard)];
    EXPECT_FALSE(PlayUntil([&] { return !L().IsObject(h); }, 0.9f));
    EXPECT_TRUE(PlayUntil([&] { return !L().IsObject(h); }, 0.3f));
    EXPECT_EQ(Find<cMeshBreak>(e_TypeMeshBreak), nullptr);
    EXPECT_FALSE(PlayUntil([&] { return false; }, 0));
    EXPECT_EQ(m_Host.GetCounts().robotsDestroyed, 1);
    EXPECT_EQ(L().GetRobotKills(), 1);
    EXPECT_TRUE(m_Host.Played("robot_death"));
    // The gate holds guards back a full period again.
    EXPECT_NEAR(gate->GetCountdowns()[cGate::KindIndex(e_TypeGuard)], 1, 0.05f);
    (void)countdown;
}

TEST_F(RobotTest, KamikazeDivesWhenHitAndLeavingAtTheBottomIsNotCounted) {
    BuildField();
    AddGate(20, 50, "0,0,0,1");
    Start();
    cKamikaze* k = nullptr;
    ASSERT_TRUE(
        PlayUntil([&] { return (k = Find<cKamikaze>(e_TypeKamikaze)) && k->IsIn(eRobotState::Active); }, 5));
    k->SetFrozen(true);
    FlyingBall(k->GetPosition() - vec3(0, 8, 0), {0, 1, 0});
    ASSERT_TRUE(PlayUntil([&] { return k->IsIn(eRobotState::Acting); }, 2));
    EXPECT_TRUE(m_Host.Played("kamikaze_start"));
    k->SetFrozen(false);
    for (cObject* o : L())
        if (o->GetType() == e_TypeBall) o->Remove();
    // Dives down past the bat's side and out of the field.
    Bat()->SetPosition(-40, Bat()->GetPosition().y, 0);
    const cObject::tHandle h = k->GetHandle();
    ASSERT_TRUE(PlayUntil([&] { return !L().IsObject(h); }, 15));
    EXPECT_EQ(m_Host.GetCounts().robotsDestroyed, 0);
    EXPECT_EQ(L().GetRobotKills(), 0);
}

TEST_F(RobotTest, ProviderBringsABrickBackThenSinksIntoItsGateUncounted) {
    BuildField();
    cGate* gate = AddGate(-30, 55, "3");
    for (int i = 0; i < 6; ++i) AddBrick(-15.f + 6 * i, 30);
    Start();
    L().DestroyedBricks().push_back("20.000,45.000,0.000,brick,glaze,0,0,1.000,0");
    const int bricks = L().GetBrickCount();
    cProvider* p = nullptr;
    ASSERT_TRUE(PlayUntil([&] { return (p = Find<cProvider>(e_TypeProvider)) != nullptr; }, 5));
    EXPECT_TRUE(L().DestroyedBricks().empty());
    EXPECT_EQ(L().GetBrickCount(), bricks + 1);
    const cObject::tHandle cargo = p->GetCargo();
    ASSERT_TRUE(L().IsObject(cargo));
    // Carried to its place and set down.
    ASSERT_TRUE(PlayUntil([&] { return p->GetCargo() == 0; }, 20));
    const vec3 at = L().GetObject(cargo)->GetPosition();
    EXPECT_NEAR(at.x, 20, 0.01f);
    EXPECT_NEAR(at.y, 45, 0.01f);
    EXPECT_NEAR(at.z, 0, 0.01f);
    EXPECT_TRUE(p->IsHoming());
    // Home again: into the gate, gone without being counted.
    const cObject::tHandle h = p->GetHandle();
    ASSERT_TRUE(PlayUntil([&] { return !L().IsObject(h); }, 20));
    EXPECT_EQ(m_Host.GetCounts().robotsDestroyed, 0);
    EXPECT_FALSE(m_Host.Played("robot_death"));
    EXPECT_EQ(gate->GetPending(), 0);
}

// A brick lost on its way back must come back at its place later: one
// recorded where it was carried would be rebuilt inside the gate, out of the
// ball's reach, and the level could never be won.
TEST_F(RobotTest, BrickLostOnItsWayBackIsRecordedAtItsPlace) {
    const char* kLine = "20.000,45.000,0.000,brick,glaze,0,0,1.000,0";
    for (bool providerDies : {false, true}) {
        SCOPED_TRACE(providerDies ? "the provider dies" : "the cargo is destroyed");
        m_Level = std::make_unique<cRobotLevel>();
        m_Level->SetHost(&m_Host);
        BuildField();
        AddGate(-30, 55, "3");
        for (int i = 0; i < 6; ++i) AddBrick(-15.f + 6 * i, 30);
        Start();
        L().DestroyedBricks().push_back(kLine);
        cProvider* p = nullptr;
        ASSERT_TRUE(PlayUntil([&] { return (p = Find<cProvider>(e_TypeProvider)) != nullptr; }, 5));
        const cObject::tHandle cargo = p->GetCargo();
        ASSERT_TRUE(L().IsObject(cargo));
        EXPECT_NEAR(L().GetObject(cargo)->GetPosition().x, -30, 0.01f);  // still in the gate
        if (providerDies)
            p->SetState(eRobotState::Dying);
        else
            L().GetObject(cargo)->SetState(eBrickState::Destroyed);
        ASSERT_TRUE(PlayUntil([&] { return !L().IsObject(cargo); }, 5));
        ASSERT_EQ(L().DestroyedBricks().size(), 1u);
        EXPECT_EQ(L().DestroyedBricks()[0], kLine);
    }
}

TEST_F(RobotTest, RepairerMendsDamagedBricksOrLeavesQuietlyWithoutAny) {
    BuildField();
    AddGate(-30, 55, "0,1");
    cBrick* hurt = AddBrick(10, 40, 3);
    Start();
    // Nothing to repair: made and removed at once, without shattering.
    EXPECT_EQ(L().AddRobot("repairer"), 0u);
    Step();
    EXPECT_EQ(L().CountObjects(e_TypeRepairer), 0);
    EXPECT_FALSE(m_Host.Played("robot_death"));

    hurt->Damage(2);
    cRepairer* r = nullptr;
    ASSERT_TRUE(PlayUntil([&] { return (r = Find<cRepairer>(e_TypeRepairer)) != nullptr; }, 5));
    EXPECT_EQ(r->GetTarget(), hurt->GetHandle());
    ASSERT_TRUE(PlayUntil([&] { return hurt->GetDamage() == 0; }, 30));
    EXPECT_TRUE(m_Host.Played("repair0"));
    EXPECT_EQ(L().PickRandomBrick(), 0u);
}

TEST_F(RobotTest, RobotCapsKillsForALifeAndTheFinishTurnsRobotsIntoScore) {
    BuildField();
    Start();
    const cBalance& b = L().GetBalance();
    for (int i = 0; i < b.nGuardMax; ++i) EXPECT_NE(L().AddRobot("guard"), 0u);
    EXPECT_EQ(L().AddRobot("guard"), 0u);
    EXPECT_NE(L().AddRobot("kamikaze"), 0u);
    EXPECT_EQ(L().AddRobot("kamikaze"), 0u);
    EXPECT_EQ(L().AddRobot("provider"), 0u);  // nothing destroyed yet

    m_Host.GetPlayer().m_Robots = static_cast<int>(b.nDeadRobots) - 1;
    const int lives = L().GetLives();
    cGuard* g = Find<cGuard>(e_TypeGuard);
    L().OnObjectDestroyed(g);
    EXPECT_EQ(L().GetLives(), lives + 1);
    EXPECT_EQ(L().GetRobotKills(), 0);

    const int robots = L().CountObjects(e_FamilyRobot);
    L().SetResult(e_ResultWon);
    L().SetState(e_LevelFinish);
    EXPECT_EQ(static_cast<int>(R().m_Bonuses.size()), robots);
    EXPECT_EQ(R().m_Bonuses[0].kind, 10);
    EXPECT_EQ(L().AddRobot("guard"), 0u);
    Step(40);
    EXPECT_EQ(L().CountObjects(e_FamilyRobot), 0);
    EXPECT_EQ(m_Host.GetCounts().robotsDestroyed, 1);
}

TEST_F(RobotTest, HintShotsEverySevenSecondsAtTheFirstOfTheLastBricks) {
    BuildField();
    cBrick* first = AddBrick(-10, 40);
    AddBrick(10, 40);
    Start();
    ASSERT_LE(L().GetBrickCount(), cImpact::kHintBricks);
    EXPECT_FALSE(PlayUntil([&] { return !R().m_Flak.empty(); }, 6.8f));
    ASSERT_TRUE(PlayUntil([&] { return !R().m_Flak.empty(); }, 0.5f));
    // The brick of BuildField lies outside the field but was not dropped.
    EXPECT_TRUE(R().m_Flak[0] == first->GetHandle() || L().CountsForCompletion(L().GetObject(R().m_Flak[0])));
}
