// The render device drawing on a real GL context: colours and orientation of
// what it draws, lights, depth, render targets, the state cache and buffers
// that outlive the device.
#include <chrono>
#include <cmath>
#include <vector>
#include <cstring>
#include <functional>

#include "engine/render/buffers.h"
#include "render_fixture.h"

namespace vok::test {
namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

void ExpectColor(const sShot& shot, int x, int y, int r, int g, int b, int tolerance = 3) {
    const sRGB c = shot.At(x, y);
    EXPECT_NEAR(c.r, r, tolerance) << "at (" << x << ", " << y << ")";
    EXPECT_NEAR(c.g, g, tolerance) << "at (" << x << ", " << y << ")";
    EXPECT_NEAR(c.b, b, tolerance) << "at (" << x << ", " << y << ")";
}

// A 2 x 2 picture, rows bottom-up, pixels B, G, R, A: red and green at the
// bottom, blue and white at the top.
cDeviceTexture* MakeQuadrantTexture(cRender* render) {
    static const uint8_t kPixels[16] = {0, 0, 255, 255, 0, 255, 0, 255,  // bottom: red, green
                                        255, 0, 0, 255, 255, 255, 255, 255};  // top: blue, white
    sTextureDesc desc;
    desc.width = desc.height = 2;
    desc.kind = e_PixelARGB;
    desc.filter = e_FilterNearest;
    cDeviceTexture* t = render->CreateTexture(desc);
    if (t) render->SetTextureLevel(t, 0, kPixels);
    return t;
}

TEST_F(RenderTest, ClearAndFlatQuadsLandWhereDrawn) {
    BeginFrame(0, 0, 1);
    m_Render->Disable(e_Culling);
    DrawQuad(100, 400, 300, 500, 0, kRed);  // y up: near the top of the window
    const sShot shot = EndFrame();
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    ExpectColor(shot, 200, 150, 255, 0, 0);  // top-left origin: 600 - 450
    ExpectColor(shot, 200, 450, 0, 0, 255);
    ExpectColor(shot, 700, 50, 0, 0, 255);
}

TEST_F(RenderTest, TextureRowsAreBottomUpAndBgra) {
    cDeviceTexture* t = MakeQuadrantTexture(m_Render);
    ASSERT_NE(t, nullptr);
    BeginFrame();
    m_Render->SetTexture(t);
    DrawTexturedQuad(100, 100, 300, 300);
    const sShot shot = EndFrame();
    ExpectColor(shot, 150, 450, 255, 0, 0);    // bottom left: red
    ExpectColor(shot, 250, 450, 0, 255, 0);    // bottom right: green
    ExpectColor(shot, 150, 350, 0, 0, 255);    // top left: blue
    ExpectColor(shot, 250, 350, 255, 255, 255);  // top right: white
    m_Render->SetTexture(nullptr);
    m_Render->ReleaseTexture(t);
}

TEST_F(RenderTest, LitTexturedMeshModulatesTextureByLight) {
    cDeviceTexture* t = MakeQuadrantTexture(m_Render);
    ASSERT_NE(t, nullptr);
    BeginFrame();
    m_Render->BeginScenePass();
    m_Render->Enable(e_Lighting);
    sLight light;
    light.color = {0.5f, 0.5f, 0.5f};
    light.position = {0, 0, -1};  // directional, travelling into the screen
    light.point = 0;
    m_Render->SetLight(0, light);
    m_Render->SetTexture(t);
    const sMeshVertex v[4] = {{100, 100, 0, 0, 0, 1, 0, 0}, {300, 100, 0, 0, 0, 1, 1, 0},
                              {300, 300, 0, 0, 0, 1, 1, 1}, {100, 300, 0, 0, 0, 1, 0, 1}};
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    m_Render->SetVertexFormat(sVertexFormat::Mesh());
    m_Render->DrawUserPrimitives(v, e_TriangleList, 2, 4, idx);
    m_Render->SetLight(0, sLight{});
    m_Render->Disable(e_Lighting);
    m_Render->EndScenePass();
    const sShot shot = EndFrame();
    ExpectColor(shot, 150, 450, 128, 0, 0, 4);
    ExpectColor(shot, 250, 350, 128, 128, 128, 4);
    m_Render->SetTexture(nullptr);
    m_Render->ReleaseTexture(t);
}

// Lights live in world space and there is no ambient light: a face turned
// away from the light is black. The light is set before the view, so the
// device must place it again when the view changes.
TEST_F(RenderTest, LightsAreInWorldSpaceWithoutAmbient) {
    BeginFrame(0.2f, 0.2f, 0.2f);
    m_Render->SetTransform(e_TransformProjection, mat4::Perspective(kPi / 3, 800.f / 600.f, 1, 100));
    m_Render->BeginScenePass();
    m_Render->Enable(e_Lighting);
    m_Render->Disable(e_Culling);
    // Unlit drawing with lighting on shows the flat colour.
    m_Render->SetColor(0, 1, 0, 1);
    const sMeshVertex flat[3] = {{-6, 3, 0, 0, 0, 1, 0, 0}, {-4, 3, 0, 0, 0, 1, 0, 0}, {-5, 5, 0, 0, 0, 1, 0, 0}};
    m_Render->SetVertexFormat(sVertexFormat::Mesh());
    m_Render->SetTransform(e_TransformView, mat4::LookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}));
    m_Render->DrawUserPrimitives(flat, e_TriangleList, 1, 3, nullptr);

    // Neither the view nor the world in force when a light is set may move
    // it: light 0 is set before the view, light 1 under another world.
    sLight light;
    light.color = {0.5f, 0.5f, 0.5f};
    light.position = {0, 0, 5};  // behind the faces as the camera sees them
    light.attenuation = 1000;
    light.point = 1;
    m_Render->SetTransform(e_TransformView, mat4());
    m_Render->SetLight(0, light);
    // The camera looks from z = -10 towards +z.
    m_Render->SetTransform(e_TransformView, mat4::LookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}));
    m_Render->SetTransform(e_TransformWorld, mat4::Translate({0, 0, -20}));
    m_Render->SetLight(1, light);
    m_Render->SetTransform(e_TransformWorld, mat4());
    m_Render->SetColor(1, 1, 1, 1);
    // Seen from the camera, +x of the world is on the screen's left.
    const sMeshVertex faces[12] = {
        // On the screen's left: normal +z, towards the light.
        {1, -1, 0, 0, 0, 1, 0, 0}, {3, -1, 0, 0, 0, 1, 0, 0}, {3, 1, 0, 0, 0, 1, 0, 0},
        {1, -1, 0, 0, 0, 1, 0, 0}, {3, 1, 0, 0, 0, 1, 0, 0}, {1, 1, 0, 0, 0, 1, 0, 0},
        // On the screen's right: normal -z, away from the light.
        {-3, -1, 0, 0, 0, -1, 0, 0}, {-1, -1, 0, 0, 0, -1, 0, 0}, {-1, 1, 0, 0, 0, -1, 0, 0},
        {-3, -1, 0, 0, 0, -1, 0, 0}, {-1, 1, 0, 0, 0, -1, 0, 0}, {-3, 1, 0, 0, 0, -1, 0, 0}};
    m_Render->DrawUserPrimitives(faces, e_TriangleList, 4, 12, nullptr);
    m_Render->SetLight(0, sLight{});
    m_Render->SetLight(1, sLight{});
    EXPECT_EQ(m_Render->GetLightMask(), 0);
    m_Render->Disable(e_Lighting);
    m_Render->EndScenePass();
    const sShot shot = EndFrame();
    WritePng("../render_lights.png", shot);

    // Project the face centres: x = 2 maps left of the centre, x = -2 right.
    const mat4 vp = mat4::LookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}) *
                    mat4::Perspective(kPi / 3, 800.f / 600.f, 1, 100);
    const float w = 10;  // distance to the plane
    auto screenX = [&](float x) {
        const vec3 c = TransformPoint({x, 0, 0}, vp);
        return static_cast<int>((c.x / w * 0.5f + 0.5f) * kWidth);
    };
    auto screenY = [&](float y) {
        const vec3 c = TransformPoint({0, y, 0}, vp);
        return static_cast<int>((0.5f - c.y / w * 0.5f) * kHeight);
    };
    ExpectColor(shot, screenX(-5), screenY(3.67f), 0, 255, 0);
    const sRGB lit = shot.At(screenX(2), 300);
    EXPECT_GT(lit.r, 150);
    EXPECT_EQ(lit.r, lit.g);
    ExpectColor(shot, screenX(-2), 300, 0, 0, 0, 0);
    ExpectColor(shot, 20, 20, 51, 51, 51);
}

