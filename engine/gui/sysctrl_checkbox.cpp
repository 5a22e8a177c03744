/*
 * Implements the check box. The unchecked picture's rectangle is the box: after each SetPos or
 * SetSize, Layout places the checked picture over it and the caption strip to its right. m_Checked
 * picks the picture drawn. A left press flips it and posts e_ntfChecked with 1 or 0, and
 * PressByKey takes the same path by handing Message a press.
 */
#include "engine/gui/sysctrl_checkbox.h"

#include "engine/gui/gui.h"

namespace vok {

cCheckBoxSysCtrl::cCheckBoxSysCtrl(const std::string& name)
    : cCtrl(name),
      m_Caption(std::make_unique<cLabelSysCtrl>("")),
      m_Normal(std::make_unique<cImageCtrl>("")),
      m_Push(std::make_unique<cImageCtrl>("")) {
    m_Caption->SetAlign(e_AlignLeft | e_AlignMiddle);
}

cCheckBoxSysCtrl::~cCheckBoxSysCtrl() = default;

void cCheckBoxSysCtrl::Render() {
    (m_Checked ? m_Push : m_Normal)->Render();
    m_Caption->Render();
}

int cCheckBoxSysCtrl::Message(int message, int, int) {
    // Only the press acts, and release, enter and leave are ignored, so each press toggles exactly
    // once.
    if (message == e_wndLButtonDown) {
        m_Checked = !m_Checked;
        PostToWindow(e_ntfChecked, m_Checked ? 1 : 0);
    }
    return 0;
}

bool cCheckBoxSysCtrl::PressByKey() {
    // Reusing the press message keeps the toggle and its notification in one place.
    Message(e_wndLButtonDown, 0, 0);
    return true;
}

sRect cCheckBoxSysCtrl::GetBounds() const { return m_Normal->GetRect(); }

// The caption is a zero-wide strip right of the box, as high as the box: a
// left, middle aligned text starts beside the box, centred on it.
void cCheckBoxSysCtrl::Layout() {
    const sRect& box = m_Normal->GetRect();
    m_Push->SetPos(box.x, box.y);
    m_Push->SetSize(box.width, box.width);
    m_Caption->SetPos(box.x + box.width, box.y);
    m_Caption->SetSize(0, box.width);
}

void cCheckBoxSysCtrl::SetPos(float x, float y, int element) {
    m_Normal->SetPos(x, y, element);
    Layout();
}

void cCheckBoxSysCtrl::SetSize(float, float height, int element) {
    // With a height of 24, the box is 24 x 24 and the caption starts 24 units right of the box's
    // left edge, 24 high.
    m_Normal->SetSize(height, height, element);
    Layout();
}

void cCheckBoxSysCtrl::SetUVPos(float u, float v, int element) {
    if (element & e_cbNormal) m_Normal->SetUVPos(u, v, element);
    if (element & e_cbPush) m_Push->SetUVPos(u, v, element);
}

void cCheckBoxSysCtrl::SetUVSize(float width, float height, int element) {
    if (element & e_cbNormal) m_Normal->SetUVSize(width, height, element);
    if (element & e_cbPush) m_Push->SetUVSize(width, height, element);
}

void cCheckBoxSysCtrl::SetTexture(const std::string& name, int element) {
    if (element & e_cbNormal) m_Normal->SetTexture(name);
    if (element & e_cbPush) m_Push->SetTexture(name);
    if (element & e_cbFont) m_Caption->SetFontTextureId(FindTexture(name));
}

bool cCheckBoxSysCtrl::HitTest(float x, float y) const {
    return m_Normal->HitTest(x, y) || m_Caption->HitTest(x, y);
}

}  // namespace vok
