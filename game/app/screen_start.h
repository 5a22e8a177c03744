// The theme and level choice ("start1" for a game with one theme, "startN"
// for more): two picture lists, "ctrlThemes" (one picture per theme, named
// like the theme) and "ctrlLevels" (one tile of "ilist_levels" per level of
// the chosen theme: a standard level, a scroller level or a boss level),
// and the buttons "btPlay", "btBack", "btPrev" and "btNext" (a page of
// levels back and on); the labels "lbTheme" and "lbLevel" name the chosen
// theme and level. Both lists are required, the rest is optional.
//
// The screen opens on the player's last theme and level. Levels beyond the
// player's save points are locked (shown with the lock, not selectable)
// unless the cheat setting is on. Enter plays, Escape goes back to the main
// menu, Up and Down change the theme, Left and Right the level; the level
// chosen shows behind the screen on the menu background.
#pragma once

#include "game/app/screen_base.h"

class cImageListCtrl;

class cStartWF : public cBaseWF {
public:
    int Call(vok::cWindow* window, int message, int p1, int p2) override;

    // Whether level `index` is locked for a player with `savePoints` save
    // points in the theme.
    static bool IsLevelLocked(int index, int savePoints, bool cheat);

private:
    void Open();
    void FillLevels(int theme);
    void OnKey(vok::cWindow* window, int key);
    void OnClick(vok::cWindow* window, int id);
    // The theme of the selected item, or "" when none is selected.
    std::string SelectedTheme() const;

    cImageListCtrl* m_Themes = nullptr;
    cImageListCtrl* m_Levels = nullptr;
};
