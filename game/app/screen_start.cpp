/*
 * Runs the theme and level choice. On creation, Call finds both picture lists and fills the theme
 * list with one item per registered theme, using the theme index as item data. A new theme
 * selection sets the theme label and refills the level list through FillLevels, which locks levels
 * with IsLevelLocked. A new level selection sets the level label and shows that level on the menu
 * background. OnKey and OnClick turn keys and buttons into selections, page scrolls, a return to
 * the main menu or StartLevel. SelectedTheme maps the theme list's selection back to a theme name.
 */
#include "game/app/screen_start.h"

#include <algorithm>
#include <string>

#include "engine/gui/gui.h"
#include "game/app/gamectrl_imagelist.h"
#include "game/app/kolbax.h"

namespace {

// The tiles of "ilist_levels", a strip of four.
constexpr float kTileWidth = 0.25f;
// X offsets of the tiles in the strip, each kTileWidth wide.
constexpr float kTileStandard = 0, kTileScroller = 0.25f, kTileBoss = 0.5f;

float LevelTile(const cLevelRecord& level) {
    // A scroller level shows the scroller tile even when it has bosses.
    if (level.scroller) return kTileScroller;
    return level.bosses.empty() ? kTileStandard : kTileBoss;
}

// A theme's name as a title: "aurora" is shown "Aurora".
std::string ThemeTitle(std::string name) {
    // Only a lowercase ASCII first letter changes; an empty name stays empty.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

int SelectedItem(const cImageListCtrl* list) {
    const int index = list->GetSelectedItem(0);
    // An index at or past the item count becomes -1, so callers can test for "no selection" with <
    // 0.
    return index < list->GetItemCount() ? index : -1;
}

}  // namespace

bool cStartWF::IsLevelLocked(int index, int savePoints, bool cheat) {
    // Level 0 is never locked, and the other levels open below savePoints. With savePoints 2,
    // levels 0 and 1 are open and level 2 is locked; with savePoints 0, only level 0 is open.
    // Cheat mode opens every level.
    return !cheat && index > 0 && index >= savePoints;
}

int cStartWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    if (message == vok::e_wndAfterCreate) {
        m_Themes = FindCtrl<cImageListCtrl>(window, "ctrlThemes");
        m_Levels = FindCtrl<cImageListCtrl>(window, "ctrlLevels");
        if (!m_Themes || !m_Levels) {
            Fail(window, "Themes or(and) Levels control not found!");
        } else if (g_Kolbax) {
            const cThemeRegistry& themes = g_Kolbax->Themes();
            // The picture of each item is named like its theme, and its item data is the theme
            // index.
            for (int i = 0; i < themes.GetThemeCount(); ++i)
                m_Themes->InsertItem(i, themes.GetThemeByIndex(i).name, {0, 0, 1, 1}, i);
        }
    }
    // Handling requires an active screen and the game object; it does not require a player.
    if (IsActive() && g_Kolbax) {
        switch (message) {
            case vok::e_wndShow:
                Open();
                break;
            case vok::e_wndHide:
                // Clears the level shown on the menu background.
                g_Kolbax->ShowMenuLevel("", 0);
                break;
            case vok::e_wndKeyDown:
                OnKey(window, p1);
                break;
            case vok::e_ntfSelChanged:
                // Only new selections count. The theme label reads SelectedTheme, and FillLevels
                // receives the item data (the theme index).
                if (IsControl(window, p2, "ctrlThemes") && m_Themes->IsSelectedItem(p1)) {
                    SetControlText(window, "lbTheme", ThemeTitle(SelectedTheme()));
                    FillLevels(m_Themes->GetItemData(p1));
                } else if (IsControl(window, p2, "ctrlLevels") && m_Levels->IsSelectedItem(p1)) {
                    const int level = m_Levels->GetItemData(p1);
                    const cLevelRecord& record = g_Kolbax->Themes().GetLevelByIndex(level, SelectedTheme());
                    // The label is 1-based: item data 0 shows "1. " followed by the level's name.
                    SetControlText(window, "lbLevel", std::to_string(level + 1) + ". " + record.name);
                    g_Kolbax->ShowMenuLevel(SelectedTheme(), level);
                }
                break;
            case vok::e_ntfClicked:
                OnClick(window, p2);
                break;
            default:
                break;
        }
    }
    return cBaseWF::Call(window, message, p1, p2);
}

// The player's last theme and level, chosen as if he had clicked them.
void cStartWF::Open() {
    const cPlayer* player = g_Kolbax->GetCurrentPlayer();
    const cThemeRegistry& themes = g_Kolbax->Themes();
    int theme = 0;
    // Without a player, or when no theme name matches, theme 0 is chosen; with several matches,
    // the last one wins.
    for (int i = 0; player && i < themes.GetThemeCount(); ++i)
        if (themes.GetThemeByIndex(i).name == player->m_LastTheme) theme = i;
    m_Themes->SelectItem(theme, false, false);
    m_Themes->SelectItem(theme, true, true);
    m_Themes->EnsureVisible(theme);
    // The last level applies only when the selected theme is still the player's last theme;
    // otherwise it is level 0.
    const int last = player && SelectedTheme() == player->m_LastTheme ? player->m_LastLevel : 0;
    // A last level that is out of range or locked leaves the level list as it is.
    if (last < 0 || last >= m_Levels->GetItemCount() || m_Levels->IsItemDisabled(last)) return;
    // Clears every level selection so that only the last level ends up selected.
    for (int i = 0; i < m_Levels->GetItemCount(); ++i) m_Levels->SelectItem(i, false, false);
    m_Levels->EnsureVisible(last);
    m_Levels->SelectItem(last, true, true);
}

