// Ball and bat physics: bounces off walls and the bat, angle limits,
// launching, and balls that never tunnel, stick or loop.
#include <algorithm>
#include <cmath>

#include "fixture.h"
#include "support/near.h"

namespace {

using BallTest = LevelFixture;

using testsupport::ExpectNear;

TEST(RandomTest, SharedGeneratorFollowsItsFormula) {
    SetRandomSeed(0);
    EXPECT_EQ(RandomBits(), 1);  // 0 * 69069 + 1
    EXPECT_EQ(GetRandomSeed(), 1u);
    EXPECT_EQ(RandomBits(), 69070 & 0x7FFF);
    SetRandomSeed(0xFFFFFFFFu);  // wraps in 32 bits
    EXPECT_EQ(RandomBits(), static_cast<int>((0xFFFFFFFFu * 69069u + 1u) & 0x7FFFu));
    SetRandomSeed(7);
    for (int i = 0; i < 1000; ++i) {
        const float r = Random(-1, 1);
        EXPECT_GE(r, -1.f);
        EXPECT_LT(r, 1.f);
    }
    EXPECT_EQ(RandomIndex(0), 0);
}

TEST(AngleLimitTest, BouncedDirectionsKeepOffTheAxes) {
    struct Case {
        vec3 in, out;
    } cases[] = {
        {{1, 0, 0}, Normalize(vec3(1, 0.2f, 0))},         // horizontal gets |y| >= 0.2
        {{-1, -0.1f, 0}, Normalize(vec3(-1, -0.2f, 0))},  // keeps the sign
        {{0, 1, 0}, Normalize(vec3(0.05f, 1, 0))},        // vertical gets |x| >= 0.05 (+ for 0)
        {{-0.01f, -1, 0}, Normalize(vec3(-0.05f, -1, 0))},
        {{0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}},  // already clear: unchanged
    };
    for (const Case& c : cases) ExpectNear(cBall::LimitAngle(c.in), c.out);
}

// Runs until the ball's direction changes (at most two seconds).
vec3 BounceOnce(LevelFixture& f, cBall* ball) {
    const vec3 before = ball->GetDirection();
    for (int i = 0; i < 60 && ball->GetDirection() == before; ++i) f.L().Update(LevelFixture::kDt);
    return ball->GetDirection();
}

TEST_F(BallTest, WallsMirrorTheDirectionWithinTheAngleLimits) {
    BuildField();
    L().SetState(e_LevelPlaying);
    Bat()->SetPosition(-40, -30, 0);  // out of the way
    struct Case {
        vec3 at, dir, expected;
    } cases[] = {
        {{40, 20, 0}, {1, 0.5f, 0}, Normalize(vec3(-1, 0.5f, 0))},     // right side
        {{-40, 20, 0}, {-1, -0.5f, 0}, Normalize(vec3(1, -0.5f, 0))},  // left side
        {{10, 65, 0}, {0.3f, 1, 0}, Normalize(vec3(0.3f, -1, 0))},     // top
        {{40, 20, 0}, {1, 0, 0}, Normalize(vec3(-1, 0.2f, 0))},        // flat: nudged off the horizontal
        {{0, 65, 0}, {0, 1, 0}, Normalize(vec3(0.05f, -1, 0))},        // straight up: nudged off the vertical
    };
    for (const Case& c : cases) {
        cBall* ball = FlyingBall(c.at, c.dir);
        ExpectNear(BounceOnce(*this, ball), c.expected);
        EXPECT_TRUE(L().IsInsideField(ball->GetPosition()));
        ball->Remove();
        L().FlushRemovals();
    }
    EXPECT_TRUE(m_Host.Played("ball_wall"));
}

TEST_F(BallTest, BatSendsBallsUpFlatterTowardsItsEnds) {
    BuildField();
    const float half = Bat()->GetWidth() / 2;
    ASSERT_GT(half, 0);
    const float top = Bat()->GetBaseTop() + 1;
    ExpectNear(Bat()->GetBounceDirection({0, top, 0}), {0, 1, 0});
    const float k0 = L().GetBalance().fBatK0;
    float last = 0, biggestStep = 0, stepAtK0 = 0;
    for (int i = 1; i <= 20; ++i) {
        const float r = i / 20.f;
        const vec3 d = Bat()->GetBounceDirection({r * half, top, 0});
        const float angle = std::atan2(d.x, d.y);
        EXPECT_GT(angle, last) << "r " << r;
        EXPECT_GT(d.y, 0);
        const float step = angle - last;
        if (r - 0.05f < k0 && k0 <= r)
            stepAtK0 = step;
        else
            biggestStep = std::max(biggestStep, step);
        last = angle;
        // Mirror image on the other side.
        const vec3 m = Bat()->GetBounceDirection({-r * half, top, 0});
        EXPECT_NEAR(m.x, -d.x, 1e-5f);
    }
    EXPECT_GT(stepAtK0, biggestStep);
}

TEST_F(BallTest, FallingBallLeavesTheBatAlongItsBounceDirection) {
    BuildField();
    L().SetState(e_LevelPlaying);
    Step();  // the bat is born
    cBall* ball = FlyingBall({2, -20, 0}, {0, -1, 0});
    const vec3 dir = BounceOnce(*this, ball);
    EXPECT_GT(dir.y, 0);
    EXPECT_GT(dir.x, 0);
    EXPECT_GT(ball->GetPosition().y, Bat()->GetBaseTop() - 2);
    // Moving up through the bat's top does not turn a ball.
    cBall* rising = FlyingBall({-10, -31, 0}, {0.1f, 1, 0});
    const vec3 before = rising->GetDirection();
    Step(5);
    EXPECT_EQ(rising->GetDirection(), before);
}

TEST_F(BallTest, AttachedBallWaitsOnTheBatAndLaunchesOnFire) {
    BuildField();
    AddBrick(0, 40);
    L().SetState(e_LevelStart);
    ASSERT_EQ(L().GetBallCount(), 1);
    auto* ball = static_cast<cBall*>(L().First(e_TypeBall));
    EXPECT_EQ(ball->GetStateAs<eBallState>(), eBallState::Held);
    EXPECT_TRUE(Bat()->IsHolding(ball->GetHandle()));
    EXPECT_NEAR(ball->GetPosition().x, 3, 1e-4f);
    EXPECT_NEAR(ball->GetPosition().y, Bat()->GetBaseTop() + ball->GetRadius(), 1e-4f);
    Step();
    EXPECT_EQ(Bat()->GetStateAs<eBatState>(), eBatState::Life);
    EXPECT_EQ(L().GetState(), e_LevelPlaying);
    // The held ball rides along with the bat and never leaves the field.
    Input(vok::e_InputMouseMove, vok::PackMouseMove(-1000, 0));
    EXPECT_FLOAT_EQ(Bat()->GetPosition().x, L().GetBatMinX());
    EXPECT_TRUE(L().IsInsideField(ball->GetPosition()));
    Input(vok::e_InputMouseMove, vok::PackMouseMove(100, 0));
    const vec3 aim = Bat()->GetBounceDirection(ball->GetPosition());
    Input(vok::e_InputButtonDown, 0);
    EXPECT_EQ(ball->GetStateAs<eBallState>(), eBallState::Flying);
    EXPECT_FALSE(Bat()->IsHolding(ball->GetHandle()));
    ExpectNear(ball->GetDirection(), aim);
    const float y = ball->GetPosition().y;
    Step(3);
    EXPECT_GT(ball->GetPosition().y, y);
}

TEST_F(BallTest, FastBallsNeverTunnelThroughBricksWallsOrTheBat) {
    // Up to 50 units a frame: far beyond any speed the game reaches.
    for (float speed : {40.f, 400.f, 1500.f}) {
        SCOPED_TRACE(speed);
        TearDown();
        SetUp();
        BuildField();
        L().SetState(e_LevelPlaying);
        Step();
        cBrick* steel = AddBrick(0, 30, 0, "steel");
        cBall* up = FlyingBall({0, 0, 0}, {0, 1, 0}, speed);
        cBall* side = FlyingBall({20, 10, 0}, {1, 0.3f, 0}, speed);
        cBall* down = FlyingBall({0, -15, 0}, {0, -1, 0}, speed);
        // Each ball is watched until its first bounce.
        bool upDone = false, sideDone = false, downDone = false;
        for (int i = 0; i < 30 && !(upDone && sideDone && downDone); ++i) {
            L().Update(kDt);
            if (!upDone) {
                ASSERT_LT(up->GetPosition().y, steel->GetPosition().y) << "frame " << i;
            }
            if (!sideDone) {
                ASSERT_LT(side->GetPosition().x, 45) << "frame " << i;
            }
            if (!downDone) {
                ASSERT_GT(down->GetPosition().y, Bat()->GetPosition().y - 2) << "frame " << i;
            }
            // A bounce shows in the pending direction first.
            upDone = upDone || up->GetPendingDirection().y < 0 || up->GetDirection().y < 0;
            sideDone = sideDone || side->GetPendingDirection().x < 0 || side->GetDirection().x < 0;
            downDone = downDone || down->GetDirection().y > 0;
        }
        EXPECT_TRUE(upDone && sideDone && downDone);
    }
}

TEST_F(BallTest, BallsInsideABrickOrTheBatGetOut) {
    BuildField();
    L().SetState(e_LevelPlaying);
    Step();
    cBrick* steel = AddBrick(0, 30, 0, "steel");
    const vec3 dirs[] = {{1, 0.3f, 0}, {-1, 0.3f, 0}, {0.1f, 1, 0}, {0.1f, -1, 0}};
    for (const vec3& d : dirs) {
        cBall* ball = FlyingBall({0.5f, 30.2f, 0}, d);
        bool out = false;
        for (int i = 0; i < 30 && !out; ++i) {
            L().Update(kDt);
            const vec3 p = ball->GetPosition();
            out = std::fabs(p.x - steel->GetPosition().x) > 3 + 1 ||
                  std::fabs(p.y - steel->GetPosition().y) > 1.5f + 1;
        }
        EXPECT_TRUE(out) << d.x << "," << d.y;
        ball->Remove();
        L().FlushRemovals();
    }
    // Caught inside the bat while falling: it leaves upwards.
    cBall* ball = FlyingBall(Bat()->GetPosition() + vec3(1, 0, 0), {0.2f, -1, 0});
    Step(20);
    EXPECT_GT(ball->GetPosition().y, Bat()->GetBaseTop() + 1);
    EXPECT_GT(ball->GetDirection().y, 0);
}

TEST_F(BallTest, NoEndlessStraightPaths) {
    BuildField();
    L().SetState(e_LevelPlaying);
    Step();
    // Between the side walls: every bounce lifts the path off the horizontal.
    cBall* flat = FlyingBall({-40, 20, 0}, {1, 0, 0});
    Step(30 * 6);
    EXPECT_GT(std::fabs(flat->GetPosition().y - 20), 10);
    flat->Remove();
    // Between the ceiling and a steel brick: the path drifts off the brick.
    AddBrick(0, 40, 0, "steel");
    const cObject::tHandle upright = FlyingBall({0, 50, 0}, {0, 1, 0})->GetHandle();
    float drift = 0;
    for (int i = 0; i < 30 * 10 && L().IsObject(upright); ++i) {
        Step();
        drift = std::max(drift, std::fabs(L().GetObject(upright)->GetPosition().x));
    }
    EXPECT_GT(drift, 3.5f);  // off the brick's top
}

// A square box (the ball's centre stays within -35..35 by -10..60) and a
// ball at 45 degrees: a closed rectangle through (35, 17), (-8, 60),
// (-35, 33) and (8, -10) that never meets the brick near the corner. After a
// long run of bounces that hit nothing, small random turns break it up.
TEST_F(BallTest, ClosedPathBreaksUpAfterALongRunWithoutProgress) {
    L().AddWall("-45,-20 -45,70 45,70 45,-20 -45,-20");  // closed below: the bat stays out of it
    L().AddBat("bat01");
    AddBrick(0, 500);  // counts, so the level goes on
    const cObject::tHandle brick = AddBrick(30, 55)->GetHandle();
    L().SetState(e_LevelPlaying);
    Step();
    SetRandomSeed(8);
    cBall* ball = FlyingBall({10, -8, 0}, {1, 1, 0});
    ball->CommitMotion();  // it starts here, not where it was made
    // The path repeats unchanged until the idle run is long enough...
    ASSERT_TRUE(PlayUntil([&] { return ball->GetIdleBounces() >= cBall::kIdleBounces; }, 600));
    EXPECT_TRUE(L().IsObject(brick));
    const vec3 p = ball->GetPosition();
    EXPECT_LT(std::min({std::fabs(p.x - p.y - 18), std::fabs(p.x + p.y - 52), std::fabs(p.x - p.y + 68),
                        std::fabs(p.x + p.y + 2)}),
              1.f);
    // ...and then ends within a bounded time.
    EXPECT_TRUE(PlayUntil([&] { return !L().IsObject(brick); }, 300));
}

TEST_F(BallTest, LostBelowTheDeathLineAndWatchdogReturnsStrays) {
    BuildField();
    L().SetState(e_LevelPlaying);
    Step();
    cBall* ball = FlyingBall({30, L().GetDeathLine() + 0.5f, 0}, {0, -1, 0});
    const cObject::tHandle h = ball->GetHandle();
    L().Update(kDt);
    EXPECT_EQ(ball->GetStateAs<eBallState>(),
              eBallState::Flying);  // still above the line when this step began
    L().Update(kDt);
    EXPECT_EQ(ball->GetStateAs<eBallState>(), eBallState::Lost);
    L().Tick();
    EXPECT_FALSE(L().IsObject(h));
    // A ball that got outside the wall is back on the bat within 5 seconds.
    cBall* stray = FlyingBall({60, 20, 0}, {0.3f, 1, 0});
    stray->SetSpeed(0);
    Step(30 * 5 + 1);
    EXPECT_EQ(stray->GetStateAs<eBallState>(), eBallState::Held);
    EXPECT_TRUE(Bat()->IsHolding(stray->GetHandle()));
}

}  // namespace

