// Bosses in a headless level, and the scroller mode's formations and clock.
#include <set>

#include "game/level/scroller.h"
#include "game/objects/boss.h"
#include "game/objects/bosskinds.h"
#include "game/objects/bonus.h"
#include "game/objects/meshbreak.h"
#include "game/objects/projectile.h"
#include "tests/game/level/fixture.h"

namespace {

// A boss body with the hull, the hands and one muzzle of each weapon; or,
// for "bare", one bound that names no part.
void RegisterBossBody(const std::string& name, bool bare) {
    auto body = std::make_unique<vok::cBody>();
    body->SetName(name);
    auto box = [&](const char* part, vec3 at, vec3 size) {
        auto* b = new vok::cBox(part, body.get(), size);
        b->SetPlacements({mat4::Translate(at)});
    };
    if (bare) {
        box("hull", {0, 0, 4}, {12, 12, 6});
    } else {
        box("base", {0, 0, 4}, {12, 12, 6});
        box("l_hand", {5, 8, 4}, {4, 2, 2});
        box("r_hand", {5, -8, 4}, {4, 2, 2});
        box("gun00", {7, 0, 2}, {3, 1, 1});
        box("laser00", {3, 3, 8}, {4, 1, 1});
        box("shell00", {-4, 0, 8}, {2, 2, 2});
    }
    vok::GetBodies()->Add(std::move(body));
}

class BossFixture : public LevelFixture {
public:
    void SetUp() override {
        LevelFixture::SetUp();
        // The test's own boss bodies, not the game folder's.
        vok::DestroyBodyManager();
        vok::CreateBodyManager();
        for (const char* name : {"boss01", "boss02", "boss03", "boss04", "boss05"}) RegisterBossBody(name, false);
        PrepareBodies({"brick", "steel"}, "bat01");
    }
    void Kill(cBoss* boss) {
        auto* blast = MakeExplosion(&L(), boss->GetPosition() + vec3(0, 0, 50), 1);
        while (!boss->IsIn(eBossState::Dying)) boss->OnCollide(blast);
    }
    // The field, the bat, a boss level of `token` at `difficulty`, started.
    cBoss* StartBoss(const std::string& token, int difficulty = 1) {
        L().GetPlayer().m_Difficulty = difficulty;
        L().AddWall(kField);
        L().AddBat("bat01");
        const auto h = L().AddBoss(token);
        L().PlaceBosses();
        L().SetState(e_LevelStart);
        return h ? static_cast<cBoss*>(L().GetObject(h)) : nullptr;
    }
    void Step(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            L().Tick();
            L().Update(kDt);
        }
    }
};

TEST_F(BossFixture, EveryTokenMakesItsKindAndOthersNone) {
    struct sCase {
        const char* token;
        float hitPoints, low, high;
    };
    const sCase cases[] = {{"01", 20, 30, 100}, {"011", 25, 30, 100}, {"012", 25, 30, 100}, {"02", 30, 35, 100},
                           {"021", 40, 35, 100}, {"022", 55, 35, 100}, {"03", 70, 35, 60},  {"031", 55, 35, 60},
                           {"032", 65, 35, 60},  {"04", 90, 25, 100},  {"05", 140, 40, 100}};
    for (const sCase& c : cases) {
        L().Clear();
        cBoss* boss = StartBoss(c.token);
        ASSERT_NE(boss, nullptr) << c.token;
        EXPECT_EQ(boss->GetMaxDamage(), c.hitPoints) << c.token;
        EXPECT_EQ(boss->GetLowY(), L().GetBottom() + c.low) << c.token;
        EXPECT_EQ(boss->GetHighY(), L().GetBottom() + c.high) << c.token;
        EXPECT_TRUE(L().HasBoss());
        EXPECT_EQ(L().GetBossStrength(), c.hitPoints);
    }
    L().Clear();
    EXPECT_EQ(L().AddBoss("06"), 0u);
    EXPECT_FALSE(L().HasBoss());
}

