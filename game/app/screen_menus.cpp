/*
 * Window functions for the message box, the main menu and the pause screen, plus helpers that
 * split, word-wrap and fill the texts they show. Each Call acts on keys and clicks only while its
 * screen is active, finds controls by name, and always passes the message on to cBaseWF::Call. The
 * message box and the pause screen share the game's pause count: each show of the box raises it,
 * the box's hide lowers it, and the pause screen's resume and end buttons lower it before handing
 * control back. Remember must run at window creation before SetButtons can move "ok", because it
 * records where the script placed both buttons.
 */
#include "game/app/screen_menus.h"

#include "engine/core/game.h"
#include "engine/gui/controls.h"
#include "engine/gui/gui.h"
#include "game/app/kolbax.h"

namespace {

void DecreasePause() {
    // Lowers the pause count but never below zero, so a decrement without a matching raise leaves
    // it at zero.
    if (vok::g_Game && vok::g_Game->m_PauseCount > 0) --vok::g_Game->m_PauseCount;
}

}  // namespace

std::vector<std::string> SplitBoxLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Looping while start <= size also reads the piece after the last break: "a\n\nb" gives "a"
    // (end 1), skips the empty piece at 2, then "b" (end npos becomes 4); "" and "\n" give no
    // lines.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Greedy wrapping: words join the current line while fits accepts the longer text. With fits
// meaning length <= 7, "aa bb cc" gives "aa bb" (5 characters), then "cc", since "aa bb cc" is 8.
std::vector<std::string> WrapBoxLines(const std::vector<std::string>& lines,
                                      const std::function<bool(const std::string&)>& fits) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string current;
        size_t start = 0;
        while (start < line.size()) {
            size_t end = line.find(' ', start);
            if (end == std::string::npos) end = line.size();
            const std::string word = line.substr(start, end - start);
            const std::string longer = current.empty() ? word : current + " " + word;
            // The first word of a line is taken even when fits rejects it, so an overlong word
            // gets a line of its own instead of an empty line.
            if (!current.empty() && !fits(longer)) {
                out.push_back(current);
                current = word;
            } else {
                current = longer;
            }
            // Steps past the space; after the last word end is the line's size, so start passes it
            // and the loop ends.
            start = end + 1;
        }
        // A blank line keeps its gap.
        out.push_back(current.empty() ? line : current);
    }
    return out;
}

// For example "Player %s!" with "Ann" gives "Player Ann!"; a second "%s" stays as written.
std::string FillNameTemplate(const std::string& templ, const std::string& name) {
    const size_t at = templ.find("%s");
    // Without "%s" the template comes back unchanged and the name is not shown.
    if (at == std::string::npos) return templ;
    return templ.substr(0, at) + name + templ.substr(at + 2);
}

// ---------------------------------------------------------------------------
// Message box

void cMessageBoxWF::SetIcons(const std::string& image, const std::string& icon) {
    // m_Window is set only by Remember at creation; before that these setters do nothing.
    if (!m_Window) return;
    if (auto* c = dynamic_cast<vok::cImageCtrl*>(m_Window->GetControl(m_Window->FindControl("image"))))
        c->SetTexture(image);
    if (auto* c = dynamic_cast<vok::cImageCtrl*>(m_Window->GetControl(m_Window->FindControl("icon"))))
        c->SetTexture(icon);
}

