/*
 * Runs the upgrade screen. On creation, Call checks that every required control exists and fills
 * the bat list from g_Kolbax's bats. While the screen is active and there is a current player,
 * Call dispatches show, key, selection and click messages. Open sets m_Points to the points earned
 * minus the points spent and enables the unlocked bats. OnClick turns each plus or minus button
 * into an sRpgRules::Step that moves one point between m_Points and the player's upgrade level,
 * and Refresh then redraws the label and bars. Open must run before the buttons are used, since it
 * sets m_Points.
 */
#include "game/app/screen_rpg.h"

#include "engine/gui/controls.h"
#include "engine/gui/gui.h"
#include "game/app/gamectrl_imagelist.h"
#include "game/app/kolbax.h"
#include "game/rules/upgrade.h"

// The index of a name is the track number passed to GetUpgrade and SetUpgrade; the names also
// build the control names "pb" + name and "bt" + name + "Minus" or "Plus".
const std::array<const char*, 4> cRpgWF::kTracks = {"BatSize", "Ammo", "Power", "Defence"};

int sRpgRules::UnlockedBats(int earnedPoints, int batCount, bool cheat) {
    // Integer division: 7 earned points give 7 / 3 = 2, and Open then enables bats 0 to 2. Cheat
    // mode returns the bat count, which enables every item.
    return cheat ? batCount : earnedPoints / kPointsPerBat;
}

bool sRpgRules::Step(cPlayer& player, int track, bool up, int* points) {
    const int level = player.GetUpgrade(track);
    // Up is refused at kMaxLevel (4) or with no points left; down is refused only at level 0. Down
    // does not look at points, so a level bought before this screen can be returned too. Example:
    // level 2 with 1 point goes up to level 3 with 0 points, and the next plus fails.
    if (up ? (level >= kMaxLevel || *points <= 0) : level <= 0) return false;
    *points += up ? -1 : 1;
    // The player's level changes at once; closing the screen undoes nothing.
    player.SetUpgrade(level + (up ? 1 : -1), track);
    return true;
}

int cRpgWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    if (message == vok::e_wndAfterCreate) {
        m_Bats = FindCtrl<cImageListCtrl>(window, "ctrlBats");
        // The bat list, the points label and the done button are required; the loop below adds
        // each track's bar and both of its buttons.
        bool found = m_Bats && FindCtrl<vok::cLabelCtrl>(window, "lbPoints") && window->FindControl("btDone");
        for (const char* track : kTracks)
            found = found &&
                    FindCtrl<vok::cProgressBarSysCtrl>(window, (std::string("pb") + track).c_str()) &&
                    window->FindControl(std::string("bt") + track + "Minus") &&
                    window->FindControl(std::string("bt") + track + "Plus");
        // The list is filled only when every control was found, so m_Bats is non-null wherever the
        // other handlers use it.
        if (!found) {
            Fail(window, "wndAfterCreate");
        } else if (g_Kolbax) {
            const std::vector<std::string>& bats = g_Kolbax->GetBats();
            // Item data is the index into GetBats, and the picture of a bat is its name with
            // "_shot" appended.
            for (int i = 0; i < static_cast<int>(bats.size()); ++i)
                m_Bats->InsertItem(i, bats[i] + "_shot", {0, 0, 1, 1}, i);
        }
    }
    // Handled even when the screen is not active, so the menu background always drops the bat when
    // the screen hides.
    if (message == vok::e_wndHideImmediately && g_Kolbax) g_Kolbax->ShowMenuBat("");
    // Open and Refresh dereference the current player, so every handler below requires one.
    if (IsActive() && g_Kolbax && g_Kolbax->GetCurrentPlayer()) {
        switch (message) {
            case vok::e_wndShow:
                Open(window);
                break;
            case vok::e_wndKeyDown:
                // Both keys act as a click on "btDone", which closes the screen through OnClick.
                if (IsKey(p1, eScreenKey::Escape) || IsEnterKey(p1)) Click(window, "btDone");
                break;
            case vok::e_ntfSelChanged:
                // Only a new selection in the bat list counts. The item data is checked against
                // the current bat count because the list was filled at creation.
                if (IsControl(window, p2, "ctrlBats") && m_Bats->IsSelectedItem(p1)) {
                    const std::vector<std::string>& bats = g_Kolbax->GetBats();
                    const int bat = m_Bats->GetItemData(p1);
                    if (bat >= 0 && bat < static_cast<int>(bats.size())) {
                        g_Kolbax->GetCurrentPlayer()->SetPlayerBat(bats[bat]);
                        g_Kolbax->ShowMenuBat(bats[bat]);
                    }
                }
                break;
            case vok::e_ntfClicked:
                OnClick(window, p2);
                break;
            default:
                break;
        }
    }
    // The base handler receives every message, whether or not it was handled above.
    return cBaseWF::Call(window, message, p1, p2);
}

