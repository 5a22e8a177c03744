// A level of the first theme drawn offscreen at 800 x 600 from the generated
// data: the bricks show where the level's camera puts them, lit and in their
// skin's colour, the bat and ball near the bottom, the background behind.
// Without a GL driver or the generated data the tests skip.
//
// With VOK_SHOT_DIR set, every level of every theme is also written there as
// <theme>NN.png, and the robots, an open gate and laser shots as robots.png,
// gate_open.png and laserN.png, for a person to look at.
#include "game/level/resources.h"
#include "levelrender_fixture.h"

namespace {

using namespace levelrender_test;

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

TEST_F(LevelRenderTest, EveryLevelOfEveryThemeDraws) {
    const char* dir = std::getenv("VOK_SHOT_DIR");
    vok::LoadTexture("{StaticPath}/texture/gui/gui_font1");
    m_Draw.SetHud(true);
    for (const char* theme : kThemes) {
        const int levels = static_cast<int>(m_Themes.GetTheme(theme).levels.size());
        EXPECT_GE(levels, 8) << theme;
        for (int i = 0; i < levels; ++i) {
            StartLevel(i, PickBackground(m_Themes.GetTheme(theme).backgrounds, {"back01"}, i), theme);
            const sShot shot = DrawFrame();
            EXPECT_GT(m_Draw.GetDrawnCount(), 10) << theme << " level " << i;
            char name[64];
            std::snprintf(name, sizeof name, "/%s%02d.png", theme, i);
            if (dir) WritePng(std::string(dir) + name, shot);
        }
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
