/*
 * Sets up and tears down the window and render device each test uses, and draws and reads for the
 * tests. SetUp skips the test when no window or device can be made. BeginFrame clears and sets a
 * pixel-exact 2D view. EndFrame reads the pixels before it ends the frame and swaps.
 */
#include "render_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace vok::test {

void RenderTest::SetUp() {
    // The last argument 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!m_Window.Create("render test", kWidth, kHeight, true, sBufferFormat()))
        GTEST_SKIP() << "no window with GL could be made (no GL driver?)";
    m_Window.Show();
    CreateRender();
    m_Render = theRender;
    const int result = m_Render->Init(m_Window, sBufferFormat());
    if (result != e_RenderOk) GTEST_SKIP() << "the render device could not be made, code " << result;
}

void RenderTest::TearDown() {
    // SetUp may skip before the device exists, so only an existing one is freed.
    if (theRender) {
        theRender->Free();
        DestroyRender();
    }
    m_Window.Destroy();
}

void RenderTest::Set2D() {
    // One unit per pixel with y up: a point at y = 400 lands on row 600 - 400 = 200 from the top.
    m_Render->SetTransform(e_TransformProjection, mat4::Ortho(0, kWidth, 0, kHeight, -10, 10));
    m_Render->SetTransform(e_TransformView, mat4());
    m_Render->SetTransform(e_TransformWorld, mat4());
}

void RenderTest::BeginFrame(float r, float g, float b) {
    ASSERT_EQ(m_Render->Begin(), e_RenderOk);
    m_Render->SetClearColor(r, g, b, 1);
    m_Render->Clear(e_ClearColor | e_ClearDepth);
    Set2D();
}

sShot RenderTest::EndFrame() {
    sShot shot;
    sViewport rect;
    // The read comes before End and SwapBuffers so the shot holds this frame's drawing.
    shot.rgb = m_Render->ReadFrontBuffer(&rect);
    shot.width = rect.width;
    shot.height = rect.height;
    m_Render->End();
    m_Render->SwapBuffers();
    return shot;
}

void RenderTest::DrawQuad(float x0, float y0, float x1, float y1, float z, uint32_t color) {
    const sColorVertex v[4] = {{x0, y0, z, color}, {x1, y0, z, color}, {x1, y1, z, color}, {x0, y1, z, color}};
    // Corners go 0 to 3 around the quad, so both triangles keep that quad's winding.
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    m_Render->SetVertexFormat({true, false, true, 0});
    m_Render->DrawUserPrimitives(v, e_TriangleList, 2, 4, idx);
}

void RenderTest::DrawTexturedQuad(float x0, float y0, float x1, float y1) {
    const sTexVertex v[4] = {{x0, y0, 0, 0, 0}, {x1, y0, 0, 1, 0}, {x1, y1, 0, 1, 1}, {x0, y1, 0, 0, 1}};
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    m_Render->SetVertexFormat({true, false, false, 2});
    m_Render->DrawUserPrimitives(v, e_TriangleList, 2, 4, idx);
}

}  // namespace vok::test