TEST_F(RenderTest, DepthTestOnlyInTheScenePass) {
    BeginFrame();
    m_Render->Disable(e_Culling);
    m_Render->BeginScenePass();
    DrawQuad(100, 100, 300, 300, 5, kRed);    // near (ortho looks down -z)
    DrawQuad(200, 200, 400, 400, -5, kBlue);  // far, drawn later
    m_Render->EndScenePass();
    DrawQuad(500, 100, 700, 300, 5, kRed);
    DrawQuad(600, 200, 750, 400, -5, kBlue);  // 2D pass: drawn over
    const sShot shot = EndFrame();
    ExpectColor(shot, 250, 350, 255, 0, 0);  // overlap in the scene pass: the near quad
    ExpectColor(shot, 350, 250, 0, 0, 255);
    ExpectColor(shot, 650, 350, 0, 0, 255);  // overlap in 2D: the last quad
}

TEST_F(RenderTest, CullingRemovesClockwiseTriangles) {
    BeginFrame();
    const sColorVertex ccw[3] = {{100, 100, 0, kRed}, {300, 100, 0, kRed}, {200, 300, 0, kRed}};
    const sColorVertex cw[3] = {{500, 100, 0, kRed}, {600, 300, 0, kRed}, {700, 100, 0, kRed}};
    m_Render->SetVertexFormat({true, false, true, 0});
    m_Render->DrawUserPrimitives(ccw, e_TriangleList, 1, 3, nullptr);
    m_Render->DrawUserPrimitives(cw, e_TriangleList, 1, 3, nullptr);
    const sShot shot = EndFrame();
    ExpectColor(shot, 200, 450, 255, 0, 0);
    ExpectColor(shot, 600, 450, 0, 0, 0);
}

