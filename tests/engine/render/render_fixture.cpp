#include "render_fixture.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace vok::test {

sRGB sShot::At(int x, int y) const {
    const uint8_t* p = rgb.get() + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
    return {p[0], p[1], p[2]};
}

bool WritePng(const std::string& path, const sShot& shot) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, shot.width, shot.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = shot.height - 1; y >= 0; --y)
        png_write_row(png, shot.rgb.get() + static_cast<size_t>(y) * shot.width * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

void RenderTest::SetUp() {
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
    if (theRender) {
        theRender->Free();
        DestroyRender();
    }
    m_Window.Destroy();
}

void RenderTest::Set2D() {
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
    shot.rgb = m_Render->ReadFrontBuffer(&rect);
    shot.width = rect.width;
    shot.height = rect.height;
    m_Render->End();
    m_Render->SwapBuffers();
    return shot;
}

void RenderTest::DrawQuad(float x0, float y0, float x1, float y1, float z, uint32_t color) {
    const sColorVertex v[4] = {{x0, y0, z, color}, {x1, y0, z, color}, {x1, y1, z, color}, {x0, y1, z, color}};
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
