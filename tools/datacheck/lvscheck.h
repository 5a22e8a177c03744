// Theme files: read them the way the game does and report every line the
// game would drop, ignore or misread.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/datacheck/report.h"

namespace datacheck {

struct sThemeNames {
    std::vector<std::string> meshes, textures, scenes;
    int levels = 0;
    // The brick kinds each mesh set is used with (special kinds need clips
    // and surfaces of their set).
    std::map<std::string, std::set<int>> kinds;
};

// Checks one theme file; returns the sets and scenes it names.
sThemeNames CheckTheme(const std::string& path, cReport& report);

}  // namespace datacheck