void cMessageBoxWF::SetText(const std::string& text, const std::string& header) {
    if (!m_Window) return;
    SetControlText(m_Window, "title", header);
    // Every line is measured against the font, size and width of "line0", so all line controls are
    // taken to match it.
    const auto* first =
        dynamic_cast<const vok::cLabelCtrl*>(m_Window->GetControl(m_Window->FindControl("line0")));
    const std::vector<std::string> lines =
        WrapBoxLines(SplitBoxLines(text), [first](const std::string& line) {
            // With no "line0" or no positive width, every line fits, and only the newlines split
            // the text.
            return !first || first->GetRect().width <= 0 ||
                   vok::cTextRenderer::MeasureText(first->GetFont(), line, first->GetCharWidth(),
                                                   first->GetCharHeight(), first->GetSpacing())
                           .width <= first->GetRect().width;
        });
    // Fills "line0", "line1", ... until a name is not found; wrapped lines beyond the last control
    // are dropped, and controls beyond the text are emptied.
    for (size_t i = 0;; ++i) {
        const std::string name = "line" + std::to_string(i);
        if (m_Window->FindControl(name) == 0) break;
        SetControlText(m_Window, name.c_str(), i < lines.size() ? lines[i] : std::string());
    }
}

void cMessageBoxWF::SetButtons(const std::string& ok, const std::string& cancel) {
    if (!m_Window) return;
    SetControlText(m_Window, "ok", ok);
    // m_OkRect has a width only when Remember found both buttons; otherwise "ok" keeps its script
    // position.
    if (m_OkRect.width > 0) {
        const vok::sRect& r = cancel.empty() ? m_OkAloneRect : m_OkRect;
        m_Window->GetControl(m_Window->FindControl("ok"))->SetPos(r.x, r.y);
    }
    ShowControl(m_Window, "cancel", !cancel.empty());
    if (!cancel.empty()) SetControlText(m_Window, "cancel", cancel);
}

void cMessageBoxWF::Remember(vok::cWindow* window) {
    m_Window = window;
    auto* ok = dynamic_cast<vok::cButtonSysCtrl*>(window->GetControl(window->FindControl("ok")));
    auto* cancel = dynamic_cast<vok::cButtonSysCtrl*>(window->GetControl(window->FindControl("cancel")));
    if (!ok || !cancel) return;
    m_OkRect = ok->GetNormalFrame().GetRect();
    const vok::sRect& c = cancel->GetNormalFrame().GetRect();
    m_OkAloneRect = m_OkRect;
    // Centres "ok" on the span from its own left edge to the cancel's right edge: ok at x 100,
    // width 80, cancel at x 300, width 80 gives (100 + 380) / 2 - 40 = 200.
    m_OkAloneRect.x = (m_OkRect.x + c.x + c.width) / 2 - m_OkRect.width / 2;
}

int cMessageBoxWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    if (IsActive()) {
        switch (message) {
            // Remember runs on creation whether or not the screen is active, so the rectangles
            // exist before the first SetButtons.
            case vok::e_wndAfterCreate:
                Remember(window);
                break;
            case vok::e_wndShow:
                // Each show raises the count; the decrement on e_wndHideImmediately below runs
                // even when inactive, so shows and hides stay paired.
                if (vok::g_Game) ++vok::g_Game->m_PauseCount;
                break;
            case vok::e_wndKeyDown:
                if (IsEnterKey(p1)) {
                    Click(window, "ok");
                } else if (IsKey(p1, eScreenKey::Escape)) {
                    const unsigned cancel = window->FindControl("cancel");
                    // Escape clicks "cancel" only when the control exists and is visible, so a
                    // one-button box closes through "ok".
                    const bool hasCancel =
                        cancel != 0 && window->GetControl(cancel)->HasState(vok::cCtrl::e_Visibility);
                    Click(window, hasCancel ? "cancel" : "ok");
                }
                break;
            case vok::e_ntfClicked:
                if (IsControl(window, p2, "ok") || IsControl(window, p2, "cancel")) {
                    // 0 for "ok", 1 for "cancel"; the application reads it after the hide.
                    m_Result = IsControl(window, p2, "ok") ? 0 : 1;
                    window->GetManager()->HideWindow(window->GetName());
                }
                break;
            default:
                break;
        }
    } else if (message == vok::e_wndAfterCreate) {
        Remember(window);
    }
    if (message == vok::e_wndHideImmediately) DecreasePause();
    return cBaseWF::Call(window, message, p1, p2);
}

