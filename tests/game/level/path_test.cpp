// Curves and moving brick groups.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "game/level/group.h"
#include "game/level/spline.h"
#include "support/near.h"

namespace {

using testsupport::ExpectNear;

}  // namespace

// With no keys, Evaluate gives the zero vector. AddKey returns the index, putting a key of equal
// time before the existing one, so 5 sits at index 1 with time 2. A time picks the first key at or
// after it: -5 and 1 give 1, 1.5 and 2 give 5, and 9 past the end gives the last key's 2.
TEST(CurveTest, StepCurveTakesTheKeyAtOrAfterTheTime) {
    curve<vec3> c;
    EXPECT_EQ(c.Evaluate(1), vec3());
    c.AddKey({2, 0, 0}, 2);
    c.AddKey({1, 0, 0}, 1);
    EXPECT_EQ(c.AddKey({5, 0, 0}, 2), 1);  // before the key of equal time
    const struct {
        float t;
        float x;
    } cases[] = {{-5, 1}, {1, 1}, {1.5f, 5}, {2, 5}, {9, 2}};
    for (const auto& k : cases) EXPECT_EQ(c.Evaluate(k.t).x, k.x) << k.t;
    EXPECT_TRUE(c.IsPastEnd(2));
    EXPECT_FALSE(c.IsPastEnd(1.9f));
    EXPECT_EQ(c.Derivative(1), vec3());
}

// Two keys make a line: t = 2 gives 20 and t = -1 gives -10. The slope is a constant 10 and the
// second derivative is 0. With a third key and the default end mode, t = 3 runs on to (10, 20, 0),
// while clamping holds t = 3 and t = -4 at the end keys.
TEST(CurveTest, CatmullRomThroughKeysExtendedBeyondTheEnds) {
    curve_CatmullRomSpline<vec3> c;
    c.AddKey({0, 0, 0}, 0);
    c.AddKey({10, 0, 0}, 1);
    // Two keys make a straight line, also before and after them.
    const struct {
        float t;
        float x;
    } line[] = {{0, 0}, {0.5f, 5}, {1, 10}, {2, 20}, {-1, -10}, {0.25f, 2.5f}};
    for (const auto& k : line) ExpectNear(c.Evaluate(k.t), {k.x, 0, 0});
    ExpectNear(c.Derivative(0.3f), {10, 0, 0});
    ExpectNear(c.SecondDerivative(0.3f), {0, 0, 0});

    c.AddKey({10, 10, 0}, 2);
    ExpectNear(c.Evaluate(1), {10, 0, 0});
    ExpectNear(c.Evaluate(2), {10, 10, 0});
    // The segment after the last key runs on along the last key step.
    ExpectNear(c.Evaluate(3), {10, 20, 0});
    c.SetEndMode(curve_Spline<vec3>::e_Clamp);
    ExpectNear(c.Evaluate(3), {10, 10, 0});
    ExpectNear(c.Evaluate(-4), {0, 0, 0});
}

// Keys end at t = 2, and the loop time of 1 makes the period 3: t = 3 is back at the first key,
// and t = -1 matches t = 2.
TEST(CurveTest, LoopModeWrapsTheKeysAndNeverEnds) {
    curve_CatmullRomSpline<vec3> c;
    c.AddKey({0, 0, 0}, 0);
    c.AddKey({10, 0, 0}, 1);
    c.AddKey({10, 10, 0}, 2);
    c.SetEndMode(curve_Spline<vec3>::e_Loop);
    c.SetLoopTime(1);  // back to the first key one second after the last
    EXPECT_FALSE(c.IsPastEnd(100));
    EXPECT_EQ(c.GetLoopTime(), 1);
    const struct {
        float t;
        vec3 p;
    } keys[] = {{3, {0, 0, 0}},  {4, {10, 0, 0}},   {5, {10, 10, 0}},
                {-3, {0, 0, 0}}, {-1, {10, 10, 0}}, {7, {10, 0, 0}}};
    for (const auto& k : keys) ExpectNear(c.Evaluate(k.t), k.p);
    ExpectNear(c.Evaluate(0.5f), c.Evaluate(3.5f));
    ExpectNear(c.Evaluate(2.5f), c.Evaluate(-0.5f));
}

