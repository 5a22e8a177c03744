// A nine-slice frame: a texture rectangle cut into a 3 x 3 grid by its
// border, drawn into a rectangle cut the same way by the frame's border.
// Corners keep their size however large the frame; edges and centre
// stretch. The centre can be left out (a hollow frame). Frames are the
// panels of windows and the bodies of buttons, edit fields, slider tracks
// and list selections.
//
//   cFrameCtrl* panel = window->Spawn<cFrameCtrl>("frmBack");
//   panel->SetTexture("gui_panel");
//   panel->SetPos(200, 150); panel->SetSize(400, 300);
//   panel->SetSize(16, 16, cCtrl::e_frmBorder);       // border on screen
//   panel->SetUVSize(0.125f, 0.125f, cCtrl::e_frmBorder);  // border in the texture
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/vmath.h"
#include "engine/gui/ctrl.h"

namespace vok {

class cFrameCtrl : public cCtrl {
public:
    explicit cFrameCtrl(const std::string& name) : cCtrl(name) {}

    void Render() override;
    void SetPos(float x, float y, int element = 0) override;
    // With e_frmBorder: the border size; otherwise the rectangle's size.
    void SetSize(float width, float height, int element = 0) override;
    void SetUVPos(float u, float v, int element = 0) override;
    // With e_frmBorder: the border's size in the texture.
    void SetUVSize(float width, float height, int element = 0) override;
    bool HitTest(float x, float y) const override { return InsideRect(x, y, m_Rect); }
    const char* GetTypeName() const override { return "cFrameCtrl"; }

    virtual void SetTexture(const std::string& name);
    virtual void DrawInnerRect(bool draw) { m_DrawInner = draw; }
    virtual void SetColor(float r, float g, float b) { m_Color = PackColor(r, g, b); }
    virtual const sRect& GetRect() const { return m_Rect; }
    // (width, height) of the border on screen.
    virtual vec2 GetBorderSize() const { return {m_Border.width, m_Border.height}; }

    int GetTexture() const { return m_Texture; }
    void SetTextureId(int texture) { m_Texture = texture; }
    const sRect& GetUVRect() const { return m_UV; }
    vec2 GetBorderUVSize() const { return {m_BorderUV.width, m_BorderUV.height}; }
    bool IsInnerDrawn() const { return m_DrawInner; }
    uint32_t GetColor() const { return m_Color; }
    void SetPackedColor(uint32_t color) { m_Color = color; }
    // Draws with another colour (highlighting) without changing the frame's.
    void RenderTinted(uint32_t color) const;

private:
    int m_Texture = 0;
    bool m_DrawInner = true;
    sRect m_Rect;
    sRect m_UV{0, 0, 1, 1};
    sRect m_Border;    // width, height used
    sRect m_BorderUV;  // width, height used
    uint32_t m_Color = kWhite;
};

}  // namespace vok
