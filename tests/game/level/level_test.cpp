// The level: building from a record, the standard mode's state machine and
// results, lives and score, steering, walls and input records.
#include "fixture.h"
#include "game/level/levelstart.h"
#include "game/objects/wall.h"

namespace {

using LevelTest = LevelFixture;

// FeedLevel with start index 3 builds a wall, a bat, two bricks (one outside the wall) and one
// ball waiting on the bat, and picks music003; the bat may range from -40 to 40.
TEST_F(LevelTest, RecordBuildsWallBatBricksAndABallOnTheBat) {
    FeedLevel(L(), OneBrickLevel(), sLevelStart{3});
    EXPECT_EQ(L().GetState(), e_LevelStart);
    EXPECT_EQ(L().CountObjects(e_TypeWall), 1);
    EXPECT_EQ(L().CountObjects(e_TypeBrick), 2);
    EXPECT_EQ(L().GetBrickCount(), 1);  // the brick outside the wall does not count
    EXPECT_EQ(L().GetBallCount(), 1);
    EXPECT_EQ(L().GetMusic(), "music003");
    EXPECT_FLOAT_EQ(L().GetBatMinX(), -40);
    // A theme with music of its own plays it on its standard levels.
    sLevelStart themed;
    // With index 4 and three theme tracks the expected pick is the second, music006, so the
    // theme's list replaces the default naming.
    themed.index = 4;
    themed.music = {"music005", "music006", "music007"};
    FeedLevel(L(), OneBrickLevel(), themed);
    EXPECT_EQ(L().GetMusic(), "music006");
    EXPECT_FLOAT_EQ(L().GetBatMaxX(), 40);
    EXPECT_FLOAT_EQ(Bat()->GetPosition().y, -30);
}

TEST_F(LevelTest, LostBallTakesALifeAndTheBatGlidesBackToStartAgain) {
    FeedLevel(L(), OneBrickLevel(), sLevelStart{});
    Step();
    Input(vok::e_InputMouseMove, vok::PackMouseMove(100, 0));  // bat to x = 30
    // Pressing and releasing the button launches the ball, which moves the level from start to
    // playing.
    Input(vok::e_InputButtonDown, 0);
    Input(vok::e_InputButtonUp, 0);
    ASSERT_EQ(L().GetState(), e_LevelPlaying);
    DropBalls(L());
    Step(2);  // lost in the update, reported at the next tick
    EXPECT_EQ(L().GetState(), e_LevelLostLife);
    EXPECT_EQ(L().GetLives(), 2);
    EXPECT_TRUE(m_Host.Played("life_dec"));
    EXPECT_EQ(Bat()->GetStateAs<eBatState>(), eBatState::Death);
    // The frame cap of 300 ends the loop even if the state never leaves e_LevelLostLife, so a
    // broken transition fails the checks instead of hanging the test.
    int frames = 0;
    while (L().GetState() == e_LevelLostLife && frames++ < 300) Step();
    EXPECT_LT(std::fabs(Bat()->GetPosition().x), 1.f);
    EXPECT_EQ(L().GetState(), e_LevelStart);
    EXPECT_EQ(L().GetBallCount(), 1);
    Step();
    EXPECT_EQ(L().GetState(), e_LevelPlaying);
    EXPECT_EQ(L().CountObjects(e_TypeBall), 1);
}

TEST_F(LevelTest, TwoBallsInPlayLoseALifeOnlyWithTheSecond) {
    FeedLevel(L(), OneBrickLevel(), sLevelStart{});
    Step();
    Input(vok::e_InputButtonDown, 0);
    // AddBall returns a handle, and GetObject turns it into the object that can be positioned.
    auto* extra = static_cast<cBall*>(L().GetObject(L().AddBall("")));
    extra->SetPosition(20, 0, 0);
    extra->SetState(eBallState::Flying);
    EXPECT_EQ(L().GetBallCount(), 2);
    // One unit below the death line, the extra ball is lost on the next steps; with another ball
    // still in play the count drops to 1 and no life is taken.
    extra->SetPosition(20, L().GetDeathLine() - 1, 0);
    Step(2);
    EXPECT_EQ(L().GetState(), e_LevelPlaying);
    EXPECT_EQ(L().GetBallCount(), 1);
    DropBalls(L());
    Step(2);
    // The bat stood in the centre: the level took the life and started again.
    EXPECT_EQ(L().GetLives(), 2);
    EXPECT_EQ(L().GetState(), e_LevelStart);
}

TEST_F(LevelTest, LastLifeLostEndsTheLevelLostAfterTheCrash) {
    // The lives are set before FeedLevel, so the first lost ball is the last life.
    m_Level->GetPlayer().m_Lives = 1;
    FeedLevel(L(), OneBrickLevel(), sLevelStart{});
    Step();
    Input(vok::e_InputButtonDown, 0);
    DropBalls(L());
    int frames = 0;
    while (L().GetState() != e_LevelFinish && frames++ < 300) Step();
    EXPECT_EQ(L().GetResult(), e_ResultLost);
    EXPECT_EQ(L().GetLives(), 0);
    EXPECT_EQ(Bat()->GetStateAs<eBatState>(), eBatState::Crashing);
    EXPECT_TRUE(m_Host.Played("level_fail"));
    while (L().GetState() != e_LevelNone && frames++ < 600) Step();
    EXPECT_EQ(m_Host.m_Ends, std::vector<int>{e_ResultLost});
    EXPECT_EQ(L().CountObjects(0), 0);  // cleared
}

TEST_F(LevelTest, LastCountingBrickWinsAndTheBatFliesAway) {
    FeedLevel(L(), OneBrickLevel(), sLevelStart{});
    Step();
    cBrick* brick = static_cast<cBrick*>(L().First(e_TypeBrick));
    const int score = L().GetScore();
    // One point of damage is enough for this strength-1 brick: it is destroyed at once, with no
    // bound objects left.
    brick->Damage(1);
    EXPECT_EQ(brick->GetStateAs<eBrickState>(), eBrickState::Destroyed);
    EXPECT_EQ(brick->GetBoundCount(), 0u);
    Step();
    // The score and brick count change on the next Step, not inside Damage; the destroyed brick is
    // recorded as one text line with its position to three decimals and its mesh and skin names.
    EXPECT_EQ(L().GetScore(), score + L().GetBalance().nScoreBrick);
    EXPECT_EQ(L().GetBrickCount(), 0);
    ASSERT_EQ(L().GetDestroyedBricks().size(), 1u);
    EXPECT_EQ(L().GetDestroyedBricks()[0], "0.000,40.000,0.000,brick,glaze,255,0,1.000,0");
    Step();
    EXPECT_EQ(L().GetState(), e_LevelFinish);
    EXPECT_EQ(L().GetResult(), e_ResultWon);
    EXPECT_TRUE(m_Host.Played("level_success"));
    EXPECT_EQ(L().CountObjects(e_TypeBall), 0);  // balls vanish at the finish
    int frames = 0;
    while (L().GetState() != e_LevelNone && frames++ < 30 * 11) Step();
    EXPECT_EQ(m_Host.m_Ends, std::vector<int>{e_ResultWon});
    EXPECT_TRUE(m_Host.Played("jetfly"));
}

TEST_F(LevelTest, AbortedLevelEndsItselfOnItsNextTick) {
    FeedLevel(L(), OneBrickLevel(), sLevelStart{});
    Step();
    // The result must be set before the finish state; a single Tick then ends and clears the
    // level.
    L().SetResult(e_ResultAborted);
    L().SetState(e_LevelFinish);
    L().Tick();
    EXPECT_EQ(L().GetState(), e_LevelNone);
    EXPECT_EQ(m_Host.m_Ends, std::vector<int>{e_ResultAborted});
    EXPECT_EQ(L().CountObjects(0), 0);
}

TEST_F(LevelTest, BallsBreakBricksByStrengthAndSteelOnlyRings) {
    BuildField();
    L().SetState(e_LevelPlaying);
    Step();
    // A brick of strength 2 counts toward completion; the steel brick with strength 0 does not.
    cBrick* two = AddBrick(-20, 30, 2);
    cBrick* steel = AddBrick(20, 30, 0, "steel");
    EXPECT_FALSE(L().CountsForCompletion(steel));
    EXPECT_TRUE(L().CountsForCompletion(two));
    // The ball starts 10 units below the brick heading up; after 10 steps it has hit once, leaving
    // damage 1 and the brick still standing.
    FlyingBall({-20, 20, 0}, {0, 1, 0});
    Step(10);
    EXPECT_FLOAT_EQ(two->GetDamage(), 1);
    EXPECT_EQ(two->GetStateAs<eBrickState>(), eBrickState::Standing);
    EXPECT_TRUE(m_Host.Played("ball_brick"));
    FlyingBall({20, 20, 0}, {0, 1, 0});
    Step(10);
    EXPECT_EQ(steel->GetStateAs<eBrickState>(), eBrickState::Standing);
    EXPECT_TRUE(m_Host.Played("ball_brick_lock"));
    // A power ball goes straight through and breaks whatever it meets.
    const cObject::tHandle twoHandle = two->GetHandle();
    const int score = L().GetScore();
    cBall* power = FlyingBall({-20, 20, 0}, {0, 1, 0});
    // SetDefence(true) makes a power ball: it removes the two-strength brick in one pass and keeps
    // flying upward (y above 0.9), so it was not reflected.
    power->SetDefence(true);
    Step(10);
    EXPECT_FALSE(L().IsObject(twoHandle));  // destroyed and removed
    EXPECT_EQ(L().GetScore(), score + L().GetBalance().nScoreBrick);
    EXPECT_GT(power->GetDirection().y, 0.9f);
}

TEST_F(LevelTest, KeysAndMouseKeepTheBatInsideItsLimits) {
    BuildField();
    L().SetState(e_LevelPlaying);
    Step();
    // With both keys held, the two directions cancel and the bat stays at x = 0.
    Input(vok::e_InputKeyDown, cLevel::kKeyLeft);
    Input(vok::e_InputKeyDown, cLevel::kKeyRight);
    Step(10);
    EXPECT_FLOAT_EQ(Bat()->GetPosition().x, 0);  // both held: they cancel
    Input(vok::e_InputKeyUp, cLevel::kKeyRight);
    // Thirty steps with only left held are enough to reach the lower limit, and the bat stops
    // there.
    Step(30);
    EXPECT_FLOAT_EQ(Bat()->GetPosition().x, L().GetBatMinX());
    Input(vok::e_InputKeyUp, cLevel::kKeyLeft);
    // A mouse move of 32000 is clamped to the upper limit and its y part is ignored; the next move
    // of -10 is relative, scaled by fMouseSpeed.
    Input(vok::e_InputMouseMove, vok::PackMouseMove(32000, -5));
    EXPECT_FLOAT_EQ(Bat()->GetPosition().x, L().GetBatMaxX());
    Input(vok::e_InputMouseMove, vok::PackMouseMove(-10, 0));
    EXPECT_FLOAT_EQ(Bat()->GetPosition().x, L().GetBatMaxX() - 10 * m_Host.m_Settings.fMouseSpeed);
}

TEST_F(LevelTest, WallOutlineChecksAndInsideTest) {
    // Outlines with a single point or a malformed pair are rejected with 0, leaving the level
    // without a field wall.
    EXPECT_EQ(L().AddWall("10,10"), 0u);
    EXPECT_EQ(L().AddWall("0,0 5"), 0u);
    EXPECT_EQ(L().GetFieldWall(), 0u);
    EXPECT_TRUE(L().IsInsideField({500, 500, 0}));  // no wall, no limits
    BuildField();
    struct Case {
        vec3 p;
        bool inside;
    } cases[] = {{{0, 0, 0}, true},   {{44, 69, 0}, true},  {{0, -500, 0}, true},
                 {{0, 71, 0}, false}, {{-46, 0, 0}, false}, {{46, 0, 0}, false}};
    for (const Case& c : cases) EXPECT_EQ(L().IsInsideField(c.p), c.inside) << c.p.x << "," << c.p.y;
    float d = 0;
    // RayToWall gives the distance from the origin to the wall: 45 to the right and 70 upward.
    EXPECT_TRUE(L().RayToWall(&d, {0, 0, 0}, {1, 0, 0}));
    EXPECT_FLOAT_EQ(d, 45);
    EXPECT_TRUE(L().RayToWall(&d, {0, 0, 0}, {0, 1, 0}));
    EXPECT_FLOAT_EQ(d, 70);
}

TEST_F(LevelTest, GroupLinesAreCheckedBeforeAnyGroupIsMade) {
    BuildField();
    for (int i = 0; i < 4; ++i) AddBrick(-20 + 6.f * i, 30);
    // Each malformed group line returns 0, one case per check, before any of the four bricks is
    // put into a group.
    EXPECT_EQ(L().AddGroup("1 2 0", {}), 0u);                   // too few
    EXPECT_EQ(L().AddGroup("4 2 0 0,0,0 1", {}), 0u);           // anim
    EXPECT_EQ(L().AddGroup("1 -1 0 0,0,0 10,0,0 1", {}), 0u);   // time
    EXPECT_EQ(L().AddGroup("3 2 0 5 1", {"0,0,0 1,1,1"}), 0u);  // spline index
    EXPECT_EQ(L().AddGroup("3 2 0 0 1", {"0,0,0 1,1"}), 0u);    // spline point
    EXPECT_EQ(L().AddGroup("1 2 0 0,0,0 10,0,0 -3", {}), 0u);   // no brick numbers
}

TEST(InputRecordTest, RoundTripsTheSettingsAndEveryEvent) {
    sInputRecord r;
    // The theme name has a space and a slash, and the seed is above the signed 32-bit range, so
    // both must survive writing and reading unchanged.
    r.theme = "some theme/with space.lvs";
    r.level = 4;
    r.seed = 4000000000u;
    r.ticks = 1234;
    // Two events share tick 0 and must keep their order; the third packs a negative mouse move.
    r.events = {{0, {3, 0}}, {0, {4, 0}}, {17, {5, vok::PackMouseMove(-300, 2)}}};
    sInputRecord back;
    ASSERT_TRUE(ReadInputRecord(WriteInputRecord(r), &back));
    EXPECT_EQ(back.theme, r.theme);
    EXPECT_EQ(back.level, 4);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.ticks, 1234);
    ASSERT_EQ(back.events.size(), 3u);
    EXPECT_EQ(back.events[2].tick, 17);
    EXPECT_EQ(back.events[2].event, r.events[2].event);
    // Text that does not start as a record is rejected with false.
    EXPECT_FALSE(ReadInputRecord("not a record\n", &back));
}

}  // namespace
