// The few names the loading queue takes from a model file: the texture maps
// of its first material and the names of its mesh objects (its surfaces,
// or a body's bounds).
#pragma once

#include <string>
#include <vector>

namespace datacheck {

struct sModelNames {
    std::string texture, reflection;   // of the first material; empty when none
    std::vector<std::string> objects;  // mesh objects in file order
};

// False when the file cannot be read or its chunks do not nest properly.
bool ReadModelNames(const std::string& path, sModelNames& out);

}  // namespace datacheck
