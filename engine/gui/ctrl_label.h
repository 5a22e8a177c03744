// A line of text on a glyph sheet. The label has a rectangle; the text is
// measured (character cell, spacing and the font's width factors) and its
// own rectangle is placed inside the label's by the alignment, then snapped
// to whole units so that glyphs land on pixels. A label is hit only over its
// text, not over its whole rectangle.
//
// cLabelSysCtrl adds the colour calls scripts use; it is also the caption
// inside buttons, check boxes and edit fields, and the base of list items.
//
//   cLabelSysCtrl* title = window->Spawn<cLabelSysCtrl>("lbTitle");
//   title->SetTexture("gui_font0");           // the glyph sheet
//   title->SetFontPrt("game32x32a");          // width factors (optional)
//   title->SetSizePrt(16, 16, -6);            // cell and spacing
//   title->SetPos(0, 500); title->SetSize(800, 40);
//   title->SetAlign(e_AlignCenter | e_AlignMiddle);
//   title->SetText("Options");
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/vmath.h"
#include "engine/gui/ctrl.h"

namespace vok {

class cLabelCtrl : public cCtrl {
public:
    explicit cLabelCtrl(const std::string& name) : cCtrl(name) {}

    void Render() override;
    void Layout() override;
    void SetPos(float x, float y, int element = 0) override;
    void SetSize(float width, float height, int element = 0) override;
    bool HitTest(float x, float y) const override { return InsideRect(x, y, m_TextRect); }
    const char* GetTypeName() const override { return "cLabelCtrl"; }

    virtual void SetText(const std::string& text);
    virtual const std::string& GetText() const { return m_Text; }
    virtual void SetAlign(int alignment);
    // The glyph sheet; the text's size does not depend on it.
    virtual void SetTexture(const std::string& name);
    virtual void SetSizePrt(float charWidth, float charHeight, float spacing);
    // The font of the font manager by name (its width factors).
    virtual void SetFontPrt(const std::string& name);
    virtual const sRect& GetTextRect() const { return m_TextRect; }
    virtual float GetCharWidth() const { return m_CharWidth; }
    virtual float GetCharHeight() const { return m_CharHeight; }
    virtual float GetSpacing() const { return m_Spacing; }
    virtual uint32_t GetColor() const { return m_Color; }
    virtual int GetFontTexture() const { return m_FontTexture; }

    const sRect& GetRect() const { return m_Rect; }
    int GetAlign() const { return m_Align; }
    int GetFont() const { return m_Font; }
    void SetPackedColor(uint32_t color) { m_Color = color; }
    void SetFontTextureId(int texture) { m_FontTexture = texture; }
    // Width of the first n characters as drawn (the pen's advance).
    float TextWidth(size_t n) const;

protected:
    // Copies everything that makes the look: size, glyphs, font, cell,
    // spacing, colour and alignment.
    void CopyLook(const cLabelCtrl& from);

private:
    sRect m_Rect;
    std::string m_Text;
    int m_FontTexture = 0;
    int m_Font = 0;
    float m_CharWidth = 8, m_CharHeight = 8, m_Spacing = 0;
    uint32_t m_Color = kWhite;
    int m_Align = e_AlignLeft | e_AlignBottom;
    sRect m_TextRect;
};

class cLabelSysCtrl : public cLabelCtrl {
public:
    explicit cLabelSysCtrl(const std::string& name) : cLabelCtrl(name) {}
    const char* GetTypeName() const override { return "cLabelSysCtrl"; }

    virtual void SetColor(const vec3& color) { SetColor(color.x, color.y, color.z); }
    virtual void SetColor(float r, float g, float b) { SetPackedColor(PackColor(r, g, b)); }
    using cLabelCtrl::GetColor;  // packed
    // The colour as four channels 0..1.
    virtual void GetColor(float& r, float& g, float& b, float& a) const {
        const sColor c = UnpackColor(cLabelCtrl::GetColor());
        r = c.r, g = c.g, b = c.b, a = c.a;
    }
};

}  // namespace vok
