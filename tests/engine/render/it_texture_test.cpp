// Textures and text on the offscreen GL device: compressed uploads, the
// device round trip of pixels, render targets across a reset, and a text
// screenshot compared pixel for pixel with its glyph sheet.
#include <cstring>
#include <filesystem>

#include "engine/bind/bind.h"
#include "engine/core/console.h"
#include "engine/core/text_console.h"
#include "engine/render/font.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "render_fixture.h"
// The integration program is built from the it_ files alone: it takes the
// device fixture's code along.
#include "texture_fixture.h"

namespace vok::test {
namespace {

class TextureDeviceTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        CreateTextureManager();
        CreateFontManager();
    }
    void TearDown() override {
        if (GetTextures()) DeleteAllContexts();
        DestroyFontManager();
        DestroyTextureManager();
        RenderTest::TearDown();
    }

    // Draws the whole texture over the whole screen through the text
    // renderer, with alpha blending over black.
    // The overlay pass's transforms: texel centres on pixel centres.
    void SetOverlay() { m_Render->SetTransform(e_TransformView, mat4::Translate({-0.5f, -0.5f, 0.f})); }

    sShot DrawFullScreen(int texture) {
        BeginFrame();
        SetOverlay();
        m_Render->SetVertexFormat(sVertexFormat::Overlay());
        m_Render->SetBlend(e_BlendSrcAlpha, e_BlendInvSrcAlpha);
        m_Text.Reset();
        m_Text.AddQuad(texture, {0, 0, 1, 1}, 0xFFFFFFFF, {0, 0, kWidth, kHeight});
        m_Text.Flush();
        m_Render->SetBlend(0, 0);
        return EndFrame();
    }

    cTempDir m_Dir;
    cTextRenderer m_Text;
};

