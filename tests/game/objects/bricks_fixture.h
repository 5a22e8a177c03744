// The standard level of the level tests with helpers for the brick,
// bonus and projectile tests: bricks of any kind, counting objects by
// type, and stepping until something holds.
#pragma once

#include <functional>
#include <string>

#include "game/level/fixture.h"
#include "game/objects/bonus.h"
#include "game/objects/brick_kinds.h"
#include "game/objects/bullets.h"
#include "game/objects/flak.h"
#include "game/objects/laser.h"
#include "game/objects/projectile.h"
#include "game/objects/projectile_bat.h"

class BricksFixture : public LevelFixture {
public:
    void SetUp() override {
        LevelFixture::SetUp();
        ClearFlakCommands();
    }
    // "x,y,0,brick,glaze,colour,prize,strength,kind[,{link}]"
    cBrick* Kind(float x, float y, int kind, float strength = 1, int prize = 0, int link = -1) {
        std::string line = std::to_string(x) + "," + std::to_string(y) + ",0,brick,glaze,16777215," +
                           std::to_string(prize) + "," + std::to_string(strength) + "," +
                           std::to_string(kind);
        if (link >= 0) line += ",{" + std::to_string(link) + "}";
        return static_cast<cBrick*>(L().GetObject(L().AddBrick(line)));
    }
    // Field, bat and the far brick that keeps the level going; playing.
    void Play() {
        BuildField();
        L().SetState(e_LevelStart);
        Step(2);
        ASSERT_EQ(L().GetState(), e_LevelPlaying);
        // The start ball waits on the bat; keep it there out of the way.
    }
    int Count(uint32_t type) { return L().CountObjects(type); }
    bool Alive(cObject::tHandle h) { return L().IsObject(h); }
    // Steps up to `frames` frames until `done` holds; false when it never did.
    bool StepUntil(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    int Played(const std::string& name) const {
        int n = 0;
        for (const std::string& s : m_Host.m_Sounds)
            if (s == name) ++n;
        return n;
    }
};