// The path is 40 long, so retiming it over 8 seconds puts key 1 at 10 / 40 * 8 = 2 and the last
// key at 8. A path of one repeated point has no length, so retiming is refused, the key times
// stay, and evaluation stays finite.
TEST(CurveTest, DurationByLengthGivesConstantSpeedAndRefusesAPointPath) {
    curve_CatmullRomSpline<vec3> c;
    c.AddKey({0, 0, 0}, 0);
    c.AddKey({10, 0, 0}, 1);
    c.AddKey({40, 0, 0}, 2);
    EXPECT_NEAR(c.GetLength(0, 1), 10, 1e-3f);
    ASSERT_TRUE(c.SetDurationByLength(8));
    EXPECT_NEAR(c.GetKeyTime(1), 2, 1e-3f);
    EXPECT_EQ(c.GetKeyTime(2), 8);

    curve_CatmullRomSpline<vec3> point;
    for (int i = 0; i < 4; ++i) point.AddKey({3, 3, 0}, static_cast<float>(i));
    EXPECT_FALSE(point.SetDurationByLength(5));
    EXPECT_EQ(point.GetKeyTime(3), 3);
    EXPECT_TRUE(std::isfinite(point.Evaluate(1.5f).x));
}

// GroupBrick builds the field, adds the brick, then the group from `parameters` and `splines`, and
// only then starts the level, so the group finds its brick already in place.
class GroupTest : public LevelFixture {
public:
    // A brick at (x, 40) in a group made from `parameters` (brick number 1:
    // number 0 is the far brick of BuildField).
    cBrick* GroupBrick(const std::string& parameters, float x = 0,
                       const std::vector<std::string>& splines = {}) {
        BuildField();
        cBrick* brick = AddBrick(x, 40);
        L().AddGroup(parameters, splines);
        L().SetState(e_LevelStart);
        return brick;
    }
    float XAfter(cBrick* brick, float seconds) {
        // Steps are 30 per second, rounded, so 1 second is 30 steps.
        Step(static_cast<int>(std::lround(seconds * 30)));
        return brick->GetPosition().x;
    }
};

// "1 2 mode 0,0,0 12,0,0 1" moves brick 1 along 12 units in 2 seconds: 6 after 1 s and 12 after 2
// s. At 3 s mode 0 is coming back, mode 1 is out again from the start (both 6), and mode 2 stays
// at 12.
TEST_F(GroupTest, LinesMoveBackAndForthRepeatOrStopOnce) {
    const struct {
        int mode;
        float at1, at2, at3;
    } cases[] = {
        {0, 6, 12, 6},   // out over 2 s, back over the next 2 s
        {1, 6, 12, 6},   // out, then jump back to the start and out again
        {2, 6, 12, 12},  // out and stay
    };
    for (const auto& c : cases) {
        // SetUp and TearDown are called by hand so each mode gets a fresh level.
        SetUp();
        cBrick* brick = GroupBrick("1 2 " + std::to_string(c.mode) + " 0,0,0 12,0,0 1");
        EXPECT_NEAR(XAfter(brick, 1), c.at1, 0.05f) << c.mode;
        EXPECT_NEAR(XAfter(brick, 1), c.at2, 0.05f) << c.mode;
        EXPECT_NEAR(XAfter(brick, 1), c.at3, 0.05f) << c.mode;
        TearDown();
    }
}

// A period of 4 seconds is a full turn, so 30 steps (1 second) turn the brick a quarter around (0,
// 30).
TEST_F(GroupTest, RotationTurnsAQuarterPerSecondClockwiseForModeZero) {
    cBrick* brick = GroupBrick("2 4 0 0,30,0 1", 10);
    Step(30);
    // (10, 40) around (0, 30) a quarter clockwise: (10, 20).
    ExpectNear(brick->GetPosition(), {10, 20, 0}, 0.05f);
    EXPECT_NEAR(brick->GetRotation(), -vok::kPi / 2, 0.01f);
}

// The path is 30 long over 4 seconds, so the brick moves 7.5 per second: x = 15 after 2 s. After 3
// more seconds it has reached the end, and mode 2 holds it there at 30.
TEST_F(GroupTest, SplineGroupFollowsItsPathAtConstantSpeed) {
    cBrick* brick = GroupBrick("3 4 2 0 1", 0, {"0,0,0 10,0,0 20,0,0 30,0,0"});
    EXPECT_NEAR(XAfter(brick, 2), 15, 0.1f);
    EXPECT_NEAR(XAfter(brick, 3), 30, 0.1f);
}

TEST_F(GroupTest, PeriodZeroOrBadPointsHoldTheBricksStill) {
    // Periods of 0, a line with a single point, and a spline whose points all coincide: in each
    // the brick stays at x = 0.
    const char* cases[] = {"1 0 0 0,0,0 12,0,0 1", "2 0 1 0,30,0 1", "3 0 0 0 1", "3 5 0 0 1",
                           "1 2 0 0,0,0 1"};
    for (const char* parameters : cases) {
        SetUp();
        cBrick* brick = GroupBrick(parameters, 0, {"4,4,0 4,4,0 4,4,0"});
        EXPECT_EQ(XAfter(brick, 3), 0) << parameters;
        TearDown();
    }
}
