/*
 * Nine-slice frames: the setters only store the screen rectangle, the texture rectangle and their
 * two border sizes, and the geometry setters then call Layout. RenderTinted cuts both rectangles
 * into matching 3 x 3 grids and queues one quad per cell with the GUI manager's text renderer.
 * Render passes the frame's own colour; others can call RenderTinted with a highlight instead.
 */
#include "engine/gui/ctrl_frame.h"

#include "engine/gui/ctrl_image.h"
#include "engine/gui/gui.h"

namespace vok {

void cFrameCtrl::Render() { RenderTinted(m_Color); }

// Column and row edges of the frame and of the texture, cell (i, j) maps
// onto cell (i, j). Nine quads, or eight with the centre left out.
void cFrameCtrl::RenderTinted(uint32_t color) const {
    cTextRenderer* renderer = GetManager() ? GetManager()->GetTextRenderer() : nullptr;
    // With no renderer, as when headless, nothing is drawn.
    if (!renderer) return;
    const sRect& r = m_Rect;
    // The edges run outer, inner, inner, outer: x 200 with width 400 and a border of 16 gives 200,
    // 216, 584, 600.
    const float xs[4] = {r.x, r.x + m_Border.width, r.x + r.width - m_Border.width, r.x + r.width};
    const float ys[4] = {r.y, r.y + m_Border.height, r.y + r.height - m_Border.height, r.y + r.height};
    // The texture edges are cut the same way by the texture border, so each corner cell keeps its
    // texture part unstretched.
    const float us[4] = {m_UV.x, m_UV.x + m_BorderUV.width, m_UV.x + m_UV.width - m_BorderUV.width,
                         m_UV.x + m_UV.width};
    const float vs[4] = {m_UV.y, m_UV.y + m_BorderUV.height, m_UV.y + m_UV.height - m_BorderUV.height,
                         m_UV.y + m_UV.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A hollow frame skips the centre cell and draws eight quads.
            if (i == 1 && j == 1 && !m_DrawInner) continue;
            renderer->AddQuad(m_Texture, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color,
                              {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]});
        }
}

void cFrameCtrl::SetPos(float x, float y, int) {
    m_Rect.x = x;
    m_Rect.y = y;
    Layout();
}

void cFrameCtrl::SetSize(float width, float height, int element) {
    // The border bit decides which size is set; either way Layout runs.
    if (element & e_frmBorder) {
        m_Border.width = width;
        m_Border.height = height;
    } else {
        m_Rect.width = width;
        m_Rect.height = height;
    }
    Layout();
}

// The texture setters call no Layout, because the texture rectangle is read only when drawing.
void cFrameCtrl::SetUVPos(float u, float v, int) {
    m_UV.x = u;
    m_UV.y = v;
}

void cFrameCtrl::SetUVSize(float width, float height, int element) {
    if (element & e_frmBorder) {
        m_BorderUV.width = width;
        m_BorderUV.height = height;
    } else {
        m_UV.width = width;
        m_UV.height = height;
    }
}

void cFrameCtrl::SetTexture(const std::string& name) { m_Texture = FindTexture(name); }

}  // namespace vok
