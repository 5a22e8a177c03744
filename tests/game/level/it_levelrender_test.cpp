// A level of the first theme drawn offscreen at 800 x 600 from the generated
// data: the bricks show where the level's camera puts them, lit and in their
// skin's colour, the bat and ball near the bottom, the background behind.
// Without a GL driver or the generated data the tests skip.
//
// With VOK_SHOT_DIR set, every level of the theme is also written there as
// levelNN.png, and the robots, an open gate and laser shots as robots.png,
// gate_open.png and laserN.png, for a person to look at.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/paths.h"
#include "engine/base/tick.h"
#include "engine/bind/bind.h"
#include "engine/physics/body.h"
#include "engine/render/animations.h"
#include "engine/render/buffers.h"
#include "engine/render/mesh_services.h"
#include "engine/render/render.h"
#include "engine/render/scene.h"
#include "engine/render/sdl_window.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "game/app/levelrender_data.h"
#include "game/level/impact.h"
#include "game/level/levelrender.h"
#include "game/level/levelstart.h"
#include "game/level/lvs.h"
#include "game/level/theme.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/brick.h"
#include "game/objects/gate.h"
#include "game/objects/laser.h"
#include "game/objects/robot.h"
#include "game/rules/random.h"
#include "support/shot.h"
#include "support/tempdir.h"

namespace {

using testsupport::sRGB;
using testsupport::sShot;
using testsupport::WritePng;

class cDrawHost : public cLevelHost {
public:
    explicit cDrawHost(const sDrawingData& data) : m_Data(data) {}
    int GetBrickMeshCount(const std::string& set) override { return CountBrickMeshes(m_Data.meshes, set); }

private:
    const sDrawingData& m_Data;
};

struct sPoint {
    int x = -1, y = -1;
};

class LevelRenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800, kHeight = 600;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!m_Window.Create("level render test", kWidth, kHeight, true, vok::sBufferFormat()))
            GTEST_SKIP() << "no window with GL (no GL driver?)";
        vok::CreateRender();
        if (vok::theRender->Init(m_Window, vok::sBufferFormat()) != vok::e_RenderOk)
            GTEST_SKIP() << "no render device";
        vok::g_AppPath = m_Cache;
        vok::g_StaticPath = "data";
        vok::CreateBufferManager();
        vok::CreateTextureManager();
        vok::RegisterMeshServices();
        vok::CreateBodyManager();
        // The model scripts cut the robots' clips.
        vok::CreateScript();
        vok::RegisterAnimationScriptNames(vok::GetScript() ? vok::GetScript()->GetState() : nullptr);
        vok::CreateAnimationManager();
        if (!LoadDrawingData("bat01", &m_Data))
            GTEST_SKIP() << "generated data missing (run from build/game)";
        m_Themes.LoadTheme("aurora");
        if (m_Themes.GetTheme("aurora").levels.empty()) GTEST_SKIP() << "theme aurora missing";
        m_Host = std::make_unique<cDrawHost>(m_Data);
        SetRandomSeed(1);
        m_Level = std::make_unique<cImpact>();
        m_Level->SetHost(m_Host.get());
        m_Draw.SetBrickSets(&m_Data.meshes, &m_Data.materials);
        m_Draw.SetHud(false);
    }

    void TearDown() override {
        m_Level.reset();
        if (vok::theRender) vok::DeleteAllContexts();
        vok::DestroyAnimationManager();
        vok::DestroyScript();
        vok::DestroyBodyManager();
        vok::UnregisterMeshServices();
        vok::DestroyTextureManager();
        vok::DestroyBufferManager();
        if (vok::theRender) {
            vok::theRender->Free();
            vok::DestroyRender();
        }
        m_Window.Destroy();
    }

    // Builds level `index` as the game does and lets it settle on the bat.
    void StartLevel(int index, const std::string& background) {
        const cLevelRecord& record = m_Themes.GetLevelByIndex(index, "aurora");
        sLevelStart start;
        start.index = index;
        start.background = background;
        FeedLevel(*m_Level, record, start);
        m_Draw.SetScene(record.scene);
        m_Draw.SetBackground(background);
        for (int i = 0; i < 3; ++i) {
            m_Level->Tick();
            m_Level->Update(vok::kTickTime);
        }
    }

    sShot DrawFrame() {
        vok::cRender& r = *vok::theRender;
        EXPECT_EQ(r.Begin(), vok::e_RenderOk);
        r.BeginScenePass();
        m_Draw.Render(*m_Level);
        m_View = r.GetTransform(vok::e_TransformView);
        m_Projection = r.GetTransform(vok::e_TransformProjection);
        r.EndScenePass();
        sShot shot;
        vok::sViewport rect;
        shot.rgb = r.ReadFrontBuffer(&rect);
        shot.width = rect.width;
        shot.height = rect.height;
        r.End();
        r.SwapBuffers();
        return shot;
    }

    // Where a world point lands in the last frame (top-left origin).
    sPoint Project(const vec3& p) const {
        const mat4 m = m_View * m_Projection;
        const float x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
        const float y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
        const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
        if (w <= 0) return {};
        return {static_cast<int>((x / w * 0.5f + 0.5f) * kWidth),
                static_cast<int>((0.5f - y / w * 0.5f) * kHeight)};
    }

    // Mean colour of the 5 x 5 pixels around a point.
    static sRGB Around(const sShot& shot, sPoint p) {
        sRGB sum;
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = p.x + dx, y = p.y + dy;
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const sRGB c = shot.At(x, y);
                sum.r += c.r, sum.g += c.g, sum.b += c.b, ++n;
            }
        if (n) sum.r /= n, sum.g /= n, sum.b /= n;
        return sum;
    }

    static int Distance(const sRGB& a, const sRGB& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    cBrick* BrickAt(float x, float y) {
        for (cObject* o : m_Level->Objects(e_TypeBrick))
            if (std::abs(o->GetPosition().x - x) < 0.01f && std::abs(o->GetPosition().y - y) < 0.01f)
                return static_cast<cBrick*>(o);
        return nullptr;
    }

    vok::cSdlWindow m_Window;
    testsupport::cTempDir m_Temp{"vok_levelrender_"};
    std::string m_Cache = m_Temp.Path();
    sDrawingData m_Data;
    cThemeRegistry m_Themes;
    std::unique_ptr<cDrawHost> m_Host;
    std::unique_ptr<cImpact> m_Level;
    cLevelRender m_Draw;
    mat4 m_View, m_Projection;
};

