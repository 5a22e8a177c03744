// The GUI manager: the windows of the game's menus and panels, the order in
// which the visible ones stack, the messages between them, and the cursor.
//
// Model. Windows are kept by id (their index); window 0 is the root window,
// made with the manager, never shown. Windows are made with AddWindow and
// live until the manager goes; they are shown and hidden by name. The visible
// list runs from the bottom to the topmost window. Input from the engine
// (keys, characters, mouse) becomes messages posted to every visible window
// that takes input (its active flag), from the top down to the first modal
// one; a visible modal window consumes the input, so the game never sees it.
// A window that is being hidden (HideWindow has begun; its function may
// fade it out before it leaves the visible list) still draws, but takes no
// input, keeps none from the windows below, and shows no cursor.
// Posted messages wait in a queue and are delivered once per 30 Hz tick, in
// order; each tick also posts a timer message to every visible window, which
// therefore arrives one tick later. Positions are in virtual-screen units
// (800 x 600, origin bottom left, y up); mouse positions travel packed in
// one int, x in the low 16 bits, y in the high 16 bits.
//
// Ownership and lifecycle. One manager per program, made by CreateGUI and
// deleted by DestroyGUI (the application frame does both, and feeds it from
// its frame loop through the hooks it installs). The manager owns the
// windows, and through them the controls and window functions, and the
// cursor. On destruction every window receives e_wndDestroy, then goes.
//
// The host: the manager draws through the application's text renderer,
// reads the system cursor when a window becomes active and reaches the
// system clipboard for the edit fields; the application hands these in as
// functions (sGUIHost). Without them nothing is drawn, the cursor reads as
// (0, 0) and the clipboard is empty.
//
// The controls (images, labels, frames, buttons, check boxes, sliders, edit
// fields, progress bars, lists) are in ctrl_*.h and sysctrl_*.h; controls.h
// gathers them.
//
//   CreateGUI(800, 600);
//   cWindow* w = GetGUI()->AddWindow(std::make_unique<cOptionsWF>());
//   w->SetName("wndOptions"); w->SetActive(true);
//   GetGUI()->ShowWindow("wndOptions");
//   ... each frame: OnMouseMove / OnKeyDown ...; Render; each tick: Tick(1/30)
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/cursor.h"
#include "engine/gui/window.h"

namespace vok {

class cTextRenderer;

// Window messages; the control messages share 2, 4, 5, 6 and 7.
// One notch of a mouse wheel in the delta of e_wndMouseWheel.
constexpr int kWheelNotch = 120;

enum eWindowMessage : int {
    e_wndPaint = 1,
    e_wndTimer = 2,  // p1: elapsed milliseconds
    e_wndKeyDown = 3,
    e_wndChar = 4,
    e_wndMouseMove = 5,  // p2: packed position
    e_wndLButtonDown = 6,
    e_wndLButtonUp = 7,
    e_wndCreate = 8,
    e_wndDestroy = 9,
    e_wndShow = 10,
    e_wndHide = 11,
    e_wndAfterCreate = 12,
    e_wndKeyUp = 13,
    e_wndHideImmediately = 14,
    e_wndActivate = 15,
    e_wndDeactivate = 16,
    e_wndRButtonDown = 17,
    e_wndRButtonUp = 18,
    // The wheel turned: p1 is the delta, kWheelNotch per notch, positive away
    // from the player (scroll up); p2 the packed cursor position. The
    // default window function hands it to the hovered control.
    e_wndMouseWheel = 19,
    e_ctrlMouseEnter = 0x1001,
    e_ctrlMouseLeave = 0x1002,
    e_ctrlSetFocus = 0x1003,
    e_ctrlKillFocus = 0x1004,
};

// Notifications from controls to their window: posted with the control's id
// as the second parameter, except the list's selection change, which is
// sent at once. An edit field also posts e_ctrlKillFocus for Enter.
enum eNotification : int {
    e_ntfClicked = 0x1801,       // button released over itself; p1 0
    e_ntfChecked = 0x1802,       // check box toggled; p1 the new state
    e_ntfTextChanged = 0x1803,   // edit field text changed by typing; p1 0
    e_ntfValueChanged = 0x1804,  // slider dragged; p1 the value truncated
    e_ntfEditEnd = 0x1805,       // edit field lost the focus; p1 0
    e_ntfSelChanged = 0x1809,    // list item (de)selected; p1 the index; sent
};

// A position packed for a message, and back (signed 16 bits each).
inline int PackPosition(int x, int y) {
    return static_cast<int>((static_cast<uint32_t>(x) & 0xFFFFu) |
                            ((static_cast<uint32_t>(y) & 0xFFFFu) << 16));
}
inline float PositionX(int p) {
    return static_cast<float>(static_cast<int16_t>(static_cast<uint32_t>(p) & 0xFFFFu));
}
inline float PositionY(int p) {
    return static_cast<float>(static_cast<int16_t>(static_cast<uint32_t>(p) >> 16));
}

// 1 for no control; 0 when it is hidden or disabled; else its answer.
int DispatchToControl(cCtrl* control, int message, int p1, int p2);

struct sGUIHost {
    std::function<cTextRenderer*()> textRenderer;
    std::function<bool(int& x, int& y)> cursor;  // client pixels
    // The system clipboard's text, in the game's code page both ways.
    std::function<std::string()> getClipboard;
    std::function<void(const std::string&)> setClipboard;
};

struct sScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class cGUI {
public:
    cGUI(float width, float height);
    ~cGUI();
    cGUI(const cGUI&) = delete;
    cGUI& operator=(const cGUI&) = delete;

