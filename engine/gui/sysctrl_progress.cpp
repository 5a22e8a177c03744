/*
 * Cuts one image control to the current value. Layout multiplies the stored full width and full
 * texture width by the value, so the drawn width and the texture width shrink together. Each
 * setter stores its part and then reruns Layout, and HitTest answers over the full size.
 */
#include "engine/gui/sysctrl_progress.h"

#include <algorithm>

namespace vok {

cProgressBarSysCtrl::cProgressBarSysCtrl(const std::string& name)
    : cCtrl(name), m_Bar(std::make_unique<cImageCtrl>("")) {}

cProgressBarSysCtrl::~cProgressBarSysCtrl() = default;

void cProgressBarSysCtrl::Layout() {
    m_Bar->SetSize(m_FullWidth * m_Value, m_FullHeight);
    // The texture height is kept as the bar has it. For example, value 0.25 with a full texture
    // width of 0.5 gives a UV width of 0.125 on a 400-wide bar drawn 100 wide.
    m_Bar->SetUVSize(m_FullTextureWidth * m_Value, m_Bar->GetUVRect().height);
}

void cProgressBarSysCtrl::SetPos(float x, float y, int element) {
    m_Bar->SetPos(x, y, element);
    Layout();
}

void cProgressBarSysCtrl::SetSize(float width, float height, int) {
    m_FullWidth = width;
    m_FullHeight = height;
    Layout();
}

void cProgressBarSysCtrl::SetUVPos(float u, float v, int element) {
    m_Bar->SetUVPos(u, v, element);
    Layout();
}

void cProgressBarSysCtrl::SetUVSize(float width, float height, int element) {
    m_Bar->SetUVSize(width, height, element);
    m_FullTextureWidth = width;
    Layout();
}

// NaN from a script counts as empty.
void cProgressBarSysCtrl::SetValue(float value) {
    m_Value = value > 0.f ? std::min(value, 1.f) : 0.f;
    Layout();
}

bool cProgressBarSysCtrl::HitTest(float x, float y) const {
    const sRect& bar = m_Bar->GetRect();
    // The full size from the bar's corner is tested, so an empty or partly filled bar is still hit
    // over its whole area.
    return InsideRect(x, y, bar.x, bar.y, m_FullWidth, m_FullHeight);
}

}  // namespace vok