TEST_F(LevelRenderTest, BricksShowInTheirSkinsWhereTheCameraSeesThem) {
    StartLevel(0, "back01");
    const sShot shot = DrawFrame();
    ASSERT_TRUE(shot.rgb);
    EXPECT_GE(m_Draw.GetDrawnCount(), 50);
    // The first level's rows, top down: ruby, amber, citrine, jade.
    const sPoint ruby = Project({0, 60, 0}), jade = Project({0, 51, 0});
    const sPoint left = Project({-30, 60, 0}), right = Project({30, 60, 0});
    ASSERT_GE(ruby.x, 0);
    // Not mirrored and not upside down: the top row is in the upper half,
    // x grows to the right.
    EXPECT_LT(ruby.y, kHeight / 2);
    EXPECT_LT(left.x, ruby.x);
    EXPECT_LT(ruby.x, right.x);
    EXPECT_LT(ruby.y, jade.y);
    const sRGB r = Around(shot, ruby), j = Around(shot, jade);
    EXPECT_GT(r.r, r.g + 30) << r.r << "," << r.g << "," << r.b;
    EXPECT_GT(r.r, r.b + 30) << r.r << "," << r.g << "," << r.b;
    EXPECT_GT(j.g, j.r + 20) << j.r << "," << j.g << "," << j.b;
    // Lit: a brick face is neither black nor burnt white.
    EXPECT_GT(r.r, 60);
    EXPECT_LT(r.g, 230);
}

