// Cost of one game frame (Tick and Update) of the two special modes: a boss
// level in normal play (a boss roaming and attacking, one ball in flight, a
// row of prize bricks) and a scroller stage in full swing (formations
// gliding down, the bat's machine gun firing into them). The boss cannot
// die and the player has lives to spare; the stage runs as the menu
// background (no clock, bricks at the bottom vanish), so neither ends while
// the benchmark runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/base/inputevent.h"
#include "engine/base/tick.h"
#include "engine/physics/body.h"
#include "engine/physics/bound.h"
#include "game/level/impact.h"
#include "game/level/scroller.h"
#include "game/level/simulate.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/boss.h"
#include "game/rules/random.h"

namespace {

constexpr float kDt = vok::kTickTime;
constexpr const char* kField = "-45,-30 -45,70 45,70 45,-30";

class cBenchHost : public cLevelHost {
public:
    const cBalance& GetBalance() override { return m_Balance; }
    cBalance m_Balance;
};

// The boss bodies: a hull, two hands and every weapon muzzle, so that each
// kind finds all the parts its attacks use (no meshes are loaded here).
void RegisterBossBodies() {
    struct sPart {
        const char* name;
        vec3 at, size;
    };
    const sPart parts[] = {
        {"base", {0, 0, 4}, {12, 12, 6}},    {"l_hand", {5, 8, 4}, {4, 2, 2}},
        {"r_hand", {5, -8, 4}, {4, 2, 2}},   {"gun00", {7, 2, 2}, {3, 1, 1}},
        {"gun01", {7, -2, 2}, {3, 1, 1}},    {"laser00", {3, 3, 8}, {4, 1, 1}},
        {"laser01", {3, -3, 8}, {4, 1, 1}},  {"shell00", {-4, 2, 8}, {2, 2, 2}},
        {"shell01", {-4, -2, 8}, {2, 2, 2}},
    };
    for (const char* name : {"boss01", "boss02", "boss03", "boss04", "boss05"}) {
        auto body = std::make_unique<vok::cBody>();
        body->SetName(name);
        for (const sPart& p : parts) {
            auto* box = new vok::cBox(p.name, body.get(), p.size);
            box->SetPlacements({mat4::Translate(p.at)});
        }
        vok::GetBodies()->Add(std::move(body));
    }
}

struct sBodies {
    sBodies() {
        vok::CreateBodyManager();
        RegisterBossBodies();
        PrepareBodies({"brick"}, "bat01");
    }
    ~sBodies() { vok::DestroyBodyManager(); }
};

// A boss level as the first theme ships it, at medium difficulty: the boss
// of `token`, a row of prize bricks above it, one ball. A ball left on the
// bat after a lost life is launched again at once.
void BM_BossLevelTick(benchmark::State& state, const char* token) {
    sBodies bodies;
    cBenchHost host;
    SetBalancePreset(host.m_Balance, 1);
    host.GetPlayer().m_Difficulty = 1;
    host.GetPlayer().m_Lives = 1000000;
    SetRandomSeed(9);
    cImpact level;
    level.SetHost(&host);
    level.AddWall(kField);
    level.AddBat("bat01");
    for (int i = 0; i < 6; ++i)
        level.AddBrick(std::to_string(-30 + 12 * i) + ",64,0,brick,glaze,16777215,0,1,0");
    auto* boss = static_cast<cBoss*>(level.GetObject(level.AddBoss(token)));
    boss->SetMaxDamage(1e9f);
    level.PlaceBosses();
    level.SetState(e_LevelStart);
    const int fire = vok::ButtonCode(vok::eMouseButton::Left);
    auto frame = [&] {
        if (cBat* bat = level.GetBat(); bat && !bat->GetHeldBalls().empty()) {
            level.OnInput(vok::e_InputButtonDown, fire);
            level.OnInput(vok::e_InputButtonUp, fire);
        }
        level.Tick();
        level.Update(kDt);
    };
    // Past the boss's first attacks.
    for (int i = 0; i < 300; ++i) frame();
    for (auto _ : state) frame();
    state.counters["objects"] = level.CountObjects(0);
    state.counters["boss_state"] = boss->GetState();
}
BENCHMARK_CAPTURE(BM_BossLevelTick, crab_01, "01")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BossLevelTick, bomber_021, "021")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BossLevelTick, heavy_05, "05")->Unit(benchmark::kMicrosecond);

// A stage with six formations of six bricks, the gun always firing (its
// ammunition topped up when spent): about five formations in the field at
// once, tens of bullets in flight.
void BM_ScrollerBusiestTick(benchmark::State& state) {
    sBodies bodies;
    cBenchHost host;
    SetBalancePreset(host.m_Balance, 1);
    host.GetPlayer().m_Lives = 1000000;
    SetRandomSeed(11);
    cScroller level;
    level.SetHost(&host);
    level.AddWall(kField);
    level.AddBat("bat01");
    for (int f = 0; f < 6; ++f) {
        std::string group = std::to_string(f + 1) + " formation 0";
        for (int i = 0; i < 6; ++i) {
            level.AddBrick(std::to_string(6 * (i % 3)) + "," + std::to_string(60 - 3 * (i / 3)) +
                           ",0,brick,glaze,16777215,0,2,0");
            group += " " + std::to_string(6 * f + i);
        }
        level.AddGroup(group, {});
    }
    StartScrollerStage(level, cScroller::kStageTime);
    level.SetMenuBackground(true);
    level.SetState(e_LevelStart);
    const int fire = vok::ButtonCode(vok::eMouseButton::Left);
    int ticks = 0;
    auto frame = [&] {
        cBat* bat = level.GetBat();
        if (bat && bat->GetGunAmmo() < 1) level.OnBonus(e_BonusGun);
        // The bat sweeps the field and keeps the trigger down.
        if (bat && ++ticks % 15 == 0) {
            level.SteerBat(40 * std::sin(ticks * 0.05f));
            level.OnInput(vok::e_InputButtonUp, fire);
            level.OnInput(vok::e_InputButtonDown, fire);
        }
        level.Tick();
        level.Update(kDt);
    };
    // Until the field has filled.
    for (int i = 0; i < 900; ++i) frame();
    for (auto _ : state) frame();
    state.counters["formation_bricks"] = level.CountFormationBricks();
    state.counters["objects"] = level.CountObjects(0);
}
BENCHMARK(BM_ScrollerBusiestTick)->Unit(benchmark::kMicrosecond);

}  // namespace