bool Near(const sRGB& c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// An 8 x 8 DXT1 picture of four blocks: top left red with a blue top row,
// top right green, bottom left blue, bottom right white.
TEST_F(TextureDeviceTest, Dxt1UploadKeepsColoursAndOrientation) {
    const uint8_t solid[4] = {0, 0, 0, 0};
    const uint8_t topRowOther[4] = {0x55, 0, 0, 0};  // row 0 index 1, rows below index 0
    cBytes dds = MakeDdsHeader(8, 8, "DXT1");
    for (const cBytes& b : {Dxt1Block(0xF800, 0x001F, topRowOther), Dxt1Block(0x07E0, 0, solid),
                            Dxt1Block(0x001F, 0, solid), Dxt1Block(0xFFFF, 0, solid)})
        dds.insert(dds.end(), b.begin(), b.end());
    ASSERT_EQ(LoadTexture(m_Dir.Write("blocks.dds", dds)), e_ImageOk);
    const int id = GetTextures()->Find("blocks");
    ASSERT_GT(id, 0);
    const sShot shot = DrawFullScreen(id);
    // Texel centres: 100 x 75 pixels per texel.
    auto texel = [&](int tx, int ty) { return shot.At(tx * 100 + 50, ty * 75 + 37); };
    EXPECT_TRUE(Near(texel(0, 0), 0, 0, 255));  // the top row of the red block
    EXPECT_TRUE(Near(texel(1, 1), 255, 0, 0));
    EXPECT_TRUE(Near(texel(5, 2), 0, 255, 0));
    EXPECT_TRUE(Near(texel(2, 6), 0, 0, 255));
    EXPECT_TRUE(Near(texel(6, 6), 255, 255, 255));
}

// DXT5 alpha rows turn with the colour rows: the opaque row stays on top.
TEST_F(TextureDeviceTest, Dxt5AlphaKeepsOrientation) {
    cBytes dds = MakeDdsHeader(4, 4, "DXT5");
    const uint64_t alphaBits = 0x249ull << 12 | 0x249ull << 24 | 0x249ull << 36;  // rows 1-3 alpha 0
    cBytes block = {255, 0};
    for (int i = 0; i < 6; ++i) block.push_back(static_cast<uint8_t>(alphaBits >> (8 * i)));
    const uint8_t rows[4] = {0, 0, 0, 0};
    const cBytes color = Dxt1Block(0xFFFF, 0xFFFF, rows);
    block.insert(block.end(), color.begin(), color.end());
    dds.insert(dds.end(), block.begin(), block.end());
    ASSERT_EQ(LoadTexture(m_Dir.Write("fade.dds", dds)), e_ImageOk);
    const sShot shot = DrawFullScreen(GetTextures()->Find("fade"));
    EXPECT_TRUE(Near(shot.At(400, 75), 255, 255, 255));
    EXPECT_TRUE(Near(shot.At(400, 525), 0, 0, 0));
}

// The game's DXT5 flare reaches the device with its pixels.
TEST_F(TextureDeviceTest, GeneratedDdsIsNotBlack) {
    ASSERT_EQ(LoadTexture(DataPath("texture/splash/splash_flare.dds")), e_ImageOk);
    const sShot shot = DrawFullScreen(GetTextures()->Find("splash_flare"));
    EXPECT_GT(shot.At(400, 300).r + shot.At(400, 300).g + shot.At(400, 300).b, 60);
}

// Pixels survive the way back from the device and up again; render targets
// follow the viewport and come back after a reset.
TEST_F(TextureDeviceTest, ContextsRoundTripAndTargetsSurviveReset) {
    ASSERT_EQ(LoadTexture(DataPath("texture/system/gui_console0.jpg")), e_ImageOk);
    const int id = GetTextures()->Find("gui_console0");
    const sShot before = DrawFullScreen(id);
    DeleteAllContexts();
    const cTexture* t = GetTextures()->Get(id);
    ASSERT_TRUE(t->GetImage());
    EXPECT_EQ(t->GetImage()->Kind().kind, 5);
    CreateAllContexts();
    ASSERT_TRUE(t->GetDeviceTexture());
    const sShot after = DrawFullScreen(id);
    EXPECT_EQ(0, std::memcmp(before.rgb.get(), after.rgb.get(), static_cast<size_t>(kWidth) * kHeight * 3));

    m_Render->SetViewportSize(640, 480);
    const int rt = cTexture::CreateRenderTarget("rt_menu");
    EXPECT_EQ(GetTextures()->Get(rt)->GetTargetWidth(), 256u);
    m_Render->SetViewportSize(kWidth, kHeight);
    m_Render->SetResetHooks(DeleteTargetContexts, CreateTargetContexts);
    m_Render->MarkLost();
    EXPECT_EQ(m_Render->Begin(), e_RenderNotDrawn);
    EXPECT_TRUE(GetTextures()->Get(rt)->GetDeviceTexture());
    EXPECT_EQ(GetTextures()->Get(rt)->GetTargetWidth(), 512u);
    EXPECT_TRUE(t->GetDeviceTexture());
    m_Render->SetResetHooks(nullptr, nullptr);
}

// The glyph sheet drawn at its own size lands texel for texel on the screen:
// crisp (no blur from half-pixel offsets) and upright. A text screenshot is
// written for a person to look at.
TEST_F(TextureDeviceTest, TextIsCrispAndUpright) {
    ASSERT_EQ(LoadTexture(DataPath("texture/system/font_system.png")), e_ImageOk);
    ASSERT_EQ(LoadTexture(DataPath("texture/gui/gui_font1.png")), e_ImageOk);
    ASSERT_EQ(LoadTexture(DataPath("texture/system/gui_console0.jpg")), e_ImageOk);
    ASSERT_EQ(LoadTexture(DataPath("texture/system/gui_console1.jpg")), e_ImageOk);
    const int sheet = GetTextures()->Find("font_system");
    cImage glyphs;
    ASSERT_EQ(ReadImage(DataPath("texture/system/font_system.png"), &glyphs), e_ImageOk);

    BeginFrame();
    SetOverlay();
    m_Render->SetVertexFormat(sVertexFormat::Overlay());
    m_Render->SetBlend(e_BlendSrcAlpha, e_BlendInvSrcAlpha);
    m_Text.Reset();
    m_Text.AddQuad(sheet, {0, 0, 1, 1}, 0xFFFFFFFF, {0, 0, 512, 512});
    m_Text.Flush();
    m_Render->SetBlend(0, 0);
    const sShot shot = EndFrame();
    // Screen y counts from the top; image rows from the bottom. Every sampled
    // pixel must equal its texel exactly (a blur mixes neighbours); the
    // overlay's half-pixel shift may move the whole sheet by one row.
    int lit = 0;
    int mismatches[2] = {0, 0};
    for (int y = 2; y < 510; y += 3)
        for (int x = 0; x < 512; x += 5) {
            const uint8_t* p = glyphs.Data(0) + (static_cast<size_t>(y) * 512 + x) * 4;
            const int expected = p[0] * p[3] / 255;
            lit += expected > 128;
            for (int dy = 0; dy < 2; ++dy)
                mismatches[dy] += std::abs(shot.At(x, kHeight - 1 - (y - dy)).r - expected) > 2;
        }
    EXPECT_TRUE(mismatches[0] == 0 || mismatches[1] == 0) << mismatches[0] << " " << mismatches[1];
    EXPECT_GT(lit, 100);

    // Text as the GUI draws it, for looking at.
    ASSERT_TRUE(CreateScript());
    ASSERT_TRUE(BindFontScriptNames());
    ASSERT_TRUE(GetScript()->LoadFile(DataPath("conf/sys_font.lua")));
    const int system = GetFonts()->Find("system"), game = GetFonts()->Find("game32x32a");
    BeginFrame(0.1f, 0.1f, 0.2f);
    SetOverlay();
    m_Render->SetVertexFormat(sVertexFormat::Overlay());
    m_Render->SetBlend(e_BlendSrcAlpha, e_BlendInvSrcAlpha);
    m_Text.Reset();
    m_Text.DrawText(sheet, 0xFFFFFFFF, "The quick brown fox jumps over the lazy dog 0123456789", 10, 400, 16,
                    16, 0, system);
    m_Text.DrawText(sheet, 0xFFFFFF00, "Yellow\ttab\tstops, proportional widths", 10, 370, 16, 16, 0, system);
    m_Text.DrawText(sheet, 0xFF40FF40, "\xCF\xF0\xE8\xE2\xE5\xF2 (cp1251)", 10, 340, 16, 16, 0, system);
    m_Text.DrawText(GetTextures()->Find("gui_font1"), 0xFFFF8020, "EXTRA BALL +1000", 10, 260, 48, 48, 0,
                    game);
    m_Text.Flush();
    cConsole console(800, 600, 300, "");
    console.Print("^6Console text in yellow\n^4an error line\n^5a warning line\n");
    console.OnKey(cConsole::e_KeyToggle);
    console.Render(0.25f);  // half open: 150 high
    console.OnChar('h');
    console.OnChar('i');
    {
        cTextConsoleCanvas canvas(m_Text, 800, 600);
        DrawConsole(console,
                    {GetTextures()->Find("gui_console0"), GetTextures()->Find("gui_console1"), sheet},
                    canvas);
    }
    const sShot text = EndFrame();
    DestroyScript();
    WritePng(std::filesystem::temp_directory_path() / "it_text_800x600.png", text);
    // The console's yellow lower edge at y = 600 - 150 (from the bottom).
    const sRGB edge = text.At(400, 150);
    EXPECT_TRUE(Near(edge, 255, 255, 0)) << edge.r << " " << edge.g << " " << edge.b;
}

}  // namespace
}  // namespace vok::test