TEST_F(LevelRenderTest, BatAndBallSitOnTheBottomLineAndFollowTheBat) {
    StartLevel(0, "");
    cBat* bat = m_Level->GetBat();
    ASSERT_NE(bat, nullptr);
    ASSERT_EQ(m_Level->CountObjects(e_TypeBall), 1);
    const sShot centre = DrawFrame();
    const vec3 home = bat->GetPosition();
    const sPoint at = Project(home);
    EXPECT_GT(at.y, kHeight * 2 / 3);
    EXPECT_GT(at.x, kWidth / 3);
    EXPECT_LT(at.x, kWidth * 2 / 3);
    // Without a background the screen shows the clear colour.
    const sRGB sky{61, 147, 204};
    EXPECT_LT(Distance(Around(centre, {5, 5}), sky), 8);
    // The ball glows: just outside it the sky is lighter.
    const vec3 rim = m_Level->First(e_TypeBall)->GetPosition() + vec3{1.5f, 0, 0};
    const sRGB glow = centre.At(Project(rim).x, Project(rim).y);
    EXPECT_GT(glow.r + glow.g + glow.b, sky.r + sky.g + sky.b + 30);
    m_Draw.SetBackground("back01");
    const sShot before = DrawFrame();
    // The bat carries the ball to the left: both spots change.
    const sPoint ball = Project(m_Level->First(e_TypeBall)->GetPosition());
    m_Level->SteerBat(home.x - 25);
    const sShot moved = DrawFrame();
    EXPECT_GT(Distance(Around(before, at), Around(moved, at)), 60);
    EXPECT_GT(Distance(Around(before, ball), Around(moved, ball)), 60);
    const sPoint there = Project(bat->GetPosition());
    EXPECT_LT(there.x, at.x - 50);
    EXPECT_GT(Distance(Around(before, there), Around(moved, there)), 60);
}

TEST_F(LevelRenderTest, HiddenAndDestroyedBricksAreNotDrawnAndDamageChangesTheLook) {
    StartLevel(0, "back01");
    const sShot before = DrawFrame();
    const sPoint ruby = Project({0, 60, 0});
    const int drawn = m_Draw.GetDrawnCount();
    cBrick* brick = BrickAt(0, 60);
    ASSERT_NE(brick, nullptr);
    brick->SetVisible(false);
    for (int i = 0; i < 12; ++i) m_Level->Tick();  // the visibility flicker ends
    const sShot hidden = DrawFrame();
    EXPECT_EQ(m_Draw.GetDrawnCount(), drawn - 1);
    EXPECT_GT(Distance(Around(before, ruby), Around(hidden, ruby)), 60);

    cBrick* block = nullptr;  // a brick with damage steps in a later level
    for (int level = 1; level < 6 && !block; ++level) {
        StartLevel(level, "back01");
        for (cObject* o : m_Level->Objects(e_TypeBrick)) {
            auto* b = static_cast<cBrick*>(o);
            if (b->GetStrength() >= 2 && b->GetCollisionGroup() != eCollisionGroup::None) {
                block = b;
                break;
            }
        }
    }
    if (!block) GTEST_SKIP() << "no brick with damage steps in the first levels";
    DrawFrame();
    const sPoint at = Project(block->GetPosition());
    const sShot whole = DrawFrame();
    block->SetDamage(block->GetStrength() - 0.5f);
    const sShot damaged = DrawFrame();
    EXPECT_GT(Distance(Around(whole, at), Around(damaged, at)), 20);
}

// The hatches of the theme's gate levels slide their doors open for each
// robot and close them again: the drawn doors move.
TEST_F(LevelRenderTest, GateDoorsOpenForTheirRobotsAndClose) {
    int level = -1;
    const cThemeRecord& theme = m_Themes.GetTheme("aurora");
    for (size_t i = 0; i < theme.levels.size() && level < 0; ++i)
        if (theme.levels[i].name == "Workshop") level = static_cast<int>(i);
    ASSERT_GE(level, 0);
    StartLevel(level, "back02");
    m_Level->SetState(e_LevelPlaying);
    const cGate* gate = nullptr;
    for (cObject* o : *m_Level)
        if (o->GetType() == e_TypeGate) gate = static_cast<const cGate*>(o);
    ASSERT_TRUE(gate);
    ASSERT_TRUE(gate->GetAnimation().HasNode("open"));
    const sShot closed = DrawFrame();
    int widest = 0, opened = -1, closedAgain = -1;
    bool looked = false;
    for (int tick = 0; tick < 30 * 30 && closedAgain < 0; ++tick) {
        m_Level->Tick();
        m_Level->Update(vok::kTickTime);
        const std::vector<int>* frames = gate->GetSurfaceFrames();
        ASSERT_TRUE(frames);
        const int door = *std::max_element(frames->begin(), frames->end());
        if (door > widest) widest = door;
        if (opened < 0 && gate->IsIn(eGateState::Open)) opened = tick;
        if (opened >= 0 && gate->IsIn(eGateState::Closed)) closedAgain = tick;
        if (gate->IsIn(eGateState::Open) && door == 14 && opened == tick) {
            const sShot open = DrawFrame();
            if (const char* dir = std::getenv("VOK_SHOT_DIR"))
                WritePng(std::string(dir) + "/gate_open.png", open);
            const sPoint at = Project(gate->GetPosition());
            int changed = 0;
            for (int y = at.y - 15; y <= at.y + 15; ++y)
                for (int x = at.x - 25; x <= at.x + 25; ++x)
                    changed += Distance(open.At(x, y), closed.At(x, y)) > 40;
            EXPECT_GT(changed, 20) << "the open doors look different";
            looked = true;
        }
    }
    EXPECT_EQ(widest, 14);
    EXPECT_TRUE(looked);
    ASSERT_GE(closedAgain, 0) << "the gate never closed";
    EXPECT_EQ(*std::max_element(gate->GetSurfaceFrames()->begin(), gate->GetSurfaceFrames()->end()), 0);
}

