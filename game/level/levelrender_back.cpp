// The level renderer's background: the scrolling picture and the dust layer
// scrolling faster over it (the rest of the renderer is levelrender.cpp).
//
// Both layers span the screen, and on a software rasteriser a textured quad
// over the whole screen costs more than all the bricks. So the picture is
// drawn once into a render target as tall as one turn of its scroll plus a
// screen ("rt_level_back"), and every frame copies the screen's rows out of
// it, which costs about what a memory copy does. The dust picture is nearly
// all transparent: only its cells that hold a texel above the alpha test are
// drawn, as quads with the same texture coordinates the whole layer has, so
// the pixels that pass are the same ones. Where the copy is not possible
// (no render target, a multisampled screen, drawing into a texture) the
// picture is drawn as a quad as before.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/material.h"
#include "engine/render/render.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "game/level/levelrender.h"

namespace {

using vok::theRender;

// Shown when the level has no background picture.
constexpr float kClearColour[3] = {0.24f, 0.58f, 0.8f};
// Share of the background and overlay pictures seen at once (they scroll).
constexpr float kBackgroundRange = 0.7f;
constexpr float kOverlayRange = 0.8f;
const char* const kBackTarget = "rt_level_back";
// Side of the dust cells in texels.
constexpr int kDustCell = 4;

// Marks the cells (kDustCell texels square) that hold a texel whose alpha
// passes the test, or that lie next to one: the bilinear filter reaches one
// texel over, across the picture's edges as the texture repeats.
std::vector<uint8_t> VisibleCells(const uint8_t* bgra, int width, int height, int columns, int rows) {
    const int reference = static_cast<int>(kLevelAlphaReference * 255);
    std::vector<uint8_t> marked(static_cast<size_t>(columns * rows), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (bgra[(static_cast<size_t>(y) * width + x) * 4 + 3] <= reference) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int cx = ((x + dx + width) % width) / kDustCell;
                    const int cy = ((y + dy + height) % height) / kDustCell;
                    marked[static_cast<size_t>(cy * columns + cx)] = 1;
                }
        }
    return marked;
}

}  // namespace

void cLevelRender::DrawLayers() {
    if (!m_Background || !m_Overlay || !(m_Layers & e_LayerBackground)) {
        theRender->SetClearColor(kClearColour[0], kClearColour[1], kClearColour[2], 1);
        theRender->Clear(vok::e_ClearColor | vok::e_ClearDepth);
        return;
    }
    vok::Apply(nullptr, 0);
    theRender->Disable(vok::e_Lighting | vok::e_DepthTest | vok::e_DepthWrite);
    theRender->SetTransform(vok::e_TransformProjection, mat4::Ortho(0, 1, 0, 1, -1, 1));
    theRender->SetTransform(vok::e_TransformView, mat4());
    theRender->SetTransform(vok::e_TransformWorld, mat4());
    theRender->SetTransform(vok::e_TransformTexture, mat4());
    theRender->SetVertexFormat(vok::sVertexFormat::Overlay());
    if (!CopyBackground()) DrawLayer(m_Background, m_LayerOffsets[0], kBackgroundRange);
    if (m_Layers & e_LayerDust) {
        theRender->SetAlphaTest(vok::e_CmpGreater, kLevelAlphaReference);
        DrawDust();
        theRender->SetAlphaTest(0, 0);
    }
    theRender->Clear(vok::e_ClearDepth);
}

// The picture over the screen, v0 at its bottom and v0 + range at its top.
void cLevelRender::DrawLayer(int texture, float v0, float range) {
    vok::BindMaterialTexture(texture);
    const uint32_t white = 0xFFFFFFFF;
    const float v1 = v0 + range;
    const vok::sTextVertex quad[6] = {
        {0, 0, 0, white, 0, v0}, {1, 0, 0, white, 1, v0}, {1, 1, 0, white, 1, v1},
        {0, 0, 0, white, 0, v0}, {1, 1, 0, white, 1, v1}, {0, 1, 0, white, 0, v1},
    };
    theRender->DrawUserPrimitives(quad, vok::e_TriangleList, 2, 6, nullptr);
}

// The screen's rows of the drawn-out picture at the current scroll offset;
// false when the device cannot give them.
bool cLevelRender::CopyBackground() {
    if (theRender->IsRenderingToTexture()) return false;
    const vok::sViewport& vp = theRender->GetViewport();
    if (vp.width <= 0 || vp.height <= 0 || !PrepareBackCache(vp.width, vp.height)) return false;
    const vok::cTexture* target = vok::TextureAt(m_BackCache);
    const int row = static_cast<int>(std::lround(m_LayerOffsets[0] * m_BackCachePeriod));
    return target && theRender->CopyTargetRect(target->GetDeviceTexture(), 0, row);
}

