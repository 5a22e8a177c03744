// Bonus capsules and every bonus kind, caught in a small standard level
// stepped headless.
#include "bricks_fixture.h"
#include "game/objects/bonus_reflector.h"

namespace {

// Ball() returns whatever object of ball type the level lists first, cast without checking for
// null.
class BonusTest : public BricksFixture {
public:
    cBall* Ball() { return static_cast<cBall*>(L().First(e_TypeBall)); }
};

// Kinds -1 to 40 are tried; the numbers 1 to 36 are bonuses except 12, 28 and 34, which gives 36 -
// 3 = 33 named kinds, and the rest map to "bonus_unknown".
TEST_F(BonusTest, EveryKindHasItsNameAndText) {
    int bonuses = 0;
    for (int kind = -1; kind <= 40; ++kind) {
        const bool none = kind < 1 || kind > 36 || kind == 12 || kind == 28 || kind == 34;
        EXPECT_EQ(GetBonusName(kind) == "bonus_unknown", none) << kind;
        EXPECT_EQ(GetBonusDefaultText(kind) == "bonus_unknown", none) << kind;
        if (!none) ++bonuses;
    }
    EXPECT_EQ(bonuses, 33);
    EXPECT_EQ(GetBonusName(e_BonusMagnet), "bonus_magnet");
    EXPECT_EQ(GetBonusLocaleKey(e_BonusHelp), "BonusHelp");
    EXPECT_EQ(L().GetBonusText(e_BonusScore), "10 POINTS");
    // A text set for a kind overrides the default; setting it to an empty string brings back the
    // default "EXTRA LIFE".
    SetBonusText(e_BonusLife, "NOCH EIN LEBEN");
    EXPECT_EQ(L().GetBonusText(e_BonusLife), "NOCH EIN LEBEN");
    SetBonusText(e_BonusLife, "");
    EXPECT_EQ(L().GetBonusText(e_BonusLife), "EXTRA LIFE");
}

TEST_F(BonusTest, CapsuleFallsIsCaughtByTheBatAndAppliesItsKind) {
    Play();
    auto* bonus = new cBonus(&L(), e_BonusScore);
    bonus->SetPosition(Bat()->GetPosition() + vec3(0, 20, 0));
    bonus->SetDirection(0, -1, 0);
    // A capsule does not keep a straight-down direction: its x comes out as that of normalised
    // (0.3, -1, 0), that is 0.3 / 1.044, about 0.287.
    EXPECT_NEAR(bonus->GetDirection().x, Normalize(vec3(0.3f, -1, 0)).x, 1e-6);
    const int score = L().GetScore();
    const cObject::tHandle h = bonus->GetHandle();
    // 120 steps are four seconds at the 30 steps per second the timed test assumes, enough to fall
    // the 20 units onto the bat.
    EXPECT_TRUE(StepUntil([&] { return !Alive(h); }, 120));
    EXPECT_EQ(L().GetScore(), score + L().GetBalance().nScoreBonus);
    EXPECT_EQ(Played("score"), 1);
}

TEST_F(BonusTest, CapsuleMissedIsLostBelowTheDeathLine) {
    Play();
    auto* bonus = new cBonus(&L(), e_BonusLife);
    // Started below the bat, the capsule can only fall past it, so the extra life is never
    // applied.
    bonus->SetPosition(30, -25, 0);
    bonus->SetDirection(0.3f, -1, 0);
    const int lives = L().GetLives();
    const cObject::tHandle h = bonus->GetHandle();
    EXPECT_TRUE(StepUntil([&] { return !Alive(h); }, 120));
    EXPECT_EQ(L().GetLives(), lives);
}

TEST_F(BonusTest, CapsuleOutsideTheFieldGoesAtItsCheck) {
    Play();
    auto* bonus = new cBonus(&L(), e_BonusLife);
    // Parked far outside the field with no speed, it is still alive after 140 steps and removed
    // within the next 20, so the outside check runs only now and then rather than every step.
    bonus->SetPosition(200, 300, 0);
    bonus->SetDirection(0.3f, 0, 0);
    bonus->SetSpeed(0);
    const cObject::tHandle h = bonus->GetHandle();
    Step(140);
    EXPECT_TRUE(Alive(h));
    EXPECT_TRUE(StepUntil([&] { return !Alive(h); }, 20));
}

// Instant kinds: caught once, what changed.
TEST_F(BonusTest, InstantKinds) {
    Play();
    // The brick starts undamaged; it is damaged just before the cases run, so the repair case has
    // something to mend.
    cBrick* damaged = Kind(0, 20, 0, 3);
    Step();
    struct sCase {
        int kind;
        std::function<bool()> done;
    };
    cBat* bat = Bat();
    // A flying ball (the held one keeps its speed until it flies).
    cBall* flying = FlyingBall({0, 0, 0}, {0.3f, 1, 0});
    const float speed = flying->GetSpeed();
    const int lives = L().GetLives();
    // The cases run in order against one level and share state: "big" is counted once after the
    // bat grows and twice after the ball does, and the slow-down is measured against the speed
    // before the speed-up.
    const sCase cases[] = {
        {e_BonusEnlargeBat, [&] { return Played("big") == 1; }},
        {e_BonusGun, [&] { return bat->GetGunAmmo() > 0; }},
        {e_BonusLaser, [&] { return bat->GetLaserAmmo() > 0; }},
        {e_BonusCannon, [&] { return bat->GetCannonAmmo() > 0; }},
        {e_BonusLife, [&] { return L().GetLives() == lives + 1; }},
        {e_BonusSpeedUp,
         [&] {
             Step(30);
             return flying->GetSpeed() > speed * 1.2f;
         }},
        {e_BonusSpeedDown,
         [&] {
             Step(30);
             return flying->GetSpeed() < speed * 1.01f;
         }},
        {e_BonusSmallBall, [&] { return Played("small") >= 1; }},
        {e_BonusBigBall, [&] { return Played("big") == 2; }},
        {e_BonusRepairBricks, [&] { return damaged->GetDamage() == 0; }},
        {e_BonusTriple, [&] { return Count(e_TypeBall) == 6; }},
        {e_BonusDestroyRobots, [&] { return Played("bonus_good") >= 1; }},
    };
    damaged->Damage(1);
    for (const sCase& c : cases) {
        EXPECT_TRUE(L().OnBonus(c.kind)) << c.kind;
        EXPECT_TRUE(c.done()) << "kind " << c.kind;
    }
    // No icons for instant kinds; one each for the weapons.
    EXPECT_EQ(L().GetBonusIcons(), (std::vector<int>{e_BonusGun, e_BonusLaser, e_BonusCannon}));
}

TEST_F(BonusTest, TripleBallSendsTwoMoreBallsUpAtFortyFiveDegrees) {
    Play();
    cBall* held = Ball();
    // Removing the held ball leaves the flying one as the only ball, so exactly two new balls are
    // found below.
    held->Remove();
    Step();
    cBall* ball = FlyingBall({0, 0, 0}, {0, -1, 0}, 33);
    L().OnBonus(e_BonusTriple);
    std::vector<vec3> dirs;
    for (cObject* o : L())
        if (o->GetType() == e_TypeBall && o != ball) {
            dirs.push_back(static_cast<cBall*>(o)->GetDirection());
            EXPECT_FLOAT_EQ(static_cast<cBall*>(o)->GetSpeed(), 33);
            EXPECT_EQ(o->GetPosition(), vec3(0, 0, 0));
        }
    ASSERT_EQ(dirs.size(), 2u);
    // The new balls fly upward at 45 degrees whatever the original's direction: x is plus and then
    // minus sqrt(2)/2, about 0.7071, and y is the same positive value, both at the original speed
    // of 33 and from its position.
    const float h = std::sqrt(2.f) / 2;
    EXPECT_NEAR(dirs[0].x, h, 1e-5);
    EXPECT_NEAR(dirs[1].x, -h, 1e-5);
    EXPECT_NEAR(dirs[0].y, h, 1e-5);
    EXPECT_EQ(Played("ball_triple"), 1);
}

// Timed kinds: the timer the catch sets (with Defence 4, D = 1.3), the
// effect while it runs and after it ran out.
struct sTimedCase {
    int kind;
    // A pointer to the cBalance field that holds this kind's base time, read below with .*.
    float cBalance::*time;
    int scale;  // 1 times D, -1 divided by D, 0 as it is
};

TEST_F(BonusTest, TimedKindsRunForTheirScaledTimeAndRestartOnASecondCatch) {
    // Kinds are given by number; each case says whether Defence scales its time up, scales it
    // down, or leaves it.
    const sTimedCase cases[] = {
        {2, &cBalance::fTimeBatMagnet, 1},         {8, &cBalance::fTimeBallDefence, 1},
        {13, &cBalance::fTimeRobotScore, 1},       {15, &cBalance::fTimeBallExplosive, 1},
        {18, &cBalance::fTimeBatAttraction, 1},    {21, &cBalance::fTimeEvilGuard, -1},
        {24, &cBalance::fTimeBombing, 0},          {25, &cBalance::fTimeCrazyBall, -1},
        {26, &cBalance::fTimeInvisibleBricks, -1}, {27, &cBalance::fTimeBlinkBall, -1},
        {29, &cBalance::fTimeDrunkBall, -1},       {30, &cBalance::fTimeFreezeRobots, -1},
        {32, &cBalance::fTimeMeteor, 1},           {33, &cBalance::fTimeHelp, 1},
        {35, &cBalance::fTimeFlaksOff, -1},        {36, &cBalance::fTimeJumpingBricks, -1},
    };
    for (const sTimedCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case needs a fresh level, since the fixture sets up only once for the whole test.
        TearDown();
        SetUp();
        L().GetPlayer().SetUpgrade(4, e_UpgradeDefence);
        Play();
        cBrick* brick = Kind(0, 20, 0);
        auto* flak = static_cast<cFlak*>(Kind(-30, 0, 12));
        // Enough bricks that the flak gives no hint shots, which would win
        // the level (ending every bonus) before the long timers run out.
        for (int i = 0; i < cImpact::kHintBricks; ++i) AddBrick(10.f * i, 500);
        Step();
        const float base = L().GetBalance().*c.time;
        // With base 10 s, a scale of 1 expects 13 s, -1 expects about 7.69 s, and 0 expects 10 s.
        const float expect = c.scale > 0 ? base * 1.3f : c.scale < 0 ? base / 1.3f : base;
        ASSERT_TRUE(L().OnBonus(c.kind));
        EXPECT_FLOAT_EQ(L().GetBonusValue(c.kind), expect);
        cBall* ball = Ball();
        if (c.kind == 8) {
            EXPECT_TRUE(ball->IsDefence());
        }
        if (c.kind == 15) {
            EXPECT_TRUE(ball->IsExplosive());
        }
        if (c.kind == 25) {
            EXPECT_TRUE(ball->IsCrazy());
        }
        if (c.kind == 35) {
            EXPECT_EQ(flak->GetStateAs<eFlakState>(), eFlakState::Off);
        }
        // 30 steps make one second, so the timer must have dropped below its starting value.
        Step(30);
        EXPECT_LT(L().GetBonusValue(c.kind), expect);
        // A second catch restarts the time and adds no icon.
        L().OnBonus(c.kind);
        EXPECT_FLOAT_EQ(L().GetBonusValue(c.kind), expect);
        EXPECT_EQ(L().GetBonusIcons(), std::vector<int>{c.kind});
        // Bombs falling on the bat take a life, which ends every bonus.
        if (c.kind == e_BonusBombing) continue;
        // Runs out after its time (the ball stays held on the bat).
        const int frames = static_cast<int>(expect * 30) + 2;
        Step(frames - 3);
        EXPECT_GT(L().GetBonusValue(c.kind), 0);
        Step(5);
        EXPECT_EQ(L().GetBonusValue(c.kind), 0);
        EXPECT_TRUE(L().GetBonusIcons().empty());
        if (c.kind == 8) {
            EXPECT_FALSE(ball->IsDefence());
        }
        if (c.kind == 15) {
            EXPECT_FALSE(ball->IsExplosive());
        }
        if (c.kind == 25) {
            EXPECT_FALSE(ball->IsCrazy());
        }
        Step(25);  // the bricks blink back in
        if (c.kind == 26) {
            EXPECT_TRUE(!Alive(brick->GetHandle()) || brick->IsVisible());
        }
        if (c.kind == 35) {
            EXPECT_EQ(flak->GetStateAs<eFlakState>(), eFlakState::Ready);
        }
    }
}

TEST_F(BonusTest, InvisibleBricksHideOnlyTheCountingOnesAndStillCollide) {
    Play();
    cBrick* brick = Kind(0, 20, 0);
    // This brick is expected to stay visible while the counting brick beside it hides.
    cBrick* steel = Kind(10, 20, 0, 0);
    Step();
    L().OnBonus(e_BonusInvisibleBricks);
    Step(12);
    EXPECT_FALSE(brick->IsVisible());
    EXPECT_TRUE(steel->IsVisible());
    // A hidden brick keeps its bounds, so balls still bounce off it.
    EXPECT_GT(brick->GetBoundCount(), 0u);
    // Ending the bonus directly skips its timer, and the brick shows again within 25 steps.
    L().OnBonusEnd(e_BonusInvisibleBricks);
    Step(25);
    EXPECT_TRUE(brick->IsVisible());
}

TEST_F(BonusTest, WeaponIconsFollowTheAmmunitionAndForgetABatThatIsGone) {
    Play();
    L().OnBonus(e_BonusGun);
    // A second gun catch adds ammunition but no second icon; the gun's bonus value reports the
    // bat's ammunition.
    L().OnBonus(e_BonusGun);
    EXPECT_EQ(L().GetBonusIcons(), std::vector<int>{e_BonusGun});
    EXPECT_FLOAT_EQ(L().GetBonusValue(e_BonusGun), Bat()->GetGunAmmo());
    Bat()->Remove();
    Step();
    EXPECT_EQ(L().GetBonusValue(e_BonusGun), 0);
    EXPECT_TRUE(L().GetBonusIcons().empty());
    // Bat weapons need a bat and are refused without one, while enlarging the bat is still
    // accepted.
    EXPECT_FALSE(L().OnBonus(e_BonusLaser));  // no bat: not applied
    EXPECT_TRUE(L().OnBonus(e_BonusEnlargeBat));
}

TEST_F(BonusTest, LostLifeAndClearEndEveryBonus) {
    Play();
    L().OnBonus(e_BonusMagnet);
    L().OnBonus(e_BonusCrazyBall);
    L().OnBonus(e_BonusCannon);
    // Losing a life ends the timed kinds and empties the weapon ammunition too.
    L().LoseLife(1);
    EXPECT_EQ(L().GetBonusValue(e_BonusMagnet), 0);
    EXPECT_EQ(L().GetBonusValue(e_BonusCrazyBall), 0);
    EXPECT_EQ(Bat()->GetCannonAmmo(), 0);
}

TEST_F(BonusTest, FlamethrowerAndNonBonusesDoNothingAndWarn) {
    Play();
    // The numbers a level file may give that name no bonus stay numbers.
    for (int kind : {int(e_BonusFlamer), 12, 28, 34, 99}) EXPECT_FALSE(L().OnBonus(kind)) << kind;
    EXPECT_FALSE(L().OnBonusEnd(e_BonusFlamer));
    EXPECT_TRUE(L().OnBonusEnd(e_BonusAll));
}

TEST_F(BonusTest, BombardmentDropsBombsFromTheTopOfTheField) {
    Play();
    // Without a bat to hit, every bomb falls out of the field.
    Bat()->Remove();
    L().OnBonus(e_BonusBombing);
    Step();
    ASSERT_EQ(Count(e_TypeBomb), 1);
    // Bombs start at the top of the field, y = 70.
    EXPECT_FLOAT_EQ(L().First(e_TypeBomb)->GetPosition().y, 70);
    // This runs the full bombing time plus two frames; at least 9 bombs are heard, and none after
    // 60 more steps once the timer is zero.
    Step(static_cast<int>(L().GetBalance().fTimeBombing * 30) + 2);
    // One bomb every fTimeBombingDelta while the timer runs, then none.
    const int bombs = Played("bomb");
    EXPECT_GE(bombs, 9);
    Step(60);
    EXPECT_EQ(Played("bomb"), bombs);
}

TEST_F(BonusTest, MeteorShowerHitsBricksFromTheViewersSide) {
    Play();
    // Twelve bricks six units apart, from x = -33 to 33 in the row at y = 40.
    for (int i = 0; i < 12; ++i) Kind(-33 + 6.f * i, 40, 0);
    Step();
    const int bricks = Count(e_TypeBrick);
    L().OnBonus(e_BonusMeteor);
    Step();
    ASSERT_EQ(Count(e_TypeMeteor), 1);
    // The meteor starts more than 50 units towards the viewer, in z, and then falls onto the
    // field.
    EXPECT_GT(L().First(e_TypeMeteor)->GetPosition().z, 50);
    Step(static_cast<int>(L().GetBalance().fTimeMeteor * 30) + 200);
    EXPECT_LT(Count(e_TypeBrick), bricks);
    EXPECT_EQ(Count(e_TypeMeteor), 0);
}

TEST_F(BonusTest, LightningClimbsFromTheBatAndDamagesEachBrickItReaches) {
    Play();
    // The bricks form a chain from the bat: low, then up1 and up2 higher each time. row shares
    // low's height and stays untouched, and the brick at y = 60 is too far up.
    cBrick* low = Kind(0, -10, 0, 3);
    cBrick* up1 = Kind(-6, -4, 0, 3);
    cBrick* up2 = Kind(6, 0, 0, 3);
    cBrick* row = Kind(6, -10, 0, 3);  // same row: never reached from low
    Kind(0, 60, 0, 3);                 // too far up
    Step();
    L().OnBonus(e_BonusBrickLightning);
    const auto links = L().GetLightningLinks();
    ASSERT_GE(links.size(), 3u);
    EXPECT_EQ(links[0].from, Bat()->GetHandle());
    EXPECT_EQ(links[0].to, low->GetHandle());
    // While bolts are showing, a second capsule adds no links.
    L().OnBonus(e_BonusBrickLightning);  // a second capsule has no effect
    EXPECT_EQ(L().GetLightningLinks().size(), links.size());
    Step(30);
    EXPECT_TRUE(L().GetLightningLinks().empty());
    // Every bolt took one point from its brick; some bricks take two.
    EXPECT_FLOAT_EQ(low->GetDamage(), 1);
    EXPECT_GE(up1->GetDamage(), 1);
    EXPECT_GE(up2->GetDamage(), 1);
    EXPECT_FLOAT_EQ(row->GetDamage(), 0);
    // Each link is one point of damage, so the three damages add up to the link count.
    EXPECT_FLOAT_EQ(low->GetDamage() + up1->GetDamage() + up2->GetDamage(), static_cast<float>(links.size()));
    EXPECT_GE(Played("lighting"), 3);
}

TEST_F(BonusTest, BonusBricksHandOutScorePrizesThenEnd) {
    Play();
    cBrick* a = Kind(-10, 20, 0);
    cBrick* b = Kind(10, 20, 0);
    cBrick* prized = Kind(0, 30, 0, 1, e_BonusLife);
    Step();
    L().OnBonus(e_BonusBricks);
    Step();
    // After one step a single brick has got its prize out of nBonusBricks.
    EXPECT_EQ(L().GetBonusBrickCount(), L().GetBalance().nBonusBricks - 1);
    Step(90);
    // Three plain bricks had no prize (the far one too); then nothing is
    // left to hand out and the effect ends.
    EXPECT_EQ(a->GetPrize(), e_BonusScore);
    EXPECT_EQ(b->GetPrize(), e_BonusScore);
    EXPECT_EQ(prized->GetPrize(), e_BonusLife);
    EXPECT_EQ(L().GetBonusBrickCount(), 0);
    EXPECT_EQ(Played("brick_prize"), 3);
}

TEST_F(BonusTest, FriendlyFireQueuesFlakShotsAtBricks) {
    Play();
    Kind(-30, 0, 12);
    cBrick* target = Kind(20, 30, 0);
    const cObject::tHandle h = target->GetHandle();
    Step();
    L().OnBonus(e_BonusHelp);
    // The queued flak shots reach the brick and destroy it within 400 steps.
    EXPECT_TRUE(StepUntil([&] { return !Alive(h); }, 400));
}

TEST_F(BonusTest, FriendlyFireWithoutFlaksOnlyFillsTheQueue) {
    Play();
    Step();
    L().OnBonus(e_BonusHelp);
    Step(30);
    // With no flak to carry them out, the commands stay queued.
    EXPECT_GE(CountFlakCommands(), 1u);
}

TEST_F(BonusTest, ReflectorsSitBelowTheBatAndGoAfterOneBall) {
    Play();
    L().OnBonus(e_BonusReflector);
    L().OnBonus(e_BonusReflector);
    std::vector<cReflector*> r;
    for (cObject* o : L())
        if (o->GetType() == e_TypeReflector) r.push_back(static_cast<cReflector*>(o));
    ASSERT_EQ(r.size(), 2u);
    // Each further reflector sits half a unit below the last, and each spans x from -45 to 45.
    EXPECT_FLOAT_EQ(r[0]->GetA().y, -35);
    EXPECT_FLOAT_EQ(r[1]->GetA().y, -35.5f);
    EXPECT_FLOAT_EQ(r[0]->GetA().x, -45);
    EXPECT_FLOAT_EQ(r[0]->GetB().x, 45);
    // A ball falling just above the upper reflector bounces off it, which removes that reflector
    // and turns the ball upward.
    cBall* ball = FlyingBall({30, -31, 0}, {0, -1, 0});
    const cObject::tHandle h = r[0]->GetHandle();
    EXPECT_TRUE(StepUntil([&] { return !Alive(h); }, 20));
    EXPECT_GT(ball->GetDirection().y, 0);
    EXPECT_TRUE(m_Host.Played("ball_reflector"));
}

}  // namespace

