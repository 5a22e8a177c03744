// The resource index built once loading has finished: the brick mesh and
// brick material sets by base name and damage number, the bats and the
// level backgrounds. Resources are kept as indices into their managers;
// index 0 is a manager's default entry ("not loaded").
//
// Brick names: "<base>" or "<base>_<n>" (damage step n), "<base>_e" (the
// rim variant) and "<base>_e_<n>". Parts are split at underscores, empty
// parts dropped.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct sBrickName {
    std::string base;
    int number = -1;
    bool e = false;
};

// Numbers above this are taken as damaged names and skipped.
constexpr int kMaxBrickNumber = 10000;

sBrickName ParseBrickName(const std::string& name);

struct sBrickSets {
    std::map<std::string, std::vector<int>> numbered;  // base -> index per damage step
    std::map<std::string, int> e;                      // base -> the "e" variant
};

// The number of damage meshes of a set (the level's GetBrickMeshCount);
// 0 for a set not indexed.
int CountBrickMeshes(const sBrickSets& sets, const std::string& set);

// Index lookup by name in a manager: 0 when unknown.
using tFindResource = std::function<int(const std::string&)>;

// Indexes the names in order (skipping names the manager does not know),
// then fills each set's gaps with the step before.
void IndexBrickSets(const std::vector<std::string>& names, const tFindResource& find, sBrickSets* sets);

// Mesh names in manager order (entry 0 excluded) -> the bats, sorted: names
// of three or more characters beginning with "bat" whose first underscore
// is not their last character.
std::vector<std::string> FindBats(const std::vector<std::string>& meshNames);
// Texture names in manager order (entry 0 excluded) -> the backgrounds:
// names beginning with "back", except the overlay "back00".
std::vector<std::string> FindBackgrounds(const std::vector<std::string>& textureNames);

// The background of a level: entry index mod n, or "back" without any.
std::string PickBackground(const std::vector<std::string>& backgrounds, int levelIndex);
// The same from the theme's own backgrounds when it names any, else from
// every background.
std::string PickBackground(const std::vector<std::string>& themeBackgrounds,
                           const std::vector<std::string>& backgrounds, int levelIndex);
