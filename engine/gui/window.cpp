// Windows and the default window procedure.
#include "engine/gui/window.h"

#include <algorithm>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/render/text.h"

namespace vok {

// ---------------------------------------------------------------------------
// cWindow

cWindow::cWindow(cGUI* manager, unsigned id, std::unique_ptr<cWindowFunction> function)
    : m_ID(id),
      m_Manager(manager),
      m_Function(function ? std::move(function) : std::make_unique<cWindowFunction>()) {
    // Control 0 is the placeholder that FindControl's "0 for none" and GetControl's out-of-range
    // fallback point at. Paint and the hover search start at id 1, so it is never drawn or hit.
    AddControl(std::make_unique<cCtrl>("unnamed"));
}

cWindow::~cWindow() = default;

void cWindow::SetFunction(std::unique_ptr<cWindowFunction> function) {
    // Null gets a plain base function, so m_Function always exists for Call and GetFunction to
    // dereference.
    m_Function = function ? std::move(function) : std::make_unique<cWindowFunction>();
}

unsigned cWindow::AddControl(std::unique_ptr<cCtrl> control) {
    if (!control) return 0;
    control->m_Window = this;
    control->m_Manager = m_Manager;
    // The id is the control's index in m_Controls, which lets GetControl index the vector
    // directly.
    control->m_ID = static_cast<unsigned>(m_Controls.size());
    m_Controls.push_back(std::move(control));
    return m_Controls.back()->m_ID;
}

unsigned cWindow::FindControl(const std::string& name) const {
    for (size_t i = 0; i < m_Controls.size(); ++i)
        if (m_Controls[i]->GetName() == name) return static_cast<unsigned>(i);
    return 0;
}

cCtrl* cWindow::GetControl(unsigned id) const {
    return id < m_Controls.size() ? m_Controls[id].get() : m_Controls[0].get();
}

void cWindow::SetActiveControl(cCtrl* control) {
    // Any call drops the key-focus flag, even when the control does not change. SetKeyFocus sets
    // the flag again only after this returns.
    m_KeyFocus = false;
    if (control == m_ActiveControl) return;
    // The old control is told it lost focus before the pointer moves, then the new one is told it
    // gained it.
    DispatchToControl(m_ActiveControl, e_ctrlKillFocus, 0, 0);
    m_ActiveControl = control;
    DispatchToControl(m_ActiveControl, e_ctrlSetFocus, 0, 0);
}

namespace {

bool Reachable(const cCtrl* c) {
    return c && c->TakesKeyFocus() && c->HasState(cCtrl::e_Visibility) && !c->HasState(cCtrl::e_Disabled);
}

}  // namespace

// The flag alone is not enough. A focused control that has since been hidden, disabled or stopped
// taking focus reports no key focus, though the flag stays set.
cCtrl* cWindow::GetKeyFocus() const { return m_KeyFocus && Reachable(m_ActiveControl) ? m_ActiveControl : nullptr; }

void cWindow::SetKeyFocus(cCtrl* control) {
    SetActiveControl(control);
    m_KeyFocus = control != nullptr;
}

bool cWindow::MoveKeyFocus(int step) {
    std::vector<cCtrl*> ring;
    for (const auto& c : m_Controls)
        if (Reachable(c.get())) ring.push_back(c.get());
    if (ring.empty()) return false;
    // Reading order: rows from the top (y grows upwards), then left to right.
    std::stable_sort(ring.begin(), ring.end(), [](const cCtrl* a, const cCtrl* b) {
        const sRect ra = a->GetBounds(), rb = b->GetBounds();
        const float ta = ra.y + ra.height, tb = rb.y + rb.height;
        // Tops within 1 unit count as the same row and are then ordered by x. For example, tops
        // 100 and 100.8 form one row, and a top of 102 comes before both.
        if (ta > tb + 1 || tb > ta + 1) return ta > tb;
        return ra.x < rb.x;
    });
    // A field being typed in (made active by a click or by its screen) is
    // where the keys start from.
    cCtrl* from = GetKeyFocus();
    // A control made active by a click has no key-focus flag, but stepping still starts from it
    // when it is reachable.
    if (!from && Reachable(m_ActiveControl)) from = m_ActiveControl;
    const auto at = std::find(ring.begin(), ring.end(), from);
    const int n = static_cast<int>(ring.size());
    int next = step > 0 ? 0 : n - 1;
    // The double modulo keeps negative steps in range. With n = 4, index 0 and step -1 gives ((0 -
    // 1) % 4 + 4) % 4 = 3, the last control.
    if (at != ring.end()) next = ((static_cast<int>(at - ring.begin()) + step) % n + n) % n;
    SetKeyFocus(ring[static_cast<size_t>(next)]);
    return true;
}

// ---------------------------------------------------------------------------
// cWindowFunction

namespace {

void Paint(cWindow& window) {
    cTextRenderer* renderer = window.GetManager()->GetTextRenderer();
    // Reset before and Flush after bracket every control's Render, so text drawn by the controls
    // is gathered and sent once per paint.
    if (renderer) renderer->Reset();
    for (unsigned id = 1; id < window.GetControlCount(); ++id) {
        cCtrl* control = window.GetControl(id);
        if (control->HasState(cCtrl::e_Visibility)) control->Render();
    }
    if (renderer) renderer->Flush();
}

}  // namespace

// The topmost control under the point, highest id first, becomes the hovered
// one; the hovered and the active control follow the mouse.
void cWindowFunction::OnMouseMove(cWindow& window, int p2) {
    const float x = PositionX(p2), y = PositionY(p2);
    cCtrl* hovered = nullptr;
    // Counts down from the last id and stops before 0. Later-added controls are therefore tested
    // first and win over earlier ones that overlap them.
    for (unsigned id = static_cast<unsigned>(window.GetControlCount()); id-- > 1;) {
        cCtrl* control = window.GetControl(id);
        if (control->HasState(cCtrl::e_Visibility) && control->HitTest(x, y)) {
            hovered = control;
            break;
        }
    }
    cCtrl* old = window.GetHoveredControl();
    if (hovered != old) {
        // The new hovered control is stored before the leave and enter messages go out, so
        // handlers of either see the new one through the window.
        window.SetHoveredControl(hovered);
        DispatchToControl(old, e_ctrlMouseLeave, 0, 0);
        DispatchToControl(hovered, e_ctrlMouseEnter, 0, 0);
    }
    DispatchToControl(hovered, e_wndMouseMove, 0, p2);
    cCtrl* active = window.GetActiveControl();
    // The active control also gets the move while the cursor is elsewhere, so it can follow a
    // drag. The check avoids sending it twice when it is also hovered.
    if (active != hovered) DispatchToControl(active, e_wndMouseMove, 0, p2);
}

// The hovered control is brought up to date with where the cursor is now.
void cWindowFunction::OnActivate(cWindow& window) {
    cGUI* gui = window.GetManager();
    // This goes through the window's own function rather than OnMouseMove, so a derived window
    // procedure also sees the move.
    window.GetFunction().Call(&window, e_wndMouseMove, 0, gui->CursorPosition());
}

void cWindowFunction::OnDeactivate(cWindow& window) {
    // Clearing the active control sends it a kill-focus message. Hover is cleared before the leave
    // message, as in OnMouseMove.
    window.SetActiveControl(nullptr);
    cCtrl* hovered = window.GetHoveredControl();
    window.SetHoveredControl(nullptr);
    DispatchToControl(hovered, e_ctrlMouseLeave, 0, 0);
}

int cWindowFunction::Call(cWindow* window, int message, int p1, int p2) {
    if (!window) return 0;
    switch (message) {
        case e_wndPaint:
            Paint(*window);
            break;
        case e_wndTimer:
            // Timer ticks go to every control from id 0, visible or not, unlike painting and hit
            // testing.
            for (unsigned id = 0; id < window->GetControlCount(); ++id)
                DispatchToControl(window->GetControl(id), e_wndTimer, p1, p2);
            break;
        case e_wndChar:
            DispatchToControl(window->GetActiveControl(), e_wndChar, p1, p2);
            break;
        case e_wndMouseMove:
            OnMouseMove(*window, p2);
            break;
        case e_wndLButtonDown: {
            cCtrl* hovered = window->GetHoveredControl();
            // A result of 1 from the pressed control leaves the active control unchanged.
            // Otherwise the hovered control becomes active, which is null when the press is over
            // no control.
            if (DispatchToControl(hovered, e_wndLButtonDown, p1, p2) != 1) window->SetActiveControl(hovered);
            break;
        }
        case e_wndLButtonUp: {
            cCtrl* hovered = window->GetHoveredControl();
            cCtrl* active = window->GetActiveControl();
            DispatchToControl(hovered, e_wndLButtonUp, p1, p2);
            // The release also reaches the control that took the press, even when the cursor has
            // left it.
            if (active != hovered) DispatchToControl(active, e_wndLButtonUp, p1, p2);
            break;
        }
        case e_wndMouseWheel:
            DispatchToControl(window->GetHoveredControl(), e_wndMouseWheel, p1, p2);
            break;
        case e_wndHide:
            window->GetManager()->HideWindowImmediately(window->GetID());
            break;
        case e_wndActivate:
            OnActivate(*window);
            break;
        case e_wndDeactivate:
            OnDeactivate(*window);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace vok
