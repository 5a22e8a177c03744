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
// never block (balls fly through them). Bricks in moving groups never
// block; such a brick counts as reached when the ball can touch it at any
// place along its group's path (it turns with a rotating group), and a hit
// breaks it (a moving key opens the locks, a moving explosive brick clears
// nothing else, which keeps the check on the safe side). A brick whose
// centre lies outside the outline is dropped, as the game drops it.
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

// A place of a brick along its group's path.
struct sPose {
    float x = 0, y = 0, rotation = 0;
};

// A group's path as the theme file gives it: kind 1 a line (two points;
// the bricks move by the offset between them), 2 a rotation (the centre),
// 3 a spline (its key points, the bricks move by the curve's offset from
// its start).
struct sGroupPath {
    int kind = 0;
    std::vector<std::pair<float, float>> points;
};

// The places of a brick standing at `start` as its group moves it along
// the whole path, `start` first; just `start` for a path that does not
// move (too few points, another kind).
std::vector<sPose> TracePath(const sGroupPath& path, const sPose& start);

struct sBrickPlace {
    float x = 0, y = 0, rotation = 0;  // rotation in degrees
    std::string mesh;
    int kind = 0;
    float strength = 0;
    int link = 0;             // lock, key, transmitter and receiver link id
    bool moving = false;      // member of a group
    std::vector<sPose> path;  // a moving brick's places (TracePath); empty: not followed
    bool counts = false;      // must be destroyed to win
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
