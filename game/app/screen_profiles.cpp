/*
 * Window functions for choosing and adding player profiles, both working on g_Kolbax->Players().
 * The choice screen caches its list and slider at creation, rebuilds the list on each activation,
 * and keeps the slider in step with the list on timer ticks; the slider runs inverted, its top end
 * showing the first entry. The add screen checks its controls at creation, keeps three check boxes
 * acting as one radio group, and creates the player only after the name and storage name pass.
 */
#include "game/app/screen_profiles.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/base/locale.h"
#include "engine/core/game.h"
#include "engine/gui/controls.h"
#include "engine/gui/gui.h"
#include "game/app/kolbax.h"
#include "game/app/locale_kx.h"

namespace {

// The message box of a refused action: an error with one button.
constexpr int kErrorBox = 0x100;

// Uses g_Kolbax unchecked; it is called only from handlers that have already checked it.
void ShowError(const std::string& text) {
    g_Kolbax->MessageBox(text, vok::EngineLocale().Error, kErrorBox, "");
}

}  // namespace

// ---------------------------------------------------------------------------
// Profile choice

int cProfileSelectWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    if (message == vok::e_wndAfterCreate) {
        // Cached for the window's life; the handlers below use them without lookups.
        m_List = FindCtrl<vok::cListSysCtrl>(window, "lstProfile");
        m_Slider = FindCtrl<vok::cSliderCtrl>(window, "slProfile");
        if (!m_List || !m_Slider) Fail(window, "List or Slider not found");
    }
    if (IsActive() && g_Kolbax) {
        switch (message) {
            case vok::e_wndActivate:
                Fill(window);
                break;
            case vok::e_wndKeyDown:
                if (IsKey(p1, eScreenKey::Escape) || IsEnterKey(p1))
                    Click(window, "btOk");
                else if (IsKey(p1, eScreenKey::Up))
                    MoveSelection(-1);
                else if (IsKey(p1, eScreenKey::Down))
                    MoveSelection(1);
                break;
            case vok::e_ntfValueChanged:
                if (IsControl(window, p2, "slProfile"))
                    m_List->SetFirstVisible(std::max(0, static_cast<int>(m_Slider->GetMax()) - p1));
                break;
            case vok::e_ntfClicked:
                OnClicked(window, p2);
                break;
            case vok::e_wndTimer:
                // Ticks keep the slider following scrolling done by other means, such as the
                // wheel.
                FollowList();
                break;
            default:
                break;
        }
    }
    return cBaseWF::Call(window, message, p1, p2);
}

// Every player in list order, the current one selected and in view.
void cProfileSelectWF::Fill(vok::cWindow* window) {
    cPlayerList& players = g_Kolbax->Players();
    m_List->DeleteAllItems();
    for (int i = 0; i < players.GetPlayerCount(); ++i)
        m_List->InsertItem(i, players.GetPlayerAt(i)->GetDisplayName(), 0);
    const int count = m_List->GetItemCount();
    const int current = players.IndexOf(players.GetCurrentPlayer());
    // Scrolling resets to the top before the current entry is brought into view.
    m_List->SetFirstVisible(0);
    if (current >= 0) {
        m_List->SelectItem(current, true, false);
        m_List->EnsureVisible(current);
    }
    // One entry gives a range of 0 to 0; zero entries are clamped to the same.
    m_Slider->SetMinMax(0, static_cast<float>(std::max(0, count - 1)));
    FollowList();
    // A list that shows every entry has nothing to scroll.
    ShowControl(window, "slProfile", count > m_List->GetVisibleCount());
    // With no players the screen goes straight on to the new-profile screen.
    if (count == 0) Click(window, "btAdd");
}

void cProfileSelectWF::OnClicked(vok::cWindow* window, int id) {
    if (IsControl(window, id, "btAdd")) {
        g_Kolbax->ShowScreen("profile_add", 1);
    } else if (IsControl(window, id, "btDelete")) {
        Delete();
        // Rebuilt at once so the list stops showing the deleted entry.
        Fill(window);
    } else if (IsControl(window, id, "btOk")) {
        // Without a selection "btOk" does nothing and the screen stays.
        if (cPlayer* player = SelectedPlayer()) {
            g_Kolbax->Players().ChangePlayer(player);
            g_Kolbax->ShowScreen("main", 1);
        }
    }
}

// The entry's neighbour becomes current before the entry's player goes,
// so that the current player is never the one deleted.
void cProfileSelectWF::Delete() {
    cPlayerList& players = g_Kolbax->Players();
    // The last player is never deleted; the refusal shows as an error box.
    if (players.GetPlayerCount() < 2) {
        ShowError(g_Kolbax->GetText(0));
        return;
    }
    cPlayer* doomed = SelectedPlayer();
    if (!doomed) return;
    const int index = players.IndexOf(doomed);
    // Deleting entry 3 makes entry 2 current; deleting entry 0 makes entry 1 current.
    cPlayer* neighbour = players.GetPlayerAt(index == 0 ? 1 : index - 1);
    players.ChangePlayer(neighbour);
    players.DeletePlayer(doomed);
}

cPlayer* cProfileSelectWF::SelectedPlayer() const {
    const int selected = m_List->GetSelectedItem(0);
    // An index at or past the item count is treated as no selection.
    return selected < m_List->GetItemCount() ? g_Kolbax->Players().GetPlayerAt(selected) : nullptr;
}