// Which attacks a kind starts at each difficulty in a minute of play with
// a fixed seed and a bat that stays put (the first attack of every kind
// comes within its period).
TEST_F(BossFixture, AttacksFollowTheKindAndDifficulty) {
    struct sCase {
        const char* token;
        int difficulty;
        std::set<int> attacks;
    };
    const sCase cases[] = {
        {"01", 0, {5}},        {"01", 2, {5, 6}},    {"012", 1, {5, 7}},      {"02", 0, {9}},
        {"022", 2, {9, 7}},    {"03", 1, {8}},       {"032", 1, {8, 6, 7}},   {"04", 0, {4}},
        {"05", 1, {6, 7, 8}},
    };
    for (const sCase& c : cases) {
        L().Clear();
        SetRandomSeed(7);
        cBoss* boss = StartBoss(c.token, c.difficulty);
        ASSERT_NE(boss, nullptr);
        // A row of bricks in the band for the brick throw.
        for (int i = 0; i < 5; ++i) AddBrick(-24.f + 12 * i, 20);
        const auto handle = boss->GetHandle();
        std::set<int> seen;
        for (int t = 0; t < 30 * 60 && L().IsObject(handle); ++t) {
            Step(1);
            // Keep the bat alive and in place: only the attacks are counted.
            if (Bat() && !Bat()->IsIn(eBatState::Life)) Bat()->SetState(eBatState::Life);
            if (L().GetState() != e_LevelPlaying) L().SetState(e_LevelPlaying);
            const int s = static_cast<cBoss*>(L().GetObject(handle))->GetState();
            if (s >= 4) seen.insert(s);
        }
        EXPECT_EQ(seen, c.attacks) << c.token << " at difficulty " << c.difficulty;
    }
}

TEST_F(BossFixture, PeriodsOutsideTheAttacksAreRefused) {
    cBoss* boss = StartBoss("01", 0);
    boss->SetPeriod(3, 2);
    boss->SetPeriod(10, 2);
    EXPECT_EQ(boss->GetPeriod(3), 0);
    EXPECT_EQ(boss->GetPeriod(10), 0);
    EXPECT_EQ(boss->GetPeriod(5), 6.3f);
    EXPECT_EQ(boss->GetPeriod(6), 0);
}

TEST_F(BossFixture, ABallHitsOnceWithinATenthOfASecondAndDamageIsSummed) {
    cBoss* boss = StartBoss("05", 1);
    Step(2);
    auto* ball = L().Spawn<cBall>();
    ball->SetPosition(boss->GetPosition() - vec3(0, 8, 0));
    boss->OnCollide(ball);
    boss->OnCollide(ball);
    EXPECT_EQ(boss->GetDamage(), 1);
    Step(4);  // the memory of the hit runs out
    boss->OnCollide(ball);
    EXPECT_EQ(boss->GetDamage(), 2);
    EXPECT_EQ(L().GetBossDamage(), 2);
}

TEST_F(BossFixture, EveryShareOfDamageKnocksOffAPart) {
    cBoss* boss = StartBoss("05", 1);
    Step(2);
    // guns, lasers, shells and hands: five parts, 140 / 5 = 28 per part.
    ASSERT_EQ(boss->CountWeaponParts(), 5);
    EXPECT_FLOAT_EQ(boss->GetDamagePerPart(), 28);
    // Blasts cannot tell the part they touch: a random weapon goes, or
    // nothing when the draw falls on a hand.
    auto* bomb = MakeExplosion(&L(), boss->GetPosition() + vec3(0, 0, 50), 1);
    for (int i = 0; i < 35; ++i) boss->OnCollide(bomb);  // 28 damage: one share
    EXPECT_LE(boss->CountWeaponParts(), 5);
    for (int i = 0; i < 35 * 3; ++i) boss->OnCollide(bomb);
    EXPECT_LT(boss->CountWeaponParts(), 5);
    EXPECT_GE(boss->CountWeaponParts(), 2);
    EXPECT_TRUE(boss->HasBossPart(cBoss::e_BossLeftHand));
}

