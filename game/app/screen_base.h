// The common behaviour of the game's screens: every menu, dialog and panel
// is a GUI window whose controls its script made, driven by a window
// function derived from cBaseWF. The base fades the window in (growing
// from 110 % to its size) when it is shown and out when it is hidden, then
// takes it off the screen and tells the application which screen has
// closed (OnScreenClosed). A screen finds its controls by name once, after
// its script has run (e_wndAfterCreate); a missing required control stops
// it (Fail): it then only fades, and Escape hides it.
//
// A derived screen handles its own messages only while IsActive (not
// stopped, not fading out) and always hands every message on to the base:
//
//   int cMyWF::Call(vok::cWindow* w, int msg, int p1, int p2) {
//       if (IsActive() && msg == vok::e_ntfClicked && IsControl(w, p2, "btOk")) ...;
//       return cBaseWF::Call(w, msg, p1, p2);
//   }
//
// The windows own their functions; the functions live as long as the GUI.
#pragma once

#include <string>

#include "engine/base/tween.h"
#include "engine/gui/window.h"

// The keys the screens react to (the game's scan codes).
enum class eScreenKey : int {
    Escape = 1,
    Enter = 28,
    Up = 200,
    Left = 203,
    Right = 205,
    Down = 208,
    PadEnter = 156,
};
inline bool IsKey(int code, eScreenKey key) { return code == static_cast<int>(key); }
// Enter on either keyboard block.
inline bool IsEnterKey(int code) {
    return IsKey(code, eScreenKey::Enter) || IsKey(code, eScreenKey::PadEnter);
}

class cBaseWF : public vok::cWindowFunction {
public:
    cBaseWF();
    int Call(vok::cWindow* window, int message, int p1, int p2) override;

    // Not stopped, and either settled or heading to fully shown.
    bool IsActive() const;
    bool IsStopped() const { return m_Stopped; }
    // 0 hidden ... 1 fully shown.
    float GetFade() const { return m_Fade.current; }

    // A click on the named control, sent to the window at once (keys that
    // stand for buttons).
    static void Click(vok::cWindow* window, const std::string& name);
    // Whether a notification's control id is the named control's.
    static bool IsControl(const vok::cWindow* window, int id, const char* name);

protected:
    // Stops the screen; a non-empty text is logged with the window's name.
    void Fail(const vok::cWindow* window, const std::string& text);

private:
    void Paint(vok::cWindow& window) const;

    vok::cTween m_Fade;
    bool m_Stopped = false;
};

// The named control as a T; null when it is missing or of another kind.
template <class T>
T* FindCtrl(const vok::cWindow* window, const char* name) {
    const unsigned id = window ? window->FindControl(name) : 0;
    return id != 0 ? dynamic_cast<T*>(window->GetControl(id)) : nullptr;
}

// Texts of the usual controls by name; a missing control or one of another
// kind is left alone.
void SetControlText(vok::cWindow* window, const char* name, const std::string& text);
void ShowControl(vok::cWindow* window, const char* name, bool show);
