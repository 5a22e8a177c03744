/*
 * Implements the slider's behaviour and its pictured variant. cSliderCtrl keeps min, max and
 * value, along with the focus and drag flags set by Message. Drag maps the mouse coordinate along
 * the track rectangle to a value, and SetValue clamps it and calls Layout, which moves the thumb
 * through SetPos with e_sldImage. The base class's track and thumb rectangles are empty, so for it
 * Drag returns early and Layout computes an empty placement. cSliderSysCtrl owns a frame for the
 * track and an image for the thumb, and routes each geometry or texture call by the element flag.
 */
#include "engine/gui/ctrl_slider.h"

#include <algorithm>

#include "engine/gui/gui.h"

namespace vok {

// ---------------------------------------------------------------------------
// cSliderCtrl

int cSliderCtrl::Message(int message, int, int p2) {
    switch (message) {
        case e_ctrlSetFocus:
            m_Focused = true;
            break;
        case e_ctrlKillFocus:
            m_Focused = false;
            break;
        case e_wndLButtonDown:
            m_Dragging = true;
            Drag(p2);
            break;
        case e_wndMouseMove:
            Drag(p2);
            break;
        case e_wndLButtonUp:
            m_Dragging = false;
            break;
        default:
            break;
    }
    return 0;
}

// A track of no length has no values along it: the mouse moves nothing.
void cSliderCtrl::Drag(int position) {
    // Both flags are needed. A button press sets the drag flag, but the focus flag comes only from
    // e_ctrlSetFocus.
    if (!m_Focused || !m_Dragging) return;
    const sRect track = GetTrackRect();
    const float start = m_Vertical ? track.y : track.x;
    const float length = m_Vertical ? track.height : track.width;
    if (!(length > 0.f)) return;
    const float c = m_Vertical ? PositionY(position) : PositionX(position);
    // For example, min 0, max 100, a track at x 300 of width 200, and the mouse at x 350 give 25.
    // Points past either end are clamped by SetValue.
    SetValue(m_Min + (c - start) / length * (m_Max - m_Min));
    PostToWindow(e_ntfValueChanged, static_cast<int>(m_Value));
}

bool cSliderCtrl::StepByKey(int step) {
    // For example, a range of 0..100 and a step of +1 add 5.
    SetValue(std::clamp(m_Value + static_cast<float>(step) * (m_Max - m_Min) / 20, std::min(m_Min, m_Max),
                        std::max(m_Min, m_Max)));
    PostToWindow(e_ntfValueChanged, static_cast<int>(m_Value));
    // The key is always reported as consumed, even when the value is already at an end.
    return true;
}

void cSliderCtrl::Layout() {
    const sRect track = GetTrackRect(), thumb = GetThumbRect();
    // When min equals max there is no range, and the thumb goes to the track's start.
    const float f = m_Min < m_Max ? (m_Value - m_Min) / (m_Max - m_Min) : 0.f;
    float x, y;
    if (!m_Vertical) {
        // The thumb is centred on the value's point and kept within the track's ends. For example,
        // a track at 300 of width 200, a thumb of 20 and a value of 80 give 300 + 160 - 10 = 450.
        x = std::min(track.x + track.width - thumb.width,
                     std::max(track.x, track.x + f * track.width - thumb.width / 2));
        y = track.y + (track.height - thumb.height) / 2;
    } else {
        x = track.x + (track.width - thumb.width) / 2;
        y = std::min(track.y + track.height - thumb.height,
                     std::max(track.y, track.y + f * track.height - thumb.height / 2));
    }
    // This check also ends the recursion: cSliderSysCtrl::SetPos calls Layout again, which now
    // finds the thumb in place.
    if (x != thumb.x || y != thumb.y) SetPos(x, y, e_sldImage);
}

bool cSliderCtrl::HitTest(float x, float y) const {
    return InsideRect(x, y, GetTrackRect()) || InsideRect(x, y, GetThumbRect());
}

void cSliderCtrl::SetValue(float value) {
    m_Value = std::min(m_Max, std::max(m_Min, value));
    Layout();
}

void cSliderCtrl::SetMinMax(float minimum, float maximum) {
    m_Min = minimum;
    // For example, (10, 5) gives a max of 10, so the range is empty and the value becomes 10.
    m_Max = minimum > maximum ? minimum : maximum;
    SetValue(m_Value);
}

void cSliderCtrl::SetVertical(bool vertical) {
    m_Vertical = vertical;
    Layout();
}

// ---------------------------------------------------------------------------
// cSliderSysCtrl

cSliderSysCtrl::cSliderSysCtrl(const std::string& name)
    : cSliderCtrl(name),
      m_Thumb(std::make_unique<cImageCtrl>("")),
      m_Track(std::make_unique<cFrameCtrl>("")) {}

cSliderSysCtrl::~cSliderSysCtrl() = default;

void cSliderSysCtrl::Render() {
    m_Track->Render();
    m_Thumb->Render();
}

void cSliderSysCtrl::SetPos(float x, float y, int element) {
    if (element & e_sldImage)
        m_Thumb->SetPos(x, y, element);
    else
        m_Track->SetPos(x, y, element);
    // Re-running Layout after a track move or resize carries the thumb along.
    Layout();
}

void cSliderSysCtrl::SetSize(float width, float height, int element) {
    if (element & e_sldImage)
        m_Thumb->SetSize(width, height, element);
    else
        m_Track->SetSize(width, height, element);
    Layout();
}

// Texture coordinates do not change geometry, so the UV and texture setters skip Layout.
void cSliderSysCtrl::SetUVPos(float u, float v, int element) {
    if (element & e_sldImage)
        m_Thumb->SetUVPos(u, v, element);
    else
        m_Track->SetUVPos(u, v, element);
}

void cSliderSysCtrl::SetUVSize(float width, float height, int element) {
    if (element & e_sldImage)
        m_Thumb->SetUVSize(width, height, element);
    else
        m_Track->SetUVSize(width, height, element);
}

void cSliderSysCtrl::SetTexture(const std::string& name, int element) {
    if (element & e_sldImage)
        m_Thumb->SetTexture(name);
    else
        m_Track->SetTexture(name);
}

}  // namespace vok
