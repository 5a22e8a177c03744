/*
 * Window functions for the panels drawn over a running level. While active and with an application
 * object, the base writes the player's name on show and the score, lives, robots and frame rate on
 * each paint, then calls the OnShow and OnPaint hooks. The standard panel's hooks show and fill
 * the boss bar; the scroller's take the stage time at show and fill the time bar from it.
 */
#include "game/app/screen_panels.h"

#include <string>

#include "engine/core/game.h"
#include "engine/gui/controls.h"
#include "game/app/kolbax.h"

namespace {

// Sets a bar only when its value changes (each change lays the bar out).
void SetBar(vok::cWindow* window, const char* name, float value) {
    auto* bar = FindCtrl<vok::cProgressBarSysCtrl>(window, name);
    // Skipping equal values avoids relaying out the bar on every frame.
    if (bar && bar->GetValue() != value) bar->SetValue(value);
}

bool IsShown(const vok::cWindow* window, const char* name) {
    const auto* control = FindCtrl<vok::cCtrl>(window, name);
    return control && control->HasState(vok::cCtrl::e_Visibility);
}

}  // namespace

int cLevelPanelWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    if (IsActive() && g_Kolbax) {
        if (message == vok::e_wndShow) {
            SetControlText(window, "lbPlayer", g_Kolbax->GetPlayerName());
            OnShow(window);
        } else if (message == vok::e_wndPaint) {
            // The counters stay as they were while there is no current player.
            if (const cPlayer* player = g_Kolbax->GetCurrentPlayer()) {
                SetControlText(window, "lbScore", std::to_string(player->m_Score));
                SetControlText(window, "lbLives", std::to_string(player->m_Lives));
                SetControlText(window, "lbRobots", std::to_string(player->m_Robots));
            }
            if (vok::g_Game) SetControlText(window, "lbFPS", std::to_string(vok::g_Game->m_FPS));
            OnPaint(window);
        }
    }
    return cBaseWF::Call(window, message, p1, p2);
}

void cImpactWF::OnShow(vok::cWindow* window) {
    const cLevelSlot* level = g_Kolbax->GetLevelSlot();
    // The three boss controls are shown or hidden together, decided once when the panel shows.
    const bool boss = level && level->HasBoss();
    for (const char* name : {"lbBoss", "pbBoss", "frmBoss"}) ShowControl(window, name, boss);
}

void cImpactWF::OnPaint(vok::cWindow* window) {
    const cLevelSlot* level = g_Kolbax->GetLevelSlot();
    // The bar is filled only while visible, so a hidden bar is not laid out each frame.
    if (level && level->HasBoss() && IsShown(window, "pbBoss"))
        SetBar(window, "pbBoss", level->GetBossHealth());
}

void cScrollerWF::OnShow(vok::cWindow* /*window*/) {
    const cLevelSlot* level = g_Kolbax->GetLevelSlot();
    // The time left when the panel shows is the whole; with no level it is 0.
    m_TotalTime = level ? level->GetTimeLeft() : 0;
}

void cScrollerWF::OnPaint(vok::cWindow* window) {
    const cLevelSlot* level = g_Kolbax->GetLevelSlot();
    // The zero check prevents a division by zero; 45 left of 90 fills half the bar.
    if (level && m_TotalTime != 0) SetBar(window, "pbTime", level->GetTimeLeft() / m_TotalTime);
}