// ---------------------------------------------------------------------------
// Main menu

int cMainWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    // The profile template is read from the label's script text at creation, before activation
    // writes the name over it; a missing label fails the window.
    if (message == vok::e_wndAfterCreate) {
        const unsigned id = window->FindControl("lbProfile");
        if (auto* label = dynamic_cast<vok::cLabelCtrl*>(window->GetControl(id)); id != 0 && label)
            m_ProfileTemplate = label->GetText();
        else
            Fail(window, "lbProfile or btProfile not found");
    }
    if (IsActive()) {
        switch (message) {
            case vok::e_wndActivate: {
                // With no player name the menu clicks "btProfile" itself, sending the user to the
                // profile choice before anything else.
                const std::string name = g_Kolbax ? g_Kolbax->GetPlayerName() : std::string();
                if (!name.empty())
                    SetControlText(window, "lbProfile", FillNameTemplate(m_ProfileTemplate, name));
                else
                    Click(window, "btProfile");
                break;
            }
            case vok::e_wndKeyDown:
                if (IsKey(p1, eScreenKey::Escape))
                    Click(window, "btExit");
                else if (IsEnterKey(p1))
                    Click(window, "btStart");
                break;
            case vok::e_ntfClicked:
                if (IsControl(window, p2, "btStart")) {
                    OnStart();
                } else if (IsControl(window, p2, "btExit")) {
                    if (g_Kolbax) g_Kolbax->AskQuit();
                } else if (g_Kolbax) {
                    // The remaining buttons map to screens by name; a click matching none of them
                    // does nothing.
                    for (const auto& [button, screen] :
                         {std::pair<const char*, const char*>{"btProfile", "profile_select"},
                          {"btOptions", "options"},
                          {"btHighscores", "highscores"},
                          {"btHelp", "help"}})
                        if (IsControl(window, p2, button)) g_Kolbax->ShowScreen(screen, 1);
                }
                break;
            default:
                break;
        }
    }
    return cBaseWF::Call(window, message, p1, p2);
}

void cMainKXWF::OnStart() {
    if (g_Kolbax) g_Kolbax->PlayFromMenu();
}

// ---------------------------------------------------------------------------
// Pause

int cEscapeWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    if (IsActive()) {
        switch (message) {
            case vok::e_wndShow:
                // Sets the count to 1 only when nothing has paused yet, so repeated shows do not
                // stack pauses.
                if (vok::g_Game && vok::g_Game->m_PauseCount == 0) vok::g_Game->m_PauseCount = 1;
                break;
            case vok::e_wndKeyDown:
                if (IsKey(p1, eScreenKey::Escape)) Click(window, "btResume");
                break;
            case vok::e_wndRButtonDown:
                Click(window, "btResume");
                break;
            case vok::e_ntfClicked:
                if (IsControl(window, p2, "btResume")) {
                    // The pause is released before the level resumes or ends, so neither runs
                    // while still counted as paused.
                    DecreasePause();
                    OnResume();
                } else if (IsControl(window, p2, "btEnd")) {
                    DecreasePause();
                    OnEnd();
                    // Only "btEnd" hides the pause screen itself here.
                    window->GetManager()->HideWindow(window->GetName());
                } else if (IsControl(window, p2, "btOptions")) {
                    if (g_Kolbax) g_Kolbax->ShowScreen("options", 2);
                } else if (IsControl(window, p2, "btExit")) {
                    if (g_Kolbax) g_Kolbax->Quit();
                }
                break;
            default:
                break;
        }
    }
    return cBaseWF::Call(window, message, p1, p2);
}

void cEscapeKXWF::OnResume() {
    if (g_Kolbax) g_Kolbax->ResumeLevel();
}

void cEscapeKXWF::OnEnd() {
    if (g_Kolbax) g_Kolbax->AbortLevel();
}
