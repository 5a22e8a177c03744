#include "game/effects/spritebatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/effects/scrollersprites.h"

namespace {

vec3 Corner(const cSpriteBatch& b, int slot, int k) {
    const sSpriteVertex& v = b.GetQuad(slot)[k];
    return {v.x, v.y, v.z};
}

TEST(SpriteBatch, SlotsAreTakenLowestFirstSharedWhenFullAndCountedUpToTheHighest) {
    cBeamBatch b(3, "effect_yoyo", 1);
    EXPECT_EQ(b.TakeSlot(), 0);
    EXPECT_EQ(b.TakeSlot(), 1);
    EXPECT_EQ(b.TakeSlot(), 2);
    EXPECT_EQ(b.TakeSlot(), 0);  // full: slot 0 is handed out again
    EXPECT_EQ(b.GetUsedCount(), 3);
    b.SetBeam(2, {3, 0, 0}, {0, 0, 0});
    b.FreeSlot(1);
    EXPECT_EQ(b.GetUsedCount(), 3);  // slot 2 is still in use
    EXPECT_EQ(b.TakeSlot(), 1);
    b.FreeSlot(2);
    // The freed top slot still counts (drawn collapsed at the origin).
    EXPECT_EQ(b.GetUsedCount(), 3);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Corner(b, 2, k), vec3());
    b.FreeSlot(-1);  // out of range: nothing
    b.FreeSlot(3);
    b.ClearSlots();
    EXPECT_EQ(b.GetUsedCount(), 0);
    EXPECT_FALSE(b.IsUsed(0));
}

TEST(SpriteBatch, BeamRunsFromItsStartToItsEndInTheBatchPlane) {
    cBeamBatch b(4, "effect_yoyo", 1);
    const int slot = b.AddBeam(1);
    b.SetBeam(slot, {3, 4, 9}, {0, 0, 5});
    // Length 5 along (0.6, 0.8), 2 wide, at z = 0.
    const vec3 expected[6] = {{-0.8f, 0.6f, 0}, {0.8f, -0.6f, 0}, {2.2f, 4.6f, 0},
                              {2.2f, 4.6f, 0},  {0.8f, -0.6f, 0}, {3.8f, 3.4f, 0}};
    for (int k = 0; k < 6; ++k) {
        const vec3 c = Corner(b, slot, k);
        EXPECT_NEAR(c.x, expected[k].x, 1e-5f) << k;
        EXPECT_NEAR(c.y, expected[k].y, 1e-5f) << k;
        EXPECT_EQ(c.z, 0) << k;
    }
    const float u0 = b.GetQuad(slot)[2].u;
    b.Scroll(0.1f);
    EXPECT_FLOAT_EQ(b.GetQuad(slot)[2].u, u0 + 0.1f);
    const sCell c = CellOf(16, 1, 5);
    EXPECT_FLOAT_EQ(c.u, 5 / 16.f);
    EXPECT_FLOAT_EQ(c.v, 0);
    EXPECT_FLOAT_EQ(CellOf(2, 2, 2).v, 0);  // second row: the picture's lower half
    EXPECT_FLOAT_EQ(CellOf(2, 2, 1).v, 0.5f);
}

