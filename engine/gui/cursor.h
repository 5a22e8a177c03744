// The GUI cursor: a picture drawn at the mouse position, over every window,
// while at least one visible window takes input. The manager owns it and
// moves it; the application picks its picture:
//
//   gui->GetCursor()->Set("cursor_pointer", {32, 32}, e_AlignLeft | e_AlignTop, 2, 4);
//
// A picture of rows x columns cells is an animation of rows x columns frames
// at 30 frames per second, looping, read left to right from the top row.
// The alignment places the picture relative to the point: Center or Right
// horizontally, Middle or Top vertically (Left | Top hangs it below and to
// the right of the point).
#pragma once

#include <string>

#include "engine/base/framecounter.h"
#include "engine/base/vmath.h"
#include "engine/render/text.h"  // sRect

namespace vok {

class cGUI;

class cCursor {
public:
    explicit cCursor(cGUI* manager);

    void Set(const std::string& texture, const vec2& size, int alignment, int rows, int columns);
    void SetPosition(float x, float y) {
        m_X = x;
        m_Y = y;
    }
    void Advance(float seconds) { m_Animation.Advance(seconds); }
    void Render() const;

    // Where the picture goes and which part of the texture it shows.
    sRect GetRect() const;
    sRect GetUVRect() const;
    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    int GetTexture() const { return m_Texture; }
    int GetFrame() const { return m_Animation.GetFrame(); }

private:
    cGUI* m_Manager;
    float m_X = 0.f, m_Y = 0.f;
    float m_Width = 64.f, m_Height = 64.f;
    int m_Texture = 0;
    int m_Alignment = 18;
    cFrameCounter m_Animation;
    int m_Rows = 1, m_Columns = 1;
};

}  // namespace vok
