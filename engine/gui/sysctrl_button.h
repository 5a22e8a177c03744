// A push button: a caption over a nine-slice frame, with a second frame
// shown while it is held down. A click is a press and a release over the
// button without leaving it in between; it posts e_ntfClicked to the window.
// Geometry calls go to the normal frame (e_frmBorder: its border); the
// pressed frame and the caption follow it.
//
//   cButtonSysCtrl* ok = window->Spawn<cButtonSysCtrl>("btOk");
//   ok->SetTexture("gui_button", cCtrl::e_btnNormal | cCtrl::e_btnPush);
//   ok->SetUVSize(0.5f, 1, cCtrl::e_btnNormal | cCtrl::e_btnPush);
//   ok->SetUVPos(0.5f, 0, cCtrl::e_btnPush);          // the right half
//   ok->SetTexture("gui_font0", cCtrl::e_btnFont);
//   ok->SetPos(250, 190); ok->SetSize(130, 50);
//   ok->SetText("OK");
#pragma once

#include <memory>
#include <string>

#include "engine/gui/ctrl.h"
#include "engine/gui/ctrl_frame.h"
#include "engine/gui/ctrl_label.h"

namespace vok {

class cButtonSysCtrl : public cCtrl {
public:
    explicit cButtonSysCtrl(const std::string& name);
    ~cButtonSysCtrl() override;

    void Render() override;
    int Message(int message, int p1, int p2) override;
    void Layout() override;
    void SetPos(float x, float y, int element = 0) override;
    void SetSize(float width, float height, int element = 0) override;
    // e_btnNormal and/or e_btnPush pick the frames.
    void SetUVPos(float u, float v, int element = 0) override;
    void SetUVSize(float width, float height, int element = 0) override;
    bool HitTest(float x, float y) const override { return m_Normal->HitTest(x, y); }
    const char* GetTypeName() const override { return "cButtonSysCtrl"; }
    bool TakesKeyFocus() const override { return true; }
    sRect GetBounds() const override { return m_Normal->GetRect(); }
    bool PressByKey() override;

    virtual void SetText(const std::string& text) { m_Caption->SetText(text); }
    virtual void SetSizePrt(float charWidth, float charHeight, float spacing) {
        m_Caption->SetSizePrt(charWidth, charHeight, spacing);
    }
    virtual void SetFontPrt(const std::string& name) { m_Caption->SetFontPrt(name); }
    virtual void SetColor(float r, float g, float b) { m_Caption->SetColor(r, g, b); }
    // e_btnNormal, e_btnPush, e_btnFont: each bit set acts.
    virtual void SetTexture(const std::string& name, int element);

    bool IsPressed() const { return m_Pressed; }
    cLabelSysCtrl& GetCaption() { return *m_Caption; }
    cFrameCtrl& GetNormalFrame() { return *m_Normal; }
    cFrameCtrl& GetPushFrame() { return *m_Push; }

private:
    std::unique_ptr<cLabelSysCtrl> m_Caption;
    std::unique_ptr<cFrameCtrl> m_Normal;
    std::unique_ptr<cFrameCtrl> m_Push;
    bool m_Pressed = false;
};

}  // namespace vok
