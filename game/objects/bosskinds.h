// The eleven boss kinds of the level files' boss tokens ("01", "011", ...
// "05"): one table row each with the mesh, hit points, band and, per
// difficulty (easy, medium, hard), the attack periods and weapons. A kind
// is a cBoss set up from its row; "04" is the steady boss that loses parts
// only where it is hit.
#pragma once

#include <string>
#include <vector>

#include "game/objects/boss.h"

struct sBossAttack {
    int state;      // eBossState of the attack
    float seconds;  // its period
};

struct sBossSetup {
    std::vector<sBossAttack> attacks;
    float gunInterval = 0, laserPower = 0, laserWidth = 0;
    int gunShots = 0;  // 0: the gun keeps the boss's default
};

struct sBossKind {
    const char* token;
    const char* base;  // mesh, material and body name
    float hitPoints;
    float bandLow, bandHigh;
    sBossSetup setup[3];  // per difficulty
};

// Every kind, in token order.
const std::vector<sBossKind>& BossKinds();
// The row of a token; null for a token that names no kind.
const sBossKind* FindBossKind(const std::string& token);
// Makes the boss of `token` in `level` at the difficulty (0 easy, 1
// medium, 2 hard; clamped); null for an unknown token.
cBoss* MakeBossOfToken(cWorld* level, const std::string& token, int difficulty);
