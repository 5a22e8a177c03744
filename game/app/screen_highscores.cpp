/*
 * Drives the highscores screen. It binds its required controls once at creation. On show it
 * decides whether the online choice is offered and posts a check notification that fills the list
 * by the same path as a player's click. OnChecked keeps the two boxes mutually exclusive. The
 * local branch fills the list at once, while the online branch starts a transfer that Poll checks
 * on the window timer. Hiding the screen, like choosing the local table, aborts any transfer in
 * progress.
 */
#include "game/app/screen_highscores.h"

#include "engine/base/locale.h"
#include "engine/gui/controls.h"
#include "engine/gui/gui.h"
#include "game/app/kolbax.h"

namespace {

// How often the online view looks for the answer.
constexpr float kPollSeconds = 1;

}  // namespace

int cHighscoresWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    if (message == vok::e_wndAfterCreate) {
        m_List = FindCtrl<vok::cListSysCtrl>(window, "lstName");
        m_Personal = FindCtrl<vok::cCheckBoxSysCtrl>(window, "chPersonal");
        m_Online = FindCtrl<vok::cCheckBoxSysCtrl>(window, "chOnline");
        // A missing required control stops the screen through Fail. After that none of the
        // handlers below run, so the stored pointers are never used while null.
        if (!m_List || !m_Personal || !m_Online || !FindCtrl<vok::cLabelCtrl>(window, "lbMessage"))
            Fail(window, "wndAfterCreate");
    }
    if (IsActive() && g_Kolbax) {
        switch (message) {
            case vok::e_wndShow:
                OnShow(window);
                break;
            case vok::e_ntfChecked:
                // A p1 of 1 means the box became checked.
                OnChecked(window, p2, p1 == 1);
                break;
            case vok::e_wndTimer:
                Poll(window, vok::cGUI::ParamToTime(p1));
                break;
            case vok::e_wndKeyDown:
                if (IsKey(p1, eScreenKey::Escape) || IsEnterKey(p1))
                    Click(window, "btBack");
                else if (IsKey(p1, eScreenKey::Left))
                    Choose(window, "chPersonal");
                else if (IsKey(p1, eScreenKey::Right))
                    Choose(window, "chOnline");
                break;
            case vok::e_ntfClicked:
                if (IsControl(window, p2, "btBack")) g_Kolbax->ShowScreen("main", 1);
                break;
            case vok::e_wndHide:
                g_Kolbax->Highscores().AbortTransfer();
                break;
            default:
                break;
        }
    }
    return cBaseWF::Call(window, message, p1, p2);
}

// Without an online table only the local one is offered. The list is
// filled as if the player had chosen the box that is checked.
void cHighscoresWF::OnShow(vok::cWindow* window) {
    SetMessage(window, "", false);
    const cSettings& settings = g_Kolbax->m_Settings;
    // The online table is offered only when both settings are non-empty.
    const bool online = !settings.strLinkHiscores.empty() && !settings.strCoderSpec.empty();
    ShowControl(window, "chPersonal", online);
    ShowControl(window, "chOnline", online);
    if (!online) {
        m_Personal->SetCheck(true);
        m_Online->SetCheck(false);
    }
    // The local box wins unless only the online box is checked, so with neither box checked the
    // local table is shown.
    const vok::cCtrl* chosen = m_Personal->IsChecked() || !m_Online->IsChecked() ? m_Personal : m_Online;
    // The notification is posted, not handled here, so it comes back through Call to OnChecked
    // with checked true, just like a player's click.
    window->GetManager()->PostMessage(window->GetID(), vok::e_ntfChecked, 1,
                                      static_cast<int>(chosen->GetID()));
}

void cHighscoresWF::OnChecked(vok::cWindow* window, int id, bool checked) {
    const bool personal = IsControl(window, id, "chPersonal");
    if (!personal && !IsControl(window, id, "chOnline")) return;
    // Both boxes are set whichever way the click went, so clicking the box that is already checked
    // leaves it checked instead of leaving neither.
    m_Personal->SetCheck(personal);
    m_Online->SetCheck(!personal);
    // An uncheck only restores the pair and leaves the list as it is.
    if (!checked) return;
    if (personal)
        ShowPersonal(window);
    else
        ShowOnline(window);
}

void cHighscoresWF::ShowPersonal(vok::cWindow* window) {
    SetMessage(window, "", false);
    cHighscoreTable& table = g_Kolbax->Highscores();
    // A transfer still running for the online view is abandoned before the local rows are shown.
    table.AbortTransfer();
    const std::vector<std::string> lines = table.GetHighscoreLines(*g_Kolbax);
    SetLines(window, lines);
    ShowControl(window, "lbEmpty", lines.empty());
    // The result just made is marked.
    const int last = table.GetLastHighscorePosition();
    // The position is used only if it lies inside the list, so a negative value selects nothing.
    if (last >= 0 && last < m_List->GetItemCount()) {
        m_List->SelectItem(last, true, false);
        m_List->EnsureVisible(last);
    }
}

void cHighscoresWF::ShowOnline(vok::cWindow* window) {
    SetLines(window, {});
    ShowControl(window, "lbEmpty", false);
    SetMessage(window, vok::EngineLocale().TransferWait, true);
    // Resetting the timer makes the first check come a full poll interval after the send.
    m_Timer = 0;
    g_Kolbax->Highscores().SendHighscores();
}

void cHighscoresWF::Poll(vok::cWindow* window, float seconds) {
    cHighscoreTable& table = g_Kolbax->Highscores();
    // Nothing happens while the local table is chosen or no transfer is in use.
    if (!m_Online->IsChecked() || !table.IsTransferInUse()) return;
    m_Timer += seconds;
    // Time adds up over the timer ticks, so the check runs about once per kPollSeconds. With ticks
    // of 0.4 s, the third tick reaches 1.2 s and the timer resets to 0.
    if (m_Timer < kPollSeconds) return;
    m_Timer = 0;
    if (!table.IsTransferFinished()) return;
    const std::vector<std::string> lines = table.GetOnlineHighscores();
    // An empty answer after the exchange has ended is shown as a failure.
    if (lines.empty()) {
        SetMessage(window, vok::EngineLocale().TransferFailed, true);
        return;
    }
    SetLines(window, lines);
    SetMessage(window, "", false);
}

void cHighscoresWF::SetMessage(vok::cWindow* window, const std::string& text, bool show) {
    if (show) SetControlText(window, "lbMessage", text);
    ShowControl(window, "lbMessage", show);
}

void cHighscoresWF::SetLines(vok::cWindow* window, const std::vector<std::string>& lines) {
    m_List->DeleteAllItems();
    for (const std::string& line : lines) m_List->InsertItem(m_List->GetItemCount(), line, 0);
    m_List->SetFirstVisible(0);
    // Example: 7 lines show lbRank0 to lbRank6 and hide lbRank7 to lbRank19.
    for (int i = 0; i < kRankLabels; ++i)
        ShowControl(window, ("lbRank" + std::to_string(i)).c_str(), i < static_cast<int>(lines.size()));
}

void cHighscoresWF::Choose(vok::cWindow* window, const char* box) {
    auto* chosen = FindCtrl<vok::cCheckBoxSysCtrl>(window, box);
    // A hidden box (no online table) or one already checked is ignored, so the arrow keys never
    // refill the list for the table already shown.
    if (!chosen->HasState(vok::cCtrl::e_Visibility) || chosen->IsChecked()) return;
    OnChecked(window, static_cast<int>(chosen->GetID()), true);
}
