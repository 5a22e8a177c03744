// The level's contact pass over a full field: 300 bricks (a wall of 20 x 15
// bricks of 6 x 3) and 200 balls flying below and into it at 60 units per
// second, stepped at 30 Hz.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/physics/body.h"
#include "game/level/level.h"

namespace {

class cBrick : public cObject {
public:
    cBrick(cLevel* level, const vec3& at) : cObject(level) {
        new vok::cBox("brick", &m_Body, {6, 3, 3});
        SetPosition(at);
        SetCollisionGroup(eCollisionGroup::Obstacle);
    }
    uint32_t GetType() const override { return e_TypeBrick; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(int(i)); }
    unsigned GetBoundCount() const override { return 1; }
    vok::cBody m_Body;
};

// Flies straight, turns back on every contact, wraps around the field.
class cBall : public cObject {
public:
    cBall(cLevel* level, const vec3& at, const vec3& v, bool broad) : cObject(level), m_V(v), m_Broad(broad) {
        new vok::cSphere("ball", &m_Body, 1);
        SetPosition(at);
        SetCollisionGroup(eCollisionGroup::Mover);
    }
    uint32_t GetType() const override { return e_TypeBall; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(int(i)); }
    unsigned GetBoundCount() const override { return 1; }
    bool CanCollide(cObject* other) override { return other->GetType() != e_TypeBall; }
    bool UsesBoundContacts() const override { return m_Broad; }
    void Update(float dt) override {
        vec3 p = GetPosition() + m_V * dt;
        if (p.x < -62 || p.x > 62 || p.y < -30) {
            // Out of the field: back in at the other side; lost at the
            // bottom: served again upwards.
            if (p.y < -30) m_V.y = std::fabs(m_V.y);
            SetPosition({std::fmod(p.x + 186.f, 124.f) - 62.f, p.y < -30 ? -29.f : p.y, 0.f});
            return;
        }
        Move(m_V * dt);
    }
    void OnCollide(cObject*) override {
        // Back out of the brick and turn round.
        SetPosition(GetPrevious().Translation());
        m_V = -m_V;
        ++m_Contacts;
    }
    vec3 m_V;
    bool m_Broad;
    vok::cBody m_Body;
    static inline long m_Contacts = 0;
};

struct sField {
    cLevel level;
    explicit sField(bool broad) {
        level.SetState(e_LevelPlaying);
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 20; ++col) new cBrick(&level, {-57.f + col * 6, 10.f + row * 3, 0});
        uint32_t seed = 99;
        auto rnd = [&seed](float lo, float hi) {
            seed = seed * 69069 + 1;
            return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
        };
        for (int i = 0; i < 200; ++i) {
            const float a = rnd(0, 6.2831853f);
            // Balls fly in the open part of the field below the bricks.
            new cBall(&level, {rnd(-60, 60), rnd(-28, 7), 0}, vec3(std::cos(a), std::sin(a), 0) * 60, broad);
        }
    }
};

void Pass(benchmark::State& state, bool broad) {
    vok::CreateBodyManager();
    {
        sField field(broad);
        cBall::m_Contacts = 0;
        for (auto _ : state) field.level.Update(1 / 30.f);
        state.counters["contacts/pass"] = double(cBall::m_Contacts) / double(state.iterations());
        state.SetItemsProcessed(state.iterations());
    }
    vok::DestroyBodyManager();
}

void BM_ContactPass300x200(benchmark::State& state) { Pass(state, true); }
BENCHMARK(BM_ContactPass300x200)->Unit(benchmark::kMicrosecond);

// The same field with every pair tested, as a mover with its own contact
// test would be.
void BM_ContactPass300x200AllPairs(benchmark::State& state) { Pass(state, false); }
BENCHMARK(BM_ContactPass300x200AllPairs)->Unit(benchmark::kMicrosecond);

}  // namespace