void cProfileSelectWF::MoveSelection(int step) {
    const int count = m_List->GetItemCount();
    if (count == 0) return;
    const int selected = m_List->GetSelectedItem(0);
    // Without a valid selection the move starts at entry 0; at either end it stays put.
    const int next = selected < count ? std::clamp(selected + step, 0, count - 1) : 0;
    m_List->SelectItem(next, true, false);
    m_List->EnsureVisible(next);
}

void cProfileSelectWF::FollowList() {
    // While the user drags, the slider drives the list, so following it would fight the drag.
    if (m_Slider->IsDragging()) return;
    // The first entry in view gives the maximum: with a maximum of 9, first visible 2 gives 7.
    const float value = m_Slider->GetMax() - static_cast<float>(m_List->GetFirstVisible());
    if (value != m_Slider->GetValue()) m_Slider->SetValue(value);
}

// ---------------------------------------------------------------------------
// New profile

int cProfileAddWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    if (message == vok::e_wndAfterCreate) {
        // The name field and all three difficulty boxes are required; when found, "medium" (1)
        // starts ticked.
        bool found = FindCtrl<vok::cEditCtrl>(window, "name") != nullptr;
        for (const char* box : kDifficultyBoxes)
            found = found && FindCtrl<vok::cCheckBoxSysCtrl>(window, box);
        if (found)
            CheckDifficulty(window, 1);
        else
            Fail(window, "elements not found");
    }
    if (IsActive() && g_Kolbax) {
        switch (message) {
            case vok::e_wndShow:
                OnShow(window);
                break;
            case vok::e_wndKeyDown:
                if (IsKey(p1, eScreenKey::Escape))
                    Click(window, "escape");
                else if (IsEnterKey(p1))
                    Click(window, "ok");
                else if (IsKey(p1, eScreenKey::Left) || IsKey(p1, eScreenKey::Up))
                    CheckDifficulty(window, GetDifficulty(window) - 1);
                else if (IsKey(p1, eScreenKey::Right) || IsKey(p1, eScreenKey::Down))
                    CheckDifficulty(window, GetDifficulty(window) + 1);
                break;
            case vok::e_ntfChecked:
                // Ticking any box makes it the only ticked one.
                for (int d = 0; d < 3; ++d)
                    if (IsControl(window, p2, kDifficultyBoxes[d])) CheckDifficulty(window, d);
                break;
            case vok::e_ntfClicked:
                if (IsControl(window, p2, "ok"))
                    Create(window);
                else if (IsControl(window, p2, "escape"))
                    g_Kolbax->ShowScreen("profile_select", 1);
                break;
            default:
                break;
        }
    }
    // The base runs first, so focus goes back to the name field after its handling.
    const int result = cBaseWF::Call(window, message, p1, p2);
    // The name field keeps the keyboard: after a click on a box or a button,
    // and when a message box above has gone, typing goes on in it.
    if (IsActive() && (message == vok::e_wndLButtonUp || message == vok::e_wndActivate))
        window->SetActiveControl(FindCtrl<vok::cEditCtrl>(window, "name"));
    return result;
}

// The user's login name to start with, selected so that typing replaces it.
void cProfileAddWF::OnShow(vok::cWindow* window) {
    auto* field = FindCtrl<vok::cEditCtrl>(window, "name");
    const std::string user = vok::g_Game ? vok::g_Game->m_UserName : std::string();
    // The login name is cut to the field's maximum length.
    field->SetText(user.substr(0, static_cast<size_t>(field->GetMaxLength())));
    field->SetSelectionStart(0);
    window->SetActiveControl(field);
}

void cProfileAddWF::CheckDifficulty(vok::cWindow* window, int difficulty) {
    // Out-of-range choices are clamped: -1 becomes easy, 3 becomes hard.
    difficulty = std::clamp(difficulty, 0, 2);
    for (int d = 0; d < 3; ++d)
        FindCtrl<vok::cCheckBoxSysCtrl>(window, kDifficultyBoxes[d])->SetCheck(d == difficulty);
}

int cProfileAddWF::GetDifficulty(const vok::cWindow* window) const {
    // Checks hard, then medium; anything else, including no box ticked, counts as easy (0).
    for (int d = 2; d > 0; --d)
        if (FindCtrl<vok::cCheckBoxSysCtrl>(window, kDifficultyBoxes[d])->IsChecked()) return d;
    return 0;
}

void cProfileAddWF::Create(vok::cWindow* window) {
    const std::string typed = FindCtrl<vok::cEditCtrl>(window, "name")->GetText();
    if (typed.empty()) {
        ShowError(GameLocale().ErrorEmptyPlayerName);
        return;
    }
    cPlayerList& players = g_Kolbax->Players();
    // The name as it will be kept decides whether it is taken.
    std::unique_ptr<cPlayer> player = g_Kolbax->CreatePlayer(typed);
    // The duplicate check uses the created player's name, not the typed text.
    if (players.FindPlayer(player->GetName())) {
        ShowError(GameLocale().ErrorPlayerExist);
        return;
    }
    player->m_StorageName = players.MakeStorageName();
    // Without a storage name no player is added and the screen stays, with no message.
    if (player->m_StorageName.empty()) return;
    player->m_Difficulty = GetDifficulty(window);
    // The added player becomes current before the profile choice is shown, so that screen opens
    // with it selected.
    players.ChangePlayer(players.AddPlayer(std::move(player)));
    g_Kolbax->ShowScreen("profile_select", 1);
}
