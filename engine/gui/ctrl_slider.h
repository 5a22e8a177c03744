// A slider: a value between a minimum and a maximum, shown as a thumb on a
// track and changed by dragging the thumb. cSliderCtrl holds the value, the
// thumb's placement and the dragging; it has no pictures (its track and
// thumb are empty). cSliderSysCtrl adds them: a frame for the track and a
// picture for the thumb. The window hears e_ntfValueChanged (the value
// truncated to an integer) on every move of a drag.
//
// Dragging: the press starts it, and from the next mouse move on the value
// follows the mouse along the track (x, or y when vertical), also outside
// the slider while it stays the window's active control; the release ends
// it. The window makes the slider active only after the press, so the very
// first press on a slider moves nothing.
//
//   cSliderSysCtrl* volume = window->Spawn<cSliderSysCtrl>("slVolume");
//   volume->SetTexture("gui_slider", 0);                      // track
//   volume->SetTexture("gui_slider_thumb", cCtrl::e_sldImage);
//   volume->SetPos(300, 200); volume->SetSize(200, 16);
//   volume->SetSize(20, 20, cCtrl::e_sldImage);
//   volume->SetMinMax(0, 100); volume->SetValue(80);
#pragma once

#include <memory>
#include <string>

#include "engine/gui/ctrl.h"
#include "engine/gui/ctrl_frame.h"
#include "engine/gui/ctrl_image.h"

namespace vok {

class cSliderCtrl : public cCtrl {
public:
    explicit cSliderCtrl(const std::string& name) : cCtrl(name) {}

    int Message(int message, int p1, int p2) override;
    // Places the thumb for the value.
    void Layout() override;
    bool HitTest(float x, float y) const override;
    const char* GetTypeName() const override { return "cSliderCtrl"; }
    // A horizontal slider moves a twentieth of its range per key step.
    bool TakesKeyFocus() const override { return !m_Vertical; }
    sRect GetBounds() const override { return GetTrackRect(); }
    bool StepByKey(int step) override;

    virtual sRect GetTrackRect() const { return {}; }
    virtual sRect GetThumbRect() const { return {}; }
    virtual void SetValue(float value);
    virtual float GetValue() const { return m_Value; }
    // The maximum is never below the minimum; the value is clamped again.
    virtual void SetMinMax(float minimum, float maximum);
    virtual float GetMin() const { return m_Min; }
    virtual float GetMax() const { return m_Max; }
    virtual void SetVertical(bool vertical);
    virtual bool IsVertical() const { return m_Vertical; }

    bool IsFocused() const { return m_Focused; }
    bool IsDragging() const { return m_Dragging; }

private:
    void Drag(int position);

    float m_Min = 0, m_Max = 100, m_Value = 50;
    bool m_Vertical = false;
    bool m_Focused = false;
    bool m_Dragging = false;
};

class cSliderSysCtrl : public cSliderCtrl {
public:
    explicit cSliderSysCtrl(const std::string& name);
    ~cSliderSysCtrl() override;

    void Render() override;
    // With e_sldImage: the thumb; otherwise the track (e_frmBorder: its border).
    void SetPos(float x, float y, int element = 0) override;
    void SetSize(float width, float height, int element = 0) override;
    void SetUVPos(float u, float v, int element = 0) override;
    void SetUVSize(float width, float height, int element = 0) override;
    const char* GetTypeName() const override { return "cSliderSysCtrl"; }
    sRect GetTrackRect() const override { return m_Track->GetRect(); }
    sRect GetThumbRect() const override { return m_Thumb->GetRect(); }

    virtual void SetTexture(const std::string& name, int element);

    cImageCtrl& GetThumb() { return *m_Thumb; }
    cFrameCtrl& GetTrack() { return *m_Track; }

private:
    std::unique_ptr<cImageCtrl> m_Thumb;
    std::unique_ptr<cFrameCtrl> m_Track;
};

}  // namespace vok
