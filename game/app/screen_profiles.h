// The profile screens: choosing, adding and deleting the players of this
// computer. Both reach the game through the application object (g_Kolbax).
//
// Profile choice ("profile_select"): a text list of the players as "name
// (difficulty)" ("lstProfile", required), a slider that scrolls it
// ("slProfile", required; its top end shows the first entry), and the
// buttons "btAdd", "btDelete" and "btOk". The list is filled each time the
// screen becomes the active one (so also when the new-profile screen or a
// message box above it closes), with the current player selected. Up and
// Down move the selection; Enter and Escape are "btOk", which makes the
// selected player current and returns to the main menu. Deleting needs a
// second player: the entry before the deleted one (the second one when the
// first is deleted) becomes current first, so the current player is never
// deleted. Entries are chosen and deleted as the player objects they show,
// never by name: two profiles may carry names that differ only in case.
//
// New profile ("profile_add"): an edit field "name" (the user's login name
// to start with, selected so that typing replaces it), the check boxes
// "easy", "medium" and "hard" (one radio group, "medium" first; the arrow
// keys move the choice too) and the buttons "ok" and "escape". "ok" (and
// Enter) refuses an empty name and a name that is taken (without regard to
// case, as the name will be stored: cut to six characters) with a message
// box over the screen; otherwise the player is made, becomes current, and
// the profile choice comes back. "escape" (and Escape) leaves without one.
#pragma once

#include "game/app/screen_base.h"

namespace vok {
class cListSysCtrl;
class cSliderCtrl;
}  // namespace vok
class cPlayer;

class cProfileSelectWF : public cBaseWF {
public:
    int Call(vok::cWindow* window, int message, int p1, int p2) override;

private:
    void Fill(vok::cWindow* window);
    void OnClicked(vok::cWindow* window, int id);
    void Delete();
    // The player shown at the list's selected entry; null when none is.
    cPlayer* SelectedPlayer() const;
    void MoveSelection(int step);
    // The slider follows the list (the wheel scrolls it too).
    void FollowList();

    vok::cListSysCtrl* m_List = nullptr;  // owned by the window
    vok::cSliderCtrl* m_Slider = nullptr;
};

// The difficulties in the order of the radio group.
inline constexpr const char* kDifficultyBoxes[] = {"easy", "medium", "hard"};

class cProfileAddWF : public cBaseWF {
public:
    int Call(vok::cWindow* window, int message, int p1, int p2) override;

private:
    void OnShow(vok::cWindow* window);
    void CheckDifficulty(vok::cWindow* window, int difficulty);
    int GetDifficulty(const vok::cWindow* window) const;
    void Create(vok::cWindow* window);
};