namespace {

// The contact pass gives a ball one contact a frame, the nearest by centre
// distance: next to the bat pushed against the side wall, that is the bat.
TEST_F(BallTest, BallSqueezedBetweenBatAndSideWallStaysInTheField) {
    BuildField();
    L().SetState(e_LevelPlaying);
    Step();
    Input(vok::e_InputMouseMove, vok::PackMouseMove(-1000, 0));  // bat against the left wall
    // Heights along the bat, where the side wall stands (it starts at the
    // bottom line).
    const vec3 starts[] = {{-43.8f, -29.8f, 0}, {-43.8f, -29.f, 0}, {-43.8f, -28.f, 0}};
    for (const vec3& at : starts) {
        cBall* ball = FlyingBall(at, {-1, 0.25f, 0});
        // The turn is found to a fifth of a frame's step: the ball may dip
        // into the wall by less than its radius, never more.
        for (int i = 0; i < 20; ++i) {
            L().Update(kDt);
            ASSERT_GT(ball->GetPosition().x, -45 - ball->GetRadius())
                << "start y " << at.y << ", frame " << i;
        }
        EXPECT_GT(ball->GetDirection().x, 0) << "start y " << at.y;
        EXPECT_TRUE(L().IsInsideField(ball->GetPosition()));
        ball->Remove();
        L().FlushRemovals();
    }
}

}  // namespace