void cRpgWF::Open(vok::cWindow* window) {
    cPlayer& player = *g_Kolbax->GetCurrentPlayer();
    // The earned points come from the player's score against the thresholds in arrNextRPG.
    const int earned = player.GetEarnedPoints(g_Kolbax->gb().arrNextRPG);
    m_Points = earned - player.GetSpentPoints();
    Refresh(window);
    // Shows the bat the player has now before the list is reselected.
    g_Kolbax->ShowMenuBat(player.m_Bat);
    const std::vector<std::string>& bats = g_Kolbax->GetBats();
    const int unlocked =
        sRpgRules::UnlockedBats(earned, static_cast<int>(bats.size()), g_Kolbax->m_Settings.iCheatMode != 0);
    // A disabled item keeps its selection: the old one goes first.
    for (int i = 0; i < m_Bats->GetItemCount(); ++i) {
        m_Bats->SetItemDisabled(i, false);
        m_Bats->SelectItem(i, false, false);
        // With unlocked = 2, items 0 to 2 stay enabled and items 3 and beyond are disabled; item 0
        // is enabled whenever unlocked is not negative.
        m_Bats->SetItemDisabled(i, i > unlocked);
    }
    for (int i = 0; i < m_Bats->GetItemCount(); ++i) {
        const int bat = m_Bats->GetItemData(i);
        // Skips items whose data is not a valid bat index and items that are not the player's bat,
        // so only the player's bat ends up selected.
        if (bat < 0 || bat >= static_cast<int>(bats.size()) || bats[bat] != player.m_Bat) continue;
        m_Bats->SelectItem(i, true, false);
        m_Bats->EnsureVisible(i);
    }
}

void cRpgWF::Refresh(vok::cWindow* window) {
    const cPlayer& player = *g_Kolbax->GetCurrentPlayer();
    SetControlText(window, "lbPoints", std::to_string(m_Points));
    // A bar shows level / kMaxLevel, so level 3 fills 0.75; a missing bar is skipped.
    for (int track = 0; track < static_cast<int>(kTracks.size()); ++track)
        if (auto* bar =
                FindCtrl<vok::cProgressBarSysCtrl>(window, (std::string("pb") + kTracks[track]).c_str()))
            bar->SetValue(static_cast<float>(player.GetUpgrade(track)) / sRpgRules::kMaxLevel);
}

void cRpgWF::OnClick(vok::cWindow* window, int id) {
    // Done hides the window by its own name.
    if (IsControl(window, id, "btDone")) {
        window->GetManager()->HideWindow(window->GetName());
        return;
    }
    // Matches the clicked id against all eight plus and minus buttons. Refresh runs only when Step
    // succeeded, so a refused step leaves the screen as it is.
    for (int track = 0; track < static_cast<int>(kTracks.size()); ++track)
        for (const bool up : {false, true}) {
            const std::string name = std::string("bt") + kTracks[track] + (up ? "Plus" : "Minus");
            if (IsControl(window, id, name.c_str()) &&
                sRpgRules::Step(*g_Kolbax->GetCurrentPlayer(), track, up, &m_Points))
                Refresh(window);
        }
}
