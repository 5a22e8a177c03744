/*
 * Three standard controls, each repainted at one grey level when the mouse enters or leaves it,
 * and dim from construction. The button and the check box also play the click sound through
 * PlayCtrlSound on a left button press. That sound goes to the application's hook if one is set,
 * otherwise to the sound manager. Each Message ends by handing the message to its base class, so
 * the standard behaviour is kept.
 */
#include "game/app/gamectrl_highlight.h"

#include "engine/gui/gui.h"
#include "game/app/gamectrl_host.h"

// ---------------------------------------------------------------------------

cButtonHighlightCtrl::cButtonHighlightCtrl(const std::string& name) : cButtonSysCtrl(name) {
    Light(kHighlightDim);
}

void cButtonHighlightCtrl::Light(float b) {
    // Both frames get the same level, so the look does not change when the control is pressed.
    GetNormalFrame().SetColor(b, b, b);
    GetPushFrame().SetColor(b, b, b);
}

int cButtonHighlightCtrl::Message(int message, int p1, int p2) {
    if (message == vok::e_ctrlMouseEnter) Light(kHighlightLit);
    if (message == vok::e_ctrlMouseLeave) Light(kHighlightDim);
    // The sound plays before the base class sees the press.
    if (message == vok::e_wndLButtonDown) PlayCtrlSound(kClickSound);
    return cButtonSysCtrl::Message(message, p1, p2);
}

// ---------------------------------------------------------------------------

cSliderHighlightCtrl::cSliderHighlightCtrl(const std::string& name) : cSliderSysCtrl(name) {
    Light(kHighlightDim);
}

void cSliderHighlightCtrl::Light(float b) {
    GetThumb().SetColor(b, b, b);
    GetTrack().SetColor(b, b, b);
}

// The slider lights up but makes no sound.
int cSliderHighlightCtrl::Message(int message, int p1, int p2) {
    if (message == vok::e_ctrlMouseEnter) Light(kHighlightLit);
    if (message == vok::e_ctrlMouseLeave) Light(kHighlightDim);
    return cSliderSysCtrl::Message(message, p1, p2);
}

// ---------------------------------------------------------------------------

cCheckBoxHighlightCtrl::cCheckBoxHighlightCtrl(const std::string& name) : cCheckBoxSysCtrl(name) {
    Light(kHighlightDim);
}

void cCheckBoxHighlightCtrl::Light(float b) {
    GetNormalImage().SetColor(b, b, b);
    GetPushImage().SetColor(b, b, b);
}

int cCheckBoxHighlightCtrl::Message(int message, int p1, int p2) {
    if (message == vok::e_ctrlMouseEnter) Light(kHighlightLit);
    if (message == vok::e_ctrlMouseLeave) Light(kHighlightDim);
    if (message == vok::e_wndLButtonDown) PlayCtrlSound(kClickSound);
    return cCheckBoxSysCtrl::Message(message, p1, p2);
}
