/*
 * Tests the break effect. A cBreak holds piece transforms set by slot, does nothing until a motion
 * physics is attached and Start is called, then moves and shrinks its pieces each tick until its
 * time runs out, drops them and goes idle. The second test checks which physics class
 * MakeBreakPhysics returns for each motion kind (kind 7 gives a fountain). It also checks one step
 * of fountain and radial flight, and that the same random seed replays the same flight.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/effects/breakphysics.h"
#include "game/rules/random.h"
#include "engine/base/tick.h"

namespace {

constexpr float kStep = vok::kTickTime;

// Length of the transform's first basis vector, read from elements 0..2; it tracks how far piece 0
// has shrunk.
float Size(const mat4& m) { return std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]); }

TEST(Break, RunsForItsTimeThenDropsItsPiecesAndIdles) {
    vok::cBreak pieces;
    EXPECT_EQ(pieces.Update(kStep), vok::eBreakStep::Idle);  // no motion
    pieces.SetPiece(0, mat4::Translate({1, 0, 0}));
    pieces.SetPiece(2, mat4::Translate({0, 1, 0}));  // a gap at 1
    pieces.Start(1.0f);
    EXPECT_FALSE(pieces.IsPieceActive(-1));  // nothing moves without a motion
    pieces.SetPhysics(MakeBreakPhysics(eBreakMotion::Radial));
    pieces.Start(1.0f);
    EXPECT_TRUE(pieces.IsPieceActive(-1));
    EXPECT_TRUE(pieces.IsPieceActive(2));
    EXPECT_FALSE(pieces.IsPieceActive(1));
    EXPECT_EQ(pieces.GetPiece(1), mat4());
    int ticks = 1;
    vok::eBreakStep result = vok::eBreakStep::Idle;
    float size = 1;
    // Each step is slightly longer than a tick, so float rounding cannot leave time over after 30
    // steps of the 1.0 s run. ticks starts at 1 so that the update returning Done is counted too.
    while ((result = pieces.Update(kStep * 1.0001f)) == vok::eBreakStep::Running) {
        size = Size(pieces.GetPiece(0));
        ++ticks;
    }
    EXPECT_EQ(result, vok::eBreakStep::Done);
    EXPECT_EQ(ticks, 30);
    // 29 steps of 29/30 seen before the last one dropped them.
    EXPECT_NEAR(size, std::pow(29.f / 30, 29), 0.01f);
    EXPECT_EQ(pieces.GetPieceCount(), 0);
    EXPECT_EQ(pieces.Update(kStep), vok::eBreakStep::Idle);
}

TEST(BreakPhysics, KindsAndHowPiecesFly) {
    const struct {
        int kind;
        bool radial, fountain, collapse;
    } kinds[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}, {7, false, true, false}};
    for (const auto& k : kinds) {
        const auto physics = MakeBreakPhysics(static_cast<eBreakMotion>(k.kind));
        EXPECT_EQ(dynamic_cast<cRadialPhysics*>(physics.get()) != nullptr, k.radial) << k.kind;
        EXPECT_EQ(dynamic_cast<cFountainPhysics*>(physics.get()) != nullptr, k.fountain) << k.kind;
        EXPECT_EQ(dynamic_cast<cCollapsPhysics*>(physics.get()) != nullptr, k.collapse) << k.kind;
    }
    // Fountain pieces leap up at 30..50 and fall back under -70 units/s^2.
    SetRandomSeed(11);
    for (int trial = 0; trial < 50; ++trial) {
        cFountainPhysics fountain;
        mat4 m;
        fountain.Init(0, m);
        const float up = fountain.GetState(0).velocity.z;
        EXPECT_GE(up, 30.f);
        EXPECT_LT(up, 50.f);
        fountain.Advance(kStep, 0, m);
        // Gravity lowers the velocity by 70 * kStep, while the position moved with the velocity
        // from before that step.
        EXPECT_NEAR(fountain.GetState(0).velocity.z, up - 70 * kStep, 1e-4f);
        EXPECT_NEAR(m.Translation().z, up * kStep, 1e-4f);
    }
    // Radial pieces head for the origin (with some jitter) and slow to 3/4.
    cRadialPhysics radial;
    radial.SetOrigin({0, 0, 0});
    mat4 m = mat4::Translate({10, 0, 0});
    radial.Init(0, m);
    const vec3 v = radial.GetState(0).velocity;
    EXPECT_LT(v.x, 0);
    EXPECT_GE(v.Length(), 40.f);
    EXPECT_LT(v.Length(), 80.f);
    radial.Advance(kStep, 0, m);
    EXPECT_NEAR(radial.GetState(0).velocity.Length(), v.Length() * 0.75f, 1e-3f);
    // The same seed gives the same flight.
    SetRandomSeed(5);
    const auto a = MakeBreakPhysics(eBreakMotion::Random);
    mat4 ma;
    a->Init(0, ma);
    // Reseeding before the second make lets both physics draw the same random numbers in Make,
    // Init and Advance.
    SetRandomSeed(5);
    const auto b = MakeBreakPhysics(eBreakMotion::Random);
    mat4 mb;
    b->Init(0, mb);
    for (int i = 0; i < 10; ++i) {
        a->Advance(kStep, 0, ma);
        b->Advance(kStep, 0, mb);
    }
    EXPECT_EQ(ma, mb);
}

}  // namespace
