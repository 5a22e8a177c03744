#include "game/effects/particles.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/effects/particlepool.h"
#include "game/rules/random.h"

namespace {

const cParticlePool& Pool(const cParticleSystem& fx, ePool id) { return *fx.GetPool(id); }

// A camera looking down -z: right is +x, up is +y.
void FaceZ(cParticleSystem& fx) { fx.SetBillboard({1, 0, 0}, {0, 1, 0}); }

TEST(Particles, ContinuousEmitterCarriesTheFractionAndSwitchesOffAndOn) {
    cParticleSystem fx;
    sEmitterHandle h = fx.MakeTrail(8);
    fx.SetLifeRange(h, 100, 100);
    std::vector<int> emitted;
    int before = 0;
    for (int step = 0; step < 6; ++step) {
        fx.Update(3.f / 16);
        const int now = Pool(fx, ePool::Smoke).CountLive();
        emitted.push_back(now - before);
        before = now;
    }
    EXPECT_EQ(emitted, (std::vector<int>{1, 2, 1, 2, 1, 2}));

    EXPECT_TRUE(fx.IsOn(h));
    fx.SwitchOff(h);
    EXPECT_FALSE(fx.IsOn(h));
    fx.Update(1);
    EXPECT_EQ(Pool(fx, ePool::Smoke).CountLive(), before);
    fx.SwitchOn(h);
    EXPECT_TRUE(fx.IsOn(h));
    fx.Update(1);  // 8 a second again
    EXPECT_EQ(Pool(fx, ePool::Smoke).CountLive(), before + 8);
    fx.ReleaseEmitter(h);
    EXPECT_TRUE(h.IsNull());
}

TEST(Particles, BurstFillsTheLowestFreeSlotsReleasesItselfAndDies) {
    cParticleSystem fx;
    FaceZ(fx);
    fx.MakeExplosion(4, 0, 2, 2, {1, 2, 3});
    const cParticlePool& pool = Pool(fx, ePool::Explosion);
    EXPECT_EQ(pool.GetEmitterCount(), 1);
    fx.Update(0.01f);
    for (int i = 0; i < 4; ++i) EXPECT_GT(pool.GetSlots()[static_cast<size_t>(i)].lifeLeft, 0) << i;
    EXPECT_EQ(pool.CountLive(), 4);
    EXPECT_EQ(pool.GetQuadCount(), 0);  // new particles get their quads next step
    EXPECT_EQ(pool.GetEmitterCount(), 1);
    fx.Update(0.01f);
    EXPECT_EQ(pool.GetEmitterCount(), 0);  // deleted at the start of the next update
    EXPECT_EQ(pool.GetQuadCount(), 4);
    EXPECT_EQ(pool.CountLive(), 4);  // and emitted nothing more

    // Life 1.28: the step in which a particle dies still writes an empty quad.
    fx.Update(1.25f);
    EXPECT_EQ(pool.CountLive(), 4);
    fx.Update(0.05f);
    EXPECT_EQ(pool.CountLive(), 0);
    EXPECT_EQ(pool.GetQuadCount(), 4);
    const sParticleVertex& a = pool.GetVertices()[0];
    const sParticleVertex& d = pool.GetVertices()[5];
    EXPECT_EQ(a.x, d.x);
    EXPECT_EQ(a.y, d.y);
    fx.Update(0.05f);
    EXPECT_EQ(pool.GetQuadCount(), 0);
    EXPECT_EQ(pool.GetHighWater(), 0);
}

TEST(Particles, FullPoolHandsOutFreeSlotsInTurnAndDropsTheRest) {
    cParticleSystem fx;
    // 529 of the explosion pool's 533 slots stay busy for a long time.
    fx.MakeExplosion(529, 0, 1, 1, {});
    fx.Update(0.01f);
    ASSERT_EQ(Pool(fx, ePool::Explosion).CountLive(), 529);
    // Two bursts of 3 meet 4 free slots: 2 each, in turn; the bursts keep
    // their full count and try again at the next update.
    fx.MakeExplosion(3, 0, 5, 5, {});
    fx.MakeExplosion(3, 0, 7, 7, {});
    fx.Update(0.01f);
    const cParticlePool& pool = Pool(fx, ePool::Explosion);
    ASSERT_EQ(pool.CountLive(), 533);
    int five = 0, seven = 0;
    for (size_t i = 529; i < 533; ++i) {
        five += pool.GetSlots()[i].size == 5;
        seven += pool.GetSlots()[i].size == 7;
    }
    EXPECT_EQ(five, 2);
    EXPECT_EQ(seven, 2);
    EXPECT_EQ(pool.GetEmitterCount(), 2);  // still due: kept

    // A burst larger than the pool fills it and leaves nothing out of bounds.
    cParticleSystem big;
    big.MakeSparks({}, 5000, 1, 0.25f, 0.3f);
    for (int i = 0; i < 3; ++i) big.Update(0.01f);
    EXPECT_EQ(Pool(big, ePool::Spark).CountLive(), 1600);
    EXPECT_EQ(Pool(big, ePool::Spark).GetQuadCount(), 1600);
}

// F16: a level clears the shared system while objects of another level still
// hold handles. The handles must turn inert, and must not reach the emitters
// that later take their slots.
TEST(Particles, StaleHandlesAfterReleaseOrClearNameNothing) {
    cParticleSystem fx;
    sEmitterHandle kept = fx.MakeTrail(16);
    sEmitterHandle copy = kept;
    fx.MoveEmitter(kept, {1, 1, 1});
    fx.Update(0.25f);
    fx.Clear();
    EXPECT_FALSE(fx.IsLive(copy));
    EXPECT_EQ(fx.CountLive(), 0);
    // The new emitter reuses the slot, with another generation.
    sEmitterHandle fresh = fx.MakeTrail(16);
    EXPECT_EQ(fresh.slot, copy.slot);
    EXPECT_NE(fresh.generation, copy.generation);
    fx.SwitchOff(copy);
    fx.SetLifeRange(copy, 9, 9);
    fx.ReleaseEmitter(copy);  // the late owner lets go: nothing happens
    EXPECT_TRUE(copy.IsNull());
    EXPECT_TRUE(fx.IsOn(fresh));
    fx.Update(0.25f);
    EXPECT_EQ(Pool(fx, ePool::Smoke).GetEmitterCount(), 1);
    EXPECT_EQ(Pool(fx, ePool::Smoke).CountLive(), 4);
    EXPECT_GE(Pool(fx, ePool::Smoke).GetSlots()[0].life, 1.f);  // not the stale 9
    EXPECT_LE(Pool(fx, ePool::Smoke).GetSlots()[0].life, 2.f);

    // Release: the emitter goes at the next update; a second release of a
    // copy of the old handle is harmless too.
    sEmitterHandle again = fresh;
    fx.ReleaseEmitter(fresh);
    fx.Update(0.1f);
    EXPECT_EQ(Pool(fx, ePool::Smoke).GetEmitterCount(), 0);
    fx.ReleaseEmitter(again);
    EXPECT_FALSE(fx.IsLive(again));
    // A handle of another pool's slot does not reach this pool's emitter.
    sEmitterHandle tail = fx.MakeTail(10);
    sEmitterHandle forged = tail;
    forged.pool = ePool::Smoke;
    EXPECT_FALSE(fx.IsLive(forged));
    EXPECT_TRUE(fx.IsLive(tail));

    // The menu's set has the smoke pool alone; other makers give null handles.
    cParticleSystem menu(eParticleSet::Menu);
    EXPECT_TRUE(menu.MakeShine(20).IsNull());
    EXPECT_FALSE(menu.MakeMenuTrail(16).IsNull());
    menu.MakeExplosion(3, 0, 1, 1, {});
    menu.Update(0.125f);
    EXPECT_EQ(menu.CountLive(), 2);
}

TEST(Particles, QuadsFadeRampAndPlayTheAtlas) {
    cParticleSystem fx;
    FaceZ(fx);
    // Fade by life: 0.5 s left gives alpha 127; corners at +-size on x and y.
    sEmitterHandle smoke = fx.MakeTrail(1);
    fx.SetLifeRange(smoke, 1, 1);
    fx.SetSizeRange(smoke, 2, 2);
    fx.MoveEmitter(smoke, {10, 20, 30});
    fx.Update(1);  // emitted
    fx.SwitchOff(smoke);
    fx.Update(0.5f);
    const sParticleVertex* v = Pool(fx, ePool::Smoke).GetVertices().data();
    EXPECT_EQ(v[0].color, 0x7FFFFFFFu);
    EXPECT_FLOAT_EQ(v[0].x, 8);
    EXPECT_FLOAT_EQ(v[0].y, 18);
    EXPECT_FLOAT_EQ(v[5].x, 12);
    EXPECT_FLOAT_EQ(v[5].y, 22);
    EXPECT_FLOAT_EQ(v[5].z, 30);
    EXPECT_EQ(v[1].u, 1);
    EXPECT_EQ(v[2].v, 1);

    // A ramp particle at half its life shows exactly the middle colour.
    sEmitterHandle tail = fx.MakeTail(1);
    fx.SetLifeRange(tail, 2, 2);
    fx.SetColors(tail, 0xFFFF0000, 0x8000FF00, 0x00000000);
    fx.Update(1);
    fx.SwitchOff(tail);
    fx.Update(1);
    EXPECT_EQ(Pool(fx, ePool::Tail).GetVertices()[0].color, 0x8000FF00u);
    EXPECT_EQ(ScaleColor(0x80FF4020, 0.5f), 0x407F2010u);
    EXPECT_EQ(ScaleColor(0x80FF4020, -1), 0u);
    EXPECT_EQ(AddColor(0x80FF4020, 0x90104020), 0xFFFF8040u);

    // Atlas: 25 frames a second over 8 x 4 cells, row 0 at the top.
    fx.MakeExplosion(1, 0, 1, 1, {});
    fx.Update(0.001f);
    struct {
        float age;
        float u, v;
    } const frames[] = {{0.02f, 0, 0.75f}, {0.3f, 7 / 8.f, 0.75f}, {0.33f, 0, 0.5f}, {1.27f, 7 / 8.f, 0}};
    float age = 0;
    for (const auto& f : frames) {
        fx.Update(f.age - age);
        age = f.age;
        const sParticleVertex& a = Pool(fx, ePool::Explosion).GetVertices()[0];
        EXPECT_FLOAT_EQ(a.u, f.u) << f.age;
        EXPECT_FLOAT_EQ(a.v, f.v) << f.age;
        EXPECT_EQ(a.color, 0xFFFFFFFFu);
    }
}

TEST(Particles, ShineRaysFollowTheirEmitterAndOutliveItsRelease) {
    cParticleSystem fx;
    FaceZ(fx);
    sEmitterHandle h = fx.MakeShine(16);
    fx.SetRayLength(h, 8);
    fx.MoveEmitter(h, {5, 5, 0});
    fx.Update(0.25f);
    const cParticlePool& pool = Pool(fx, ePool::Shine);
    ASSERT_EQ(pool.CountLive(), 4);
    for (int i = 0; i < 4; ++i) {
        const sParticle& p = pool.GetSlots()[static_cast<size_t>(i)];
        EXPECT_GE(p.length, 4);
        EXPECT_LT(p.length, 8);
        EXPECT_GE(p.lifeLeft, 0.5f);
        EXPECT_LT(p.lifeLeft, 1.5f);
    }
    fx.MoveEmitter(h, {-5, 0, 0});
    sEmitterHandle copy = h;
    fx.ReleaseShine(h);
    fx.Update(0.1f);
    EXPECT_EQ(pool.GetSlots()[0].position.x, -5);
    EXPECT_EQ(pool.GetEmitterCount(), 1);  // waits for its rays
    EXPECT_FALSE(fx.IsOn(h));
    for (int i = 0; i < 20; ++i) fx.Update(0.1f);
    EXPECT_EQ(pool.CountLive(), 0);
    EXPECT_EQ(pool.GetEmitterCount(), 0);
    EXPECT_FALSE(fx.IsLive(copy));
}

// Purely visual randomness never touches the game's generator.
TEST(Particles, NeverDrawFromTheGamesGenerator) {
    SetRandomSeed(77);
    const int expected = RandomBits();
    SetRandomSeed(77);
    cParticleSystem fx;
    sEmitterHandle h = fx.MakeTrail(200);
    fx.SetVelocitySpread(h, 1);
    fx.MakeSparks({}, 30, 1, 0.2f, 0.3f);
    fx.MakeShine(50);
    for (int i = 0; i < 10; ++i) fx.Update(0.05f);
    EXPECT_EQ(RandomBits(), expected);
}

}  // namespace
