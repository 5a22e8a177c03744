// Fonts, their script names, the text renderer's layout and batching, and
// the console's layout (no device needed).
#include "engine/render/text.h"

#include <cmath>

#include "engine/bind/bind.h"
#include "engine/core/console.h"
#include "engine/core/consoledraw.h"
#include "engine/render/font.h"
#include "engine/script/script.h"
#include "texture_fixture.h"

namespace vok::test {
namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { CreateFontManager(); }
    void TearDown() override { DestroyFontManager(); }
    cTextRenderer m_Text;
};

TEST_F(FontTest, WidthsIgnoreCodesOutsideTheTable) {
    cFont* font = new cFont("test");
    EXPECT_EQ(GetFonts()->Find("test"), 1);
    EXPECT_EQ(GetFonts()->Find("none"), 0);
    EXPECT_EQ(GetFonts()->GetAt(77), GetFonts()->Default());
    for (int code : {0, 65, 255}) EXPECT_EQ(font->GetWidth(code), 1.f);
    // Codes of the game's code page above 127 arrive as negative chars in
    // careless callers: they must neither write nor read outside the table.
    for (int code : {300, 256, -1, -5, -128}) {
        font->SetWidth(code, 2.f);
        EXPECT_EQ(font->GetWidth(code), 1.f) << code;
    }
    font->SetWidth(200, 0.5f);
    EXPECT_EQ(font->GetWidth(200), 0.5f);
}

TEST_F(FontTest, MeasureTextCases) {
    cFont* font = new cFont("half");
    font->SetWidth('a', 0.5f);
    font->SetWidth(0xDF, 0.25f);  // a Cyrillic letter of the code page
    struct sCase {
        const char* text;
        int fontId;
        float spacing, width;
    } cases[] = {
        {"ab", 0, 2, 18},                         // 8 + 2 + 8 + 2 - 2
        {"\t", 0, 2, 46},                         // the first tab stop, 48, less the spacing
        {"", 0, 3, -3},        {"ab", 1, 0, 12},  // 4 + 8
        {"\xDF\xDF", 1, 0, 4},                    // 2 + 2
        {"ab", 9, 0, 16},                         // unknown ids lay out with the default font
        {"abc\td", 0, 0, 56},                     // tab to 48, then one more cell
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.text);
        const sTextSize size = m_Text.MeasureText(c.fontId, c.text, 8, 12, c.spacing);
        EXPECT_FLOAT_EQ(size.width, c.width);
        EXPECT_FLOAT_EQ(size.height, 12);
    }
}

TEST_F(FontTest, DrawTextPlacesGlyphsAndTabStops) {
    m_Text.Reset();
    m_Text.DrawText(3, 0xFF112233, "a\tb\xDF", 100, 50, 8, 10, 0, 0);
    ASSERT_EQ(m_Text.EntryCount(), 1u);
    ASSERT_EQ(m_Text.Entry(0).count, 24u);
    const sTextVertex* v = m_Text.Vertices();
    EXPECT_FLOAT_EQ(v[0].x, 100);
    EXPECT_FLOAT_EQ(v[12].x, 148);  // "b" at the tab stop
    EXPECT_FLOAT_EQ(v[18].x, 156);
    EXPECT_EQ(v[5].color, 0xFF112233u);
    EXPECT_FLOAT_EQ(v[5].y, 60);
    // Glyph cells: code 0 top left, 'A' in the fifth row from the top.
    const sRect& a = cTextRenderer::Glyph('A');
    EXPECT_FLOAT_EQ(a.x, 1.f / 16);
    EXPECT_FLOAT_EQ(a.y, 1.f - 5.f / 16);
    EXPECT_FLOAT_EQ(a.width, 1.f / 16);
    // Code 0xDF (a byte above 127) uses its own cell, column 15 of row 13.
    EXPECT_FLOAT_EQ(v[18].u, 15.f / 16);
    EXPECT_FLOAT_EQ(v[18].v, 1.f - 14.f / 16);
}

TEST_F(FontTest, BatchesRunsOfEqualTexture) {
    m_Text.Reset();
    m_Text.DrawText(1, 0, "ab", 0, 0, 8, 8, 0, 0);
    m_Text.DrawText(1, 0, "cd", 0, 10, 8, 8, 0, 0);
    EXPECT_EQ(m_Text.EntryCount(), 1u);
    m_Text.AddQuad(2, {}, 0, {});
    m_Text.DrawCaret(0, 0, 1, 8, 8, 0);
    EXPECT_EQ(m_Text.EntryCount(), 3u);
    EXPECT_EQ(m_Text.Entry(2).first, 30u);

    // A request that would reach vertex 65536 fails and changes nothing.
    m_Text.Reset();
    ASSERT_TRUE(m_Text.Reserve(1, 65535));
    EXPECT_EQ(m_Text.Reserve(1, 1), nullptr);
    EXPECT_EQ(m_Text.Entry(0).count, 65535u);
    m_Text.DrawText(1, 0, "x", 0, 0, 8, 8, 0, 0);
    EXPECT_EQ(m_Text.Entry(0).count, 65535u);

    // More than 500 texture changes restart the last entry.
    m_Text.Reset();
    for (int i = 0; i < 502; ++i) m_Text.AddQuad(1 + i % 2, {}, 0, {});
    EXPECT_EQ(m_Text.EntryCount(), 500u);
    EXPECT_EQ(m_Text.Entry(499).count, 6u);
}

