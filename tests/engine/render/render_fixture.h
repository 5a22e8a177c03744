// A window and a render device on SDL's offscreen driver (GL through EGL and
// llvmpipe, no X server), with helpers to draw quads and read pixels back.
// Without a GL driver the tests skip.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/render/sdl_window.h"
#include "support/shot.h"

namespace vok::test {

struct sColorVertex {
    float x, y, z;
    uint32_t color;  // ARGB
};

struct sTexVertex {
    float x, y, z;
    float u, v;
};

struct sMeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

using testsupport::sRGB;
using testsupport::sShot;
using testsupport::WritePng;

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800, kHeight = 600;

    void SetUp() override;
    void TearDown() override;

    // Begins a frame, cleared to `clear`, with a pixel-exact 2D projection.
    void BeginFrame(float r = 0, float g = 0, float b = 0);
    sShot EndFrame();  // reads the back buffer, ends the frame and swaps
    // An axis-aligned quad from (x0, y0) to (x1, y1), y up, counter-clockwise.
    void DrawQuad(float x0, float y0, float x1, float y1, float z, uint32_t color);
    void DrawTexturedQuad(float x0, float y0, float x1, float y1);
    void Set2D();

    cSdlWindow m_Window;
    cRender* m_Render = nullptr;
};

}  // namespace vok::test
