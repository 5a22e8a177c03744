// Cost of one 30 Hz step of a running standard level (input-free Tick and
// Update), for a typical level and for a crowded one. The field is closed
// at the bottom and the bricks are very strong, so nothing is lost or won
// while the benchmark runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/tick.h"
#include "engine/physics/body.h"
#include "game/level/impact.h"
#include "game/level/simulate.h"
#include "game/objects/ball.h"
#include "game/rules/random.h"

namespace {

constexpr float kTick = vok::kTickTime;

std::string BrickLine(float x, float y) {
    return std::to_string(x) + "," + std::to_string(y) + ",0,brick,glaze,16777215,0,10000,0";
}

// columns x rows bricks of 6 x 3 from the top of the field down, and `balls`
// balls flying from the lower part of the field in random directions.
std::unique_ptr<cImpact> MakeLevel(int columns, int rows, int balls) {
    if (!vok::GetBodies()) PrepareBodies({"brick"}, "bat01");
    SetRandomSeed(12345);
    auto level = std::make_unique<cImpact>();
    level->AddWall("-45,-35 -45,70 45,70 45,-35 -44,-35");
    level->AddBat("bat01");
    const float left = -3.f * columns + 3;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) level->AddBrick(BrickLine(left + 6.f * c, 68.5f - 3.f * r));
    level->SetState(e_LevelPlaying);
    for (int i = 0; i < balls; ++i) {
        auto* ball = static_cast<cBall*>(level->GetObject(level->AddBall("")));
        ball->SetPosition(Random(-40, 40), Random(-20, 5), 0);
        ball->SetDirection(cBall::LimitAngle({Random(-1, 1), Random(-1, 1), 0}));
        ball->SetState(eBallState::Flying);
    }
    return level;
}

void Run(benchmark::State& state, int columns, int rows, int balls) {
    auto level = MakeLevel(columns, rows, balls);
    for (auto _ : state) {
        level->Tick();
        level->Update(kTick);
    }
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["balls"] = level->GetBallCount();
    state.counters["bricks"] = level->GetBrickCount();
}

void BM_TypicalLevelTick(benchmark::State& state) { Run(state, 10, 10, static_cast<int>(state.range(0))); }
BENCHMARK(BM_TypicalLevelTick)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_StressLevelTick(benchmark::State& state) { Run(state, 15, 20, 200); }
BENCHMARK(BM_StressLevelTick)->Unit(benchmark::kMicrosecond);

}  // namespace
