/*
 * Parses brick resource names and builds the lookup tables the level uses for brick meshes, bats
 * and backgrounds. IndexBrickSets sends each name through ParseBrickName. It files the name's
 * manager index either as its base's e variant or at its damage step in the base's numbered list,
 * then fills the gaps. The Find and Pick functions filter name lists and choose one entry per
 * level number.
 */
#include "game/level/resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/base/log.h"

namespace {

std::vector<std::string> SplitParts(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('_', start);
        if (end == std::string::npos) end = name.size();
        if (end > start) parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The leading decimal digits; 0 without any. Runs of digits too long for a
// brick number give a value above the cap.
int LeadingNumber(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + (c - '0');
        if (value > kMaxBrickNumber) return kMaxBrickNumber + 1;
    }
    return static_cast<int>(value);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void AddNumbered(std::vector<int>& set, int number, int index) {
    // Number -1, a name without a step, goes to slot 0, the same slot as step 0. A later name for
    // a slot replaces the earlier one.
    const size_t size = static_cast<size_t>(std::max(number, 0)) + 1;
    if (set.size() < size) set.resize(size, 0);
    set[std::max(number, 0)] = index;
}

}  // namespace

sBrickName ParseBrickName(const std::string& name) {
    sBrickName result;
    const std::vector<std::string> parts = SplitParts(name);
    // No parts, or more than four, gives the default: empty base, number -1, not e.
    if (parts.empty() || parts.size() > 4) return result;
    result.base = parts[0];
    if (parts.size() > 1) {
        const std::string second = Lower(parts[1]);
        // The e test ignores case; any other second part gives its leading digits, so "brick_x"
        // gets number 0.
        if (second == "e")
            result.e = true;
        else
            result.number = LeadingNumber(second);
    }
    // A third part is read only for e names; in "base_3_x" it is ignored.
    if (parts.size() > 2 && result.e) result.number = LeadingNumber(parts[2]);
    return result;
}

int CountBrickMeshes(const sBrickSets& sets, const std::string& set) {
    const auto it = sets.numbered.find(set);
    return it == sets.numbered.end() ? 0 : static_cast<int>(it->second.size());
}

void IndexBrickSets(const std::vector<std::string>& names, const tFindResource& find, sBrickSets* sets) {
    sets->numbered.clear();
    sets->e.clear();
    for (const std::string& name : names) {
        const int index = find(name);
        if (index == 0) continue;
        const sBrickName parsed = ParseBrickName(name);
        if (parsed.number > kMaxBrickNumber) {
            LogWarning("cKolbax", "ParseResources: brick number too large, skipped: %s\n", name.c_str());
            continue;
        }
        if (parsed.e)
            sets->e[parsed.base] = index;
        else
            AddNumbered(sets->numbered[parsed.base], parsed.number, index);
    }
    for (auto& entry : sets->numbered) {
        std::vector<int>& set = entry.second;
        // Gaps take the step before: with steps 0 and 3 known, steps 1 and 2 get step 0's index. A
        // missing step 0 stays 0. The list size, highest step + 1, is what CountBrickMeshes
        // returns.
        for (size_t i = 1; i < set.size(); ++i)
            if (set[i] == 0) set[i] = set[i - 1];
    }
}

std::vector<std::string> FindBats(const std::vector<std::string>& meshNames) {
    std::vector<std::string> bats;
    for (const std::string& name : meshNames) {
        if (name.size() < 3 || name.compare(0, 3, "bat") != 0) continue;
        const size_t underscore = name.find('_');
        // Only a trailing underscore excludes a name. With no underscore, find gives npos and the
        // name is kept, as "bat" itself is.
        if (underscore == name.size() - 1) continue;
        bats.push_back(name);
    }
    std::sort(bats.begin(), bats.end());
    return bats;
}

std::vector<std::string> FindBackgrounds(const std::vector<std::string>& textureNames) {
    std::vector<std::string> backgrounds;
    for (const std::string& name : textureNames)
        if (name.compare(0, 4, "back") == 0 && name != "back00") backgrounds.push_back(name);
    return backgrounds;
}

std::string PickBackground(const std::vector<std::string>& backgrounds, int levelIndex) {
    if (backgrounds.empty()) return "back";
    const int n = static_cast<int>(backgrounds.size());
    // Negative level numbers wrap: -1 with three backgrounds picks entry 2.
    return backgrounds[((levelIndex % n) + n) % n];
}

std::string PickBackground(const std::vector<std::string>& themeBackgrounds,
                           const std::vector<std::string>& backgrounds, int levelIndex) {
    return PickBackground(themeBackgrounds.empty() ? backgrounds : themeBackgrounds, levelIndex);
}