TEST_F(FontTest, RotatedQuadTurnsAroundItsCentre) {
    m_Text.Reset();
    const sTextVertex* v = m_Text.AddRotatedQuad(1, {0, 0, 1, 1}, 0, {10, 20, 4, 2}, 3.14159265f / 2);
    ASSERT_TRUE(v);
    // Corner (-2, -1) of centre (12, 21) turns to (1, -2).
    EXPECT_NEAR(v[0].x, 13, 1e-4);
    EXPECT_NEAR(v[0].y, 19, 1e-4);
    EXPECT_FLOAT_EQ(v[0].u, 0);
}

// The generated font script builds its fonts through the script names and
// its widths lay text out proportionally.
TEST_F(FontTest, FontScriptDefinesTheGameFonts) {
    ASSERT_TRUE(CreateScript());
    ASSERT_TRUE(BindFontScriptNames());
    ASSERT_TRUE(GetScript()->LoadFile(DataPath("conf/sys_font.lua")));
    const int game = GetFonts()->Find("game32x32a");
    const int system = GetFonts()->Find("system");
    EXPECT_GT(game, 0);
    EXPECT_GT(system, 0);
    // Scripts reach the manager, and fonts they make stay with it after a
    // garbage collection.
    ASSERT_TRUE(GetScript()->RunString(
        "local f = cFont('scripted') f:SetWidth(65, 0.5) f = nil collectgarbage() collectgarbage()\n"
        "local m = GetFonts() assert(m:Find('scripted') == m:Count() - 1)\n"
        "assert(m:GetAt(m:Find('scripted')):GetWidth(65) == 0.5)\n"
        "assert(m:Default():GetWidth(65) == 1)"));
    const cFont* font = GetFonts()->GetAt(game);
    const float narrow = m_Text.MeasureText(game, "iiii", 32, 32, 0).width;
    const float wide = m_Text.MeasureText(game, "WWWW", 32, 32, 0).width;
    EXPECT_LT(narrow, wide);
    EXPECT_FLOAT_EQ(wide, 4 * 32 * font->GetWidth('W'));
    EXPECT_LT(font->GetWidth('i'), 1.f);
    DestroyScript();
}

// A canvas that writes down what the console draws.
class cRecordingCanvas : public cConsoleCanvas {
public:
    struct sText {
        eBlend blend;
        uint32_t color;
        std::string text;
        float x, y;
    };
    void Begin(eBlend blend) override { m_Blend = blend, ++m_Batches; }
    void Quad(int texture, const sConsoleRect&, uint32_t color, const sConsoleRect& rect) override {
        m_Quads.push_back({texture, color, rect});
    }
    void Text(int, uint32_t color, const std::string& text, float x, float y) override {
        m_Texts.push_back({m_Blend, color, text, x, y});
    }
    void Caret(int, uint32_t, float x, float) override { m_CaretX = x; }
    void End() override {}

    struct sQuad {
        int texture;
        uint32_t color;
        sConsoleRect rect;
    };
    eBlend m_Blend = e_BlendKeep;
    int m_Batches = 0;
    std::vector<sQuad> m_Quads;
    std::vector<sText> m_Texts;
    float m_CaretX = -1;
};

TEST(ConsoleDraw, LayoutColoursAndPrompt) {
    cConsole console(800, 600, 300, "");
    cRecordingCanvas closed;
    DrawConsole(console, {1, 2, 3}, closed);
    EXPECT_EQ(closed.m_Batches, 0);

    console.Print("plain\n");
    console.Print("^4error ^7white\n");
    console.OnKey(cConsole::e_KeyToggle);
    console.Render(1.f);  // fully open: 300 high
    console.OnChar('h');
    console.OnChar('i');
    cRecordingCanvas canvas;
    DrawConsole(console, {1, 2, 3}, canvas);
    ASSERT_GE(canvas.m_Quads.size(), 4u);
    EXPECT_EQ(canvas.m_Quads[0].texture, 1);
    EXPECT_FLOAT_EQ(canvas.m_Quads[0].rect.y, 300);
    EXPECT_FLOAT_EQ(canvas.m_Quads[0].rect.height, 300);
    EXPECT_EQ(canvas.m_Quads[1].texture, 2);
    EXPECT_EQ(canvas.m_Quads[2].color, 0xFFFFFF00u);  // the lower edge
    EXPECT_FLOAT_EQ(canvas.m_Quads[2].rect.height, 1);
    EXPECT_FLOAT_EQ(canvas.m_Quads[3].rect.x, 798);  // the scroll bar

    ASSERT_EQ(canvas.m_Texts.size(), 4u);
    EXPECT_EQ(canvas.m_Texts[0].text, ">hi");
    EXPECT_FLOAT_EQ(canvas.m_Texts[0].y, 300);
    EXPECT_EQ(canvas.m_Texts[0].blend, cConsoleCanvas::e_BlendAlpha);
    EXPECT_FLOAT_EQ(canvas.m_CaretX, 24);
    // Newest line lowest: "^4error ^7white" in two runs, then "plain".
    EXPECT_EQ(canvas.m_Texts[1].text, "error ");
    EXPECT_EQ(canvas.m_Texts[1].color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(canvas.m_Texts[1].y, 312);
    EXPECT_EQ(canvas.m_Texts[2].text, "white");
    EXPECT_EQ(canvas.m_Texts[2].color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(canvas.m_Texts[2].x, 48);
    EXPECT_EQ(canvas.m_Texts[3].text, "plain");
    EXPECT_EQ(canvas.m_Texts[3].color, 0xFFFFFF00u);
    EXPECT_FLOAT_EQ(canvas.m_Texts[3].y, 324);
    EXPECT_EQ(canvas.m_Blend, cConsoleCanvas::e_BlendOff);
}

}  // namespace
}  // namespace vok::test
