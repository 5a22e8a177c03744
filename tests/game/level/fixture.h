// A standard level built headless for the level and object tests: a field
// 90 x 100 (x -45..45, y -30..70), the bat on the bottom line, the game's
// body shapes, and a host that records sounds and the end of the level.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/inputevent.h"
#include "engine/base/tick.h"
#include "engine/physics/body.h"
#include "game/level/impact.h"
#include "game/level/levelstart.h"
#include "game/level/simulate.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/brick.h"
#include "game/rules/random.h"

class cRecordingHost : public cLevelHost {
public:
    void PlaySound(const std::string& name) override { m_Sounds.push_back(name); }
    void EndLevel(cLevel& level) override { m_Ends.push_back(level.GetResult()); }
    const cSettings& GetSettings() override { return m_Settings; }
    bool Played(const std::string& name) const {
        for (const std::string& s : m_Sounds)
            if (s == name) return true;
        return false;
    }
    std::vector<std::string> m_Sounds;
    std::vector<int> m_Ends;
    cSettings m_Settings;
};

class LevelFixture : public ::testing::Test {
public:
    static constexpr float kDt = vok::kTickTime;
    static constexpr const char* kField = "-45,-30 -45,70 45,70 45,-30";

    void SetUp() override {
        vok::CreateBodyManager();
        PrepareBodies({"brick", "steel"}, "bat01");
        SetRandomSeed(1);
        m_Level = std::make_unique<cImpact>();
        m_Level->SetHost(&m_Host);
    }
    void TearDown() override {
        m_Level.reset();
        vok::DestroyBodyManager();
    }

    cImpact& L() { return *m_Level; }
    cBat* Bat() { return L().GetBat(); }
    // Wall, bat and one counting brick far outside the field (so that the
    // level does not finish), not started.
    void BuildField() {
        L().AddWall(kField);
        L().AddBat("bat01");
        AddBrick(0, 500);
    }
    // "x,y,0,set,glaze,colour,prize,strength,0"
    cBrick* AddBrick(float x, float y, float strength = 1, const char* set = "brick") {
        const std::string line = std::to_string(x) + "," + std::to_string(y) + ",0," + set +
                                 ",glaze,16777215,0," + std::to_string(strength) + ",0";
        return static_cast<cBrick*>(L().GetObject(L().AddBrick(line)));
    }
    // A flying ball at p along d (normalised).
    cBall* FlyingBall(const vec3& p, const vec3& d, float speed = 40) {
        auto* ball = static_cast<cBall*>(L().GetObject(L().cLevel::AddBall("")));
        ball->SetPosition(p);
        ball->SetDirection(Normalize(d));
        ball->SetSpeed(speed);
        ball->SetState(eBallState::Flying);
        return ball;
    }
    // One frame of the game loop at 30 Hz: input, tick, update.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            L().Tick();
            L().Update(kDt);
        }
    }
    void Input(int kind, int code) { L().OnInput(kind, code); }
    // Steps until `until` holds, at most `seconds`.
    template <class F>
    bool PlayUntil(F until, float seconds) {
        for (int i = 0; i < seconds * 30; ++i) {
            if (until()) return true;
            Step();
        }
        return until();
    }
    // The first object of exactly this type, or null.
    template <class T>
    T* Find(uint32_t type) {
        for (cObject* o : L())
            if (o->GetType() == type) return static_cast<T*>(o);
        return nullptr;
    }

    cRecordingHost m_Host;
    std::unique_ptr<cImpact> m_Level;
};

// One counting brick in the field and one outside it.
inline cLevelRecord OneBrickLevel() {
    cLevelRecord r;
    r.name = "one";
    r.wall = LevelFixture::kField;
    r.bricks = {"0,40,0,brick,glaze,255,0,1,0", "0,90,0,brick,glaze,255,0,1,0"};  // the second lies outside
    return r;
}

// Drops every ball in play below the death line.
inline void DropBalls(cLevel& level) {
    for (cObject* o : level.Objects(e_TypeBall))
        if (o->IsIn(eBallState::Flying)) o->SetPosition(0, level.GetDeathLine() - 1, 0);
}
