/*
 * Tests mat4 products, inverses and one-axis turns, vector normalising and axis rotation, and the
 * scalar and vector tweens, mostly by round trips and by comparing against the general forms.
 */
#include "engine/base/vmath.h"

#include <gtest/gtest.h>

#include "engine/base/tween.h"
#include "support/near.h"

namespace {

using testsupport::ExpectNear;

TEST(Matrix, ProductAppliesLeftOperandFirst) {
    // Rotate a quarter turn about z, then move along x: (1,0,0) -> (0,1,0) -> (5,1,0).
    const mat4 m = mat4::RotationZ(vok::kPi / 2) * mat4::Translate({5, 0, 0});
    ExpectNear(TransformPoint({1, 0, 0}, m), {5, 1, 0}, 1e-5f);
    // The other order moves first: (6,0,0) -> (0,6,0).
    const mat4 n = mat4::Translate({5, 0, 0}) * mat4::RotationZ(vok::kPi / 2);
    ExpectNear(TransformPoint({1, 0, 0}, n), {0, 6, 0}, 1e-5f);
    // Translation lives in elements 12..14.
    EXPECT_EQ(mat4::Translate({1, 2, 3})[13], 2.f);
}

TEST(Matrix, InverseUndoesAndSingularGivesIdentity) {
    const mat4 m = mat4::RotationAxis({1, 2, 3}, 0.7f) * mat4::Scale({2, 3, 4}) * mat4::Translate({1, -2, 5});
    const vec3 p{3, -1, 2};
    // Mapping a point through m and then through m.Inverse() must give it back, within 1e-4 for
    // this mix of turn, scale and move.
    ExpectNear(TransformPoint(TransformPoint(p, m), m.Inverse()), p, 1e-4f);

    // A scale with a zero axis has determinant 0, so Inverse gives the identity.
    EXPECT_EQ(mat4::Scale({1, 0, 1}).Inverse(), mat4::Identity());
    mat4 tiny = mat4::Scale({1e-3f, 1e-3f, 1e-3f});  // det 1e-9 is below the epsilon
    EXPECT_EQ(tiny.Inverse(), mat4::Identity());
}

TEST(Matrix, OneAxisTurnsMatchTheGeneralTurn) {
    const struct {
        mat4 (*turn)(float);
        vec3 axis;
    } cases[] = {{mat4::RotationX, {1, 0, 0}}, {mat4::RotationY, {0, 1, 0}}, {mat4::RotationZ, {0, 0, 1}}};
    for (const auto& c : cases)
        for (float a : {-2.5f, 0.3f, vok::kPi / 2, 4.f}) {
            // The angles include negatives and values past a half turn, so every quadrant of sine
            // and cosine is compared.
            const mat4 fast = c.turn(a), general = mat4::RotationAxis(c.axis, a);
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR(fast[i], general[i], 1e-6f) << "element " << i << " angle " << a;
            // The axis itself stays exactly where it is.
            EXPECT_EQ(TransformVector(c.axis, fast), c.axis);
        }
}

TEST(Matrix, LinearInverseUndoesRotationAndScaleOnly) {
    const mat4 m = mat4::RotationAxis({1, 2, 3}, 0.7f) * mat4::Scale({2, 3, 4}) * mat4::Translate({1, -2, 5});
    const mat4 inv = m.LinearInverse();
    const vec3 v{3, -1, 2};
    ExpectNear(TransformVector(TransformVector(v, m), inv), v, 1e-4f);
    // LinearInverse drops the translation: its result has none.
    EXPECT_EQ(inv.Translation(), vec3());
    // The same as the general inverse of the matrix without its translation.
    mat4 linear = m;
    linear.SetTranslation({});
    const mat4 general = linear.Inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(inv[i], general[i], 1e-5f) << "element " << i;
    // A singular linear part gives the identity here too.
    EXPECT_EQ(mat4::Scale({1, 0, 1}).LinearInverse(), mat4::Identity());
}

TEST(Vector, NormaliseOfTinyVectorIsZero) {
    // A length this small counts as zero and gives the zero vector.
    EXPECT_EQ(Normalize(vec3{1e-8f, 0, 0}), vec3{});
    ExpectNear(Normalize(vec3{0, 3, 4}), {0, 0.6f, 0.8f}, 1e-5f);
    // A quarter turn of x about z gives y.
    ExpectNear(vok::RotateAxis({1, 0, 0}, {0, 0, 1}, vok::kPi / 2), {0, 1, 0}, 1e-5f);
}

TEST(Tween, ArrivesExactlyAndThenIdles) {
    vok::cTween t;
    t.rate = 2;
    t.Reset(0);
    t.SetTarget(3);  // 1.5 s
    // duration is distance over rate: 3 / 2.
    EXPECT_FLOAT_EQ(t.duration, 1.5f);
    EXPECT_EQ(t.Advance(1.f), vok::eTweenStep::Moving);
    EXPECT_FLOAT_EQ(t.current, 2.f);
    // One more second would reach 4; Advance stops at the target and reports Arrived.
    EXPECT_EQ(t.Advance(1.f), vok::eTweenStep::Arrived);
    EXPECT_EQ(t.current, 3.f);
    // Once arrived, every further Advance reports Idle.
    EXPECT_EQ(t.Advance(1.f), vok::eTweenStep::Idle);
    EXPECT_FALSE(t.IsRunning());

    t.SetTarget(3);  // no distance: snaps, stays idle
    // The target equals the current value: zero distance gives zero duration.
    EXPECT_EQ(t.duration, 0.f);
    EXPECT_EQ(t.Advance(0.1f), vok::eTweenStep::Idle);

    vok::cVecTween v;
    v.rate = 1;
    v.Reset({0, 0, 0});
    v.SetTarget({0, 4, 0});
    v.Advance(1);
    v.SetRate(2);  // continues from (0,1,0) at the new rate: 1.5 s left
    EXPECT_FLOAT_EQ(v.duration, 1.5f);
    // 2 s covers the 1.5 s left, so the vector ends exactly on the target.
    EXPECT_EQ(v.Advance(2), vok::eTweenStep::Arrived);
    EXPECT_EQ(v.current, vec3(0, 4, 0));
}

}  // namespace
