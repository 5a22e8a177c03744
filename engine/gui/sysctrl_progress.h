// A progress bar: a picture that shows the left part of its full size,
// value (0..1) of it. The texture is cut with it rather than squeezed, so
// the picture stays where it is and only its right end moves.
//
//   cProgressBarSysCtrl* load = window->Spawn<cProgressBarSysCtrl>("pbLoad");
//   load->SetTexture("gui_progress");
//   load->SetPos(200, 100); load->SetSize(400, 16);
//   load->SetValue(0.25f);
#pragma once

#include <memory>
#include <string>

#include "engine/gui/ctrl.h"
#include "engine/gui/ctrl_image.h"

namespace vok {

class cProgressBarSysCtrl : public cCtrl {
public:
    explicit cProgressBarSysCtrl(const std::string& name);
    ~cProgressBarSysCtrl() override;

    void Render() override { m_Bar->Render(); }
    void Layout() override;
    void SetPos(float x, float y, int element = 0) override;
    // The full size, which the value cuts.
    void SetSize(float width, float height, int element = 0) override;
    void SetUVPos(float u, float v, int element = 0) override;
    // The texture rectangle of the full bar.
    void SetUVSize(float width, float height, int element = 0) override;
    bool HitTest(float x, float y) const override;
    const char* GetTypeName() const override { return "cProgressBarSysCtrl"; }

    virtual void SetTexture(const std::string& name) { m_Bar->SetTexture(name); }
    // Clamped to 0..1.
    virtual void SetValue(float value);
    virtual float GetValue() const { return m_Value; }

    cImageCtrl& GetBar() { return *m_Bar; }

private:
    std::unique_ptr<cImageCtrl> m_Bar;
    float m_FullWidth = 0, m_FullHeight = 0;
    float m_Value = 0;
    float m_FullTextureWidth = 1;
};

}  // namespace vok
