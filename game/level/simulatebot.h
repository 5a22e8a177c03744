// The autoplay bot of the headless simulator: it plays a level through the
// same input events a player makes (mouse moves and the fire button), so a
// run it played can be recorded and replayed like any other.
//
// Each tick it launches held balls after a short pause, picks the most
// urgent ball (the falling one that reaches the bat line first, else the
// lowest), predicts where it crosses the bat line (folding the path at the
// side walls) and places the bat so that the ball leaves towards a target
// brick. When bounces stop making progress it turns to the next target and,
// after a few, tries a spread of angles. On a boss level the target is the
// boss.
//
// In a scroller stage it keeps the machine gun firing (and presses again
// now and then for the laser and the cannon), catches falling capsules it
// can reach, and otherwise stands under the formation brick nearest to the
// bottom.
#pragma once

#include <map>
#include <vector>

#include "engine/base/inputevent.h"
#include "engine/base/vmath.h"

class cLevel;
class cBall;
class cBat;

class cAutoPlayer {
public:
    // Appends this tick's input for `level` to `events`.
    void Think(cLevel& level, std::vector<vok::sInputEvent>& events);

private:
    void ThinkScroller(cLevel& level, cBat& bat, std::vector<vok::sInputEvent>& events);
    void SteerTo(cLevel& level, const cBat& bat, float x, std::vector<vok::sInputEvent>& events);
    cBall* PickBall(cLevel& level, const cBat& bat, float* crossingX);
    bool PickTarget(cLevel& level, vec3* target);
    bool DodgeBoss(cLevel& level, const cBat& bat, float* x);
    void CountBounces(cLevel& level, float batLine);

    bool m_ButtonDown = false;
    int m_HoldTicks = 0;
    int m_Turn = 0;
    int m_Idle = 0;
    int m_LastBricks = -1;
    int m_Ticks = 0;
    std::map<unsigned, float> m_LastDirY;
};
