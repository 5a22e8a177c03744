// The level makers' tools inside a level: cheat mode keeps the lives, the
// cheat keys give bonuses and clear the field, the free camera flies, the
// debug view switches; with cheat mode off none of it does anything.
#include <string>
#include <vector>

#include "fixture.h"
#include "game/objects/bonus.h"

namespace {

class CheatTest : public LevelFixture {
public:
    // Turns cheat mode on or off in the recording host's settings, feeds the one-brick level and
    // steps once, then moves the mouse and clicks once to reach the playing state. ASSERT_EQ in a
    // void helper only leaves the helper, so a failure here is reported but the calling test
    // carries on.
    void StartPlaying(bool cheat) {
        m_Host.m_Settings.iCheatMode = cheat ? 1 : 0;
        FeedLevel(L(), OneBrickLevel(), sLevelStart{});
        Step();
        Input(vok::e_InputMouseMove, vok::PackMouseMove(100, 0));  // off the brick's line
        Input(vok::e_InputButtonDown, 0);
        Input(vok::e_InputButtonUp, 0);
        ASSERT_EQ(L().GetState(), e_LevelPlaying);
    }
    void Key(int code) {
        Input(vok::e_InputKeyDown, code);
        Input(vok::e_InputKeyUp, code);
    }
    // Shift held while the digits are typed, then released.
    void TypeBonus(const std::string& digits, int shift = cImpact::kKeyLeftShift) {
        Input(vok::e_InputKeyDown, shift);
        // Digits map to key codes one above their value, so "15" sends codes 2 and 6, each as a
        // down and up while Shift stays held.
        for (const char c : digits) Key(c == '0' ? 11 : c - '0' + 1);
        Input(vok::e_InputKeyUp, shift);
    }
};

// Runs without cheat mode first, then with it. The sounds are cleared each round, so Played only
// sees this round's sounds, and Clear resets the level for the next round.
TEST_F(CheatTest, LostBallKeepsTheLivesButStillSounds) {
    for (const bool cheat : {false, true}) {
        SCOPED_TRACE(cheat);
        m_Host.m_Sounds.clear();
        StartPlaying(cheat);
        const int lives = L().GetLives();
        DropBalls(L());
        Step(2);
        EXPECT_EQ(L().GetState(), e_LevelLostLife);
        EXPECT_EQ(L().GetLives(), cheat ? lives : lives - 1);
        EXPECT_TRUE(m_Host.Played("life_dec"));
        L().Clear();
    }
}

TEST_F(CheatTest, ShiftDigitsGiveTheBonusOfThatNumber) {
    struct sCase {
        std::string digits;
        int shift;
        int kind;  // the bonus whose timer must run afterwards
    };
    // Each case pairs the digits and the Shift key with the bonus whose value must be above zero
    // afterwards. Both left and right Shift are covered.
    const std::vector<sCase> cases = {
        {"15", cImpact::kKeyLeftShift, e_BonusExplosiveBall},
        {"2", cImpact::kKeyRightShift, e_BonusMagnet},
        {"026", cImpact::kKeyLeftShift, e_BonusInvisibleBricks},  // leading zero: key 0 is code 11
    };
    for (const sCase& c : cases) {
        for (const bool cheat : {true, false}) {
            SCOPED_TRACE(c.digits + (cheat ? " cheat" : " plain"));
            StartPlaying(cheat);
            TypeBonus(c.digits, c.shift);
            const bool running = L().GetBonusValue(c.kind) > 0;
            EXPECT_EQ(running, cheat);
            // Ending every bonus and clearing the level stops a timer from the cheat round from
            // showing up in the plain round that follows.
            L().OnBonusEnd(e_BonusAll);
            L().Clear();
        }
    }
}

TEST_F(CheatTest, DigitsWithoutShiftAndShiftWithoutDigitsGiveNothing) {
    StartPlaying(true);
    Key(6);  // "5" without Shift
    Input(vok::e_InputKeyDown, cImpact::kKeyLeftShift);
    Input(vok::e_InputKeyUp, cImpact::kKeyLeftShift);
    // Neither the bonus that Shift with 1 and 5 gives nor the enlarged bat may be running after
    // these keys.
    EXPECT_EQ(L().GetBonusValue(e_BonusExplosiveBall), 0);
    EXPECT_EQ(L().GetBonusValue(e_BonusEnlargeBat), 0);
}

TEST_F(CheatTest, DeleteDestroysEveryCollidingBrickAndTheLevelIsWon) {
    for (const bool cheat : {false, true}) {
        SCOPED_TRACE(cheat);
        StartPlaying(cheat);
        Key(cImpact::kKeyDelete);
        // At most 30 steps, that is one second at 30 Hz. Without cheat mode the level is still
        // playing after them.
        PlayUntil([&] { return L().GetState() == e_LevelFinish; }, 1);
        EXPECT_EQ(L().GetState() == e_LevelFinish, cheat);
        if (cheat) {
            EXPECT_EQ(L().GetResult(), e_ResultWon);
        }
        // The level is set to e_LevelNone before Clear, so each round starts from the same state.
        L().SetState(e_LevelNone);
        L().Clear();
    }
}

TEST_F(CheatTest, FreeCameraFliesOnlyWithTheMiddleButtonAndStopsByItself) {
    const int middle = vok::ButtonCode(vok::eMouseButton::Middle);
    for (const bool cheat : {false, true}) {
        SCOPED_TRACE(cheat);
        StartPlaying(cheat);
        // W alone does nothing; with the middle button held it pushes.
        Input(vok::e_InputKeyDown, cLevel::kKeyW);
        // With W held but no middle button, five steps must leave the camera unmoved.
        Step(5);
        EXPECT_FALSE(L().GetDebugCamera().IsMoved());
        Input(vok::e_InputButtonDown, middle);
        Step(10);
        // A move of 40 across and -20 down while flying shows up as a positive yaw and a negative
        // pitch.
        Input(vok::e_InputMouseMove, vok::PackMouseMove(40, -20));
        Input(vok::e_InputKeyUp, cLevel::kKeyW);
        Input(vok::e_InputButtonUp, middle);
        const sDebugCamera flown = L().GetDebugCamera();
        EXPECT_EQ(flown.IsMoved(), cheat);
        if (cheat) {
            // The headless view looks straight down onto the field: forward is -z.
            EXPECT_LT(flown.moved.z, -1);
            EXPECT_GT(flown.yaw, 0);
            EXPECT_LT(flown.pitch, 0);
            // After 120 steps the glide has died away, and 30 more steps move the camera by less
            // than 1e-3.
            Step(120);
            const sDebugCamera rest = L().GetDebugCamera();
            EXPECT_LT(rest.glide.Length(), 1e-3f);
            Step(30);
            EXPECT_LT((L().GetDebugCamera().moved - rest.moved).Length(), 1e-3f);  // it has stopped
        }
        L().Clear();
        EXPECT_FALSE(L().GetDebugCamera().IsMoved());  // a new level starts from the scene's camera
    }
}

TEST_F(CheatTest, F2SwitchesTheLevelsDebugViewInCheatModeOnly) {
    for (const bool cheat : {false, true}) {
        SCOPED_TRACE(cheat);
        StartPlaying(cheat);
        Key(cLevel::kKeyF2);
        EXPECT_EQ(L().IsRenderDebug(), cheat);
        // A second F2 switches the view off again. In plain mode both presses leave it off.
        Key(cLevel::kKeyF2);
        EXPECT_FALSE(L().IsRenderDebug());
        L().Clear();
    }
    // The render-info setting turns the debug view on without cheat mode, even on a cleared level.
    m_Host.m_Settings.iRenderInfo = 1;
    EXPECT_TRUE(L().IsRenderDebug());
}

TEST_F(CheatTest, OverlayCountsBallsBricksObjectsStateAndUpgrades) {
    StartPlaying(false);
    // Upgrade 3 for ammo shows up as Ammo=3 in the last overlay line, while the other upgrades
    // stay 0.
    L().GetPlayer().SetUpgrade(3, e_UpgradeAmmo);
    const std::vector<sDebugLine> lines = L().GetDebugLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Balls: 1, Bricks: 1");
    EXPECT_EQ(lines[0].y, 585);
    EXPECT_EQ(lines[1].text, "Objects: " + std::to_string(L().CountObjects(0)));
    EXPECT_EQ(lines[2].text, "State: Playing");
    EXPECT_EQ(lines[3].text, "RPG: BatSize=0, Ammo=3, Power=0, Defence=0");
    EXPECT_EQ(lines[3].size, 13);
}

}  // namespace
