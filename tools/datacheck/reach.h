// Reachability of a level's bricks: which bricks no ball can ever touch.
//
// Model: the play field is the wall outline closed at the bottom line; the
// ball (radius 1) starts on the bat line. Space is a grid of half-unit cells
// through which the ball's centre may pass; a brick blocks the cells within
// one ball radius of its box. The search repeats until nothing changes:
// every cell the ball can reach is flooded from the bat line; a brick the
// ball touches and can break opens its cells (a key opens every lock, a
// sea mine or any explosive brick also clears the bricks its blast covers);
// a one-way brick touched from behind lets the ball out at its front; a
// transmitter touched sends the ball to its receivers. Magnets and receivers
// never block (balls fly through them). Bricks in moving groups neither
// block nor are checked: their paths are not followed. A brick whose centre
// lies outside the outline is dropped, as the game drops it.
//
// The level layout is filled by the theme checker; the footprints come from
// the brick bodies when the whole data folder is checked, else every set
// takes the brick module (6 x 3).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace datacheck {

// Half extents of a brick set's body in the play plane.
struct sFootprint {
    float halfX = 3, halfY = 1.5f;
};

struct sBrickPlace {
    float x = 0, y = 0, rotation = 0;  // rotation in degrees
    std::string mesh;
    int kind = 0;
    float strength = 0;
    int link = 0;         // lock, key, transmitter and receiver link id
    bool moving = false;  // member of a group
    bool counts = false;  // must be destroyed to win
};

struct sLevelLayout {
    std::string name;
    int line = 0;  // of the level's header in the theme file
    float bottom = -30;
    std::vector<std::pair<float, float>> wall;
    std::vector<sBrickPlace> bricks;
};

// Indices of the counting bricks no ball can reach.
std::vector<int> UnreachableBricks(const sLevelLayout& level, const std::map<std::string, sFootprint>& sets);

}  // namespace datacheck