// Draws the picture into the render target when the target is new, lost,
// of another size or holds another picture. The target's row r shows the
// picture at v = (r + 0.5) / period, as the screen's row j shows it at
// v0 + (j + 0.5) / period, period being the screen's height over the range.
bool cLevelRender::PrepareBackCache(int width, int height) {
    vok::cTextureManager* textures = vok::GetTextures();
    if (!textures) return false;
    const float period = static_cast<float>(height) / kBackgroundRange;
    const auto rows = static_cast<unsigned>(std::ceil(period)) + static_cast<unsigned>(height) + 1;
    if (!m_BackCache) m_BackCache = textures->Find(kBackTarget);
    if (!m_BackCache) m_BackCache = vok::cTexture::CreateRenderTarget(kBackTarget, width, rows);
    vok::cTexture* target = vok::TextureAt(m_BackCache);
    if (!target || !target->IsRenderTarget()) return false;
    target->SetTargetSize(static_cast<unsigned>(width), rows);
    if (!target->GetDeviceTexture()) return false;
    if (m_BackCachePicture == m_Background && m_BackCacheContexts == target->GetContextCount() &&
        m_BackCachePeriod == period)
        return true;
    if (!target->BeginRenderTo()) return false;
    DrawLayer(m_Background, 0, static_cast<float>(rows) / period);
    theRender->SetRenderTarget(nullptr);
    m_BackCachePicture = m_Background;
    m_BackCacheContexts = target->GetContextCount();
    m_BackCachePeriod = period;
    return true;
}

// Finds the dust picture's cells that can show; a picture that cannot be
// read back (or has no alpha) is one cell over the whole.
void cLevelRender::ScanDust() {
    m_DustScanned = m_Overlay;
    m_DustCells.assign({0, 0, 1, 1});
    const vok::cTexture* texture = vok::TextureAt(m_Overlay);
    vok::cDeviceTexture* device = texture ? texture->GetDeviceTexture() : nullptr;
    if (!device || device->Kind() != vok::e_PixelARGB) return;
    const int w = device->Width(), h = device->Height();
    const vok::sLockedLevel lock = theRender->LockTexture(device, 0, true);
    if (!lock.bits || lock.pitch != w * 4) {
        theRender->UnlockTexture(device, 0);
        return;
    }
    const int columns = (w + kDustCell - 1) / kDustCell, rows = (h + kDustCell - 1) / kDustCell;
    const std::vector<uint8_t> marked =
        VisibleCells(static_cast<const uint8_t*>(lock.bits), w, h, columns, rows);
    theRender->UnlockTexture(device, 0);
    // Neighbouring cells of a row become one box, and a box of the row
    // above with the same columns grows down over it: fewer and larger
    // quads, the same pixels (a speck often spans two rows of cells).
    m_DustCells.clear();
    struct sOpen {
        int first, last;
        size_t box;
    };
    std::vector<sOpen> above, here;
    for (int cy = 0; cy < rows; ++cy) {
        here.clear();
        for (int cx = 0; cx < columns; ++cx) {
            if (!marked[static_cast<size_t>(cy * columns + cx)]) continue;
            int end = cx;
            while (end + 1 < columns && marked[static_cast<size_t>(cy * columns + end + 1)]) ++end;
            const float top = std::min(1.f, static_cast<float>((cy + 1) * kDustCell) / h);
            const auto same = std::find_if(above.begin(), above.end(),
                                           [&](const sOpen& o) { return o.first == cx && o.last == end; });
            if (same != above.end()) {
                m_DustCells[same->box * 4 + 3] = top;
                here.push_back({cx, end, same->box});
            } else {
                here.push_back({cx, end, m_DustCells.size() / 4});
                m_DustCells.insert(m_DustCells.end(),
                                   {static_cast<float>(cx * kDustCell) / w, static_cast<float>(cy * kDustCell) / h,
                                    std::min(1.f, static_cast<float>((end + 1) * kDustCell) / w), top});
            }
            cx = end;
        }
        std::swap(above, here);
    }
}

// The dust boxes of both turns of the picture that reach the screen, placed
// where the whole layer (v0 at the bottom, v0 + range at the top) has them.
void cLevelRender::DrawDust() {
    if (m_DustScanned != m_Overlay) ScanDust();
    const float v0 = m_LayerOffsets[1], v1 = v0 + kOverlayRange;
    const uint32_t white = 0xFFFFFFFF;
    m_DustQuads.clear();
    for (int turn = 0; turn < 2; ++turn)
        for (size_t i = 0; i + 3 < m_DustCells.size(); i += 4) {
            const float u0 = m_DustCells[i], u1 = m_DustCells[i + 2];
            const float b = m_DustCells[i + 1] + static_cast<float>(turn);
            const float t = m_DustCells[i + 3] + static_cast<float>(turn);
            if (t <= v0 || b >= v1) continue;
            const float y0 = (b - v0) / kOverlayRange, y1 = (t - v0) / kOverlayRange;
            m_DustQuads.insert(m_DustQuads.end(), {{u0, y0, 0, white, u0, b},
                                                   {u1, y0, 0, white, u1, b},
                                                   {u1, y1, 0, white, u1, t},
                                                   {u0, y0, 0, white, u0, b},
                                                   {u1, y1, 0, white, u1, t},
                                                   {u0, y1, 0, white, u0, t}});
        }
    if (m_DustQuads.empty()) return;
    vok::BindMaterialTexture(m_Overlay);
    const int vertices = static_cast<int>(m_DustQuads.size());
    theRender->DrawUserPrimitives(m_DustQuads.data(), vok::e_TriangleList, vertices / 3, vertices, nullptr);
}
