// The panels over a running level: "impact" over a standard level and
// "scroller" over a scroller stage. Every control is optional: "lbPlayer"
// (the player's name, set when the panel shows), "lbScore", "lbLives",
// "lbRobots" and "lbFPS" (refreshed every frame); the standard panel adds
// the boss bar ("lbBoss", "pbBoss", "frmBoss"), shown only while the level
// has bosses and filled with what is left of them, and the scroller panel
// the time bar "pbTime" (the time left of the stage's time when it began).
//
// The level shows its panel when it starts; the panels take no input, so
// the mouse and the keys go on to the level.
#pragma once

#include "game/app/screen_base.h"

class cLevelPanelWF : public cBaseWF {
public:
    int Call(vok::cWindow* window, int message, int p1, int p2) override;

protected:
    virtual void OnShow(vok::cWindow* /*window*/) {}
    virtual void OnPaint(vok::cWindow* /*window*/) {}
};

class cImpactWF : public cLevelPanelWF {
protected:
    void OnShow(vok::cWindow* window) override;
    void OnPaint(vok::cWindow* window) override;
};

class cScrollerWF : public cLevelPanelWF {
protected:
    void OnShow(vok::cWindow* window) override;
    void OnPaint(vok::cWindow* window) override;

private:
    float m_TotalTime = 0;
};