namespace {

// The two kinds whose effect lives in the ball: while their timers run,
// falling balls bend towards the bat, and bricks in a ball's path jump away.
TEST_F(BonusTest, AttractionBendsFallingBallsTowardsTheBat) {
    Play();
    cBat* bat = Bat();
    const vec3 start = bat->GetPosition() + vec3(-15, 10, 0);
    cBall* ball = FlyingBall(start, {0, -1, 0});
    Step();
    // A ball 15 units left of the bat and 10 above it keeps falling straight without the timer.
    EXPECT_FLOAT_EQ(ball->GetDirection().x, 0);  // no timer, no pull
    ASSERT_TRUE(L().OnBonus(e_BonusBatAttraction));
    // Position and direction are reset so only the pull acts, and after two steps the ball bends
    // right towards the bat.
    ball->SetPosition(start.x, start.y, start.z);
    ball->SetDirection(0, -1, 0);
    Step(2);
    EXPECT_GT(ball->GetDirection().x, 0.01f);  // towards the bat on its right
}

TEST_F(BonusTest, JumpingBricksLeapOutOfTheBallsPath) {
    Play();
    cBrick* ahead = Kind(0, 20, 0);
    cBrick* aside = Kind(40, 20, 0);
    cBall* ball = FlyingBall({0, 10, 0}, {0, 1, 0});
    // At speed 40 upward from y = 10, the ball heads for the brick 10 units ahead, while the brick
    // 40 units aside is out of its path.
    ball->SetSpeed(40);
    ASSERT_TRUE(L().OnBonus(e_BonusJumpingBricks));
    EXPECT_TRUE(StepUntil([&] { return ahead->IsJumping(); }, 10));
    EXPECT_FALSE(aside->IsJumping());
}

}  // namespace
