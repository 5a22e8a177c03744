/*
 * Implements the push button. The normal frame holds the geometry: after every SetPos or SetSize,
 * Layout copies its rectangle to the pushed frame and the caption, and its border to the pushed
 * frame. Mouse messages set m_Pressed, which picks the frame drawn. A release while pressed posts
 * e_ntfClicked, and PressByKey posts it directly for keyboard presses.
 */
#include "engine/gui/sysctrl_button.h"

#include "engine/gui/ctrl_image.h"
#include "engine/gui/gui.h"

namespace vok {

cButtonSysCtrl::cButtonSysCtrl(const std::string& name)
    : cCtrl(name),
      m_Caption(std::make_unique<cLabelSysCtrl>("")),
      m_Normal(std::make_unique<cFrameCtrl>("")),
      m_Push(std::make_unique<cFrameCtrl>("")) {
    // Centred both ways, the caption sits in the middle of whatever rectangle Layout gives it.
    m_Caption->SetAlign(e_AlignCenter | e_AlignMiddle);
}

cButtonSysCtrl::~cButtonSysCtrl() = default;

void cButtonSysCtrl::Render() {
    // The key focus shows as the pressed look.
    (m_Pressed || HasKeyFocus() ? m_Push : m_Normal)->Render();
    m_Caption->Render();
}

int cButtonSysCtrl::Message(int message, int, int) {
    switch (message) {
        case e_wndLButtonDown:
            m_Pressed = true;
            break;
        // A release clicks only if the press began on this button and the cursor has not left
        // since; pressing elsewhere and releasing here does nothing.
        case e_wndLButtonUp:
            if (m_Pressed) {
                m_Pressed = false;
                PostToWindow(e_ntfClicked, 0);
            }
            break;
        // Leaving cancels the press, so dragging off the button and releasing outside posts no
        // click.
        case e_ctrlMouseLeave:
            m_Pressed = false;
            break;
        default:
            break;
    }
    return 0;
}

bool cButtonSysCtrl::PressByKey() {
    // A key press posts the click at once, with no held look in between, and returns true in every
    // case.
    m_Pressed = false;
    PostToWindow(e_ntfClicked, 0);
    return true;
}

void cButtonSysCtrl::Layout() {
    const sRect& r = m_Normal->GetRect();
    const vec2 border = m_Normal->GetBorderSize();
    for (cCtrl* part : {static_cast<cCtrl*>(m_Caption.get()), static_cast<cCtrl*>(m_Push.get())}) {
        part->SetPos(r.x, r.y);
        part->SetSize(r.width, r.height);
    }
    // Setting the pushed frame's whole size leaves its border alone, so the normal frame's border
    // is copied on top; a 10 x 10 border on the normal frame gives the pushed one the same.
    m_Push->SetSize(border.x, border.y, e_frmBorder);
}

void cButtonSysCtrl::SetPos(float x, float y, int element) {
    m_Normal->SetPos(x, y, element);
    Layout();
}

void cButtonSysCtrl::SetSize(float width, float height, int element) {
    m_Normal->SetSize(width, height, element);
    Layout();
}

void cButtonSysCtrl::SetUVPos(float u, float v, int element) {
    if (element & e_btnNormal) m_Normal->SetUVPos(u, v, element);
    if (element & e_btnPush) m_Push->SetUVPos(u, v, element);
}

void cButtonSysCtrl::SetUVSize(float width, float height, int element) {
    if (element & e_btnNormal) m_Normal->SetUVSize(width, height, element);
    if (element & e_btnPush) m_Push->SetUVSize(width, height, element);
}

void cButtonSysCtrl::SetTexture(const std::string& name, int element) {
    if (element & e_btnNormal) m_Normal->SetTexture(name);
    if (element & e_btnPush) m_Push->SetTexture(name);
    // Frames take the texture by name, but the caption needs the id found for that name.
    if (element & e_btnFont) m_Caption->SetFontTextureId(FindTexture(name));
}

}  // namespace vok