// A picture drawn into a texture and then drawn on the screen shows its top
// at the top, and the same faces are culled on both targets.
TEST_F(RenderTest, RenderTargetKeepsOrientationAndCulling) {
    cDeviceTexture* rt = m_Render->CreateRenderTarget(256, 256);
    ASSERT_NE(rt, nullptr);
    ASSERT_EQ(m_Render->Begin(), e_RenderOk);
    m_Render->SetRenderTarget(rt);
    EXPECT_TRUE(m_Render->IsRenderingToTexture());
    m_Render->SetTransform(e_TransformProjection, mat4::Ortho(0, 256, 0, 256, -10, 10));
    m_Render->SetClearColor(0, 0, 0, 1);
    m_Render->Clear(e_ClearColor | e_ClearDepth);
    DrawQuad(0, 128, 256, 256, 0, kRed);  // top half
    DrawQuad(0, 0, 256, 128, 0, kGreen);  // bottom half
    // A clockwise triangle over the middle must be culled here too.
    const sColorVertex cw[3] = {{64, 64, 0, kBlue}, {128, 192, 0, kBlue}, {192, 64, 0, kBlue}};
    m_Render->DrawUserPrimitives(cw, e_TriangleList, 1, 3, nullptr);
    m_Render->SetRenderTarget(nullptr);
    EXPECT_FALSE(m_Render->IsRenderingToTexture());

    m_Render->SetClearColor(0, 0, 0, 1);
    m_Render->Clear(e_ClearColor);
    Set2D();
    m_Render->SetTexture(rt);
    DrawTexturedQuad(100, 100, 356, 356);
    m_Render->SetTexture(nullptr);
    const sShot shot = EndFrame();
    WritePng("../render_target.png", shot);
    ExpectColor(shot, 228, 600 - 320, 255, 0, 0);  // upper part of the quad
    ExpectColor(shot, 228, 600 - 136, 0, 255, 0);  // lower part
    ExpectColor(shot, 228, 600 - 200, 0, 255, 0);  // where the culled triangle would be
    m_Render->ReleaseTexture(rt);
}

