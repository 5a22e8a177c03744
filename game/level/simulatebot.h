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
// Before it moves it looks at what could strike the bat within the next
// few ticks (a charging boss, a diving kamikaze, falling bombs, shells,
// bullets, blasts), on every level as a player would: the
// bat centres each of them would hit are ruled out, and the bot takes the
// free place nearest to the one it wanted, still under the ball when one
// is left. Only when no free place catches a ball that is about to reach
// the bat line does it keep the ball and take the risk.
//
// In a scroller stage it catches every capsule about to pass the bat line
// (the guns live on their ammunition) and otherwise puts one gun muzzle
// under the formation brick nearest to the bottom, led by the brick's
// drift; it fires only while a muzzle is under a brick low enough to hit
// (and presses again now and then for the laser and the cannon).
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
    // The most urgent ball, where it crosses the bat line and in how many
    // seconds (huge for a rising ball).
    cBall* PickBall(cLevel& level, const cBat& bat, float* crossingX, float* seconds);
    bool PickTarget(cLevel& level, vec3* target);
    // A range of bat centres that a danger would hit soon.
    struct sDanger {
        float lo, hi;
    };
    void FindDangers(cLevel& level, const cBat& bat, std::vector<sDanger>* out);
    // The free place nearest to `want`; `catchLo`..`catchHi` is where the
    // bat still meets the ball (empty when lo > hi), `urgent` when the ball
    // reaches the bat line within the look-ahead.
    static float SafeX(const std::vector<sDanger>& dangers, float want, float catchLo, float catchHi, bool urgent,
                       float minX, float maxX);
    void CountBounces(cLevel& level, float batLine);

    bool m_ButtonDown = false;
    int m_HoldTicks = 0;
    int m_Turn = 0;
    int m_Idle = 0;
    int m_LastBricks = -1;
    float m_LastBossDamage = 0;
    int m_Ticks = 0;
    std::map<unsigned, float> m_LastDirY;
    // Last tick's positions of the dangers, for their speed.
    std::map<unsigned, vec3> m_LastPos;
};
