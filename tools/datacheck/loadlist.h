// Runs the loading script with stand-ins for the load-item constructors and
// collects what it would queue, without loading anything.
#pragma once

#include <string>
#include <vector>

namespace datacheck {

struct sLoadItem {
    std::string kind;   // texture, scene, sound, music, mesh, brickmesh, brickmaterial
    std::string path;   // as written in the script
    std::string music;  // music entry name of the five-argument cLoadMusic
    int parameters = -1;
};

// Returns false with a message when the script fails.
bool RunLoadingScript(const std::string& file, std::vector<sLoadItem>& items, std::string& error);

}  // namespace datacheck