TEST_F(RenderTest, RepeatedSettingsCostNoGLCall) {
    cDeviceTexture* t = MakeQuadrantTexture(m_Render);
    ASSERT_NE(t, nullptr);
    cVertexBuffer* vb = m_Render->CreateVertexBuffer(4 * 32);
    cIndexBuffer* ib = m_Render->CreateIndexBuffer(6 * 2);
    const std::vector<std::pair<const char*, std::function<void()>>> settings = {
        {"blend", [&] { m_Render->SetBlend(e_BlendSrcAlpha, e_BlendInvSrcAlpha); }},
        {"blend off", [&] { m_Render->SetBlend(e_BlendSrcAlpha, 0); }},
        {"alpha test", [&] { m_Render->SetAlphaTest(e_CmpGreater, 0.5f); }},
        {"alpha test off", [&] { m_Render->SetAlphaTest(0, 0); }},
        {"texture", [&] { m_Render->SetTexture(t); }},
        {"stage 1 ops", [&] {
             m_Render->SetTextureStage(1);
             m_Render->SetTextureOps({e_TopAdd, e_TaCurrent, e_TaTexture, e_TopSelectArg1, e_TaCurrent, e_TaTexture});
             m_Render->SetTextureStage(0);
         }},
        {"coordinate source", [&] { m_Render->SetTexCoordIndex(e_TexCoordCameraNormal); }},
        {"coordinate default", [&] { m_Render->SetTexCoordIndex(e_TexCoordDefault); }},
        {"clear colour", [&] { m_Render->SetClearColor(0.5f, 0.25f, 0, 1); }},
        {"mesh draw", [&] {
             m_Render->SetVertexFormat(sVertexFormat::Mesh());
             m_Render->SetVertexBuffer(vb);
             m_Render->SetIndexBuffer(ib, 0);
             m_Render->DrawPrimitives(e_TriangleList, 0, 4, 2);
         }},
    };
    ASSERT_EQ(m_Render->Begin(), e_RenderOk);
    for (const auto& [name, set] : settings) {
        const long before = m_Render->GetStateCallCount();
        set();
        const long first = m_Render->GetStateCallCount();
        set();
        EXPECT_GT(first, before) << name << ": the first setting reaches GL";
        EXPECT_EQ(m_Render->GetStateCallCount(), first) << name << ": the repeat is free";
    }
    m_Render->End();
    m_Render->SetTexture(nullptr);
    m_Render->ReleaseTexture(t);
    m_Render->ReleaseVertexBuffer(vb);
    m_Render->ReleaseIndexBuffer(ib);
}

TEST_F(RenderTest, BufferContentsSurviveFreeAndInit) {
    CreateBufferManager();
    const sMeshVertex tri[3] = {{100, 100, 0, 0, 0, 1, 0, 0}, {300, 100, 0, 0, 0, 1, 0, 0}, {200, 300, 0, 0, 0, 1, 0, 0}};
    int first = -1;
    theBufferManager->AllocVertices(5, nullptr, &first);  // something before, so the offset matters
    cVertexBuffer* vb = theBufferManager->AllocVertices(3, tri, &first);
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(first, 5);
    const uint16_t idx[3] = {0, 1, 2};
    int firstIndex = -1;
    cIndexBuffer* ib = theBufferManager->AllocIndices(3, idx, &firstIndex);
    ASSERT_NE(ib, nullptr);

    m_Render->Free();
    EXPECT_FALSE(m_Render->IsCreated());
    const auto* copy = static_cast<const uint8_t*>(m_Render->LockBuffer(vb, true));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(copy + 5 * 32, tri, sizeof tri), 0);
    m_Render->UnlockBuffer(vb);
    ASSERT_EQ(m_Render->Init(m_Window, sBufferFormat()), e_RenderOk);

    const auto* back = static_cast<const uint8_t*>(m_Render->LockBuffer(vb, true));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(back + 5 * 32, tri, sizeof tri), 0);
    m_Render->UnlockBuffer(vb);

    BeginFrame();
    m_Render->Enable(e_Lighting);
    m_Render->SetColor(1, 1, 0, 1);
    m_Render->SetVertexFormat(sVertexFormat::Mesh());
    m_Render->SetVertexBuffer(vb);
    m_Render->SetIndexBuffer(ib, first);
    m_Render->DrawPrimitives(e_TriangleList, firstIndex, 3, 1);
    m_Render->Disable(e_Lighting);
    EXPECT_EQ(m_Render->GetCurrentStats().drawCalls, 1);
    EXPECT_EQ(m_Render->GetCurrentStats().primitives, 1);
    const sShot shot = EndFrame();
    ExpectColor(shot, 200, 400, 255, 255, 0);
    EXPECT_EQ(m_Render->GetFrameStats().vertices, 3);
    DestroyBufferManager();
}

