// The control base and the small helpers every control shares.
#include "engine/gui/ctrl.h"

#include <algorithm>

#include "engine/gui/gui.h"
#include "engine/gui/window.h"

namespace vok {

// The manager comes from GetGUI() here; cWindow, a friend, sets the window, manager and id when it
// takes the control.
cCtrl::cCtrl(const std::string& name) : m_Manager(GetGUI()), m_Name(name) {}

void cCtrl::PostToWindow(int message, int p1) const {
    // The control's id rides as the last parameter; without a window or manager nothing is posted.
    if (m_Window && m_Manager) m_Manager->PostMessage(m_Window->GetID(), message, p1, static_cast<int>(m_ID));
}

int cCtrl::SendToWindow(int message, int p1) const {
    // With nobody to ask, the answer is 0.
    if (!m_Window || !m_Manager) return 0;
    return m_Manager->SendMessage(m_Window->GetID(), message, p1, static_cast<int>(m_ID));
}

sRect AlignRect(const sRect& outer, float width, float height, int alignment) {
    sRect r{outer.x, outer.y, width, height};
    // Right wins over Center when both bits are set; with a width of 40 in an outer width of 100,
    // Center gives x = outer.x + 30.
    if (alignment & e_AlignRight)
        r.x = outer.x + (outer.width - width);
    else if (alignment & e_AlignCenter)
        r.x = outer.x + (outer.width - width) / 2.f;
    // Top puts the rectangle at the high-y end of the outer one; without a vertical bit it stays
    // at outer.y.
    if (alignment & e_AlignTop)
        r.y = outer.y + (outer.height - height);
    else if (alignment & e_AlignMiddle)
        r.y = outer.y + (outer.height - height) / 2.f;
    return r;
}

sRect TileRect(int frame, int columns, int rows) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    frame = std::max(frame, 0);
    const float c = static_cast<float>(columns), r = static_cast<float>(rows);
    const float column = static_cast<float>(frame % columns), row = static_cast<float>(frame / columns);
    // With 4 columns and 2 rows, frame 5 is column 1, row 1, giving {0.25, 0, 0.25, 0.5}; frame 0
    // gives v = 0.5, the upper half.
    return {column / c, 1.f - (1.f / r + row / r), 1.f / c, 1.f / r};
}

namespace {

// Truncated toward zero, low 8 bits kept: 1.0 gives 255, 2.0 gives 254.
// Values from scripts that no integer holds (NaN, infinities) count as 0.
uint32_t Channel(float f) {
    const float scaled = f * 255.f;
    // The bound keeps the int64 cast in range, and NaN fails both comparisons.
    if (!(scaled > -1e18f && scaled < 1e18f)) return 0;
    // Negative values wrap too: -1.0 scales to -255, which keeps 1.
    return static_cast<uint32_t>(static_cast<int64_t>(scaled)) & 0xFFu;
}

}  // namespace

uint32_t PackColor(float r, float g, float b, float a) {
    // Alpha takes the high byte, then red, green and blue.
    return (Channel(a) << 24) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
}

sColor UnpackColor(uint32_t c) {
    return {((c >> 16) & 0xFF) / 255.f, ((c >> 8) & 0xFF) / 255.f, (c & 0xFF) / 255.f,
            ((c >> 24) & 0xFF) / 255.f};
}

// True only when the window's key focus points at this very object.
bool cCtrl::HasKeyFocus() const { return m_Window && m_Window->GetKeyFocus() == this; }

}  // namespace vok