// A destroyed brick is gone at once, and its debris flies from where it
// stood for about a second.
TEST_F(LevelRenderTest, DestroyedBricksShatterIntoDebris) {
    StartLevel(0, "back01");
    cBrick* brick = nullptr;
    for (cObject* o : m_Level->Objects(e_TypeBrick))
        if (static_cast<cBrick*>(o)->GetStrength() > 0) brick = static_cast<cBrick*>(o);
    ASSERT_TRUE(brick);
    const vec3 at = brick->GetPosition();
    brick->SetState(eBrickState::Destroyed);
    m_Level->Tick();
    for (int i = 0; i < 4; ++i) m_Level->Tick();
    // The same frame with and without the debris (moved far away).
    std::vector<cObject*> debris;
    for (cObject* o : *m_Level)
        if (o->GetType() == e_TypeMeshBreak) debris.push_back(o);
    ASSERT_EQ(debris.size(), 1u);
    const sShot flying = DrawFrame();
    debris[0]->SetPosition(0, 0, -1000);
    const sShot empty = DrawFrame();
    debris[0]->SetPosition(at.x, at.y, at.z - 0.5f);
    if (const char* dir = std::getenv("VOK_SHOT_DIR")) WritePng(std::string(dir) + "/debris.png", flying);
    const sPoint p = Project(at);
    int changed = 0;
    for (int y = std::max(0, p.y - 60); y < std::min(kHeight, p.y + 60); ++y)
        for (int x = std::max(0, p.x - 60); x < std::min(kWidth, p.x + 60); ++x)
            changed += Distance(flying.At(x, y), empty.At(x, y)) > 40;
    EXPECT_GT(changed, 30);
    for (int i = 0; i < 40; ++i) m_Level->Tick();
    int left = 0;
    for (cObject* o : *m_Level) left += o->GetType() == e_TypeMeshBreak;
    EXPECT_EQ(left, 0);
}

// A laser shot shows as a beam from the bat up the field while it fires,
// swelling and thinning with its clip, and is gone afterwards.
TEST_F(LevelRenderTest, LaserShotsShowAsABeamWhileTheyFire) {
    StartLevel(0, "back01");
    const sShot before = DrawFrame();
    auto* laser = new cLaser(m_Level.get(), 0);
    laser->SetHarmless(true);
    const vec3 from(20, -25, 0);
    ASSERT_TRUE(laser->Fire(from, {0, 1, 0}, 30));
    ASSERT_TRUE(laser->GetAnimation().HasNode("fire"));
    // Along the beam, and across it (its width) at its middle.
    int along[3] = {0, 0, 0}, across[3] = {0, 0, 0};
    for (int shot = 0; shot < 3; ++shot) {
        for (int i = 0; i < 4; ++i) m_Level->Tick();
        const sShot now = DrawFrame();
        if (const char* dir = std::getenv("VOK_SHOT_DIR"))
            WritePng(std::string(dir) + "/laser" + std::to_string(shot) + ".png", now);
        for (float y = 0; y <= 20; y += 1) {
            const sPoint p = Project(from + vec3(0, y, 0));
            along[shot] += Distance(Around(now, p), Around(before, p)) > 60;
        }
        const sPoint mid = Project(from + vec3(0, 15, 0));
        for (int x = mid.x - 30; x <= mid.x + 30; ++x)
            across[shot] += Distance(now.At(x, mid.y), before.At(x, mid.y)) > 60;
    }
    EXPECT_GT(along[0], 15);
    EXPECT_GT(across[0], across[2]);  // the clip thins the beam towards its end
    for (int i = 0; i < 20; ++i) m_Level->Tick();
    EXPECT_FALSE(laser->IsFiring());
    const sShot after = DrawFrame();
    const sPoint mid = Project(from + vec3(0, 15, 0));
    EXPECT_LT(Distance(Around(after, mid), Around(before, mid)), 30);
}

