// The contact pass: one contact per mover, nearest first, removal at safe
// points, no tunnelling, and a broad phase that changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "game/level/contactpass.h"
#include "probes.h"

namespace {

class ContactTest : public ProbeLevel {
protected:
    cProbe* Brick(const vec3& at, const vec3& size = {6, 3, 3}) {
        return (new cProbe(&L(), e_TypeBrick))->Box(size)->At(at)->Group(eCollisionGroup::Obstacle);
    }
};

TEST_F(ContactTest, OneContactPerMoverWithTheNearestObstacle) {
    // The far brick is listed first; the mover sweeps through both.
    cProbe* far = Brick({0, 20, 0});
    cProbe* near = Brick({0, 10, 0});
    auto* ball = (new cProbe(&L(), e_TypeBall))->Sphere(1)->Group(eCollisionGroup::Mover);
    ball->Move({0, 30, 0});
    L().DetectCollisions();
    EXPECT_EQ(ball->m_Hits, std::vector<cObject::tHandle>{near->GetHandle()});
    EXPECT_EQ(near->m_Hits, std::vector<cObject::tHandle>{ball->GetHandle()});
    EXPECT_TRUE(far->m_Hits.empty());
    // The motion is committed: the next pass tests the ball at rest, touching nothing.
    EXPECT_EQ(ball->GetPrevious(), ball->GetWorld());
    L().DetectCollisions();
    EXPECT_EQ(ball->m_Hits.size(), 1u);
}

TEST_F(ContactTest, TwoMoversMeetOnTheEarlierOnesTurn) {
    auto* a = (new cProbe(&L()))->Sphere(1)->At({0, 0, 0})->Group(eCollisionGroup::Mover);
    auto* b = (new cProbe(&L()))->Sphere(1)->At({1.5f, 0, 0})->Group(eCollisionGroup::Mover);
    L().DetectCollisions();
    EXPECT_EQ(a->m_Hits, std::vector<cObject::tHandle>{b->GetHandle()});
    EXPECT_EQ(b->m_Hits, std::vector<cObject::tHandle>{a->GetHandle()});  // as the hit party only
    // A mover can still be hit by several others in one pass.
    auto* c = (new cProbe(&L()))->Sphere(1)->At({-1.5f, 0, 0})->Group(eCollisionGroup::Mover);
    a->SetCollisionGroup(eCollisionGroup::None);
    a->SetCollisionGroup(eCollisionGroup::Mover);  // now listed last
    L().DetectCollisions();
    EXPECT_EQ(a->m_Hits.size(), 3u);
    EXPECT_EQ(b->m_Hits.size(), 2u);
    EXPECT_EQ(c->m_Hits, std::vector<cObject::tHandle>{a->GetHandle()});
}

TEST_F(ContactTest, ObjectsWithoutBoundsOrUnwillingAreSkipped) {
    struct cShy : cProbe {
        using cProbe::cProbe;
        bool CanCollide(cObject* o) override { return o->GetType() != e_TypeBrick; }
    };
    Brick({0, 0, 0})->m_Solid = false;
    auto* shy = new cShy(&L());
    shy->Sphere(1)->Group(eCollisionGroup::Mover);
    cProbe* brick = Brick({0, 1, 0});
    L().DetectCollisions();
    EXPECT_TRUE(shy->m_Hits.empty());
    EXPECT_TRUE(brick->m_Hits.empty());
}

TEST_F(ContactTest, RemovedDuringUpdateStillCollidesThatFrame) {
    struct cDoomed : cProbe {
        cDoomed(cWorld* l, int* deaths) : cProbe(l, e_TypeBrick, deaths) {}
        void Update(float) override { Remove(); }
    };
    int deaths = 0;
    auto* brick = new cDoomed(&L(), &deaths);
    brick->Box({6, 3, 3})->At({0, 2, 0})->Group(eCollisionGroup::Obstacle);
    auto* ball = new cFlyer(&L(), {0, 1, 0}, 30);
    EXPECT_EQ(L().CountObjects(e_FamilyBrick), 1);
    L().Update(1 / 30.f);
    EXPECT_EQ(deaths, 1);
    ASSERT_EQ(ball->m_Hits.size(), 1u);
    EXPECT_EQ(L().GetObject(ball->m_Hits[0]), L().GetNullObject());
    EXPECT_EQ(L().CountObjects(0), 1);
}

TEST_F(ContactTest, ObjectsMadeOrRemovedByAContactJoinTheSamePass) {
    // Hitting the spawner makes a new mover right on top of the second brick.
    struct cSpawner : cProbe {
        using cProbe::cProbe;
        void OnCollide(cObject* other) override {
            cProbe::OnCollide(other);
            if (m_Child) return;
            m_Child = (new cProbe(GetLevel()))->Sphere(1)->At({50, 0, 0})->Group(eCollisionGroup::Mover);
            other->SetCollisionGroup(eCollisionGroup::None);  // the mover leaves during its own turn
        }
        cProbe* m_Child = nullptr;
    };
    auto* spawner = new cSpawner(&L(), e_TypeBrick);
    spawner->Box({4, 4, 4})->Group(eCollisionGroup::Obstacle);
    auto* ball = (new cProbe(&L()))->Sphere(1)->Group(eCollisionGroup::Mover);
    cProbe* target = Brick({50, 1, 0});
    L().DetectCollisions();
    EXPECT_EQ(ball->m_Hits.size(), 1u);
    ASSERT_NE(spawner->m_Child, nullptr);
    EXPECT_EQ(spawner->m_Child->m_Hits, std::vector<cObject::tHandle>{target->GetHandle()});
    // The mover rejoining in the same pass does not get a second turn.
    L().DetectCollisions();
    EXPECT_EQ(ball->m_Hits.size(), 1u);
}

// A mover deleted during the pass frees its slot for a mover made in the
// same pass: the newcomer still gets its turn.
TEST_F(ContactTest, AMoverInAReusedSlotGetsItsTurn) {
    struct cSwapper : cProbe {
        using cProbe::cProbe;
        void OnCollide(cObject* other) override {
            cProbe::OnCollide(other);
            if (m_Child || !m_Victim) return;
            delete m_Victim;
            m_Child = (new cProbe(GetLevel()))->Sphere(1)->At({50, 0, 0})->Group(eCollisionGroup::Mover);
        }
        cProbe* m_Victim = nullptr;
        cProbe* m_Child = nullptr;
    };
    auto* early = (new cProbe(&L()))->Sphere(1)->At({-50, 0, 0})->Group(eCollisionGroup::Mover);
    const cObject::tHandle earlyHandle = early->GetHandle();
    auto* swapper = new cSwapper(&L(), e_TypeBrick);
    swapper->Box({4, 4, 4})->Group(eCollisionGroup::Obstacle);
    swapper->m_Victim = early;  // moves first, meets nothing, then goes
    auto* ball = (new cProbe(&L()))->Sphere(1)->Group(eCollisionGroup::Mover);
    cProbe* target = Brick({50, 1, 0});
    L().DetectCollisions();
    EXPECT_EQ(ball->m_Hits, std::vector<cObject::tHandle>{swapper->GetHandle()});
    ASSERT_NE(swapper->m_Child, nullptr);
    ASSERT_EQ(cWorld::tObjects::SlotOf(swapper->m_Child->GetHandle()), cWorld::tObjects::SlotOf(earlyHandle));
    EXPECT_EQ(swapper->m_Child->m_Hits, std::vector<cObject::tHandle>{target->GetHandle()});
}

// Speeds (units per second) and directions (degrees from the x axis) against
// a thin brick and a wide wall, stepped at 30 Hz. A ball that stops where it
// is met must never get past the middle of the obstacle, at any speed.
TEST_F(ContactTest, FastBallsNeverPassThroughThinBricksOrWalls) {
    const float speeds[] = {10, 40, 48, 60, 75, 120, 500, 3000};
    const float angles[] = {15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165};
    struct sTarget {
        const char* what;
        vec3 size;
        float turn;  // radians about z
    };
    const sTarget targets[] = {{"thin brick", {6, 0.2f, 3}, 0},
                               {"wall", {200, 2, 3}, 0},
                               {"tilted thin brick", {6, 0.2f, 3}, 0.4f}};
    struct cStopper : cFlyer {
        using cFlyer::cFlyer;
        void OnCollide(cObject* other) override {
            cProbe::OnCollide(other);
            SetPosition(GetPrevious().Translation());
            m_Speed = 0;
        }
    };
    for (const sTarget& t : targets)
        for (float speed : speeds)
            for (float angle : angles) {
                L().ClearObjects();
                const vec3 centre(0, 30, 0);
                const mat4 M = mat4::RotationZ(t.turn) * mat4::Translate(centre);
                auto* target = new cProbe(&L(), e_TypeWall);
                target->Box(t.size)->Group(eCollisionGroup::Obstacle);
                target->SetPosition(centre);
                const float a = angle * vok::kPi / 180;
                const vec3 dir(std::cos(a), std::sin(a), 0);
                // Bricks are hit in their middle; the wall anywhere.
                auto* ball = new cStopper(&L(), dir, speed, 1);
                ball->SetPosition(centre - dir * 25);
                static_cast<vok::cBox*>(target->GetBound(0))->SetPlacements({mat4::RotationZ(t.turn)});
                // Which side of the obstacle the ball comes from.
                const vec3 normal = TransformVector({0, 1, 0}, M);
                const float side = Dot(ball->GetPosition() - centre, normal) < 0 ? 1.f : -1.f;
                for (int frame = 0; frame < 200 && ball->m_Hits.empty(); ++frame) {
                    L().Update(1 / 30.f);
                    ASSERT_LT(Dot(ball->GetPosition() - centre, normal) * side, 0)
                        << t.what << " speed " << speed << " angle " << angle << " frame " << frame;
                }
                EXPECT_EQ(ball->m_Hits.size(), 1u) << t.what << " speed " << speed << " angle " << angle;
            }
}

// With the game's own bounce (contact found in fifths of the motion), a ball
// at any speed the balance allows (up to 60 units per second, and a margin
// beyond) bounces back off a thin brick and never ends on its far side.
TEST_F(ContactTest, BouncingBallsStayOnTheirSideAtBalanceSpeeds) {
    const float speeds[] = {40, 41.5f, 48, 60, 90};
    for (float speed : speeds)
        for (float angle = 20; angle <= 160; angle += 10) {
            L().ClearObjects();
            cProbe* brick = Brick({0, 30, 0}, {6, 0.2f, 3});
            const float a = angle * vok::kPi / 180;
            auto* ball = new cFlyer(&L(), {std::cos(a), std::sin(a), 0}, speed, 1);
            ball->SetPosition(brick->GetPosition() - ball->m_Dir * 20);
            for (int frame = 0; frame < 90; ++frame) {
                L().Update(1 / 30.f);
                ASSERT_LT(ball->GetPosition().y, 30) << "speed " << speed << " angle " << angle;
            }
            // A ball that ends its bounce still touching the brick meets it
            // again while leaving, which does not turn it.
            EXPECT_GE(ball->m_Hits.size(), 1u) << "speed " << speed << " angle " << angle;
            EXPECT_LT(ball->m_Dir.y, 0) << "speed " << speed << " angle " << angle;
        }
}

// A busy field stepped twice, once with the broad phase and once testing
// every pair: the same contacts in the same order, frame by frame.
TEST_F(ContactTest, BroadPhaseChangesNoContact) {
    struct cBreakable : cProbe {
        using cProbe::cProbe;
        void OnCollide(cObject* other) override {
            cProbe::OnCollide(other);
            if (++m_Count == 3) m_Solid = false;  // destroyed: no more bounds
        }
        int m_Count = 0;
    };
    auto run = [](bool broad) {
        cLevel level;
        level.SetState(e_LevelPlaying);
        uint32_t seed = 2024;
        auto rnd = [&seed](float lo, float hi) {
            seed = seed * 69069 + 1;
            return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
        };
        for (int i = 0; i < 120; ++i) {
            auto* o = new cBreakable(&level, e_TypeBrick);
            const float kind = rnd(0, 1);
            if (kind < 0.6f)
                o->Box({rnd(2, 7), rnd(1, 3), 3}, mat4::RotationZ(rnd(-0.5f, 0.5f)));
            else if (kind < 0.9f)
                o->Sphere(rnd(0.5f, 3));
            else
                o->Box({rnd(2, 4), rnd(1, 2), 3})->Box({1, 1, 1}, mat4::Translate({0, 2, 0}));
            o->At({rnd(-45, 45), rnd(-25, 70), 0})->Group(eCollisionGroup::Obstacle);
        }
        std::vector<cFlyer*> flyers;
        for (int i = 0; i < 80; ++i) {
            const float a = rnd(0, 2 * vok::kPi);
            auto* f = new cFlyer(&level, {std::cos(a), std::sin(a), 0}, rnd(20, 400), rnd(0.5f, 1.5f));
            f->m_Broad = broad;
            if (i % 7 == 0) f->Box({1, 1, 1});  // a second bound
            f->SetPosition({rnd(-45, 45), rnd(-25, 70), 0});
            flyers.push_back(f);
        }
        std::vector<std::tuple<int, cObject::tHandle, cObject::tHandle>> contacts;
        for (int frame = 0; frame < 60; ++frame) {
            level.Update(1 / 30.f);
            for (cFlyer* f : flyers) {
                for (auto h : f->m_Hits) contacts.emplace_back(frame, f->GetHandle(), h);
                f->m_Hits.clear();
            }
        }
        return contacts;
    };
    const auto with = run(true), without = run(false);
    EXPECT_GT(with.size(), 200u);
    EXPECT_EQ(with, without);
}

// The pass needs only an object list: here it runs over objects that never
// joined the level's own groups, and the level's pass does not see them.
TEST_F(ContactTest, ThePassRunsOnItsOwnOverAnyObjectList) {
    auto* brick = (new cProbe(&L(), e_TypeBrick))->Box({6, 3, 3})->At({0, 10, 0});
    auto* ball = (new cProbe(&L(), e_TypeBall))->Sphere(1);
    ball->Move({0, 30, 0});
    L().DetectCollisions();
    EXPECT_TRUE(ball->m_Hits.empty());

    cContactPass pass(L().GetObjectList());
    pass.Join(eCollisionGroup::Obstacle, brick->GetHandle());
    pass.Join(eCollisionGroup::Mover, ball->GetHandle());
    pass.Join(eCollisionGroup::None, brick->GetHandle());  // ignored
    pass.Run();
    EXPECT_EQ(ball->m_Hits, std::vector<cObject::tHandle>{brick->GetHandle()});
    EXPECT_EQ(brick->m_Hits, std::vector<cObject::tHandle>{ball->GetHandle()});
    // Once the ball leaves, the pass no longer offers it a contact.
    pass.Leave(eCollisionGroup::Mover, ball->GetHandle());
    ball->Move({0, -30, 0});
    pass.Run();
    EXPECT_EQ(ball->m_Hits.size(), 1u);
}

}  // namespace