TEST_F(BossFixture, TheLastBossDownWinsTheLevel) {
    cBoss* boss = StartBoss("01", 1);
    Step(2);
    const auto handle = boss->GetHandle();
    Kill(boss);
    int t = 0;
    while (L().IsObject(handle) && t < 30 * 30) {
        Step(1);
        ++t;
    }
    EXPECT_FALSE(L().IsObject(handle));
    EXPECT_EQ(L().GetResult(), e_ResultWon);
    EXPECT_GE(L().GetState(), e_LevelFinish);
}

// A boss whose body and mesh name none of its parts: below the field it
// leaves one heap of debris and goes, and the level ends (a boss that
// started a new heap every tick would stay for ever).
TEST_F(BossFixture, ABossWithoutPartsStillBreaksUpAndGoes) {
    vok::DestroyBodyManager();
    vok::CreateBodyManager();
    for (const char* name : {"boss01", "boss02", "boss03", "boss04", "boss05"}) RegisterBossBody(name, true);
    PrepareBodies({"brick", "steel"}, "bat01");
    cBoss* boss = StartBoss("01", 1);
    Step(2);
    const auto handle = boss->GetHandle();
    Kill(boss);
    int t = 0, heaps = 0;
    while (L().IsObject(handle) && t < 30 * 30) {
        Step(1);
        ++t;
    }
    for (cObject* o : L().Objects(e_TypeMeshBreak)) heaps += o != nullptr;
    EXPECT_FALSE(L().IsObject(handle));
    EXPECT_LE(heaps, 1);
    EXPECT_EQ(L().GetResult(), e_ResultWon);
}

// Two bosses split the field at its centre; once either is gone the
// survivor roams the whole field again (whatever befalls the bat while the
// other dies).
TEST_F(BossFixture, TwoBossesShareTheFieldAndTheSurvivorGetsItBack) {
    for (bool leftDies : {false, true}) {
        L().Clear();
        L().AddWall(kField);
        L().AddBat("bat01");
        auto* a = static_cast<cBoss*>(L().GetObject(L().AddBoss("01")));
        auto* b = static_cast<cBoss*>(L().GetObject(L().AddBoss("02")));
        L().PlaceBosses();
        EXPECT_FLOAT_EQ(a->GetPosition().x, -(45 - a->GetRadius()));
        EXPECT_FLOAT_EQ(b->GetPosition().x, 45 - b->GetRadius());
        L().SetState(e_LevelStart);
        Step(2);
        EXPECT_FLOAT_EQ(a->GetMinX(), -45);
        EXPECT_FLOAT_EQ(a->GetMaxX(), -a->GetRadius());
        EXPECT_FLOAT_EQ(b->GetMinX(), b->GetRadius());
        EXPECT_FLOAT_EQ(b->GetMaxX(), 45);
        cBoss* dies = leftDies ? a : b;
        cBoss* lives = leftDies ? b : a;
        const auto gone = dies->GetHandle();
        Kill(dies);
        // A lost life pauses every boss's attacks; the dying one must stay
        // dying (it came back to fight once).
        L().SetState(e_LevelLostLife);
        EXPECT_TRUE(dies->IsIn(eBossState::Dying)) << leftDies;
        for (int t = 0; t < 30 * 30 && L().IsObject(gone); ++t) Step(1);
        ASSERT_FALSE(L().IsObject(gone)) << leftDies;
        EXPECT_FLOAT_EQ(lives->GetMinX(), -45) << leftDies;
        EXPECT_FLOAT_EQ(lives->GetMaxX(), 45) << leftDies;
        EXPECT_NE(L().GetState(), e_LevelFinish) << leftDies;
    }
}

// ---- Scroller ----

