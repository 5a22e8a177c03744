// The few names the loading queue takes from a model file: the texture maps
// of its first material and the names of its mesh objects (its surfaces,
// or a body's bounds), and the box around all its vertices.
#pragma once

#include <string>
#include <vector>

namespace datacheck {

struct sModelNames {
    std::string texture, reflection;   // of the first material; empty when none
    std::vector<std::string> objects;  // mesh objects in file order
    // The box around every vertex of every mesh object (valid when points).
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool points = false;
};

// False when the file cannot be read or its chunks do not nest properly.
bool ReadModelNames(const std::string& path, sModelNames& out);

}  // namespace datacheck
