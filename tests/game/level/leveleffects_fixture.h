// The effects' drawing fixture: the level-drawing fixture with the level
// played as the game plays it (ticks, frames and the renderer's per-frame
// step), falling capsules and projectiles made on the spot, and a count of
// the pixels that a picture changed around a point. Shared by the effects
// tests and the table of every object a level can hold.
#pragma once

#include <functional>
#include <string>

#include "game/objects/bonus.h"
#include "game/objects/bullets.h"
#include "game/objects/laser.h"
#include "game/objects/projectile.h"
#include "game/objects/robotkinds.h"
#include "levelrender_fixture.h"

namespace levelrender_test {

// Where single objects are placed: open sky between the bat and the bricks.
const vec3 kSpot(-10, 30, 0);

// With VOK_SHOT_DIR set, a frame is written there under `name`.
inline void Shot(const std::string& name, const sShot& shot) {
    if (const char* dir = std::getenv("VOK_SHOT_DIR")) WritePng(std::string(dir) + "/" + name, shot);
}

class LevelEffectsTest : public LevelRenderTest {
protected:
    // Pixels of the box of half size `half` around p that differ clearly.
    static int Changed(const sShot& a, const sShot& b, sPoint p, int half = 40) {
        int n = 0;
        for (int y = std::max(0, p.y - half); y < std::min(kHeight, p.y + half); ++y)
            for (int x = std::max(0, p.x - half); x < std::min(kWidth, p.x + half); ++x)
                n += Distance(a.At(x, y), b.At(x, y)) > 40;
        return n;
    }

    // Plays the level as the game does: ticks, frames and the renderer's
    // per-frame step (the particles).
    void Run(int ticks) {
        // Particles face the camera of the frame before: the game always has one.
        if (!m_Framed) DrawFrame();
        m_Framed = true;
        for (int i = 0; i < ticks; ++i) {
            m_Level->Tick();
            m_Level->Update(vok::kTickTime);
            m_Draw.Update(*m_Level, vok::kTickTime);
        }
    }

    // The index of the first theme's level of that name (-1: none).
    int LevelNamed(const std::string& name) const {
        const cThemeRecord& theme = m_Themes.GetTheme("aurora");
        for (size_t i = 0; i < theme.levels.size(); ++i)
            if (theme.levels[i].name == name) return static_cast<int>(i);
        return -1;
    }

    bool m_Framed = false;

    cBonus* Capsule(int kind, const vec3& p) {
        auto* c = m_Level->Spawn<cBonus>(kind);
        c->SetPosition(p);
        c->SetState(1);
        c->Update(0);  // places the drawing matrix
        return c;
    }
};

// A robot of a kind standing at the spot as it stands once out of its gate
// (10 units above the field); where it is drawn.
template <class tRobot>
vec3 StandingRobot(cImpact& level) {
    auto* robot = level.Spawn<tRobot>();
    robot->SetPosition(kSpot + vec3(0, 0, 10));
    robot->SetState(static_cast<int>(eRobotState::Active));
    robot->Update(0);
    return robot->GetRenderPosition();
}

// Every kind of shot, made in flight at a point.
struct sProjectile {
    const char* name;
    std::function<cObject*(cImpact&, const vec3&)> make;
};

inline const sProjectile kProjectiles[] = {
    {"shell",
     [](cImpact& l, const vec3& p) {
         auto* s = l.Spawn<cShell>(0u);
         s->SetBase("s300");
         s->SetPosition(p);
         s->SetFlightDirection({1, 0, 0});
         s->SetState(1);
         s->Update(0);
         return s;
     }},
    {"bomb",
     [](cImpact& l, const vec3& p) {
         auto* b = l.Spawn<cBomb>(0u);
         b->SetPosition(p);
         b->SetState(1);
         return b;
     }},
    {"meteor",
     [](cImpact& l, const vec3& p) {
         auto* m = l.Spawn<cMeteor>();
         m->SetPosition(p);
         m->SetState(1);
         return m;
     }},
    {"cannon ball",
     [](cImpact& l, const vec3& p) {
         // Fired at a point 20 units to the right; it takes off at the
         // level's next tick.
         auto* c = l.Spawn<cCannonBall>();
         c->SetPosition(p);
         c->SetTarget(p.x + 20, p.y);
         c->SetState(eObjectState::Started);
         return c;
     }},
    {"bullets",
     [](cImpact& l, const vec3& p) {
         auto* b = l.Spawn<cBullets>(0u);
         b->SetState(1);
         b->Shoot(p);
         b->Shoot(p + vec3(3, 0, 0));
         b->Update(0.02f);
         return b;
     }},
    {"laser",
     [](cImpact& l, const vec3& p) {
         auto* laser = l.Spawn<cLaser>(0u);
         laser->SetHarmless(true);
         laser->Fire(p - vec3(0, 8, 0), {0, 1, 0}, 16);
         return laser;
     }},
};

}  // namespace levelrender_test
