// Keyframe interpolation of model tracks: Kochanek-Bartels splines with the
// keyframer's end tangents, relative rotation keys, and the frame matrices
// that turn stored vertices about their pivot.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/read3ds_keys.h"
#include "support/near.h"

namespace vok {
namespace {

// Fills the key header in order (frame, tension, continuity, bias) and then the value; leaving all
// three spline parameters at zero is what makes two keys trace a straight line in the table below.
sVecKey Key(int frame, vec3 v, float tension = 0, float continuity = 0, float bias = 0) {
    return {{frame, tension, continuity, bias}, v};
}

using testsupport::ExpectNear;

// Expected values follow the Hermite form of the spline; for "full tension" both tangents vanish,
// so at frame 10 of 0..40 (t = 0.25) the blend is 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625 of the
// way to 40.
TEST(MeshKeyframes, VectorTracksFollowTheSplineTable) {
    const std::vector<sVecKey> line = {Key(0, {0, 0, 0}), Key(30, {30, 0, 0})};
    const std::vector<sVecKey> tense = {Key(0, {0, 0, 0}, 1), Key(40, {40, 0, 0}, 1)};
    // Inner tangent at frame 50 is half of (5,5,0) - (0,0,0) = (2.5,2.5,0), so the start tangent
    // is (6.25,-1.25,0); at t = 0.5 the point is 0.125 × (6.25,-1.25) + 0.5 × (5,0) - 0.125 ×
    // (2.5,2.5) = (2.96875,-0.46875).
    const std::vector<sVecKey> bend = {Key(0, {0, 0, 0}), Key(50, {5, 0, 0}), Key(100, {5, 5, 0})};
    // The middle key's neighbours are equal, so its tangent is zero and the start tangent is 1.5 ×
    // 10 = 15; at frame 5, 0.125 × 15 + 0.5 × 10 = 6.875.
    const std::vector<sVecKey> peak = {Key(0, {0, 0, 0}), Key(10, {10, 0, 0}), Key(20, {0, 0, 0})};
    struct sCase {
        const char* what;
        std::vector<sVecKey> keys;
        float frame;
        vec3 expected;
    } cases[] = {
        {"no keys give zero", {}, 7, {0, 0, 0}},
        {"one key holds everywhere", {Key(12, {1, 2, 3})}, 80, {1, 2, 3}},
        {"two plain keys are a straight line", line, 15, {15, 0, 0}},
        {"before the first key", line, -5, {0, 0, 0}},
        {"after the last key", line, 45, {30, 0, 0}},
        {"full tension eases in and out", tense, 10, {40 * 0.15625f, 0, 0}},
        // End tangent 1.5 x (5,0,0) - 0.5 x (2.5,2.5,0): the curve dips below y = 0.
        {"end keys use the keyframer's tangent", bend, 25, {2.96875f, -0.46875f, 0}},
        {"an inner key on a peak has a flat tangent", peak, 5, {6.875f, 0, 0}},
        {"a key's own frame gives its value", bend, 50, {5, 0, 0}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(EvalTrack(c.keys, c.frame), c.expected, 1e-4f);
    }
}

// Each key is {{frame}, axis, angle} and turns on from the previous key's result; the expectations
// are where the x axis lands, so the sign of a turn is checked as well as its size.
TEST(MeshKeyframes, RotationKeysAreRelativeAndClockwise) {
    const vec3 z(0, 0, 1);
    const std::vector<sRotKey> quarter = {{{0}, z, 0}, {{30}, z, kPi / 2}};
    const std::vector<sRotKey> steps = {{{0}, z, 0}, {{10}, z, kPi / 2}, {{20}, z, kPi / 2}};
    struct sCase {
        const char* what;
        std::vector<sRotKey> keys;
        float frame;
        vec3 imageOfX;
    } cases[] = {
        {"no keys turn nothing", {}, 5, {1, 0, 0}},
        {"a positive angle turns x towards -y", quarter, 30, {0, -1, 0}},
        {"half way turns half the angle", quarter, 15, {std::sqrt(0.5f), -std::sqrt(0.5f), 0}},
        {"relative keys add up", steps, 20, {-1, 0, 0}},
        {"past the last key all keys apply", steps, 99, {-1, 0, 0}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(TransformVector({1, 0, 0}, EvalRotation(c.keys, c.frame)), c.imageOfX, 1e-4f);
    }
}

// Base moves the pivot to the origin, the rotation turns about it and the position key (1,0,0)
// moves it back, so the pivot stays put while (2,0,0), one unit out, swings through angle a about
// it.
TEST(MeshKeyframes, FrameMatricesTurnAboutThePivotAndCountFrames) {
    const vec3 pivot(1, 0, 0);
    sObjectTracks tracks;
    tracks.position = {Key(0, pivot)};
    tracks.rotation = {{{0}, {0, 0, 1}, 0}, {{100}, {0, 0, 1}, kPi / 2}};
    // No scale keys: unit scale, not a collapsed object.
    const mat4 base = mat4::Translate(-pivot);
    // The last key sits at frame 100 and the count is 100, not 101, so frame index i is sampled at
    // frame i and frames[99] has turned 99/100 of the quarter.
    const int count = TrackFrameCount(tracks);
    ASSERT_EQ(count, 100);
    const std::vector<mat4> frames = MakeFrameMatrices(base, tracks, count);
    ASSERT_EQ(frames.size(), 100u);
    ExpectNear(TransformPoint({2, 0, 0}, frames[0]), {2, 0, 0}, 1e-4f);
    ExpectNear(TransformPoint(pivot, frames[99]), pivot, 1e-4f);
    const float a = -kPi / 2 * 99 / 100;
    ExpectNear(TransformPoint({2, 0, 0}, frames[99]), {1 + std::cos(a), std::sin(a), 0}, 1e-4f);
}

// Order shows in the result: scaling first takes (1,0,0) to (2,0,0), which turns to (0,2,0);
// turning first would give (0,1,0), which an x scale leaves at (0,1,0).
TEST(MeshKeyframes, ScaleAppliesBeforeRotation) {
    sObjectTracks tracks;
    tracks.scale = {Key(0, {2, 1, 1})};
    tracks.rotation = {{{0}, {0, 0, 1}, -kPi / 2}};  // x towards +y
    // A single key at frame 0 still yields one frame matrix, as the assert below requires.
    const std::vector<mat4> frames = MakeFrameMatrices(mat4(), tracks, TrackFrameCount(tracks));
    ASSERT_EQ(frames.size(), 1u);
    ExpectNear(TransformPoint({1, 0, 0}, frames[0]), {0, 2, 0}, 1e-4f);
}

}  // namespace
}  // namespace vok
