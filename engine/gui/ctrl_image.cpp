/*
 * Pictures: the setters store a screen rectangle, a texture rectangle and a tint, and Render
 * queues one quad with the GUI manager's text renderer.
 */
#include "engine/gui/ctrl_image.h"

#include "engine/gui/gui.h"
#include "engine/render/texture.h"

namespace vok {

// Without a texture manager the id is 0.
int FindTexture(const std::string& name) { return GetTextures() ? GetTextures()->Find(name) : 0; }

void cImageCtrl::Render() { RenderTinted(m_Color); }

void cImageCtrl::RenderTinted(uint32_t color) const {
    cTextRenderer* renderer = GetManager() ? GetManager()->GetTextRenderer() : nullptr;
    // With no renderer nothing is queued.
    if (renderer) renderer->AddQuad(m_Texture, m_UV, color, m_Rect);
}

void cImageCtrl::SetPos(float x, float y, int) {
    m_Rect.x = x;
    m_Rect.y = y;
    Layout();
}

void cImageCtrl::SetSize(float width, float height, int) {
    m_Rect.width = width;
    m_Rect.height = height;
    Layout();
}

void cImageCtrl::SetUVPos(float u, float v, int) {
    m_UV.x = u;
    m_UV.y = v;
}

void cImageCtrl::SetUVSize(float width, float height, int) {
    m_UV.width = width;
    m_UV.height = height;
}

void cImageCtrl::SetTexture(const std::string& name) { m_Texture = FindTexture(name); }

void cImageCtrl::SetColor(float r, float g, float b) { m_Color = PackColor(r, g, b); }

}  // namespace vok
