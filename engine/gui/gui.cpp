// The GUI manager: windows, stacking, message queue, input routing, drawing.
#include "engine/gui/gui.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/log.h"
#include "engine/render/render.h"

namespace vok {

namespace {

// This is the sender name the manager logs its warnings under.
const char* const kSender = "cGUI";
constexpr float kCaretPeriod = 0.5f;
// Pixels with alpha at or below this value are dropped during GUI drawing.
constexpr float kGuiAlphaReference = 0.05f;

// The single manager instance made by CreateGUI.
cGUI* g_GUI = nullptr;

}  // namespace

int DispatchToControl(cCtrl* control, int message, int p1, int p2) {
    // A null control answers 1, while a hidden or disabled control answers 0 without hearing the
    // message.
    if (!control) return 1;
    if (!control->HasState(cCtrl::e_Visibility) || control->HasState(cCtrl::e_Disabled)) return 0;
    return control->Message(message, p1, p2);
}

// ---------------------------------------------------------------------------
// Windows

cGUI::cGUI(float width, float height)
    : m_Width(width),
      m_Height(height),
      // Until the engine reports its viewport, client pixels are virtual units.
      m_Screen{0, 0, static_cast<int>(width), static_cast<int>(height)},
      m_Cursor(std::make_unique<cCursor>(this)) {
    // Window 0 is made here, so FindWindow can start at 1 and use 0 as "not found".
    AddWindow();
}

cGUI::~cGUI() {
    // The cursor, queue and stack are cleared before e_wndDestroy goes out, so no posted message
    // or cursor state outlives the windows.
    m_Cursor.reset();
    m_Queue.clear();
    m_Visible.clear();
    m_CursorCount = 0;
    for (auto& window : m_Windows) window->Call(e_wndDestroy, 0, 0);
    m_Windows.clear();
}

cWindow* cGUI::AddWindow(std::unique_ptr<cWindowFunction> function) {
    // Ids are indices into m_Windows, and nothing here removes a window before destruction, so ids
    // stay valid.
    const unsigned id = static_cast<unsigned>(m_Windows.size());
    m_Windows.push_back(std::make_unique<cWindow>(this, id, std::move(function)));
    cWindow* window = m_Windows.back().get();
    window->Call(e_wndCreate, 0, 0);
    return window;
}

unsigned cGUI::FindWindow(const std::string& name) const {
    for (size_t id = 1; id < m_Windows.size(); ++id)
        if (m_Windows[id]->GetName() == name) return static_cast<unsigned>(id);
    return 0;
}

cWindow* cGUI::GetWindow(unsigned id) const { return id < m_Windows.size() ? m_Windows[id].get() : nullptr; }

bool cGUI::IsWindowVisible(const std::string& name) const {
    const unsigned id = FindWindow(name);
    return id != 0 && std::find(m_Visible.begin(), m_Visible.end(), id) != m_Visible.end();
}

int cGUI::ShowWindow(const std::string& name) {
    const unsigned id = FindWindow(name);
    if (id == 0) {
        LogWarning(kSender, "Window with name '%s' not found!\n", name.c_str());
        return 1;
    }
    cWindow* window = m_Windows[id].get();
    if (window->IsModal()) {
        // A modal window takes the input from every window down to the
        // next modal one.
        const std::vector<unsigned> below = m_Visible;
        // This walks from the top of the stack down and deactivates each window, including the
        // first modal one it meets, then stops.
        for (auto it = below.rbegin(); it != below.rend(); ++it) {
            SendMessage(*it, e_wndDeactivate, 0, 0);
            if (m_Windows[*it]->IsModal()) break;
        }
    }
    // A window that is already visible is not pushed again, so it keeps its place in the stack.
    if (std::find(m_Visible.begin(), m_Visible.end(), id) == m_Visible.end()) {
        m_Visible.push_back(id);
        // m_CursorCount counts visible, active windows that are not leaving. The cursor is moved
        // and drawn only while it is above zero.
        if (window->IsActive()) ++m_CursorCount;
    } else if (window->IsLeaving() && window->IsActive()) {
        ++m_CursorCount;  // shown again while it was going
    }
    window->SetLeaving(false);
    SendMessage(id, e_wndShow, 0, 0);
    SendMessage(id, e_wndActivate, 0, 0);
    return 0;
}

int cGUI::HideWindow(const std::string& name) {
    const unsigned id = FindWindow(name);
    if (id == 0) return 1;
    // From now on the window takes no input and shows no cursor, however
    // long its function takes to let it go.
    cWindow* window = m_Windows[id].get();
    // The window stays in m_Visible until HideWindowImmediately removes it, but the leaving flag
    // keeps input away from it now.
    if (IsWindowVisible(name) && !window->IsLeaving()) {
        window->SetLeaving(true);
        if (window->IsActive()) m_CursorCount = std::max(0, m_CursorCount - 1);
    }
    // e_wndHide is sent even when the window is not visible or is already leaving.
    SendMessage(id, e_wndHide, 0, 0);
    return 0;
}

int cGUI::HideWindowImmediately(unsigned id) {
    bool modalAbove = false;
    auto pos = m_Visible.rbegin();
    for (; pos != m_Visible.rend() && *pos != id; ++pos)
        if (m_Windows[*pos]->IsModal()) modalAbove = true;
    if (pos == m_Visible.rend()) return 1;
    // This copies the windows below the hidden one, nearest first.
    const std::vector<unsigned> below(pos + 1, m_Visible.rend());  // nearest first
    cWindow* window = m_Windows[id].get();
    SendMessage(id, e_wndDeactivate, 0, 0);
    // Windows below are reactivated, down to and including the next modal one, only when no modal
    // window above still holds the input.
    if (window->IsModal() && !modalAbove) {
        for (const unsigned other : below) {
            SendMessage(other, e_wndActivate, 0, 0);
            if (m_Windows[other]->IsModal()) break;
        }
    }
    SendMessage(id, e_wndHideImmediately, 0, 0);
    // The count is lowered here only if HideWindow has not already lowered it.
    if (window->IsActive() && !window->IsLeaving()) m_CursorCount = std::max(0, m_CursorCount - 1);
    window->SetLeaving(false);
    m_Visible.erase(std::remove(m_Visible.begin(), m_Visible.end(), id), m_Visible.end());
    return 0;
}

// ---------------------------------------------------------------------------
// Messages

int cGUI::SendMessage(unsigned id, int message, int p1, int p2) {
    cWindow* window = GetWindow(id);
    return window ? window->Call(message, p1, p2) : 0;
}

int cGUI::PostMessage(unsigned id, int message, int p1, int p2) {
    // Ids past the end are dropped at once rather than queued.
    if (id < m_Windows.size()) m_Queue.push_back({message, id, p1, p2});
    return 0;
}

void cGUI::Tick(float seconds) {
    // Messages posted while the queue is delivered are delivered now too.
    while (!m_Queue.empty()) {
        // The message is copied before the pop, because SendMessage may push new ones onto the
        // queue.
        const sPosted m = m_Queue.front();
        m_Queue.pop_front();
        SendMessage(m.window, m.message, m.p1, m.p2);
    }
    // For example, 0.016 s becomes 16 ms.
    const int milliseconds = static_cast<int>(seconds * 1000.f);
    // Timers are queued from the top window down, after the drain, so they are delivered on the
    // next Tick.
    for (auto it = m_Visible.rbegin(); it != m_Visible.rend(); ++it)
        PostMessage(*it, e_wndTimer, milliseconds, 0);
    m_Cursor->Advance(seconds);
    m_CaretTime += seconds;
    // The caret flips once more than half a second has passed. Time beyond the period is dropped,
    // not carried over.
    if (m_CaretTime > kCaretPeriod) {
        m_CaretTime = 0.f;
        m_Caret = !m_Caret;
    }
}

// ---------------------------------------------------------------------------
// Input

bool cGUI::RouteInput(int message, int p1, int p2) {
    // Input goes top down. Leaving windows are skipped, and active ones get the message posted for
    // the next Tick. The first modal window stops the walk, and true reports that stop.
    for (auto it = m_Visible.rbegin(); it != m_Visible.rend(); ++it) {
        const cWindow& window = *m_Windows[*it];
        if (window.IsLeaving()) continue;
        if (window.IsActive()) PostMessage(*it, message, p1, p2);
        if (window.IsModal()) return true;
    }
    return false;
}

namespace {

// The keys of the key focus (the game's scan codes).
enum eFocusKey : int {
    e_fkTab = 0x0F,
    e_fkLeftShift = 0x2A,
    e_fkRightShift = 0x36,
    e_fkEnter = 0x1C,
    e_fkPadEnter = 0x9C,
    e_fkSpace = 0x39,
    e_fkUp = 0xC8,
    e_fkLeft = 0xCB,
    e_fkRight = 0xCD,
    e_fkDown = 0xD0,
};

}  // namespace

cWindow* cGUI::TopInputWindow() const {
    for (auto it = m_Visible.rbegin(); it != m_Visible.rend(); ++it) {
        cWindow* window = m_Windows[*it].get();
        if (window->IsLeaving()) continue;
        // This is the same walk as RouteInput, but it returns the first window that takes input.
        if (window->IsActive()) return window;
        if (window->IsModal()) return nullptr;
    }
    return nullptr;
}

bool cGUI::OnFocusKey(int code) {
    cWindow* window = TopInputWindow();
    if (!window) return false;
    switch (code) {
        case e_fkTab:
            return window->MoveKeyFocus(m_Shift ? -1 : 1);
        case e_fkLeft:
        case e_fkRight: {
            const int step = code == e_fkLeft ? -1 : 1;
            cCtrl* focus = window->GetKeyFocus();
            // The focused control gets the first chance, for example a slider stepping its value,
            // before focus moves.
            if (focus && focus->StepByKey(step)) return true;
            return window->HasArrowFocus() && window->MoveKeyFocus(step);
        }
        case e_fkUp:
        case e_fkDown: {
            // Screens that read the arrows themselves get Up and Down.
            if (!window->HasArrowFocus()) return false;
            const int step = code == e_fkUp ? -1 : 1;
            cCtrl* focus = window->GetKeyFocus();
            if (focus && focus->ScrollByKey(step)) return true;
            return window->MoveKeyFocus(step);
        }
        case e_fkEnter:
        case e_fkPadEnter:
        case e_fkSpace: {
            cCtrl* focus = window->GetKeyFocus();
            return focus && focus->PressByKey();
        }
        default:
            return false;
    }
}

bool cGUI::OnKeyDown(int code) {
    // Shift is tracked before the focus keys, so a later Tab reads it. Keys the focus uses never
    // reach the windows.
    if (code == e_fkLeftShift || code == e_fkRightShift) m_Shift = true;
    if (OnFocusKey(code)) return true;
    return RouteInput(e_wndKeyDown, code, 0);
}

bool cGUI::OnKeyUp(int code) {
    // Key releases are always routed, even for keys whose press was used by the focus.
    if (code == e_fkLeftShift || code == e_fkRightShift) m_Shift = false;
    return RouteInput(e_wndKeyUp, code, 0);
}
bool cGUI::OnChar(int character) { return RouteInput(e_wndChar, character, 0); }

bool cGUI::OnMouseMove(int x, int y) {
    const int p = ToVirtual(x, y);
    if (m_CursorCount > 0) m_Cursor->SetPosition(PositionX(p), PositionY(p));
    return RouteInput(e_wndMouseMove, 0, p);
}

bool cGUI::OnMouseButton(bool released, int button, int x, int y) {
    int message = 0;
    // Buttons other than 0 and 1 are routed as message 0.
    if (button == 0) message = released ? e_wndLButtonUp : e_wndLButtonDown;
    if (button == 1) message = released ? e_wndRButtonUp : e_wndRButtonDown;
    return RouteInput(message, 0, ToVirtual(x, y));
}

bool cGUI::OnMouseWheel(int delta) { return RouteInput(e_wndMouseWheel, delta, CursorPosition()); }

// An empty screen rectangle (a minimised window) counts as one pixel, so the
// conversion never divides by zero. The rectangle may lie inside the client
// area (a full-screen picture with bars beside it): points count from its
// corner.
int cGUI::ToVirtual(int x, int y) const {
    // The products are computed in 64 bits. For example, a virtual 800x600 on a 1600x1200 screen
    // maps (400, 300) to (200, 450), with y counted up from the bottom.
    const int64_t W = static_cast<int64_t>(m_Width), H = static_cast<int64_t>(m_Height);
    const int64_t sw = std::max(m_Screen.width, 1), sh = std::max(m_Screen.height, 1);
    const int64_t px = static_cast<int64_t>(x) - m_Screen.x, py = static_cast<int64_t>(y) - m_Screen.y;
    return PackPosition(static_cast<int>(px * W / sw), static_cast<int>(H - py * H / sh));
}

int cGUI::CursorPosition() const {
    int x = 0, y = 0;
    // When there is no host callback, or it fails, this answers a packed 0.
    if (!m_Host.cursor || !m_Host.cursor(x, y)) return 0;
    return ToVirtual(x, y);
}

// ---------------------------------------------------------------------------
// Drawing and the log

// Skins are semi-transparent and glyphs have soft edges: the GUI draws with
// alpha blending, and the alpha test drops what is all but invisible.
void cGUI::Render() {
    if (theRender) {
        theRender->SetAlphaTest(e_CmpGreater, kGuiAlphaReference);
        theRender->SetBlend(e_BlendSrcAlpha, e_BlendInvSrcAlpha);
    }
    // Windows paint from the bottom up, so upper windows cover lower ones. Leaving windows still
    // paint.
    for (size_t i = 0; i < m_Visible.size(); ++i) SendMessage(m_Visible[i], e_wndPaint, 0, 0);
    if (m_CursorCount > 0) m_Cursor->Render();
    if (theRender) {
        // Alpha test and blending are switched back off after the GUI has drawn.
        theRender->SetAlphaTest(0, 0.f);
        theRender->SetBlend(0, 0);
    }
}

void cGUI::Dump() const {
    const char* const kRule = "  +----+--------------------------+----+---+---+---+----------\n";
    LogPrint("GUI.\n");
    LogPrint("%s", kRule);
    LogPrint("  |  N |                     name | id | M | A | V | controls \n");
    LogPrint("%s", kRule);
    for (size_t i = 0; i < m_Windows.size(); ++i) {
        const cWindow& w = *m_Windows[i];
        // Visibility means being in m_Visible, including windows that are leaving.
        const bool visible = std::find(m_Visible.begin(), m_Visible.end(), w.GetID()) != m_Visible.end();
        std::string line;
        for (unsigned c = 0; c < w.GetControlCount(); ++c) {
            const cCtrl* control = w.GetControl(c);
            line += std::string(control->GetTypeName()) + "(" + control->GetName() + "), ";
        }
        LogPrint("  | %2i | %24s | %2i | %i | %i | %s | %s\n", static_cast<int>(i), w.GetName().c_str(),
                 static_cast<int>(w.GetID()), w.IsModal() ? 1 : 0, w.IsActive() ? 1 : 0, visible ? "+" : " ",
                 line.c_str());
    }
    LogPrint("%s", kRule);
    LogPrint("   Total Count: %i, Visible Count: %i.\n", static_cast<int>(m_Windows.size()),
             static_cast<int>(m_Visible.size()));
}

// ---------------------------------------------------------------------------
// The engine's manager

void CreateGUI(float width, float height) {
    // A second call keeps the first manager and ignores the new size.
    if (!g_GUI) g_GUI = new cGUI(width, height);
}

void DestroyGUI() {
    delete g_GUI;
    g_GUI = nullptr;
}

cGUI* GetGUI() { return g_GUI; }

}  // namespace vok
