// The debug view drawn offscreen over a level of the first theme: the bat's
// bounds in blue where the contact pass sees them, the bricks' and walls'
// bounds in red, and the overlay's lines in the top-left corner; none of it
// without the view. With VOK_SHOT_DIR set the frame is also written there as
// debug_view.png for a person to look at.
#include <functional>

#include "levelrender_fixture.h"

namespace {

using namespace levelrender_test;

// Pixels in the square of `radius` around p that pass the test.
int CountAround(const sShot& shot, sPoint p, int radius, const std::function<bool(const sRGB&)>& test) {
    int n = 0;
    for (int y = p.y - radius; y <= p.y + radius; ++y)
        for (int x = p.x - radius; x <= p.x + radius; ++x)
            if (x >= 0 && y >= 0 && x < shot.width && y < shot.height && test(shot.At(x, y))) ++n;
    return n;
}

bool IsDebugBlue(const sRGB& c) { return c.b > 200 && c.r < 90 && c.g < 140; }
bool IsDebugRed(const sRGB& c) { return c.r > 200 && c.g < 90 && c.b < 90; }
bool IsBright(const sRGB& c) { return c.r > 200 && c.g > 200; }

TEST_F(LevelRenderTest, DebugViewShowsBoundsWhereHitsHappenAndTheOverlay) {
    // The letters of the state texts and the overlay.
    ASSERT_EQ(vok::LoadTexture("{StaticPath}/texture/system/font_system.png"), 0);
    StartLevel(0, "back01");
    const sShot plain = DrawFrame();
    ASSERT_TRUE(plain.rgb);
    // Where things are, seen by the level's camera (the overlay leaves a
    // flat projection behind).
    cBat* bat = m_Level->GetBat();
    ASSERT_TRUE(bat);
    const vok::cBound* box = bat->GetBound(0);
    const sPoint batEdge = Project(bat->GetPosition() + vec3(0, box->GetSize().y / 2, 0));
    ASSERT_GE(batEdge.x, 0);
    const sPoint brick = Project({0, 51, 0});

    m_Level->SetRenderDebug(true);
    const sShot debug = DrawFrame();
    if (const char* dir = std::getenv("VOK_SHOT_DIR")) WritePng(std::string(dir) + "/debug_view.png", debug);

    // The bat's box: its top edge, at the middle of the bat.
    // The bat itself has blue parts: the line adds to them.
    EXPECT_GT(CountAround(debug, batEdge, 6, IsDebugBlue), CountAround(plain, batEdge, 6, IsDebugBlue) + 5);

    // A jade brick of the fourth row (green, so the red lines stand out).
    EXPECT_GT(CountAround(debug, brick, 14, IsDebugRed), 3);
    EXPECT_EQ(CountAround(plain, brick, 14, IsDebugRed), 0);

    // The overlay's first lines start at x = 160 of 800, near the top.
    const sPoint overlay{200, 30};
    EXPECT_GT(CountAround(debug, overlay, 20, IsBright), 10);
    EXPECT_LT(CountAround(plain, overlay, 20, IsBright), CountAround(debug, overlay, 20, IsBright) / 4);
}

// For a person to look at: robots and their gates with the debug view on.
TEST_F(LevelRenderTest, DebugViewOfALevelWithRobots) {
    const char* dir = std::getenv("VOK_SHOT_DIR");
    if (!dir) GTEST_SKIP() << "only writes pictures (VOK_SHOT_DIR)";
    ASSERT_EQ(vok::LoadTexture("{StaticPath}/texture/system/font_system.png"), 0);
    const cThemeRecord& theme = m_Themes.GetTheme("aurora");
    int level = -1;
    for (size_t i = 0; i < theme.levels.size() && level < 0; ++i)
        if (theme.levels[i].name == "Workshop") level = static_cast<int>(i);
    ASSERT_GE(level, 0);
    StartLevel(level, "back02");
    m_Level->SetState(e_LevelPlaying);
    for (int tick = 0; tick < 30 * 20 && m_Level->CountObjects(e_FamilyRobot) < 2; ++tick) {
        m_Level->Tick();
        m_Level->Update(vok::kTickTime);
    }
    m_Level->SetRenderDebug(true);
    WritePng(std::string(dir) + "/debug_robots.png", DrawFrame());
}

}  // namespace
