// Pictures that move: cAnimationCtrl plays the tiles of its texture (a
// sheet of columns x rows tiles, read left to right from the top) at 30
// frames per second, looping; cRotateImageCtrl turns its picture about the
// centre of its rectangle. Both advance with the window's timer and draw as
// pictures otherwise.
//
// luaToImageCtrl gives scripts the picture operations on a control that is
// a picture, and nil for any other control.
#pragma once

#include <string>

#include "engine/base/framecounter.h"
#include "engine/gui/ctrl_image.h"

class cAnimationCtrl : public vok::cImageCtrl {
public:
    static constexpr float kFramesPerSecond = 30.f;

    explicit cAnimationCtrl(const std::string& name);
    int Message(int message, int p1, int p2) override;
    const char* GetTypeName() const override { return "cAnimationCtrl"; }

    // Restarts the animation over columns x rows tiles (at least one each).
    virtual void SetTileset(int columns, int rows);

    int GetFrame() const { return m_Counter.GetFrame(); }

private:
    int m_Columns = 1, m_Rows = 1;
    vok::cFrameCounter m_Counter;
};

class cRotateImageCtrl : public vok::cImageCtrl {
public:
    // The angle starts again from 0 past this many radians (32 turns).
    static constexpr float kAngleWrap = 201.06194f;

    explicit cRotateImageCtrl(const std::string& name) : cImageCtrl(name) {}
    void Render() override;
    int Message(int message, int p1, int p2) override;
    const char* GetTypeName() const override { return "cRotateImageCtrl"; }

    // Radians per second.
    virtual void SetSpeed(float speed) { m_Speed = speed; }

    float GetAngle() const { return m_Angle; }

private:
    float m_Angle = 0;
    float m_Speed = 0;
};

// The control as a picture, or null when it is none.
vok::cImageCtrl* luaToImageCtrl(vok::cCtrl* control);
