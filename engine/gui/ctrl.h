// The control base: one element inside a GUI window (a picture, a label, a
// button, a list...). The window owns its controls; a control's id is its
// index in the window's list, and control 0 of every window is a plain
// "unnamed" placeholder, so that id 0 from FindControl means "no control of
// that name". The parts inside composite controls belong to their composite:
// they have no window, id 0, and are never hit-tested or messaged by a window.
//
// A control is made and handed to its window in one step, which shows who
// owns it:
//
//   cMyCtrl* ok = window->Spawn<cMyCtrl>("btOk");   // id 1, 2, ...
//
// The window talks to a control through Message (mouse, focus, timer and
// character messages, see gui.h) and draws it with Render, inside the text
// batch of the window's paint. A control that is not visible (no
// e_Visibility) or is disabled (e_Disabled) receives nothing from its window.
// Every geometry or look change calls Layout to recompute derived rectangles.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/text.h"  // sRect

namespace vok {

class cGUI;
class cWindow;

// Placing an inner rectangle inside an outer one; Left and Bottom change
// nothing.
enum eAlign : int {
    e_AlignNone = 0,
    e_AlignLeft = 2,
    e_AlignCenter = 4,
    e_AlignRight = 8,
    e_AlignTop = 0x10,
    e_AlignMiddle = 0x20,
    e_AlignBottom = 0x40,
};

class cCtrl {
public:
    // State bits.
    enum : int {
        e_None = 0,
        e_Visibility = 2,  // drawn and receives messages
        e_Disabled = 4,    // receives no messages
        e_Selected = 8,    // the selected mark of list items
        e_All = -1,
    };
    // Element bits: which part of a composite control a call addresses.
    enum : int {
        e_frmBorder = 2,
        e_sldImage = 4,
        e_lstItems = 8,
        e_edtFont = 0x400,
        e_btnFont = 0x800,
        e_btnNormal = 0x1000,
        e_btnPush = 0x2000,
        e_cbFont = 0x4000,
        e_cbNormal = 0x8000,
        e_cbPush = 0x10000,
        e_liFont = 0x20000,
        e_lstNormal = 0x40000,
        e_lstHighlight = 0x80000,
        e_lstSelection = 0x100000,
    };

    // A control without a window (a part of a composite) speaks to the
    // engine's GUI manager.
    explicit cCtrl(const std::string& name);
    virtual ~cCtrl() = default;
    cCtrl(const cCtrl&) = delete;
    cCtrl& operator=(const cCtrl&) = delete;

    virtual void Render() {}
    virtual int Message(int /*message*/, int /*p1*/, int /*p2*/) { return 0; }
    virtual void Layout() {}
    virtual const std::string& GetName() const { return m_Name; }
    virtual unsigned GetID() const { return m_ID; }
    virtual void SetPos(float /*x*/, float /*y*/, int /*element*/ = 0) { Layout(); }
    virtual void SetSize(float /*width*/, float /*height*/, int /*element*/ = 0) { Layout(); }
    virtual void SetUVPos(float /*u*/, float /*v*/, int /*element*/ = 0) {}
    virtual void SetUVSize(float /*width*/, float /*height*/, int /*element*/ = 0) {}
    virtual bool HitTest(float /*x*/, float /*y*/) const { return false; }
    virtual void SetState(int bits) { m_State |= bits; }
    virtual void ClearState(int bits) { m_State &= ~bits; }
    virtual bool HasState(int bits) const { return (m_State & bits) != 0; }
    virtual const char* GetTypeName() const { return "cCtrl"; }
    // Controls that the keyboard and the game pad can reach (buttons, check
    // boxes, sliders, lists, edit fields): Tab, the arrows and the pad move
    // the window's key focus among them, and Enter presses the focused one. Its bounds order the way
    // through the window (top to bottom, left to right).
    virtual bool TakesKeyFocus() const { return false; }
    virtual sRect GetBounds() const { return {}; }
    // Enter or Space on the focused control (a button clicks, a check box
    // toggles); false when the control does nothing with it.
    virtual bool PressByKey() { return false; }
    // Left (-1) or Right (+1) on the focused control (a slider moves one
    // step); false when the control does nothing with it.
    virtual bool StepByKey(int /*step*/) { return false; }
    // Up (-1) or Down (+1) on the focused control, in a window that lets
    // the arrows move the focus (a list moves its selection one row);
    // false when the control does nothing with it, and the focus moves on.
    virtual bool ScrollByKey(int /*step*/) { return false; }
    // Whether this control holds its window's key focus (drawn highlighted).
    bool HasKeyFocus() const;

    cWindow* GetWindow() const { return m_Window; }
    cGUI* GetManager() const { return m_Manager; }

protected:
    // Notifications to the owning window, with the control's id as the
    // second parameter; a control without a window (a part of a composite)
    // has nobody to tell. Post waits for the next tick, Send is heard now.
    void PostToWindow(int message, int p1) const;
    int SendToWindow(int message, int p1) const;

private:
    friend class cWindow;  // sets window, manager and id when it takes the control

    cWindow* m_Window = nullptr;
    cGUI* m_Manager = nullptr;
    std::string m_Name;
    int m_State = e_Visibility;
    unsigned m_ID = 0;
};

// The strict rectangle test every control uses: inside on all four sides.
inline bool InsideRect(float px, float py, float x, float y, float width, float height) {
    return x < px && px < x + width && y < py && py < y + height;
}
inline bool InsideRect(float px, float py, const sRect& r) {
    return InsideRect(px, py, r.x, r.y, r.width, r.height);
}

// An inner rectangle of the size placed inside the outer one by eAlign bits.
sRect AlignRect(const sRect& outer, float width, float height, int alignment);

// Tile f of a sheet of columns x rows tiles, counted left to right from the
// top-left tile, as a texture rectangle (v runs up). Fewer than one column
// or row counts as one.
sRect TileRect(int frame, int columns, int rows);

// Colours travel packed as ARGB; each float channel is scaled by 255 and
// truncated, keeping the low 8 bits.
uint32_t PackColor(float r, float g, float b, float a = 1.f);
// The four channels of a packed colour, 0..1.
struct sColor {
    float r = 1, g = 1, b = 1, a = 1;
};
sColor UnpackColor(uint32_t color);
constexpr uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace vok
