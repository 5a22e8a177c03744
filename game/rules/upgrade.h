// The upgrade tracks a player raises with the points his score earns, and
// the multiplier an upgrade level gives a base value. The player profile
// stores the levels; the level and its objects read them to shape the bat,
// its weapons and the timed bonuses.
#pragma once

#include <array>

enum eUpgrade { e_UpgradeBatSize = 0, e_UpgradeAmmo = 1, e_UpgradePower = 2, e_UpgradeDefence = 3 };
constexpr int kUpgradeTracks = 4;
constexpr int kUpgradeMax = 4;
using tUpgrades = std::array<int, kUpgradeTracks>;

// Multiplier for a base value x at upgrade level: 1 when x <= 1, else
// 1 + level * (x - 1) * 0.25.
float UpgradeFactor(int level, float x);