TEST_F(RenderTest, BufferManagerSharesPoolsAndGivesLargeMeshesTheirOwn) {
    CreateBufferManager();
    int a = -1, b = -1, big = -1, c = -1;
    cVertexBuffer* pa = theBufferManager->AllocVertices(100, nullptr, &a);
    cVertexBuffer* pb = theBufferManager->AllocVertices(32668, nullptr, &b);
    EXPECT_EQ(pa, pb);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 100);
    // More than one pool holds: a buffer of its own size, not an overrun.
    cVertexBuffer* pbig = theBufferManager->AllocVertices(40000, nullptr, &big);
    ASSERT_NE(pbig, nullptr);
    EXPECT_EQ(pbig->Size(), 40000 * 32);
    EXPECT_EQ(big, 0);
    cVertexBuffer* pc = theBufferManager->AllocVertices(1, nullptr, &c);
    EXPECT_NE(pc, pa);  // the first pool is full
    EXPECT_EQ(theBufferManager->VertexPools().size(), 3u);
    EXPECT_EQ(theBufferManager->AllocVertices(0, nullptr, &c), nullptr);
    theBufferManager->DumpBuffers();
    DestroyBufferManager();
}

TEST_F(RenderTest, EmptyDrawsAreRefusedAndNotCounted) {
    ASSERT_EQ(m_Render->Begin(), e_RenderOk);
    const sColorVertex v[3] = {};
    m_Render->SetVertexFormat({true, false, true, 0});
    m_Render->DrawUserPrimitives(v, e_TriangleList, 0, 3, nullptr);
    m_Render->DrawUserPrimitives(v, e_TriangleList, 1, 0, nullptr);
    EXPECT_EQ(m_Render->GetCurrentStats().drawCalls, 0);
    m_Render->End();
}

TEST_F(RenderTest, LostDeviceResetsOnceThenDraws) {
    int released = 0, made = 0;
    m_Render->SetResetHooks([&] { ++released; }, [&] { ++made; });
    m_Render->MarkLost();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_Render->Begin(), e_RenderNotDrawn);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(m_Render->Begin(), e_RenderOk);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    m_Render->End();
    EXPECT_EQ(m_Render->Begin(), e_RenderOk);  // no wait any more
    m_Render->End();
    EXPECT_EQ(made, 1);
}

TEST_F(RenderTest, BeginRefusesAnEmptyViewportAndAMissingDevice) {
    m_Render->SetViewportSize(0, 0);
    EXPECT_EQ(m_Render->GetViewport().height, 1);
    EXPECT_EQ(m_Render->Begin(), e_RenderNotDrawn);
    m_Render->Free();
    EXPECT_EQ(m_Render->Begin(), e_RenderNoDevice);
}

TEST_F(RenderTest, TextureLevelsLockAndReadBack) {
    sTextureDesc desc;
    desc.width = 8;
    desc.height = 4;
    desc.kind = e_PixelL8;
    desc.filter = e_FilterTrilinear;
    cDeviceTexture* t = m_Render->CreateTexture(desc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Levels(), 4);
    sLockedLevel level = m_Render->LockTexture(t, 1, false);
    ASSERT_NE(level.bits, nullptr);
    EXPECT_EQ(level.pitch, 4);
    for (int i = 0; i < 8; ++i) static_cast<uint8_t*>(level.bits)[i] = static_cast<uint8_t>(10 * i);
    m_Render->UnlockTexture(t, 1);
    level = m_Render->LockTexture(t, 1, true);
    ASSERT_NE(level.bits, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(level.bits)[7], 70);
    m_Render->UnlockTexture(t, 1);
    EXPECT_EQ(m_Render->LockTexture(t, 4, true).bits, nullptr);
    desc.kind = 42;
    EXPECT_EQ(m_Render->CreateTexture(desc), nullptr);
    m_Render->ReleaseTexture(t);
}