// A scroller's sky machine lies along its path, upright whichever way it
// flies (mirrored towards -x), moves on at its speed and is freed on arrival.
TEST(ScrollerSprites, MachinesCrossUprightAlongTheirPathAndGoOnArrival) {
    struct sCase {
        vec3 start, end;
    } cases[] = {{{-130, 10, -30}, {130, 30, -30}}, {{130, 30, -30}, {-130, -20, -30}}};
    for (const sCase& c : cases) {
        cScrollerSprites sky;
        const int slot = sky.AddSprite(3, 9, c.start, c.end, 0.5f);
        const vec3 path = c.end - c.start;
        // Vertex 0 is the picture's bottom corner, vertex 5 its top corner.
        const vec3 bottom = Corner(sky, slot, 0), top = Corner(sky, slot, 5);
        EXPECT_GT(top.y - bottom.y, 0) << "upside down";
        EXPECT_NEAR(Corner(sky, slot, 1).z, -30, 1e-4f);
        // The quad's long edge (vertex 0 to 1) lies along the path.
        const vec3 edge = Corner(sky, slot, 1) - Corner(sky, slot, 0);
        EXPECT_NEAR(std::fabs(vok::Dot(edge, path)) / (edge.Length() * path.Length()), 1, 1e-4f);
        EXPECT_NEAR(edge.Length(), 18, 1e-3f);
        // Two seconds at half the crossing a second: gone.
        for (int t = 0; t < 59; ++t) sky.Tick({}, {});
        EXPECT_TRUE(sky.IsUsed(slot));
        EXPECT_NEAR(sky.GetProgress(slot), 59 * 0.5f / 30, 1e-3f);
        sky.Tick({}, {});
        sky.Tick({}, {});
        EXPECT_FALSE(sky.IsUsed(slot));
    }
}

TEST(LetterBatch, TextIsLaidOutAroundItsCentreAndUpperCodesPickTheirGlyphs) {
    cLetterBatch letters;
    // Without fonts every width factor is 1: letters 1.8 apart, the first at
    // 10 - 0.75 * 3 + 0.75.
    letters.ShowText("A\xC0z", 10, 20);
    ASSERT_EQ(letters.GetUsedCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Corner(letters, i, 0).x, 8.5f + 1.8f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(Corner(letters, i, 5).y, 20);
    }
    // Code 192 (a capital of the upper half of the code page) is glyph cell
    // 192: column 0, row 12 from the top, not a negative index.
    const sSpriteVertex* q = letters.GetQuad(1);
    EXPECT_FLOAT_EQ(q[0].u, 0);
    EXPECT_FLOAT_EQ(q[0].v, 1 - 13 / 16.f);
    EXPECT_FLOAT_EQ(q[5].u, 1 / 16.f);
    EXPECT_FLOAT_EQ(q[5].v, 1 - 12 / 16.f);
    // 'A' is 65: column 1, row 4.
    EXPECT_FLOAT_EQ(letters.GetQuad(0)[0].u, 1 / 16.f);
    EXPECT_FLOAT_EQ(letters.GetQuad(0)[0].v, 1 - 5 / 16.f);
}

TEST(LetterBatch, LettersOpenHoldCloseDriftAndGoAfterThreeSeconds) {
    cLetterBatch letters;
    letters.ShowText("M", 0, 0);
    auto width = [&] { return Corner(letters, 0, 5).x - Corner(letters, 0, 0).x; };
    for (int i = 0; i < 30; ++i) letters.Step();
    EXPECT_NEAR(width(), 3, 0.11f);  // opened for a second
    EXPECT_NEAR(Corner(letters, 0, 0).z, 9, 1e-3f);
    // ... and risen 0.2 a tick: up the screen, away from the bat.
    EXPECT_NEAR((Corner(letters, 0, 0).y + Corner(letters, 0, 5).y) / 2, 6, 1e-3f);
    const float open = width();
    for (int i = 0; i < 30; ++i) letters.Step();
    EXPECT_NEAR(width(), open, 0.11f);  // held
    for (int i = 0; i < 29; ++i) letters.Step();
    EXPECT_TRUE(letters.IsUsed(0));
    EXPECT_LT(width(), 0.2f);  // closed again
    letters.Step();
    letters.Step();
    EXPECT_FALSE(letters.IsUsed(0));
    // A full batch shares slot 0 and never writes past its end.
    letters.ShowText(std::string(cLetterBatch::kCapacity + 5, 'x'), 0, 0);
    EXPECT_EQ(letters.GetUsedCount(), cLetterBatch::kCapacity);
}

}  // namespace
