/*
 * Gives pictures motion driven by the window timer. cAnimationCtrl steps a frame counter and maps
 * each new frame to a tile's UV rectangle. cRotateImageCtrl accumulates an angle and draws a
 * rotated quad.
 */
#include "game/app/gamectrl_picture.h"

#include "engine/gui/gui.h"

// ---------------------------------------------------------------------------
// cAnimationCtrl

cAnimationCtrl::cAnimationCtrl(const std::string& name) : cImageCtrl(name) {
    // One frame until SetTileset gives the sheet its size.
    m_Counter.Setup(1, kFramesPerSecond, vok::cFrameCounter::e_LoopForward);
}

void cAnimationCtrl::SetTileset(int columns, int rows) {
    m_Columns = columns > 0 ? columns : 1;
    m_Rows = rows > 0 ? rows : 1;
    // A 4 x 2 sheet gives 8 frames; a zero or negative count becomes 1, so the counter always has
    // at least one frame.
    m_Counter.Setup(m_Columns * m_Rows, kFramesPerSecond, vok::cFrameCounter::e_LoopForward);
}

int cAnimationCtrl::Message(int message, int p1, int) {
    // The UVs change only when the counter reports that at least one frame passed during this
    // tick.
    if (message == vok::e_wndTimer && m_Counter.Advance(vok::cGUI::ParamToTime(p1)) > 0) {
        const vok::sRect tile = vok::TileRect(m_Counter.GetFrame(), m_Columns, m_Rows);
        SetUVPos(tile.x, tile.y);
        SetUVSize(tile.width, tile.height);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// cRotateImageCtrl

int cRotateImageCtrl::Message(int message, int p1, int) {
    if (message == vok::e_wndTimer) {
        // Speed in radians per second times the tick's seconds: 3.14 rad/s over 0.5 s adds about
        // 1.57.
        m_Angle += m_Speed * vok::cGUI::ParamToTime(p1);
        if (m_Angle > kAngleWrap) m_Angle = 0;
    }
    return 0;
}

void cRotateImageCtrl::Render() {
    // Without a manager or a text renderer, nothing is drawn.
    vok::cTextRenderer* renderer = GetManager() ? GetManager()->GetTextRenderer() : nullptr;
    if (renderer) renderer->AddRotatedQuad(GetTexture(), GetUVRect(), vok::kWhite, GetRect(), m_Angle);
}

// dynamic_cast yields null both for a control of another type and for a null control.
vok::cImageCtrl* luaToImageCtrl(vok::cCtrl* control) { return dynamic_cast<vok::cImageCtrl*>(control); }
