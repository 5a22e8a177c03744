// The game's side of a running level: one slot per level widget. The game
// application starts and stops levels only through this interface, so that
// it does not depend on how the level simulation is built (and a test can
// stand in for a level).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/level/lvs.h"

class cBalance;
struct cSettings;

// The part of the current player that travels into a level and back.
struct sLevelPlayerState {
    int score = 0;
    int lives = 0;
    int robots = 0;
    std::string bat;
    std::array<int, 4> upgrades{};
    int bricksDestroyed = 0;
    int robotsDestroyed = 0;
};

// How a level is entered: its number in the theme, the player's bat, the
// background picture, and whether the level shows its tip (first visit).
struct sLevelEntry {
    int index = 0;
    std::string bat;
    std::string background;
    bool showTip = false;
};

// What the level asks of the game.
struct sLevelCalls {
    std::function<void(const std::string&)> playSound;
    std::function<void()> endLevel;
    std::function<const cBalance&()> balance;
    std::function<const cSettings&()> settings;
    std::function<void(const std::string&)> openWindow;
    // Number of damage meshes of a brick mesh set (0: unknown set).
    std::function<int(const std::string&)> brickMeshCount;
};

class cLevelSlot {
public:
    virtual ~cLevelSlot() = default;

    // The level widget's name (to focus it).
    virtual std::string GetWidgetName() const = 0;
    // Clears the level, feeds it the record in the game's order and puts
    // it in its start state.
    virtual void Start(const cLevelRecord& record, const sLevelEntry& entry, const sLevelPlayerState& player) = 0;
    virtual std::string GetMusic() const = 0;
    virtual int GetResult() const = 0;
    virtual sLevelPlayerState GetPlayer() const = 0;
    // Back to no state (-1).
    virtual void Stop() = 0;
    virtual void Clear() = 0;
    // Ends a running level at once with a result (1 aborted ... 3 lost).
    virtual void Finish(int result) = 0;
    // The level plays itself (the headless simulator's bot).
    virtual void SetAutoplay(bool on) = 0;
};

// The standard-mode level widget ("impact") in a slot.
std::unique_ptr<cLevelSlot> CreateImpactSlot(const sLevelCalls& calls);
