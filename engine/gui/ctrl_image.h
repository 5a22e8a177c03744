// A picture: a part of a texture drawn into a rectangle, tinted by a colour.
// The texture is named (the texture manager's default for unknown names);
// the texture rectangle (u, v, width, height) maps its corner (u, v) onto
// the rectangle's corner (x, y). Pictures are also the parts of composite
// controls (a check box's two boxes, a slider's thumb, a progress bar).
//
//   cImageCtrl* logo = window->Spawn<cImageCtrl>("imgLogo");
//   logo->SetTexture("logo");
//   logo->SetPos(300, 400); logo->SetSize(200, 100);
//   logo->SetUVSize(1, 0.5f);   // the lower half of the texture
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/ctrl.h"

namespace vok {

class cImageCtrl : public cCtrl {
public:
    explicit cImageCtrl(const std::string& name) : cCtrl(name) {}

    void Render() override;
    // The element is ignored: a picture has one part.
    void SetPos(float x, float y, int element = 0) override;
    void SetSize(float width, float height, int element = 0) override;
    void SetUVPos(float u, float v, int element = 0) override;
    void SetUVSize(float width, float height, int element = 0) override;
    bool HitTest(float x, float y) const override { return InsideRect(x, y, m_Rect); }
    const char* GetTypeName() const override { return "cImageCtrl"; }

    virtual void SetTexture(const std::string& name);
    virtual void SetColor(float r, float g, float b);
    virtual const sRect& GetRect() const { return m_Rect; }
    virtual const sRect& GetUVRect() const { return m_UV; }

    int GetTexture() const { return m_Texture; }
    void SetTextureId(int texture) { m_Texture = texture; }
    uint32_t GetColor() const { return m_Color; }
    void SetPackedColor(uint32_t color) { m_Color = color; }

protected:
    // Draws the texture rectangle into the rectangle with this colour.
    void RenderTinted(uint32_t color) const;

private:
    sRect m_Rect;
    sRect m_UV{0, 0, 1, 1};
    int m_Texture = 0;
    uint32_t m_Color = kWhite;
};

// The texture id of a name: the manager's default for an unknown name, and 0
// when there is no texture manager (headless).
int FindTexture(const std::string& name);

}  // namespace vok
