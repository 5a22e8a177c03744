// A standard level with 4 gates, 20 robots walking about and 3 moving brick
// groups (line, rotation, spline): the cost of one game frame (Tick and
// Update) in normal play, and of a stress frame in which every robot is hit
// by a ball at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/tick.h"
#include "engine/physics/body.h"
#include "game/level/impact.h"
#include "game/level/simulate.h"
#include "game/objects/ball.h"
#include "game/objects/robotkinds.h"
#include "game/rules/random.h"

namespace {

constexpr float kDt = vok::kTickTime;

class cBenchHost : public cLevelHost {
public:
    const cBalance& GetBalance() override { return m_Balance; }
    cBalance m_Balance;
};

struct sBenchLevel {
    cBenchHost host;
    std::unique_ptr<cImpact> level;

    sBenchLevel() {
        SetBalancePreset(host.m_Balance, 1);
        host.m_Balance.nGuardMax = host.m_Balance.nKamikazeMax = 10;
        // Kamikazes keep walking: a dive would end the run with the lives.
        host.m_Balance.fTimeKamikaze = 1e9f;
        host.GetPlayer().m_Lives = 1000000;
        SetRandomSeed(7);
        level = std::make_unique<cImpact>();
        level->SetHost(&host);
        level->AddWall("-45,-30 -45,70 45,70 45,-30");
        level->AddBat("bat01");
        for (int g = 0; g < 4; ++g)
            level->AddBrick(std::to_string(-36 + 24 * g) + ",60,0,brick,glaze,0,0,2,8,{0,0,30,30}");
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 12; ++col)
                level->AddBrick(std::to_string(-33 + 6 * col) + "," + std::to_string(30 + 3 * row) +
                                ",0,brick,glaze,255,0,1,0");
        level->AddGroup("1 4 0 0,0,0 10,0,0 4 5 6 7 8 9", {});
        level->AddGroup("2 8 1 0,35,0 16 17 18 19", {});
        level->AddGroup("3 6 0 0 28 29 30 31", {"0,0,0 6,-4,0 0,-8,0 -6,-4,0 0,0,0"});
        level->SetState(e_LevelStart);
        for (int i = 0; i < 20; ++i) {
            const auto h = level->AddRobot(i % 2 ? "guard" : "kamikaze");
            cObject* r = level->GetObject(h);
            r->SetPosition(-30.f + 3 * i, 10.f + (i % 5) * 2, 0);
        }
        // Until every robot walks.
        for (int i = 0; i < 60; ++i) Frame();
    }
    void Frame() {
        level->Tick();
        level->Update(kDt);
    }
};

void BM_TypicalFrame(benchmark::State& state) {
    vok::CreateBodyManager();
    PrepareBodies({"brick"}, "bat01");
    {
        sBenchLevel b;
        for (auto _ : state) b.Frame();
        state.counters["state"] = b.level->GetState();
        state.counters["objects"] = b.level->CountObjects(0);
        state.counters["robots"] = b.level->CountObjects(e_FamilyRobot);
    }
    vok::DestroyBodyManager();
}
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMicrosecond);

void BM_StressFrame(benchmark::State& state) {
    vok::CreateBodyManager();
    PrepareBodies({"brick"}, "bat01");
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<sBenchLevel>();
        // A ball just below every robot, flying at it.
        for (cObject* o : *b->level)
            if (o->IsType(e_FamilyRobot)) {
                auto* ball = static_cast<cBall*>(b->level->GetObject(b->level->cLevel::AddBall("")));
                ball->SetPosition(o->GetPosition() - vec3(0, 3, 0));
                ball->SetDirection(0, 1, 0);
                ball->SetSpeed(40);
                ball->SetState(eBallState::Flying);
            }
        state.ResumeTiming();
        b->Frame();
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
    vok::DestroyBodyManager();
}
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