TEST_F(RenderTest, ReadFrontBufferGivesTheClientArea) {
    BeginFrame(1, 0, 0);
    sViewport rect;
    const auto pixels = m_Render->ReadFrontBuffer(&rect);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(rect.width, kWidth);
    EXPECT_EQ(rect.height, kHeight);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    m_Render->End();
}

}  // namespace
}  // namespace vok::test

namespace vok::test {
namespace {

// A lit, textured, depth-tested scene, saved as build/render_scene.png to be
// looked at: two interlocking rings that must cut through each other.
TEST_F(RenderTest, SceneScreenshotShowsInterlockingRings) {
    std::vector<sMeshVertex> v;
    std::vector<uint16_t> idx;
    const int rings = 48, sides = 16;
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= sides; ++j) {
            const float a = 2 * kPi * i / rings, b = 2 * kPi * j / sides;
            const vec3 n(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b));
            const vec3 p = vec3(std::cos(a), std::sin(a), 0) * 1.0f + n * 0.3f;
            v.push_back({p.x, p.y, p.z, n.x, n.y, n.z, 8.f * i / rings, 2.f * j / sides});
        }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            const auto a = static_cast<uint16_t>(i * (sides + 1) + j), b = static_cast<uint16_t>(a + sides + 1);
            idx.insert(idx.end(), {a, b, static_cast<uint16_t>(b + 1), a, static_cast<uint16_t>(b + 1),
                                   static_cast<uint16_t>(a + 1)});
        }
    cDeviceTexture* t = MakeQuadrantTexture(m_Render);
    ASSERT_NE(t, nullptr);
    BeginFrame(0.1f, 0.1f, 0.2f);
    m_Render->SetTransform(e_TransformProjection, mat4::Perspective(kPi / 3, 800.f / 600.f, 1, 100));
    m_Render->SetTransform(e_TransformView, mat4::LookAt({0, 1.5f, 4}, {0, 0, 0}, {0, 1, 0}));
    m_Render->BeginScenePass();
    m_Render->Enable(e_Lighting);
    sLight light;
    light.color = {1, 1, 1};
    light.position = {2, 3, 4};
    light.attenuation = 5;
    m_Render->SetLight(0, light);
    m_Render->SetTexture(t);
    m_Render->SetVertexFormat(sVertexFormat::Mesh());
    const mat4 worlds[2] = {mat4::Translate({-0.5f, 0, 0}), mat4::RotationX(kPi / 2) * mat4::Translate({0.5f, 0, 0})};
    for (const mat4& world : worlds) {
        m_Render->SetTransform(e_TransformWorld, world);
        m_Render->DrawUserPrimitives(v.data(), e_TriangleList, static_cast<int>(idx.size() / 3),
                                     static_cast<int>(v.size()), idx.data());
    }
    m_Render->SetLight(0, sLight{});
    m_Render->Disable(e_Lighting);
    m_Render->EndScenePass();
    const sShot shot = EndFrame();
    EXPECT_TRUE(WritePng("../render_scene.png", shot));
    ExpectColor(shot, 5, 5, 26, 26, 51);
    const sRGB ring = shot.At(400 - 115, 300);
    EXPECT_FALSE(ring.r == 26 && ring.g == 26 && ring.b == 51);
    m_Render->SetTexture(nullptr);
    m_Render->ReleaseTexture(t);
}

}  // namespace
}  // namespace vok::test