class ScrollerFixture : public BossFixture {
public:
    void SetUp() override {
        BossFixture::SetUp();
        m_Scroller = std::make_unique<cScroller>();
        m_Scroller->SetHost(&m_Host);
    }
    void TearDown() override {
        m_Scroller.reset();
        BossFixture::TearDown();
    }
    cScroller& S() { return *m_Scroller; }
    void Build(const std::vector<std::string>& groups, float seconds = cScroller::kStageTime) {
        S().AddWall(kField);
        S().AddBat("bat01");
        for (int i = 0; i < 4; ++i)
            S().AddBrick(std::to_string(6 * i) + ",60,0,brick,glaze,16777215,0,1,0");
        for (const std::string& g : groups) S().AddGroup(g, {});
        StartScrollerStage(S(), seconds);
        S().SetState(e_LevelStart);
    }
    int Run(int ticks) {
        int t = 0;
        for (; t < ticks && S().GetState() != e_LevelNone; ++t) {
            S().Tick();
            S().Update(kDt);
        }
        return t;
    }
    std::unique_ptr<cScroller> m_Scroller;
};

TEST_F(ScrollerFixture, FormationsKeepOnlyBrickLinesThatExist) {
    // The fourth token on names brick lines; -1 and 9 name none.
    Build({"0 0 0 0 1", "0 0 0 -1 2 9", "0 0 0"});
    ASSERT_EQ(S().GetFormations().size(), 2u);
    EXPECT_EQ(S().GetFormations()[1], (std::vector<int>{2, 9}));
    for (int i = 0; i < 40; ++i) S().SpawnFormation();  // no crash, at most lines 0..2
    EXPECT_LE(S().CountFormationBricks(), 40 * 2);
    EXPECT_GT(S().CountFormationBricks(), 0);
    EXPECT_EQ(S().GetObject(S().AddBrick("0,0,0,gate,glaze,0,0,4,8"))->GetType(), e_TypeGate);
}

TEST_F(ScrollerFixture, TheClockRunsOutAndTheStageIsWon) {
    Build({"0 0 0"});  // a formation with no bricks: nothing to shoot
    S().AddGroup("0 0 0 ", {});
    int t = Run(2395);
    EXPECT_EQ(S().GetState(), e_LevelPlaying);
    t += Run(200);
    EXPECT_EQ(S().GetResult(), e_ResultWon);
    EXPECT_NE(S().GetState(), e_LevelPlaying);
    Run(30 * 60);
    EXPECT_EQ(S().GetState(), e_LevelNone);
    ASSERT_EQ(m_Host.m_Ends.size(), 1u);
    EXPECT_EQ(m_Host.m_Ends[0], e_ResultWon);
}

TEST_F(ScrollerFixture, ABrickThroughEndsTheStageEarly) {
    Build({"0 0 0 0 1 2 3"});
    S().OnBonusEnd(e_BonusAll);  // no gun: the formations get through
    for (int t = 0; t < 30 * 40 && S().GetState() != e_LevelFinish; ++t) Run(1);
    EXPECT_EQ(S().GetResult(), e_ResultLost);
    EXPECT_LT(S().GetLevelTime(), cScroller::kStageTime - 10);
    EXPECT_GT(S().GetLevelTime(), 0);
    Run(30 * 60);
    EXPECT_EQ(S().GetState(), e_LevelNone);
    ASSERT_EQ(m_Host.m_Ends.size(), 1u);
    EXPECT_EQ(m_Host.m_Ends[0], e_ResultWon);  // the game goes on all the same
}

TEST_F(ScrollerFixture, TheMenuBackgroundRunsForEver) {
    Build({"0 0 0 0 1 2 3"}, cScroller::kPreviewTime);
    S().OnBonusEnd(e_BonusAll);
    S().SetMenuBackground(true);
    Run(30 * 60);
    EXPECT_EQ(S().GetState(), e_LevelPlaying);
    EXPECT_EQ(S().GetLevelTime(), cScroller::kPreviewTime);
    // A minute spawns some 25 formations; those whose bricks are gone take
    // their groups with them (the list once grew for ever).
    EXPECT_LE(S().CountObjects(e_TypeGroup), 8);
    EXPECT_GE(S().CountObjects(e_TypeGroup), 1);
}

}  // namespace
