// The headless simulator: runs one level of a theme with no window, no
// sound and no player profile at the fixed 30 Hz tick, as fast as it can,
// and reports the outcome as one JSON line:
//
//   kolbax2 --simulate THEME LEVEL [--seed N] [--ticks N] [--autoplay]
//                                  [--record FILE] [--replay FILE]
//
// THEME is a theme name looked up in "theme/" of the game's data folder,
// or the path of a .lvs file. A run is fully determined by the level
// record, the seed and the input: --record writes the input of every tick
// and --replay plays such a file back (with its seed and tick count unless
// given), giving the same line. Nothing is written but the record file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/inputevent.h"
#include "game/objects/world.h"

struct sSimulation {
    std::string theme;
    int level = 0;
    uint32_t seed = 1;
    int ticks = 30 * 60 * 10;  // ten minutes of play
    bool seedGiven = false, ticksGiven = false;
    bool autoplay = false;
    std::string record, replay;
};

struct sSimulationResult {
    std::string theme;
    int level = 0;
    uint32_t seed = 0;
    int ticks = 0;
    eLevelState state = e_LevelNone;
    eLevelResult result = e_ResultNone;
    int score = 0;
    int lives = 0;
    int bricks = 0;  // bricks still counting for completion
    int balls = 0;   // balls in play
};

// One input event at a tick.
struct sTimedInput {
    int tick = 0;
    vok::sInputEvent event;
};

// The recorded input of a run with the settings it needs to be replayed.
struct sInputRecord {
    std::string theme;
    int level = 0;
    uint32_t seed = 1;
    int ticks = 0;
    std::vector<sTimedInput> events;
};

// Registers the collision bodies a level needs (the ball, the bat and the
// brick sets) from the models of the game folder, or stand-ins of the same
// shapes where a model is missing. Creates the body manager if needed.
void PrepareBodies(const std::vector<std::string>& brickSets, const std::string& bat);

std::string WriteInputRecord(const sInputRecord& record);
// False when the text is not an input record.
bool ReadInputRecord(const std::string& text, sInputRecord* record);

// Parses the arguments after "--simulate"; false with a message when they
// are not usable.
bool ParseSimulation(int argc, char** argv, sSimulation* sim, std::string* error);
// Runs the level; false with a message when the theme or level is unknown
// or a file cannot be read or written.
bool RunSimulation(const sSimulation& sim, sSimulationResult* result, std::string* error);
std::string ToJson(const sSimulationResult& result);

// The "--simulate" entry of the program; returns the exit code (0 done,
// 2 bad arguments or data).
int SimulateMain(int argc, char** argv);
