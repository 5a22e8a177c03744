// What a running level needs from the game around it: the tunables, the
// current player (whose score, lives and robot counter the level changes
// and whose bat and upgrade levels shape the bat), the game sounds, the
// end-of-level report and the windows it may open. The game application
// supplies a host; without one (tests, the headless simulator) a level
// uses a quiet host of its own (medium balance, default settings and a
// stand-alone player with the first bat and 3 lives), so a level runs
// with no window, render device, sound, GUI or profile.
#pragma once

#include <string>

#include "game/objects/world.h"
#include "game/rules/balance.h"
#include "game/rules/player.h"
#include "game/rules/settings.h"

class cLevel;

class cLevelHost {
public:
    cLevelHost();
    virtual ~cLevelHost() = default;

    // The balance record of the current difficulty.
    virtual const cBalance& GetBalance();
    virtual const cSettings& GetSettings();
    // The current player. The default is the host's stand-alone player: it
    // belongs to no profile and is never saved.
    virtual cPlayer& GetPlayer() { return m_Player; }
    sLevelCounts& GetCounts() { return m_Counts; }
    const sLevelCounts& GetCounts() const { return m_Counts; }

    // Plays a sound of the game's sound table by name.
    virtual void PlaySound(const std::string& /*name*/) {}
    // The level has finished its state machine; it reads the result.
    virtual void EndLevel(cLevel& /*level*/) {}
    // Opens a game screen ("escape").
    virtual void OpenWindow(const std::string& /*name*/) {}
    // Music of the level (started on focus, faded on focus loss).
    virtual void PlayMusic(const std::string& /*name*/, float /*fadeSeconds*/) {}
    virtual void StopMusic(const std::string& /*name*/, float /*fadeSeconds*/) {}
    // Shows a text box (the level's tip).
    virtual void ShowTip(const std::string& /*text*/) {}
    // The panel's column of running bonuses: an icon (the bonus's picture)
    // that watches a value of the level counting down to 0 (the bonus's
    // time or ammunition). The value lives as long as the level; the level
    // empties the column when it loses the focus.
    virtual void ShowBonus(const std::string& /*texture*/, const float* /*value*/) {}
    virtual void ClearBonuses() {}
    // The robot counter has earned the player a life: the panel's effect.
    virtual void StartLifeEffect() {}
    // Sends the positions of 3D sounds to the sound device (once a tick).
    virtual void Apply3D() {}

    // Number of damage meshes of a brick mesh set; 0 when the set is
    // unknown. The default knows a set by its collision body.
    virtual int GetBrickMeshCount(const std::string& set);

private:
    cPlayer m_Player;
    sLevelCounts m_Counts;
};