    void SetHost(sGUIHost host) { m_Host = std::move(host); }
    cTextRenderer* GetTextRenderer() const { return m_Host.textRenderer ? m_Host.textRenderer() : nullptr; }
    // Empty, and nothing kept, without a host.
    std::string GetClipboardText() const {
        return m_Host.getClipboard ? m_Host.getClipboard() : std::string();
    }
    void SetClipboardText(const std::string& text) const {
        if (m_Host.setClipboard) m_Host.setClipboard(text);
    }

    // A new window with the function (a plain one when null); it gets the
    // next id and e_wndCreate.
    cWindow* AddWindow(std::unique_ptr<cWindowFunction> function = nullptr);
    // 0 when no window but the root has that name.
    unsigned FindWindow(const std::string& name) const;
    // Null for an id out of range.
    cWindow* GetWindow(unsigned id) const;
    cWindow* GetWindow(const std::string& name) const { return GetWindow(FindWindow(name)); }
    size_t GetWindowCount() const { return m_Windows.size(); }

    int ShowWindow(const std::string& name);
    int HideWindow(const std::string& name);
    bool IsWindowVisible(const std::string& name) const;
    int HideWindowImmediately(unsigned id);
    const std::vector<unsigned>& GetVisible() const { return m_Visible; }

    // Messages to an unknown id are dropped (SendMessage answers 0).
    int SendMessage(unsigned id, int message, int p1, int p2);
    int PostMessage(unsigned id, int message, int p1, int p2);
    static float ParamToTime(int p) { return static_cast<float>(static_cast<unsigned>(p)) / 1000.f; }

    cCursor* GetCursor() const { return m_Cursor.get(); }
    int GetCursorCount() const { return m_CursorCount; }
    bool GetCaret() const { return m_Caret; }

    void Render();
    void Tick(float seconds);

    // True when a visible modal window took the input. In the topmost
    // window that takes input, Tab (Shift+Tab backwards) and, where the
    // window allows it, the arrow keys move the key focus among its
    // buttons, check boxes, sliders, lists and edit fields; Enter or Space
    // press the focused button or check box, Left and Right move the
    // focused slider, Up and Down the focused list's selection (past its
    // ends the focus moves on). Characters go to the focused edit field.
    // Keys used so go to no window.
    bool OnKeyDown(int code);
    bool OnKeyUp(int code);
    bool OnChar(int character);
    bool OnMouseMove(int x, int y);
    bool OnMouseButton(bool released, int button, int x, int y);
    // At the cursor's position.
    bool OnMouseWheel(int delta);

    // The device's viewport in pixels; client points map onto the virtual
    // screen through it.
    void SetScreenRect(int x, int y, int width, int height) { m_Screen = {x, y, width, height}; }
    const sScreenRect& GetScreenRect() const { return m_Screen; }
    // Client pixels to the packed virtual position.
    int ToVirtual(int x, int y) const;
    // The system cursor in virtual units, packed; (0, 0) without a host.
    int CursorPosition() const;

    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }

    void Dump() const;

private:
    struct sPosted {
        int message;
        unsigned window;
        int p1, p2;
    };
    bool RouteInput(int message, int p1, int p2);
    cWindow* TopInputWindow() const;
    bool OnFocusKey(int code);
    void Deactivate(unsigned id);

    std::deque<sPosted> m_Queue;
    std::vector<std::unique_ptr<cWindow>> m_Windows;
    std::vector<unsigned> m_Visible;
    bool m_Shift = false;  // a Shift key is held (Shift+Tab)
    float m_Width, m_Height;
    sScreenRect m_Screen;
    int m_CursorCount = 0;
    std::unique_ptr<cCursor> m_Cursor;
    bool m_Caret = false;
    float m_CaretTime = 0.f;
    sGUIHost m_Host;
};

// The engine's one GUI manager.
void CreateGUI(float width, float height);
void DestroyGUI();
cGUI* GetGUI();

}  // namespace vok
