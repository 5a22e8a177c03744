// The upgrades between two levels ("rpg"): the points the player's score
// has earned and not yet spent ("lbPoints"), four tracks of upgrades (bat
// size, ammunition, power, defence), each a bar ("pb" + track) with a minus
// and a plus button ("bt" + track + "Minus" / "Plus"), the bats to choose
// from ("ctrlBats", a picture list of the bats' pictures) and "btDone".
// Every control is required.
//
// A plus spends a point on a track (up to level 4); a minus takes a level
// back and returns its point, also one spent before this screen. Every
// third point earned unlocks the next bat (all of them in cheat mode). The
// chosen bat shows on the menu background while the screen is up. Enter,
// Escape and "btDone" close the screen; the next level follows.
#pragma once

#include <array>
#include <string>

#include "game/app/screen_base.h"

class cImageListCtrl;
class cPlayer;

// The rules of the upgrade screen.
struct sRpgRules {
    static constexpr int kMaxLevel = 4;
    static constexpr int kPointsPerBat = 3;
    // The highest bat index the player may choose.
    static int UnlockedBats(int earnedPoints, int batCount, bool cheat);
    // One level down on the track (its point back into `points`) or up (a
    // point of `points` spent); false when the step is not possible.
    static bool Step(cPlayer& player, int track, bool up, int* points);
};

class cRpgWF : public cBaseWF {
public:
    int Call(vok::cWindow* window, int message, int p1, int p2) override;

    int GetPoints() const { return m_Points; }

private:
    void Open(vok::cWindow* window);
    void Refresh(vok::cWindow* window);
    void OnClick(vok::cWindow* window, int id);

    // The tracks in the player's order, as control name parts.
    static const std::array<const char*, 4> kTracks;
    cImageListCtrl* m_Bats = nullptr;
    int m_Points = 0;
};
