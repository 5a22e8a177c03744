#include "engine/gui/cursor.h"

#include <algorithm>

#include "engine/gui/ctrl.h"
#include "engine/gui/gui.h"
#include "engine/render/texture.h"

namespace vok {

namespace {

constexpr float kCursorFps = 30.f;
constexpr int kMaxCells = 256;  // rows or columns of a cursor sheet

}  // namespace

cCursor::cCursor(cGUI* manager) : m_Manager(manager) {
    m_Animation.Setup(1, kCursorFps, cFrameCounter::e_LoopForward);
}

// Rows and columns come from scripts: a sheet of fewer than one cell counts
// as one, so that no frame is ever divided by zero, and no sheet has more
// cells than a frame count holds.
void cCursor::Set(const std::string& texture, const vec2& size, int alignment, int rows, int columns) {
    m_Texture = GetTextures() ? GetTextures()->Find(texture) : 0;
    m_Width = size.x;
    m_Height = size.y;
    m_Alignment = alignment;
    m_Rows = std::min(std::max(rows, 1), kMaxCells);
    m_Columns = std::min(std::max(columns, 1), kMaxCells);
    m_Animation.Setup(m_Rows * m_Columns, kCursorFps, cFrameCounter::e_LoopForward);
}

sRect cCursor::GetRect() const {
    float x = m_X, y = m_Y;
    if (m_Alignment & e_AlignCenter)
        x -= m_Width / 2.f;
    else if (m_Alignment & e_AlignRight)
        x -= m_Width;
    if (m_Alignment & e_AlignMiddle)
        y -= m_Height / 2.f;
    else if (m_Alignment & e_AlignTop)
        y -= m_Height;
    return {x, y, m_Width, m_Height};
}

// Frames run left to right, then down from the top row of the sheet.
sRect cCursor::GetUVRect() const {
    if (m_Rows == 1 && m_Columns == 1) return {0.f, 0.f, 1.f, 1.f};
    return TileRect(m_Animation.GetFrame(), m_Columns, m_Rows);
}

void cCursor::Render() const {
    cTextRenderer* renderer = m_Manager ? m_Manager->GetTextRenderer() : nullptr;
    if (!renderer) return;
    renderer->Reset();
    renderer->AddQuad(m_Texture, GetUVRect(), 0xFFFFFFFFu, GetRect());
    renderer->Flush();
}

}  // namespace vok
