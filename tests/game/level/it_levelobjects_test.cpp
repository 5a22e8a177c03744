// Everything a level can hold is drawn: one object at a time is put into a
// level of the first theme, drawn offscreen, and the frame must differ
// clearly from the frame drawn just before it came, around the place where
// the object is projected onto the screen. The table covers every brick
// kind (as the shipped themes write it), every capsule, every shot, the
// robots and bosses, the gate, a flying ball, and the effects that are
// objects of their own (an explosion, the debris of a broken brick, the
// reflector).
//
// With VOK_SHOT_DIR set, each frame is also written there as
// object_<case>.png.
#include <algorithm>
#include <vector>

#include "game/objects/bonus_reflector.h"
#include "game/objects/boss.h"
#include "leveleffects_fixture.h"

namespace {

using namespace levelrender_test;

// One row: what is put into the level, where to look for it, how many
// ticks it plays first (effects need a few frames to show) and how many
// pixels around that place must change at least.
struct sCase {
    std::string name;
    std::function<vec3(cImpact&)> make;  // returns the world point to look at
    int ticks = 0;
    int pixels = 100;
    int half = 40;  // half size of the box looked at, in pixels
};

// The first brick line of a kind code (piece 8) in the shipped themes,
// moved to the spot; empty when no theme has such a brick.
std::string BrickLineOfKind(const cThemeRegistry& themes, int kind) {
    for (const char* theme : kThemes)
        for (const cLevelRecord& level : themes.GetTheme(theme).levels)
            for (const std::string& line : level.bricks) {
                std::vector<std::string> pieces;
                size_t from = 0;
                for (size_t at; (at = line.find(',', from)) != std::string::npos; from = at + 1)
                    pieces.push_back(line.substr(from, at - from));
                pieces.push_back(line.substr(from));
                if (pieces.size() < 9 || std::atoi(pieces[8].c_str()) != kind) continue;
                pieces[0] = std::to_string(static_cast<int>(kSpot.x));
                pieces[1] = std::to_string(static_cast<int>(kSpot.y));
                std::string moved;
                for (size_t i = 0; i < pieces.size(); ++i) moved += (i ? "," : "") + pieces[i];
                return moved;
            }
    return {};
}

class LevelObjectsTest : public LevelEffectsTest {
protected:
    std::vector<sCase> Cases() {
        std::vector<sCase> cases;
        const char* const kinds[] = {"plain",       "lock",       "key",          "explosive", "bomb",
                                     "one-way",     "ball brick", "ball factory", "gate",      "magnet",
                                     "transmitter", "receiver",   "flak"};
        for (int kind = 0; kind <= 12; ++kind) {
            const std::string line = BrickLineOfKind(m_Themes, kind);
            EXPECT_FALSE(line.empty()) << "no shipped brick of kind " << kind;
            cases.push_back({std::string("brick ") + kinds[kind], [line](cImpact& l) {
                                 cObject* b = l.GetObject(l.AddBrick(line));
                                 EXPECT_NE(b, nullptr) << line;
                                 return b ? b->GetPosition() : kSpot;
                             }});
        }
        for (int kind = 1; kind <= 36; ++kind) {
            if (GetBonusName(kind) == "bonus_unknown") continue;
            cases.push_back({"capsule " + GetBonusName(kind), [this, kind](cImpact&) {
                                 return Capsule(kind, kSpot)->GetRenderMatrix().Translation();
                             }});
        }
        // Shots are small: a shell is a few pixels long at this distance.
        for (const sProjectile& p : kProjectiles)
            cases.push_back({std::string("shot ") + p.name,
                             [&p](cImpact& l) {
                                 p.make(l, kSpot);
                                 return kSpot;
                             },
                             0, 8});
        cases.push_back({"robot guard", StandingRobot<cGuard>});
        cases.push_back({"robot provider", StandingRobot<cProvider>});
        cases.push_back({"robot kamikaze", StandingRobot<cKamikaze>});
        cases.push_back({"robot repairer", StandingRobot<cRepairer>});
        for (const char* token : {"01", "021", "03", "04", "05"})
            cases.push_back({std::string("boss ") + token,
                             [token](cImpact& l) {
                                 cObject* boss = l.GetObject(l.AddBoss(token));
                                 EXPECT_NE(boss, nullptr) << token;
                                 l.PlaceBosses();
                                 return boss ? boss->GetPosition() : kSpot;
                             },
                             0, 400, 60});
        cases.push_back({"flying ball with its tail",
                         [](cImpact& l) {
                             auto* ball = static_cast<cBall*>(l.GetObject(l.AddBall("")));
                             ball->SetPosition(kSpot);
                             ball->SetDirection({1, 0, 0});
                             ball->SetState(eBallState::Flying);
                             return kSpot;
                         },
                         2});
        cases.push_back({"explosion",
                         [](cImpact& l) {
                             MakeExplosion(&l, kSpot, 3);
                             return kSpot;
                         },
                         4});
        cases.push_back({"debris of a broken brick",
                         [this](cImpact& l) {
                             auto* b =
                                 static_cast<cBrick*>(l.GetObject(l.AddBrick(BrickLineOfKind(m_Themes, 0))));
                             b->SetState(eBrickState::Destroyed);
                             return kSpot;
                         },
                         4});
        cases.push_back({"reflector",
                         [](cImpact& l) {
                             l.OnBonus(e_BonusReflector);
                             const cObject* o = l.First(e_TypeReflector);
                             EXPECT_NE(o, nullptr);
                             if (!o) return kSpot;
                             const auto* r = static_cast<const cReflector*>(o);
                             return (r->GetA() + r->GetB()) * 0.5f;
                         },
                         15});
        return cases;
    }
};

TEST_F(LevelObjectsTest, EveryObjectALevelCanHoldIsDrawn) {
    for (const sCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        StartLevel(0, "");
        m_Draw.GetEffects().Clear();
        Run(1);
        const sShot empty = DrawFrame();
        const vec3 at = c.make(*m_Level);
        m_Level->Update(0);
        Run(c.ticks);
        const sShot shot = DrawFrame();
        std::string file = "object_" + c.name + ".png";
        std::replace(file.begin(), file.end(), ' ', '_');
        Shot(file, shot);
        const sPoint p = Project(at);
        ASSERT_GE(p.x, 0);
        const int changed = Changed(shot, empty, p, c.half);
        EXPECT_GE(changed, c.pixels) << "at " << p.x << "," << p.y;
    }
}

}  // namespace
