// Render targets on a real GL context: the copy of a target's rectangle onto
// the screen (pixel for pixel, refused where the rectangle leaves the
// target), drawing into targets larger than the window, which share no
// depth surface with it, and layers laid over the screen with their depth.
#include <cstdint>
#include <vector>

#include "render_fixture.h"

namespace vok::test {
namespace {

constexpr int kSource = 1024;  // side of the copied target: wider and taller than the window

// The colour the pattern gives the target's pixel (x, y), y from the bottom:
// every pixel of the window-sized rectangles differs from its neighbours.
sRGB PatternAt(int x, int y) {
    return {static_cast<uint8_t>(x & 255), static_cast<uint8_t>(y & 255),
            static_cast<uint8_t>(((x >> 8) << 4) | (y >> 8))};
}

// Fills a target with the pattern, rows bottom-up, pixels B, G, R, A.
void FillPattern(cRender* render, cDeviceTexture* target) {
    std::vector<uint8_t> pixels(static_cast<size_t>(target->Width()) * target->Height() * 4);
    for (int y = 0; y < target->Height(); ++y)
        for (int x = 0; x < target->Width(); ++x) {
            const sRGB c = PatternAt(x, y);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * target->Width() + x) * 4];
            p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = 255;
        }
    ASSERT_TRUE(render->SetTextureLevel(target, 0, pixels.data()));
}

// Pixels of the shot that are not the pattern's pixel (x + dx, y + dy),
// counting y from the window's bottom; the first few are named.
int CountMisplaced(const sShot& shot, int dx, int dy) {
    int wrong = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const sRGB got = shot.At(x, shot.height - 1 - y);
            const sRGB want = PatternAt(x + dx, y + dy);
            if (got.r == want.r && got.g == want.g && got.b == want.b) continue;
            if (++wrong <= 3)
                ADD_FAILURE() << "window pixel (" << x << ", " << y << ") from the bottom is " << int(got.r)
                              << "," << int(got.g) << "," << int(got.b) << ", not the target's (" << x + dx
                              << ", " << y + dy << ")";
        }
    return wrong;
}