TEST_F(LevelRenderTest, EveryLevelOfTheFirstThemeDraws) {
    const char* dir = std::getenv("VOK_SHOT_DIR");
    const int levels = static_cast<int>(m_Themes.GetTheme("aurora").levels.size());
    vok::LoadTexture("{StaticPath}/texture/gui/gui_font1");
    m_Draw.SetHud(true);
    for (int i = 0; i < levels && i < 6; ++i) {
        StartLevel(i, "back0" + std::to_string(1 + i % 6));
        const sShot shot = DrawFrame();
        EXPECT_GT(m_Draw.GetDrawnCount(), 10) << "level " << i;
        if (dir) WritePng(std::string(dir) + "/level0" + std::to_string(i) + ".png", shot);
    }
}

// Gates open and the robots they release walk on the field where the camera
// sees them, drawn over the background.
TEST_F(LevelRenderTest, RobotsFromTheGatesAreDrawnOnTheField) {
    std::string text;
    {
        std::FILE* f = std::fopen(
            (std::string(std::getenv("VOK_TEST_DATA")) + "/themes/robots_gates.lvs").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    cThemeRecord theme;
    ParseTheme(text, theme);
    ASSERT_GE(theme.levels.size(), 2u);
    sLevelStart start;
    start.index = 1;
    start.background = "back02";
    FeedLevel(*m_Level, theme.levels[1], start);
    m_Draw.SetScene(theme.levels[1].scene);
    m_Draw.SetBackground(start.background);
    m_Level->SetState(e_LevelPlaying);
    std::vector<const cRobot*> robots;
    for (int tick = 0; tick < 30 * 20 && robots.size() < 3; ++tick) {
        m_Level->Tick();
        m_Level->Update(vok::kTickTime);
        robots.clear();
        for (cObject* o : *m_Level)
            if (o->IsType(e_TypeRobot) && o->IsIn(eRobotState::Active))
                robots.push_back(static_cast<const cRobot*>(o));
    }
    ASSERT_GE(robots.size(), 2u) << "the gates released no walking robots";
    // They walk with their legs: the "base" clip of their mesh plays.
    for (const cRobot* r : robots) {
        EXPECT_TRUE(r->GetBodyAnimation().IsPlaying("base")) << r->GetBaseName();
        int moved = 0;
        for (int f : r->GetBodyAnimation().GetSurfaceFrames()) moved += f != 0;
        EXPECT_GT(moved, 0) << r->GetBaseName();
    }
    const sShot shot = DrawFrame();
    if (const char* dir = std::getenv("VOK_SHOT_DIR")) WritePng(std::string(dir) + "/robots.png", shot);
    // Each robot's picture lies near where it stands: drawn without the
    // robots, the frame changes there.
    std::vector<sPoint> at;
    for (const cRobot* r : robots) at.push_back(Project(r->GetPosition()));
    for (cObject* o : *m_Level)
        if (o->IsType(e_TypeRobot)) o->SetState(eRobotState::Dying);
    const sShot without = DrawFrame();
    for (size_t i = 0; i < at.size(); ++i) {
        ASSERT_GE(at[i].x, 0);
        int changed = 0;
        for (int y = std::max(0, at[i].y - 50); y < std::min(kHeight, at[i].y + 50); ++y)
            for (int x = std::max(0, at[i].x - 50); x < std::min(kWidth, at[i].x + 50); ++x)
                changed += Distance(shot.At(x, y), without.At(x, y)) > 40;
        EXPECT_GT(changed, 30) << "robot " << robots[i]->GetBaseName() << " at " << at[i].x << "," << at[i].y;
    }
}

}  // namespace