namespace vok::test {
namespace {

cDeviceTexture* MakeSolidTexture(cRender* render, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    sTextureDesc desc;
    desc.width = desc.height = 1;
    desc.kind = e_PixelARGB;
    desc.filter = e_FilterNearest;
    cDeviceTexture* t = render->CreateTexture(desc);
    const uint8_t pixel[4] = {b, g, r, a};
    if (t) render->SetTextureLevel(t, 0, pixel);
    return t;
}

// The second stage's operations as the game sets them: off, blend by the
// first stage's alpha, add.
TEST_F(RenderTest, SecondStageCombinesWithTheFirst) {
    struct sCase {
        const char* name;
        sTextureOps ops;
        sRGB expected;
    };
    const sCase cases[] = {
        {"disable", {e_TopDisable, e_TaTexture, e_TaCurrent, e_TopDisable, e_TaTexture, e_TaCurrent}, {200, 0, 0}},
        {"blend current alpha",
         {e_TopBlendCurrentAlpha, e_TaCurrent, e_TaTexture, e_TopSelectArg1, e_TaCurrent, e_TaTexture},
         {50, 75, 0}},
        {"add", {e_TopAdd, e_TaCurrent, e_TaTexture, e_TopSelectArg1, e_TaCurrent, e_TaTexture}, {200, 100, 0}},
    };
    cDeviceTexture* first = MakeSolidTexture(m_Render, 200, 0, 0, 64);
    cDeviceTexture* second = MakeSolidTexture(m_Render, 0, 100, 0, 255);
    ASSERT_TRUE(first && second);
    BeginFrame();
    m_Render->SetTexture(first);
    m_Render->SetTextureStage(1);
    m_Render->SetTexture(second);
    for (int i = 0; i < 3; ++i) {
        m_Render->SetTextureOps(cases[i].ops);
        DrawTexturedQuad(100.f + 200 * i, 100, 200.f + 200 * i, 200);
    }
    m_Render->SetTexture(nullptr);
    m_Render->SetTextureStage(0);
    m_Render->SetTexture(nullptr);
    const sShot shot = EndFrame();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        ExpectColor(shot, 150 + 200 * i, 450, cases[i].expected.r, cases[i].expected.g, cases[i].expected.b);
    }
    m_Render->ReleaseTexture(first);
    m_Render->ReleaseTexture(second);
}

// Environment mapping: the view-space normal through the sphere-map matrix
// picks the texel the normal points at.
TEST_F(RenderTest, CameraSpaceNormalsDriveTextureCoordinates) {
    cDeviceTexture* t = MakeQuadrantTexture(m_Render);
    ASSERT_NE(t, nullptr);
    BeginFrame();
    m_Render->SetTexture(t);
    m_Render->SetTexCoordIndex(e_TexCoordCameraNormal);
    mat4 sphere;
    sphere.m[0] = sphere.m[5] = 0.5f;
    sphere.m[12] = sphere.m[13] = 0.5f;
    m_Render->SetTransform(e_TransformTexture, sphere);
    // Normals leaning to the upper right pick the top-right (white) texel;
    // to the lower left the bottom-left (red) one.
    const float s = 0.7f;
    const sMeshVertex up[4] = {{100, 100, 0, s, s, 0.2f, 0, 0}, {200, 100, 0, s, s, 0.2f, 0, 0},
                               {200, 200, 0, s, s, 0.2f, 0, 0}, {100, 200, 0, s, s, 0.2f, 0, 0}};
    const sMeshVertex down[4] = {{300, 100, 0, -s, -s, 0.2f, 0, 0}, {400, 100, 0, -s, -s, 0.2f, 0, 0},
                                 {400, 200, 0, -s, -s, 0.2f, 0, 0}, {300, 200, 0, -s, -s, 0.2f, 0, 0}};
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    m_Render->SetVertexFormat(sVertexFormat::Mesh());
    m_Render->DrawUserPrimitives(up, e_TriangleList, 2, 4, idx);
    m_Render->DrawUserPrimitives(down, e_TriangleList, 2, 4, idx);
    m_Render->SetTransform(e_TransformTexture, mat4());
    m_Render->SetTexCoordIndex(e_TexCoordDefault);
    m_Render->SetTexture(nullptr);
    const sShot shot = EndFrame();
    ExpectColor(shot, 150, 450, 255, 255, 255);
    ExpectColor(shot, 350, 450, 255, 0, 0);
    m_Render->ReleaseTexture(t);
}

}  // namespace
}  // namespace vok::test
