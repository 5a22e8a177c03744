// The level plays on the game's current player: what it scores, the lives
// it takes and gives and the robots it counts land in the profile at once,
// and the profile's bat and upgrade levels shape the bat. Without a game
// the level plays on a stand-alone player that is never saved.
#include <gtest/gtest.h>

#include <memory>

#include "app_fixture.h"
#include "engine/base/tick.h"
#include "engine/physics/body.h"
#include "game/app/kolbax_level.h"
#include "game/level/impact.h"
#include "game/level/levelstart.h"
#include "game/level/simulate.h"
#include "game/objects/bat.h"
#include "game/objects/brick.h"
#include "game/rules/random.h"

namespace {

constexpr float kDt = vok::kTickTime;
const char kBat[] = "bat07";

cLevelRecord OneBrickLevel() {
    cLevelRecord r;
    r.name = "one";
    r.wall = "-45,-30 -45,70 45,70 45,-30";
    r.bricks = {"0,40,0,brick,glaze,255,0,1,0"};
    return r;
}

cPlayerHostData OneBatGame() {
    cPlayerHostData game;
    game.m_Bats = {kBat};
    return game;
}

class LevelPlayer : public apptest::AppFolder {
protected:
    void SetUp() override {
        apptest::AppFolder::SetUp();
        vok::CreateBodyManager();
        PrepareBodies({"brick"}, kBat);
        SetRandomSeed(1);
        m_Player.m_Lives = 4;
        sLevelCalls calls;
        calls.player = [this] { return m_Current; };
        m_Host = std::make_unique<cGameLevelHost>(calls);
        m_Level = std::make_unique<cImpact>();
        m_Level->SetHost(m_Host.get());
    }
    void TearDown() override {
        m_Level.reset();
        vok::DestroyBodyManager();
        apptest::AppFolder::TearDown();
    }
    cImpact& L() { return *m_Level; }
    cBat* Bat() { return L().GetBat(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            L().Tick();
            L().Update(kDt);
        }
    }

    cPlayerHostData m_Game = OneBatGame();
    cPlayer m_Player{"Amy", &m_Game};
    cPlayer* m_Current = &m_Player;
    std::unique_ptr<cGameLevelHost> m_Host;
    std::unique_ptr<cImpact> m_Level;
};

TEST_F(LevelPlayer, ScoreLivesAndRobotCounterChangeTheCurrentPlayer) {
    m_Player.m_Score = 1000;
    FeedLevel(L(), OneBrickLevel(), sLevelStart{});
    EXPECT_TRUE(Bat()->HasBase());  // built from the player's bat
    EXPECT_EQ(L().GetScore(), 1000);
    EXPECT_EQ(L().GetLives(), 4);

    Step();
    static_cast<cBrick*>(L().First(e_TypeBrick))->Damage(1);
    Step();
    EXPECT_EQ(m_Player.m_Score, 1000 + L().GetBalance().nScoreBrick);
    EXPECT_EQ(m_Host->GetCounts().bricksDestroyed, 1);

    L().LoseLife(1);
    EXPECT_EQ(m_Player.m_Lives, 3);
    L().AddLife(2);
    EXPECT_EQ(m_Player.m_Lives, 5);
    L().IncRobotKills();
    L().IncRobotKills();
    L().DecRobotKills();
    EXPECT_EQ(m_Player.m_Robots, 1);
    // A change made outside the level is what the level reads next.
    m_Player.m_Lives = 1;
    EXPECT_EQ(L().GetLives(), 1);
}

TEST_F(LevelPlayer, WithoutACurrentPlayerTheLevelPlaysOnAStandAlonePlayerNeverSaved) {
    m_Current = nullptr;
    FeedLevel(L(), OneBrickLevel(), sLevelStart{});
    cPlayer& alone = L().GetPlayer();
    ASSERT_NE(&alone, &m_Player);
    EXPECT_EQ(alone.m_Bat, "bat01");
    EXPECT_EQ(L().GetLives(), 3);
    L().AddScore(50);
    L().LoseLife(1);
    EXPECT_EQ(alone.m_Score, 50);
    EXPECT_EQ(alone.m_Lives, 2);
    EXPECT_EQ(m_Player.m_Score, 0);
    EXPECT_EQ(m_Player.m_Lives, 4);

    // Nothing a stand-alone player is asked to store reaches the disk.
    apptest::cLogCapture log;
    EXPECT_FALSE(alone.Save());
    EXPECT_FALSE(alone.SaveProgress());
    EXPECT_FALSE(alone.LoadProgress());
    EXPECT_FALSE(alone.DeleteFiles());
    EXPECT_FALSE(apptest::fs::exists(m_App / "profile"));
}

TEST_F(LevelPlayer, UpgradeLevelsShapeTheBatAndItsGun) {
    struct sCase {
        int level;
        float enlarge;  // 1.2 times the bat size factor (base 1.3)
        float ammo;     // the medium gun's 30 bullets times the ammo factor (base 3)
    };
    const sCase cases[] = {{0, 1.2f, 30}, {2, 1.38f, 60}, {4, 1.56f, 90}};
    for (const sCase& c : cases) {
        m_Player.SetUpgrade(c.level, e_UpgradeBatSize);
        m_Player.SetUpgrade(c.level, e_UpgradeAmmo);
        FeedLevel(L(), OneBrickLevel(), sLevelStart{});
        Step();
        cBat* bat = Bat();
        ASSERT_NE(bat, nullptr);
        EXPECT_NEAR(bat->GetEnlargeFactor(), c.enlarge, 1e-5f) << c.level;
        const float width = bat->GetWidth();
        bat->Enlarge(true);
        Step(90);
        EXPECT_NEAR(bat->GetWidthFactor(), c.enlarge, 1e-3f) << c.level;
        EXPECT_GT(bat->GetWidth(), width) << c.level;
        bat->SetGun(true);
        EXPECT_NEAR(bat->GetGunAmmo(), c.ammo, 1e-3f) << c.level;
    }
}

}  // namespace
