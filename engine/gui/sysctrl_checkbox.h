// A check box: a square picture (one for unchecked, one for checked) with a
// caption to its right, centred on the box. A press toggles it (not the
// release) and posts e_ntfChecked with the new state; SetCheck changes it
// quietly. The box is the unchecked picture's rectangle: SetSize(w, h)
// makes it h x h, whatever w.
//
//   cCheckBoxSysCtrl* fs = window->Spawn<cCheckBoxSysCtrl>("chFullScreen");
//   fs->SetTexture("gui_checkbox", cCtrl::e_cbNormal | cCtrl::e_cbPush);
//   fs->SetUVSize(0.5f, 1, cCtrl::e_cbNormal | cCtrl::e_cbPush);
//   fs->SetUVPos(0.5f, 0, cCtrl::e_cbPush);
//   fs->SetTexture("gui_font0", cCtrl::e_cbFont);
//   fs->SetPos(250, 300); fs->SetSize(300, 24);
//   fs->SetText("Full screen");
#pragma once

#include <memory>
#include <string>

#include "engine/gui/ctrl.h"
#include "engine/gui/ctrl_image.h"
#include "engine/gui/ctrl_label.h"

namespace vok {

class cCheckBoxSysCtrl : public cCtrl {
public:
    explicit cCheckBoxSysCtrl(const std::string& name);
    ~cCheckBoxSysCtrl() override;

    void Render() override;
    int Message(int message, int p1, int p2) override;
    void Layout() override;
    void SetPos(float x, float y, int element = 0) override;
    void SetSize(float width, float height, int element = 0) override;
    // e_cbNormal and/or e_cbPush pick the pictures.
    void SetUVPos(float u, float v, int element = 0) override;
    void SetUVSize(float width, float height, int element = 0) override;
    // The box, or the caption's text.
    bool HitTest(float x, float y) const override;
    bool TakesKeyFocus() const override { return true; }
    sRect GetBounds() const override;
    bool PressByKey() override;
    const char* GetTypeName() const override { return "cCheckBoxSysCtrl"; }

    virtual void SetText(const std::string& text) { m_Caption->SetText(text); }
    virtual void SetAlign(int alignment) { m_Caption->SetAlign(alignment); }
    virtual void SetSizePrt(float charWidth, float charHeight, float spacing) {
        m_Caption->SetSizePrt(charWidth, charHeight, spacing);
    }
    virtual void SetFontPrt(const std::string& name) { m_Caption->SetFontPrt(name); }
    virtual void SetColor(float r, float g, float b) { m_Caption->SetColor(r, g, b); }
    // e_cbNormal, e_cbPush, e_cbFont: each bit set acts.
    virtual void SetTexture(const std::string& name, int element);
    virtual void SetCheck(bool checked) { m_Checked = checked; }
    virtual bool IsChecked() const { return m_Checked; }

    cLabelSysCtrl& GetCaption() { return *m_Caption; }
    cImageCtrl& GetNormalImage() { return *m_Normal; }
    cImageCtrl& GetPushImage() { return *m_Push; }

private:
    std::unique_ptr<cLabelSysCtrl> m_Caption;
    std::unique_ptr<cImageCtrl> m_Normal;
    std::unique_ptr<cImageCtrl> m_Push;
    bool m_Checked = false;
};

}  // namespace vok
