// What a running level needs from the game around it: the tunables, the
// current player's score, lives and robot counter, the game sounds, the
// end-of-level report and the windows it may open. The game application
// supplies a host; without one (tests, the headless simulator) a level
// uses a quiet host of its own (medium balance, default settings, a player
// with 3 lives), so a level runs
// with no window, render device, sound or GUI.
#pragma once

#include <string>

#include "game/app/balance.h"
#include "game/app/settings.h"

class cLevel;

// The part of the current player that a level reads and writes.
// Interim record until the player profiles land; the application's host
// will map it onto the current player.
struct sLevelPlayer {
    int score = 0;
    int lives = 3;
    int robotKills = 0;
    std::string bat = "bat01";
    int upgrades[4] = {0, 0, 0, 0};  // BatSize, Ammo, Power, Defence (0..4)
    // Level statistics.
    int bricksDestroyed = 0;
    int robotsDestroyed = 0;
};

enum eUpgrade { e_UpgradeBatSize = 0, e_UpgradeAmmo = 1, e_UpgradePower = 2, e_UpgradeDefence = 3 };

class cLevelHost {
public:
    virtual ~cLevelHost() = default;

    // The balance record of the current difficulty.
    virtual const cBalance& GetBalance();
    virtual const cSettings& GetSettings();
    virtual sLevelPlayer& GetPlayer() { return m_Player; }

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

    // Number of damage meshes of a brick mesh set; 0 when the set is
    // unknown. The default knows a set by its collision body.
    virtual int GetBrickMeshCount(const std::string& set);

private:
    sLevelPlayer m_Player;  // the player of a level run without a game
};

// 1 when x <= 1, else 1 + level * (x - 1) * 0.25 (level clamped to 0..4).
float GetRpgFactor(const sLevelPlayer& player, int upgrade, float x);