TEST_F(RenderTest, CopyTargetRectPutsEveryPixelOneToOne) {
    cDeviceTexture* source = m_Render->CreateRenderTarget(kSource, kSource);
    ASSERT_NE(source, nullptr);
    FillPattern(m_Render, source);
    struct sCase {
        const char* name;
        int x, y;
        bool copied;
    };
    const sCase cases[] = {
        {"lower left corner", 0, 0, true},
        {"inside", 37, 211, true},
        {"against the right and top edges", kSource - kWidth, kSource - kHeight, true},
        {"one column past the right edge", kSource - kWidth + 1, 0, false},
        {"one row past the top edge", 0, kSource - kHeight + 1, false},
        {"left of the target", -1, 0, false},
        {"below the target", 0, -1, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        BeginFrame(1, 0, 1);  // magenta shows wherever nothing was copied
        EXPECT_EQ(m_Render->CopyTargetRect(source, c.x, c.y), c.copied);
        const sShot shot = EndFrame();
        ASSERT_EQ(shot.width, kWidth);
        if (c.copied) {
            EXPECT_EQ(CountMisplaced(shot, c.x, c.y), 0);
        } else {
            const sRGB corner = shot.At(0, 0), middle = shot.At(kWidth / 2, kHeight / 2);
            EXPECT_EQ(corner.r + corner.g + corner.b, 255 + 255);
            EXPECT_EQ(middle.r + middle.g + middle.b, 255 + 255);
        }
    }
    m_Render->ReleaseTexture(source);
}

TEST_F(RenderTest, CopyTargetRectRefusesItsOwnTargetAndPlainTextures) {
    cDeviceTexture* source = m_Render->CreateRenderTarget(kSource, kSource);
    ASSERT_NE(source, nullptr);
    sTextureDesc desc;
    desc.width = desc.height = kSource;
    desc.kind = e_PixelARGB;
    cDeviceTexture* plain = m_Render->CreateTexture(desc);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(m_Render->Begin(), e_RenderOk);
    EXPECT_FALSE(m_Render->CopyTargetRect(plain, 0, 0));
    EXPECT_FALSE(m_Render->CopyTargetRect(nullptr, 0, 0));
    m_Render->SetRenderTarget(source);
    EXPECT_FALSE(m_Render->CopyTargetRect(source, 0, 0));
    m_Render->SetRenderTarget(nullptr);
    m_Render->End();
    m_Render->SwapBuffers();
    m_Render->ReleaseTexture(plain);
    m_Render->ReleaseTexture(source);
}

// Reads a target back; the colour of its pixel (x, y), y from the bottom.
sRGB TargetPixel(cRender* render, cDeviceTexture* target, int x, int y) {
    const sLockedLevel level = render->LockTexture(target, 0, true);
    sRGB c{};
    if (level.bits) {
        const auto* p =
            static_cast<const uint8_t*>(level.bits) + static_cast<size_t>(y) * level.pitch + x * 4;
        c = {p[2], p[1], p[0]};
    }
    render->UnlockTexture(target, 0);
    return c;
}

// A target no larger than the window keeps the shared depth surface (a near
// quad drawn first hides a far one drawn after it); a larger one goes without
// and is drawn over its whole area, where the window-sized depth surface
// would have cut the drawing off at the window's size.
TEST_F(RenderTest, RenderTargetsLargerThanTheWindowAreDrawnWhole) {
    struct sCase {
        int width, height;
        bool depth;
    };
    for (const sCase c : {sCase{256, 256, true}, sCase{kWidth, kHeight, true}, sCase{kWidth, 1500, false},
                          sCase{1024, 1024, false}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        cDeviceTexture* target = m_Render->CreateRenderTarget(c.width, c.height);
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(m_Render->Begin(), e_RenderOk);
        m_Render->SetRenderTarget(target);
        m_Render->SetTransform(e_TransformProjection, mat4::Ortho(0, static_cast<float>(c.width), 0,
                                                                  static_cast<float>(c.height), -10, 10));
        m_Render->SetTransform(e_TransformView, mat4());
        m_Render->SetTransform(e_TransformWorld, mat4());
        m_Render->SetClearColor(0, 0, 0, 1);
        m_Render->Clear(e_ClearColor | e_ClearDepth);
        m_Render->BeginScenePass();
        m_Render->Enable(e_DepthTest | e_DepthWrite);
        m_Render->Disable(e_Culling | e_Lighting);
        const auto w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        DrawQuad(0, 0, w, h, 5, 0xFF00FF00);   // near (the ortho view looks down -z): green
        DrawQuad(0, 0, w, h, -5, 0xFFFF0000);  // far: red, hidden where there is depth
        m_Render->EndScenePass();
        m_Render->SetRenderTarget(nullptr);
        m_Render->End();
        m_Render->SwapBuffers();
        const sRGB top = TargetPixel(m_Render, target, c.width - 1, c.height - 1);
        const sRGB bottom = TargetPixel(m_Render, target, 0, 0);
        const sRGB expected = c.depth ? sRGB{0, 255, 0} : sRGB{255, 0, 0};
        for (const sRGB& got : {top, bottom}) {
            EXPECT_EQ(got.r, expected.r);
            EXPECT_EQ(got.g, expected.g);
            EXPECT_EQ(got.b, expected.b);
        }
        m_Render->ReleaseTexture(target);
    }
}

// A layer drawn once and laid over a later frame: inside the rectangle its
// drawing's colour and depth, the screen's colour where it drew nothing;
// outside, the screen as it was. Drawing after it hides behind the layer's
// drawing or covers it by depth as the device's states say, so the states
// the laying touched are back.
TEST_F(RenderTest, ALayerLaysItsDrawingWithItsDepthOverTheScreen) {
    cDeviceTexture* layer = m_Render->CreateRenderTarget(kWidth, kHeight, eTargetKind::Layer);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->IsLayer());
    ASSERT_EQ(m_Render->Begin(), e_RenderOk);
    m_Render->SetRenderTarget(layer);
    Set2D();
    m_Render->SetClearColor(0, 0, 0, 1);
    m_Render->Clear(e_ClearColor | e_ClearDepth);
    m_Render->BeginScenePass();
    m_Render->Disable(e_Culling | e_Lighting);
    DrawQuad(100, 100, 300, 300, 0, 0xFFFF0000);  // red, half way in depth
    m_Render->EndScenePass();
    m_Render->SetRenderTarget(nullptr);
    m_Render->End();
    m_Render->SwapBuffers();

    const sRGB red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    struct sProbe {
        int x, y;  // from the bottom left
        sRGB colour;
    };
    struct sCase {
        const char* name;
        std::vector<sViewport> rects;
        float z;  // of the blue quad drawn over the whole screen afterwards
        bool laid;
        std::vector<sProbe> probes;
    };
    const sCase cases[] = {
        {"blue behind", {{50, 50, 400, 400}}, -5, true, {{200, 200, red}, {350, 150, blue}, {600, 500, blue}}},
        {"blue in front", {{50, 50, 400, 400}}, 5, true, {{200, 200, blue}, {350, 150, blue}}},
        {"a rectangle over half of the drawing", {{0, 0, 200, kHeight}}, -5, true,
         {{150, 200, red}, {250, 200, blue}}},
        {"two rectangles over two corners", {{90, 90, 60, 60}, {250, 250, 100, 100}}, -5, true,
         {{120, 120, red}, {280, 280, red}, {200, 200, blue}, {120, 280, blue}}},
        {"one good rectangle, one past the right edge", {{90, 90, 60, 60}, {700, 0, 101, 100}}, -5, false,
         {{120, 120, blue}}},
        {"a rectangle left of the screen", {{-1, 0, 10, 10}}, -5, false, {{200, 200, blue}}},
        {"an empty rectangle", {{0, 0, 0, 10}}, -5, false, {{200, 200, blue}}},
        {"no rectangle", {}, -5, false, {{200, 200, blue}}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        BeginFrame(0, 1, 0);
        m_Render->BeginScenePass();
        m_Render->Disable(e_Culling | e_Lighting);
        EXPECT_EQ(m_Render->LayTargetOver(layer, c.rects.data(), static_cast<int>(c.rects.size())), c.laid);
        DrawQuad(0, 0, kWidth, kHeight, c.z, 0xFF0000FF);
        m_Render->EndScenePass();
        const sShot shot = EndFrame();
        for (const sProbe& p : c.probes) {
            const sRGB got = shot.At(p.x, kHeight - 1 - p.y);
            EXPECT_TRUE(got.r == p.colour.r && got.g == p.colour.g && got.b == p.colour.b)
                << "(" << p.x << ", " << p.y << ") is " << got.r << "," << got.g << "," << got.b;
        }
    }
    // Where nothing is drawn after it, the layer's drawing shows on the
    // screen's own colour.
    BeginFrame(0, 1, 0);
    m_Render->BeginScenePass();
    const sViewport whole{0, 0, kWidth, kHeight};
    EXPECT_TRUE(m_Render->LayTargetOver(layer, &whole, 1));
    m_Render->EndScenePass();
    const sShot laid = EndFrame();
    for (const sProbe& p : {sProbe{200, 200, red}, sProbe{99, 200, green}, sProbe{300, 200, green}}) {
        const sRGB got = laid.At(p.x, kHeight - 1 - p.y);
        EXPECT_TRUE(got.r == p.colour.r && got.g == p.colour.g && got.b == p.colour.b)
            << "(" << p.x << ", " << p.y << ") is " << got.r << "," << got.g << "," << got.b;
    }

    // Only a layer of the screen's size can be laid.
    cDeviceTexture* picture = m_Render->CreateRenderTarget(kWidth, kHeight);
    cDeviceTexture* small = m_Render->CreateRenderTarget(kWidth / 2, kHeight, eTargetKind::Layer);
    ASSERT_TRUE(picture && small);
    ASSERT_EQ(m_Render->Begin(), e_RenderOk);
    const sViewport corner{0, 0, 10, 10};
    EXPECT_FALSE(m_Render->LayTargetOver(picture, &corner, 1));
    EXPECT_FALSE(m_Render->LayTargetOver(small, &corner, 1));
    EXPECT_FALSE(m_Render->LayTargetOver(nullptr, &corner, 1));
    m_Render->End();
    m_Render->SwapBuffers();
    for (cDeviceTexture* t : {layer, picture, small}) m_Render->ReleaseTexture(t);
}

}  // namespace
}  // namespace vok::test
