// A GUI window: a list of controls and one window function that receives the
// window's messages. The manager (gui.h) makes every window, owns it until
// the manager goes, and shows and hides it; a window is never destroyed
// while the program runs. The window owns its controls (control 0 is the
// "unnamed" placeholder) and its window function, which is never null.
//
// Two controls are special: the hovered one (under the cursor, kept up to
// date by mouse moves) and the active one (took the last click and keeps the
// keyboard focus: characters go to it). The active flag says whether the
// window takes input at all; a visible modal window keeps input from the
// windows below it.
//
// cWindowFunction's Call is the window procedure. Its base handles what
// every window needs (painting the controls, timer and character routing,
// hover, clicks and focus, hiding); a screen derives from it, handles the
// messages it cares about and hands the rest to the base:
//
//   int cOptionsWF::Call(cWindow* w, int msg, int p1, int p2) {
//       if (msg == e_ntfClicked && p2 == w->FindControl("btOk")) ...;
//       return cWindowFunction::Call(w, msg, p1, p2);
//   }
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/ctrl.h"

namespace vok {

class cGUI;
class cWindow;

class cWindowFunction {
public:
    virtual ~cWindowFunction() = default;
    // Always 0 from the base.
    virtual int Call(cWindow* window, int message, int p1, int p2);

private:
    void OnMouseMove(cWindow& window, int p2);
    void OnActivate(cWindow& window);
    void OnDeactivate(cWindow& window);
};

class cWindow {
public:
    cWindow(cGUI* manager, unsigned id, std::unique_ptr<cWindowFunction> function);
    ~cWindow();
    cWindow(const cWindow&) = delete;
    cWindow& operator=(const cWindow&) = delete;

    unsigned GetID() const { return m_ID; }
    cGUI* GetManager() const { return m_Manager; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }

    // Takes the control; returns its id (0 for none).
    unsigned AddControl(std::unique_ptr<cCtrl> control);
    template <class T, class... A>
    T* Spawn(const std::string& name, A&&... args) {
        auto control = std::make_unique<T>(name, std::forward<A>(args)...);
        T* raw = control.get();
        AddControl(std::move(control));
        return raw;
    }
    // The first control of that name; 0 when none.
    unsigned FindControl(const std::string& name) const;
    // Control 0 for an id out of range.
    cCtrl* GetControl(unsigned id) const;
    size_t GetControlCount() const { return m_Controls.size(); }

    // Kill focus to the old active control, set focus to the new one.
    void SetActiveControl(cCtrl* control);
    cCtrl* GetActiveControl() const { return m_ActiveControl; }
    cCtrl* GetHoveredControl() const { return m_HoveredControl; }
    // The key focus: the active control when the keys or the pad put it
    // there (null after a mouse press or when the control cannot take it).
    cCtrl* GetKeyFocus() const;
    void SetKeyFocus(cCtrl* control);
    // Moves the key focus to the next (+1) or previous (-1) control that
    // takes it, in reading order, round the window; false when none does.
    bool MoveKeyFocus(int step);
    // Whether the arrow keys move the key focus (screens that use the
    // arrows themselves turn it off).
    void SetArrowFocus(bool on) { m_ArrowFocus = on; }
    bool HasArrowFocus() const { return m_ArrowFocus; }
    void SetHoveredControl(cCtrl* control) { m_HoveredControl = control; }

    void SetActive(bool active) { m_Active = active; }
    bool IsActive() const { return m_Active; }
    void SetModal(bool modal) { m_Modal = modal; }
    bool IsModal() const { return m_Modal; }
    // Being hidden: HideWindow has begun and the window has not left the
    // visible list yet (the manager sets it).
    void SetLeaving(bool leaving) { m_Leaving = leaving; }
    bool IsLeaving() const { return m_Leaving; }

    cWindowFunction& GetFunction() const { return *m_Function; }
    // Replaces the window function (a plain one for null); the old one is
    // deleted at once, so never call it from inside the old function.
    void SetFunction(std::unique_ptr<cWindowFunction> function);
    int Call(int message, int p1, int p2) { return m_Function->Call(this, message, p1, p2); }

private:
    unsigned m_ID;
    cGUI* m_Manager;
    std::string m_Name;
    std::vector<std::unique_ptr<cCtrl>> m_Controls;
    cCtrl* m_ActiveControl = nullptr;
    cCtrl* m_HoveredControl = nullptr;
    std::unique_ptr<cWindowFunction> m_Function;
    bool m_Active = false;
    bool m_Modal = false;
    bool m_Leaving = false;
    bool m_KeyFocus = false;
    bool m_ArrowFocus = true;
};

}  // namespace vok
