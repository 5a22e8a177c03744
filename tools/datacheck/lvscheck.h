// Theme files: read them the way the game does and report every line the
// game would drop, ignore or misread.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/datacheck/reach.h"
#include "tools/datacheck/report.h"

namespace datacheck {

struct sThemeNames {
    std::vector<std::string> meshes, textures, scenes;
    // The theme's own level backgrounds and music ("system{" keys; empty
    // when the theme leaves them to the game).
    std::vector<std::string> backgrounds, music;
    int levels = 0;
    // The brick kinds each mesh set is used with (special kinds need clips
    // and surfaces of their set).
    std::map<std::string, std::set<int>> kinds;
    // The standard levels' bricks and walls, for the reachability check.
    std::vector<sLevelLayout> layouts;
};

// Checks one theme file; returns the sets and scenes it names.
sThemeNames CheckTheme(const std::string& path, cReport& report);

// Reports every counting brick of the theme's standard levels that no ball
// can reach; sets gives the footprints of the brick sets (others take the
// brick module).
void CheckReach(const std::string& path, const sThemeNames& theme,
                const std::map<std::string, sFootprint>& sets, cReport& report);

}  // namespace datacheck
