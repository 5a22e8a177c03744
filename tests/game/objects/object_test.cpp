// The object model: handles, queries, stepping, removal and motion.
#include <gtest/gtest.h>

#include "probes.h"

namespace {

using ObjectTest = ProbeLevel;

TEST_F(ObjectTest, HandlesResolveToTheNullObjectOnceStale) {
    cObject* null = L().GetNullObject();
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(L().GetObject(0), null);
    EXPECT_FALSE(L().IsObject(0));
    EXPECT_EQ(L().CountObjects(0), 0);
    EXPECT_EQ(null->GetBoundCount(), 0u);

    int deaths = 0;
    auto* a = new cProbe(&L(), e_TypeObject, &deaths);
    auto* b = new cProbe(&L(), e_TypeObject, &deaths);
    const cObject::tHandle ha = a->GetHandle(), hb = b->GetHandle();
    EXPECT_NE(ha, 0u);
    EXPECT_NE(hb, 0u);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(L().GetObject(hb), b);
    EXPECT_EQ(L().GetObject(77), null);
    // Removing twice deletes once; the handle then names the null object,
    // also once a new object has taken its slot.
    a->Remove();
    a->Remove();
    EXPECT_EQ(L().GetObject(ha), a);  // still alive until the flush
    L().FlushRemovals();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(L().GetObject(ha), null);
    EXPECT_FALSE(L().IsObject(ha));
    EXPECT_TRUE(L().IsObject(hb));
    auto* c = new cProbe(&L());
    const cObject::tHandle hc = c->GetHandle();
    EXPECT_EQ(cWorld::tObjects::SlotOf(hc), cWorld::tObjects::SlotOf(ha));
    EXPECT_EQ(L().GetObject(ha), null);
    EXPECT_EQ(L().CountObjects(0), 2);
    // Queuing the stale handle neither marks nor removes the slot's new object.
    L().ScheduleRemove(ha);
    EXPECT_FALSE(L().IsQueued(hc));
    EXPECT_EQ(L().CountObjects(0), 2);
    L().FlushRemovals();
    EXPECT_EQ(L().GetObject(hc), c);
    EXPECT_EQ(deaths, 1);

    L().ClearObjects();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(L().GetNullObject(), null);
    EXPECT_EQ(L().CountObjects(0), 0);
    EXPECT_EQ(L().GetObject(hb), null);
    // An old handle never names an object made after the clear, though the
    // new objects take the old slots.
    auto* d = new cProbe(&L());
    auto* e = new cProbe(&L());
    for (cObject::tHandle old : {ha, hb, hc}) {
        EXPECT_EQ(L().GetObject(old), null) << old;
        EXPECT_FALSE(L().IsObject(old)) << old;
    }
    EXPECT_EQ(L().GetObject(d->GetHandle()), d);
    EXPECT_EQ(L().GetObject(e->GetHandle()), e);
    EXPECT_EQ(L().GetObjectList().SlotCount(), 3u);
}

TEST_F(ObjectTest, TypeQueriesMatchFamiliesAndExactKinds) {
    const uint32_t types[] = {e_TypeBall, e_TypeBrick, e_TypeGate, e_TypeExplBrick, e_TypeRobot,
                              e_TypeGateRobot, e_TypeProvider, e_TypeBoss, e_TypeGuard, e_TypeBall,
                              e_TypeShell, e_TypeBomb};
    for (uint32_t t : types) new cProbe(&L(), t);
    struct sCase {
        uint32_t query;
        int count;
    };
    const sCase cases[] = {
        {0, 12},                                  // everything
        {e_TypeBall, 2},                          // exact
        {e_FamilyBrick, 3},                       // every brick kind
        {e_TypeGate, 1},                          // low bits set: exact
        {e_FamilyRobot, 5},                       // robots, gate robots, boss, walking robot
        {e_FamilyGateRobot, 4},                   // the bit is shared by bosses and walkers
        {e_FamilyBoss, 1},
        {e_FamilyShell, 2},
        {e_TypeGateRobot, 4},                     // a family id without low bits
        {e_TypeWall, 0},
    };
    for (const sCase& c : cases) EXPECT_EQ(L().CountObjects(c.query), c.count) << std::hex << c.query;

    // Walking a family skips objects queued for removal.
    L().GetObject(3)->Remove();  // the gate
    std::vector<uint32_t> seen;
    for (cObject* o : L().Objects(e_FamilyBrick)) seen.push_back(o->GetType());
    EXPECT_EQ(seen, (std::vector<uint32_t>{e_TypeBrick, e_TypeExplBrick}));
    // Walks nest: every pair of the two bricks left.
    int pairs = 0;
    for (cObject* a : L().Objects(e_FamilyBrick))
        for (cObject* b : L().Objects(e_FamilyBrick)) pairs += a != b;
    EXPECT_EQ(pairs, 2);
    EXPECT_EQ(L().CountObjects(e_FamilyBrick), 2);
    EXPECT_EQ(L().CountObjects(0), 12);  // type 0 counts queued objects too
    L().FlushRemovals();
    EXPECT_EQ(L().CountObjects(0), 11);
}

TEST_F(ObjectTest, StateStartsAtFirstTickAndStepsFollowListOrder) {
    struct cStepper : cProbe {
        cStepper(cWorld* l, std::vector<int>* log, int id) : cProbe(l), m_Log(log), m_Id(id) {}
        void Tick() override {
            cProbe::Tick();
            m_Log->push_back(m_Id);
            // An object made during the tick is stepped in the same pass.
            if (m_Id == 1) new cStepper(GetLevel(), m_Log, 3);
        }
        void Update(float) override { m_Log->push_back(-m_Id); }
        std::vector<int>* m_Log;
        int m_Id;
    };
    std::vector<int> log;
    auto* first = new cStepper(&L(), &log, 1);
    new cStepper(&L(), &log, 2);
    EXPECT_TRUE(first->IsIn(eObjectState::Created));
    L().Tick();
    EXPECT_TRUE(first->IsIn(eObjectState::Started));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    log.clear();
    L().SetState(e_LevelFinish);  // balls are not updated
    auto* ball = new cFlyer(&L(), {0, 1, 0}, 10);
    L().Update(0.1f);
    EXPECT_EQ(log, (std::vector<int>{-1, -2, -3}));
    EXPECT_EQ(ball->GetPosition(), vec3());
    L().SetState(e_LevelNone);  // no level running: nothing steps
    log.clear();
    L().Tick();
    L().Update(0.1f);
    EXPECT_TRUE(log.empty());
}

TEST_F(ObjectTest, MoveIsSweptAndSetPositionTeleports) {
    auto* o = new cProbe(&L());
    o->SetPosition({1, 2, 0});
    o->SetPosition({3, 4, 0});
    EXPECT_EQ(o->GetPrevious(), o->GetWorld());
    o->Move({1, 0, 0});
    EXPECT_EQ(o->GetPosition(), vec3(4, 4, 0));
    EXPECT_EQ(o->GetPrevious().Translation(), vec3(3, 4, 0));
    o->Move({1, 0, 0});
    EXPECT_EQ(o->GetPrevious().Translation(), vec3(3, 4, 0));  // sweeps add up until committed
    o->SetPosition({0, 0, 0});
    EXPECT_EQ(o->GetPrevious(), o->GetWorld());
    o->Move({0, 1, 0});
    o->CommitMotion();
    EXPECT_EQ(o->GetPrevious(), o->GetWorld());
}

TEST_F(ObjectTest, TryMoveStaysInsideTheField) {
    struct cFieldLevel : cLevel {
        bool IsInsideOutline(cObject*, const vec3& p) override { return p.y < 10; }
    } level;
    auto* wall = new cProbe(&level, e_TypeWall);
    auto* o = new cProbe(&level);
    EXPECT_TRUE(o->TryMove({0, 20, 0}));  // no field wall: anywhere
    o->SetPosition({0, 0, 0});
    level.SetFieldWall(wall->GetHandle());
    EXPECT_TRUE(o->TryMove({0, 5, 0}));
    EXPECT_FALSE(o->TryMove({0, 5, 0}));
    EXPECT_EQ(o->GetPosition(), vec3(0, 5, 0));
    wall->Remove();
    level.FlushRemovals();
    EXPECT_FALSE(level.IsInsideField({0, 0, 0}));  // the wall is gone
}

TEST_F(ObjectTest, CollisionGroupsFollowTheObject) {
    auto* ball = (new cProbe(&L()))->Sphere(1)->Group(eCollisionGroup::Mover);
    auto* brick = (new cProbe(&L()))->Box({4, 2, 2})->At({0, 1.5f, 0})->Group(eCollisionGroup::Obstacle);
    L().DetectCollisions();
    ASSERT_EQ(ball->m_Hits.size(), 1u);
    EXPECT_EQ(brick->m_Hits, std::vector<cObject::tHandle>{ball->GetHandle()});
    // Out of the group: no contact.
    brick->SetCollisionGroup(eCollisionGroup::None);
    L().DetectCollisions();
    EXPECT_EQ(ball->m_Hits.size(), 1u);
    brick->SetCollisionGroup(eCollisionGroup::Obstacle);
    brick->SetCollisionGroup(eCollisionGroup::Obstacle);  // joining twice lists it once
    L().DetectCollisions();
    EXPECT_EQ(ball->m_Hits.size(), 2u);
    EXPECT_EQ(brick->m_Hits.size(), 2u);
    // A deleted object leaves its group.
    brick->Remove();
    L().FlushRemovals();
    L().DetectCollisions();
    EXPECT_EQ(ball->m_Hits.size(), 2u);
}

}  // namespace