void cStartWF::FillLevels(int theme) {
    const cThemeRegistry& themes = g_Kolbax->Themes();
    // An index outside the registry changes nothing, not even the old level list.
    if (theme < 0 || theme >= themes.GetThemeCount()) return;
    const cThemeRecord& record = themes.GetThemeByIndex(theme);
    cPlayer* player = g_Kolbax->GetCurrentPlayer();
    // The save points are the number of levels in the player's progress record for this theme.
    // Without a player they are 0, so only level 0 is open unless cheat mode is on.
    const int savePoints =
        player ? static_cast<int>(player->FindThemeProgress(record.name).levels.size()) : 0;
    const bool cheat = g_Kolbax->m_Settings.iCheatMode != 0;
    // The list is rebuilt from scratch, and the item data of each level is its index in the theme.
    m_Levels->DeleteAllItems();
    for (int i = 0; i < static_cast<int>(record.levels.size()); ++i) {
        // The picture is the strip's tile for the level type: the x offset from LevelTile and a
        // width of one quarter.
        m_Levels->InsertItem(i, "ilist_levels", {LevelTile(record.levels[i]), 0, kTileWidth, 1}, i);
        if (IsLevelLocked(i, savePoints, cheat)) m_Levels->SetItemDisabled(i, true);
    }
    // Level 0 is never locked, so the first item can always be selected.
    m_Levels->SelectItem(0, true, true);
    m_Levels->EnsureVisible(0);
}

void cStartWF::OnKey(vok::cWindow* window, int key) {
    // Both indices are read before any change; -1 means that list has no selection.
    const int theme = SelectedItem(m_Themes), level = SelectedItem(m_Levels);
    if (IsKey(key, eScreenKey::Escape)) {
        Click(window, "btBack");
    } else if (IsEnterKey(key)) {
        Click(window, "btPlay");
    } else if (IsKey(key, eScreenKey::Up) && theme > 0) {
        m_Themes->SelectItem(theme - 1, true, true);
        m_Themes->EnsureVisible(theme - 1);
    } else if (IsKey(key, eScreenKey::Down) && theme >= 0 && theme + 1 < m_Themes->GetItemCount()) {
        m_Themes->SelectItem(theme + 1, true, true);
        m_Themes->EnsureVisible(theme + 1);
    } else if (IsKey(key, eScreenKey::Left) && level > 0) {
        m_Levels->SelectItem(level - 1, true, true);
        m_Levels->EnsureVisible(level - 1);
    } else if (IsKey(key, eScreenKey::Right) && level >= 0 && level + 1 < m_Levels->GetItemCount() &&
               !m_Levels->IsItemDisabled(level + 1)) {
        m_Levels->SelectItem(level + 1, true, true);
        m_Levels->EnsureVisible(level + 1);
    }
}

void cStartWF::OnClick(vok::cWindow* window, int id) {
    if (IsControl(window, id, "btBack")) {
        // Returns to the main menu screen.
        g_Kolbax->ShowScreen("main", 1);
    } else if (IsControl(window, id, "btPlay")) {
        const int level = SelectedItem(m_Levels);
        // Play needs both a theme and a level, and it starts the level by its item data (its index
        // in the theme).
        if (!SelectedTheme().empty() && level >= 0)
            g_Kolbax->StartLevel(SelectedTheme(), m_Levels->GetItemData(level));
    } else if (IsControl(window, id, "btPrev")) {
        // Pages back by one visible page, clamped at 0: a first visible item of 5 with 4 visible
        // gives 1, and 2 gives 0.
        m_Levels->SetFirstVisible(std::max(0, m_Levels->GetFirstVisible() - m_Levels->GetVisibleCount()));
    } else if (IsControl(window, id, "btNext")) {
        // Pages forward by one visible page with no limit applied here.
        m_Levels->SetFirstVisible(m_Levels->GetFirstVisible() + m_Levels->GetVisibleCount());
    }
}

// Maps the selected item through its item data to the registry, returning "" for no selection, no
// game object or an index outside the registry.
std::string cStartWF::SelectedTheme() const {
    const int theme = SelectedItem(m_Themes);
    if (theme < 0 || !g_Kolbax) return "";
    const cThemeRegistry& themes = g_Kolbax->Themes();
    const int index = m_Themes->GetItemData(theme);
    return index >= 0 && index < themes.GetThemeCount() ? themes.GetThemeByIndex(index).name : "";
}
