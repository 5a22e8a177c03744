// What drawing a level needs, loaded straight from the data folder without
// the loading queue: every brick mesh and brick skin, the ball, a bat, the
// level scenes, the backgrounds, the capsules, the shots and the effect
// pictures. For the drawing tests, the benchmarks
// and tools that show levels outside the game; the game itself loads
// through its loading queue.
//
// Needs the texture, mesh, material and scene managers (and a body manager
// for the collision bodies of bricks and bat); {StaticPath} names the data
// folder.
#pragma once

#include <string>

#include "game/level/resources.h"

struct sDrawingData {
    sBrickSets meshes;
    sBrickSets materials;
    int loaded = 0;  // files read
};

// Loads the data; false when the data folder has no brick meshes.
bool LoadDrawingData(const std::string& bat, sDrawingData* data);
