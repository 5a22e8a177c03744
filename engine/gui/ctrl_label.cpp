/*
 * Implements the label: each setter that changes the rectangle, text, alignment, cell or font
 * stores the value and re-runs Layout. Layout measures the text with the text renderer's
 * MeasureText, aligns that width and the cell height inside the label rectangle, and truncates the
 * corner. Render draws the text at that corner through the manager's text renderer, and draws
 * nothing when there is no manager or renderer. SetTexture does not re-run Layout, because the
 * glyph sheet does not move the text.
 */
#include "engine/gui/ctrl_label.h"

#include <cmath>

#include "engine/gui/ctrl_image.h"
#include "engine/gui/gui.h"
#include "engine/render/font.h"

namespace vok {

void cLabelCtrl::Render() {
    cTextRenderer* renderer = GetManager() ? GetManager()->GetTextRenderer() : nullptr;
    if (renderer)
        renderer->DrawText(m_FontTexture, m_Color, m_Text, m_TextRect.x, m_TextRect.y, m_CharWidth,
                           m_CharHeight, m_Spacing, m_Font);
}

// An empty text is an empty rectangle at the aligned point, not one of
// minus one spacing.
void cLabelCtrl::Layout() {
    // The empty case is checked here, and TextWidth checks n == 0 again, so MeasureText never
    // measures an empty string.
    const float width = m_Text.empty() ? 0.f : TextWidth(m_Text.size());
    sRect r = AlignRect(m_Rect, width, m_CharHeight, m_Align);
    // Truncation goes toward zero, so 12.7 becomes 12 and -3.5 becomes -3.
    r.x = std::trunc(r.x);
    r.y = std::trunc(r.y);
    m_TextRect = r;
}

float cLabelCtrl::TextWidth(size_t n) const {
    if (n == 0) return 0.f;
    return cTextRenderer::MeasureText(m_Font, m_Text.substr(0, n), m_CharWidth, m_CharHeight, m_Spacing)
        .width;
}

void cLabelCtrl::SetPos(float x, float y, int) {
    m_Rect.x = x;
    m_Rect.y = y;
    Layout();
}

void cLabelCtrl::SetSize(float width, float height, int) {
    m_Rect.width = width;
    m_Rect.height = height;
    Layout();
}

void cLabelCtrl::SetText(const std::string& text) {
    m_Text = text;
    Layout();
}

void cLabelCtrl::SetAlign(int alignment) {
    m_Align = alignment;
    Layout();
}

void cLabelCtrl::SetTexture(const std::string& name) { m_FontTexture = FindTexture(name); }

void cLabelCtrl::SetSizePrt(float charWidth, float charHeight, float spacing) {
    m_CharWidth = charWidth;
    m_CharHeight = charHeight;
    m_Spacing = spacing;
    Layout();
}

void cLabelCtrl::SetFontPrt(const std::string& name) {
    // Without a font manager the font falls back to 0 and the text is measured again with it.
    m_Font = GetFonts() ? GetFonts()->Find(name) : 0;
    Layout();
}

void cLabelCtrl::CopyLook(const cLabelCtrl& from) {
    // Only the size is copied, not the position, so a copy keeps its own place.
    m_Rect.width = from.m_Rect.width;
    m_Rect.height = from.m_Rect.height;
    m_FontTexture = from.m_FontTexture;
    m_Font = from.m_Font;
    m_CharWidth = from.m_CharWidth;
    m_CharHeight = from.m_CharHeight;
    m_Spacing = from.m_Spacing;
    m_Color = from.m_Color;
    m_Align = from.m_Align;
    Layout();
}

}  // namespace vok
