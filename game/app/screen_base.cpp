/*
 * Implements the shared window function for the screens. A tween from 0 (hidden) to 1 (shown)
 * drives custom drawing until the window is fully shown. A hide is held back until the fade
 * reaches 0; then the window is removed at once and the application is told. Call handles the
 * fade-related messages and hands every other message on to the engine's cWindowFunction. The free
 * helpers find controls by name and do nothing when the window or the control is missing.
 */
#include "game/app/screen_base.h"

#include "engine/base/log.h"
#include "engine/base/vmath.h"
#include "engine/gui/controls.h"
#include "engine/gui/gui.h"
#include "engine/render/render.h"
#include "engine/render/text.h"
#include "game/app/gamectrl_host.h"
#include "game/app/middle.h"

namespace {

constexpr float kFadeRate = 2;  // a full fade takes half a second

}  // namespace

cBaseWF::cBaseWF() {
    // Reset(0) starts each screen fully hidden, so its first show fades in.
    m_Fade.rate = kFadeRate;
    m_Fade.Reset(0);
}

// A window fading in counts as active and one fading out does not, so a screen being hidden
// ignores its own buttons.
bool cBaseWF::IsActive() const { return !m_Stopped && (!m_Fade.IsRunning() || m_Fade.target != 0); }

void cBaseWF::Click(vok::cWindow* window, const std::string& name) {
    if (!window) return;
    // The control id goes in p2, the parameter IsControl reads from notifications.
    window->GetManager()->SendMessage(window->GetID(), vok::e_ntfClicked, 0,
                                      static_cast<int>(window->FindControl(name)));
}

bool cBaseWF::IsControl(const vok::cWindow* window, int id, const char* name) {
    // An id of 0 never matches, since this code treats a FindControl result of 0 as no control.
    return window && id != 0 && static_cast<unsigned>(id) == window->FindControl(name);
}

void cBaseWF::Fail(const vok::cWindow* window, const std::string& text) {
    m_Stopped = true;
    if (!text.empty()) LogWarning("GUI", "[%s] %s\n", window ? window->GetName().c_str() : "", text.c_str());
}

int cBaseWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    switch (message) {
        case vok::e_wndPaint:
            // Until the fade reaches 1, this draws the window itself and skips the base painter.
            // Once the window is fully shown, the base draws it normally.
            if (m_Fade.current < 1) {
                Paint(*window);
                return 0;
            }
            break;
        case vok::e_wndTimer:
            m_Fade.Advance(vok::cGUI::ParamToTime(p1));
            // When a fade-out ends the window is removed outright. That delivers
            // e_wndHideImmediately, which resets the fade.
            if (m_Fade.target == 0 && m_Fade.current <= 0)
                window->GetManager()->HideWindowImmediately(window->GetID());
            break;
        case vok::e_wndKeyDown:
            // Only a stopped or fading-out screen reacts here. Key-down never reaches the base
            // class.
            if (!IsActive() && IsKey(p1, eScreenKey::Escape))
                window->GetManager()->HideWindow(window->GetName());
            return 0;
        case vok::e_wndShow:
            m_Fade.SetTarget(1);
            break;
        case vok::e_wndHide:
            m_Fade.SetTarget(0);
            // Returning without calling the base keeps the window on screen so the fade-out can
            // play. The timer case removes it at 0.
            return 0;
        case vok::e_wndHideImmediately:
            // A hide that did not fade (the GUI took the window away at
            // once) leaves the fade where the next show starts it again.
            m_Fade.Reset(0);
            if (g_Middle) g_Middle->ScreenClosed(window->GetName());
            break;
        case vok::e_ntfTextChanged:
            PlayCtrlSound("typing");
            break;
        default:
            break;
    }
    return vok::cWindowFunction::Call(window, message, p1, p2);
}

// The window while it fades: its controls drawn translucent and scaled
// about the middle of the screen, from 110 % (hidden) to 100 % (shown).
void cBaseWF::Paint(vok::cWindow& window) const {
    vok::cTextRenderer* text = window.GetManager()->GetTextRenderer();
    if (!text) return;
    const float v = m_Fade.current;
    vok::cRender* render = vok::theRender;
    const float cx = window.GetManager()->GetWidth() / 2, cy = window.GetManager()->GetHeight() / 2;
    // The scale goes from 1.1 at v=0, through 1.05 at v=0.5, to 1.0 at v=1.
    const float s = 1.1f - 0.1f * v;
    vok::mat4 world;
    if (render) {
        world = render->GetTransform(vok::e_TransformWorld);
        // The overlay draws with an identity world: the fade's scale
        // about the centre replaces it for this window.
        vok::mat4 scale = vok::mat4::Scale({s, s, 1});
        // The translation keeps the screen centre in place: with width 800, cx=400 and s=1.1 give
        // -40, and 400*1.1-40 = 400.
        scale.SetTranslation({cx * (1 - s), cy * (1 - s), 0});
        render->SetTransform(vok::e_TransformWorld, scale);
    }
    text->Reset();
    // Ids start at 1, and only controls with the visibility state are drawn.
    for (unsigned id = 1; id < window.GetControlCount(); ++id) {
        vok::cCtrl* control = window.GetControl(id);
        if (control->HasState(vok::cCtrl::e_Visibility)) control->Render();
    }
    // The alpha applies to the text queued since Reset, so the controls' text is as translucent as
    // the fade.
    text->ScaleAlpha(v);
    text->Flush();
    if (render) render->SetTransform(vok::e_TransformWorld, world);
}

void SetControlText(vok::cWindow* window, const char* name, const std::string& text) {
    if (!window) return;
    vok::cCtrl* control = window->GetControl(window->FindControl(name));
    // The three kinds are tried in turn; any other kind of control, or none at all, is left
    // unchanged.
    if (auto* label = dynamic_cast<vok::cLabelCtrl*>(control))
        label->SetText(text);
    else if (auto* button = dynamic_cast<vok::cButtonSysCtrl*>(control))
        button->SetText(text);
    else if (auto* box = dynamic_cast<vok::cCheckBoxSysCtrl*>(control))
        box->SetText(text);
}

void ShowControl(vok::cWindow* window, const char* name, bool show) {
    if (!window) return;
    const unsigned id = window->FindControl(name);
    if (id == 0) return;
    if (show)
        window->GetControl(id)->SetState(vok::cCtrl::e_Visibility);
    else
        window->GetControl(id)->ClearState(vok::cCtrl::e_Visibility);
}
