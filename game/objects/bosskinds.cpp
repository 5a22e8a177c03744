/*
 * Holds a built-in table of boss kinds and turns a level's boss token into a configured boss. Each
 * row gives a token, a base name, hit points, a low and high band, and three setups indexed by
 * difficulty. FindBossKind finds the row for a token. MakeBossOfToken builds a cBoss, or a
 * cSteadyBoss for "04", and applies the setup for the chosen difficulty, then the row's base, band
 * and hit points.
 */
#include "game/objects/bosskinds.h"

#include <algorithm>

#include "game/objects/world.h"

namespace {

// These are the eBossState values stored in sBossAttack::state, each giving the attack whose
// period follows it.
constexpr int kThrow = 4, kCharge = 5, kGun = 6, kLaser = 7, kShells = 8, kBomb = 9;

// Guns: interval x shots; lasers: power / width.
sBossSetup Setup(std::vector<sBossAttack> attacks, float gunInterval = 0, int gunShots = 0, float laserPower = 0,
                 float laserWidth = 0) {
    // Unset arguments leave gunShots and laserPower at 0, and MakeBossOfToken reads those zeros as
    // "skip SetGun" and "skip SetLaser".
    sBossSetup s;
    s.attacks = std::move(attacks);
    s.gunInterval = gunInterval;
    s.gunShots = gunShots;
    s.laserPower = laserPower;
    s.laserWidth = laserWidth;
    return s;
}

}  // namespace

const std::vector<sBossKind>& BossKinds() {
    // The table is built once on first call and never changed, so the row pointers FindBossKind
    // returns stay valid. Each row reads token, base, hit points, band low, band high, then the
    // easy, medium and hard setups. For example, "01" on hard charges every 2.1 s and fires its
    // gun every 8.7 s, with gunInterval 0.2 and gunShots 4.
    static const std::vector<sBossKind> k = {
        {"01", "boss01", 20, 30, 100,
         {Setup({{kCharge, 6.3f}}), Setup({{kCharge, 4.2f}}),
          Setup({{kCharge, 2.1f}, {kGun, 8.7f}}, 0.2f, 4)}},
        {"011", "boss01", 25, 30, 100,
         {Setup({{kCharge, 5.5f}, {kGun, 15}}, 0.2f, 3), Setup({{kCharge, 4.4f}, {kGun, 5.4f}}, 0.2f, 3),
          Setup({{kCharge, 2.7f}, {kGun, 4.5f}}, 0.2f, 5)}},
        {"012", "boss01", 25, 30, 100,
         {Setup({{kCharge, 7.5f}, {kGun, 9.8f}}, 0.2f, 3), Setup({{kCharge, 7.4f}, {kLaser, 10.8f}}, 0, 0, 1, 1),
          Setup({{kCharge, 7.2f}, {kLaser, 5.8f}}, 0, 0, 1, 1.5f)}},
        {"02", "boss02", 30, 35, 100,
         {Setup({{kBomb, 5}}), Setup({{kBomb, 3}}), Setup({{kBomb, 2.6f}, {kGun, 6}}, 0.2f, 4)}},
        {"021", "boss02", 40, 35, 100,
         {Setup({{kBomb, 5}, {kGun, 8}}, 0.2f, 3), Setup({{kBomb, 3.5f}, {kGun, 5.8f}}, 0.2f, 3),
          Setup({{kBomb, 2.7f}, {kGun, 3.3f}}, 0.2f, 5)}},
        {"022", "boss02", 55, 35, 100,
         {Setup({{kBomb, 5.1f}, {kGun, 8.3f}}, 0.2f, 3), Setup({{kBomb, 4.7f}, {kLaser, 7.8f}}, 0, 0, 1, 1),
          Setup({{kBomb, 2.7f}, {kLaser, 3.9f}}, 0, 0, 1, 1.5f)}},
        {"03", "boss03", 70, 35, 60,
         {Setup({{kCharge, 7}, {kShells, 5}}), Setup({{kShells, 3}}),
          Setup({{kGun, 3.2f}, {kShells, 1.9f}}, 0.2f, 5)}},
        {"031", "boss03", 55, 35, 60,
         {Setup({{kShells, 7.1f}, {kGun, 12.2f}}, 0.2f, 3), Setup({{kShells, 4.8f}, {kGun, 3.6f}}, 0.2f, 3),
          Setup({{kShells, 2.8f}, {kGun, 4.7f}}, 0.2f, 5)}},
        {"032", "boss03", 65, 35, 60,
         {Setup({{kShells, 6.1f}, {kGun, 4.2f}}, 0.18f, 3),
          Setup({{kShells, 4.6f}, {kGun, 3.7f}, {kLaser, 6.8f}}, 0.18f, 3, 1, 1),
          Setup({{kShells, 2.6f}, {kGun, 5.4f}, {kLaser, 3.5f}}, 0.18f, 4, 1, 1.5f)}},
        {"04", "boss04", 90, 25, 100,
         {Setup({{kThrow, 3.5f}}), Setup({{kCharge, 2.5f}, {kThrow, 1.9f}}),
          Setup({{kCharge, 1.3f}, {kThrow, 1}})}},
        {"05", "boss05", 140, 40, 100,
         {Setup({{kGun, 2.6f}, {kShells, 4.1f}}, 0.17f, 4),
          Setup({{kGun, 1.4f}, {kLaser, 3.3f}, {kShells, 2.2f}}, 0.18f, 4, 1, 1),
          Setup({{kGun, 1.4f}, {kLaser, 2.1f}, {kShells, 2.4f}}, 0.2f, 5, 1, 1.5f)}},
    };
    return k;
}

const sBossKind* FindBossKind(const std::string& token) {
    // This is a linear search that returns the first match. The eleven tokens in the table are all
    // different.
    for (const sBossKind& kind : BossKinds())
        if (token == kind.token) return &kind;
    return nullptr;
}

cBoss* MakeBossOfToken(cWorld* level, const std::string& token, int difficulty) {
    const sBossKind* kind = FindBossKind(token);
    if (!kind) return nullptr;
    // "04" is the only token that gets the steady boss class.
    cBoss* boss = token == "04" ? new cSteadyBoss(level) : new cBoss(level);
    // The clamp keeps the index in range: difficulty -3 reads the easy setup and 7 reads the hard
    // one.
    const sBossSetup& setup = kind->setup[std::clamp(difficulty, 0, 2)];
    for (const sBossAttack& a : setup.attacks) boss->SetPeriod(a.state, a.seconds);
    // Setups without a gun or laser, such as all three of "04", leave those weapons at the boss's
    // own defaults.
    if (setup.gunShots > 0) boss->SetGun(setup.gunInterval, setup.gunShots);
    if (setup.laserPower > 0) boss->SetLaser(setup.laserPower, setup.laserWidth);
    // The one base name serves as both arguments.
    boss->SetBase(kind->base, kind->base);
    boss->SetBand(kind->bandLow, kind->bandHigh);
    boss->SetMaxDamage(kind->hitPoints);
    return boss;
}
