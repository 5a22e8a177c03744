#include "game/level/levelhost.h"

#include <algorithm>

#include "engine/physics/body.h"

const cBalance& cLevelHost::GetBalance() {
    static const cBalance medium = [] {
        cBalance b;
        SetBalancePreset(b, 1);
        return b;
    }();
    return medium;
}

const cSettings& cLevelHost::GetSettings() {
    static const cSettings settings;
    return settings;
}

int cLevelHost::GetBrickMeshCount(const std::string& set) {
    vok::cBodyManager* bodies = vok::GetBodies();
    return bodies && bodies->Find(set) != 0 ? 1 : 0;
}

float GetRpgFactor(const sLevelPlayer& player, int upgrade, float x) {
    if (x <= 1 || upgrade < 0 || upgrade > 3) return 1;
    const int level = std::clamp(player.upgrades[upgrade], 0, 4);
    return 1 + level * (x - 1) * 0.25f;
}
