// The numbers the game is tuned with: one cBalance record per difficulty
// (0 easy, 1 medium, 2 hard), owned by the game application in a
// cBalanceTable. Gameplay code never keeps a copy of a tunable: it asks for
// the record of the current player's difficulty (gb) each time.
//
// Every field is a script property of the same name, so the configuration
// and autoexec scripts can read and retune them. The field names carry the
// type prefixes that the settings scripts rely on (f float, n/i int, str
// string, arr vector).
#pragma once

#include <array>
#include <vector>

// X(type, name, easy, medium, hard, built): the scalar tunables in
// declaration order. "built" is what a fresh record holds until the presets
// are applied at the end of start-up.
// clang-format off
#define VOK_BALANCE_FIELDS(X) \
    X(int, nScoreForRobot, 100, 100, 100, 100) \
    X(int, nScoreForBonus, 10, 10, 10, 10) \
    X(unsigned int, nDeadRobots, 25, 25, 25, 30) \
    X(float, fBatK0, 0.68f, 0.68f, 0.68f, 0.68f) \
    X(float, fBatH0, 11.5f, 11.5f, 11.5f, 11.5f) \
    X(float, fBatH1, 9.2f, 9.2f, 9.2f, 9.2f) \
    X(float, fSpeedBall, 40.0f, 41.5f, 48.0f, 40.0f) \
    X(float, fSpeedBallFactor, 1.25f, 1.25f, 1.25f, 1.25f) \
    X(int, nScoreBrick, 10, 10, 10, 10) \
    X(float, fDistMagnetto, 7.0f, 8.0f, 9.0f, 8.0f) \
    X(float, fSpeedMagnettoForce, 5.6f, 7.0f, 8.4f, 7.0f) \
    X(float, fDistRobotBat, 30.0f, 24.0f, 20.0f, 24.0f) \
    X(float, fSpeedProvider, 5.5f, 6.5f, 7.7f, 6.5f) \
    X(int, nProviderMax, 1, 2, 2, 2) \
    X(float, fSpeedRepairer, 7.2f, 9.0f, 10.8f, 9.0f) \
    X(float, fTimeRepairer, 1.6f, 2.0f, 2.4f, 2.0f) \
    X(int, nRepairerMax, 1, 2, 2, 2) \
    X(float, fSpeedGuard, 6.4f, 8.0f, 9.6f, 8.0f) \
    X(int, nGuardMax, 2, 2, 3, 2) \
    X(float, fSpeedKamikaze, 6.4f, 8.0f, 9.6f, 8.0f) \
    X(int, nKamikazeMax, 1, 1, 1, 1) \
    X(float, fTimeKamikaze, 24.0f, 20.0f, 16.0f, 20.0f) \
    X(float, fDistKamikazeBat, 30.0f, 24.0f, 20.0f, 24.0f) \
    X(float, fSpeedKamikazeFall, 24.0f, 30.0f, 36.0f, 30.0f) \
    X(float, fSpeedBoss, 20.0f, 24.0f, 28.0f, 24.0f) \
    X(float, fSpeedBossFast, 22.0f, 27.0f, 32.0f, 27.0f) \
    X(float, fSpeedBossBrick, 70.0f, 90.0f, 100.0f, 100.0f) \
    X(float, fSpeedBossFall, 48.0f, 60.0f, 72.0f, 60.0f) \
    X(float, fTimeGunDelta, 0.18f, 0.2f, 0.24f, 0.2f) \
    X(float, fSpeedGunBullet, 54.0f, 50.0f, 46.0f, 50.0f) \
    X(float, fDeltaCannon, 0.24f, 0.2f, 0.18f, 0.2f) \
    X(float, fRadiusCannon, 5.0f, 4.0f, 3.2f, 4.0f) \
    X(float, fTimeBallDefence, 60.0f, 50.0f, 40.0f, 50.0f) \
    X(int, nScoreBonus, 10, 10, 10, 10) \
    X(float, fTimeDestroyRobots, 12.0f, 10.0f, 8.0f, 10.0f) \
    X(float, fTimeBatMagnet, 48.0f, 40.0f, 32.0f, 40.0f) \
    X(float, fTimeBatAttraction, 30.0f, 25.0f, 20.0f, 25.0f) \
    X(float, fFactorBatAttraction, 0.14f, 0.1f, 0.08f, 0.1f) \
    X(float, fDistBatAttraction, 40.0f, 30.0f, 23.0f, 30.0f) \
    X(int, nBonusBricks, 6, 5, 4, 5) \
    X(float, fTimeBonusBricks, 0.7f, 0.7f, 0.7f, 0.7f) \
    X(float, fTimeBallExplosive, 24.0f, 20.0f, 16.0f, 20.0f) \
    X(float, fRadiusBallExplosive, 4.8f, 4.0f, 3.2f, 4.0f) \
    X(float, fTimeRobotScore, 20.0f, 20.0f, 20.0f, 20.0f) \
    X(float, fTimeRobotScoreDelta, 4.0f, 4.0f, 4.0f, 4.0f) \
    X(int, nBulletsGun, 36, 30, 24, 30) \
    X(int, nLaser, 6, 5, 4, 5) \
    X(int, nCannons, 14, 12, 10, 12) \
    X(float, fTimeEvilGuard, 16.0f, 20.0f, 24.0f, 20.0f) \
    X(float, fTimeEvilGuardDelta, 3.6f, 3.0f, 2.4f, 3.0f) \
    X(float, fTimeBombing, 8.0f, 10.0f, 12.0f, 10.0f) \
    X(float, fTimeBombingDelta, 1.2f, 1.0f, 0.8f, 1.0f) \
    X(float, fTimeCrazyBall, 16.0f, 20.0f, 24.0f, 20.0f) \
    X(float, fTimeInvisibleBricks, 16.0f, 20.0f, 24.0f, 20.0f) \
    X(float, fTimeBlinkBall, 16.0f, 20.0f, 24.0f, 20.0f) \
    X(float, fTimeBlinkBallDelta, 0.56f, 0.7f, 0.84f, 0.7f) \
    X(float, fTimeDrunkBall, 16.0f, 20.0f, 24.0f, 20.0f) \
    X(float, fTimeFreezeRobots, 60.0f, 40.0f, 20.0f, 40.0f) \
    X(float, fTimeMeteor, 6.0f, 6.0f, 6.0f, 6.0f) \
    X(float, fTimeMeteorDelta, 0.28f, 0.36f, 0.44f, 0.18f) \
    X(float, fTimeHelp, 6.0f, 5.0f, 4.5f, 5.0f) \
    X(float, fTimeHelpDelta, 1.6f, 2.0f, 2.0f, 2.0f) \
    X(float, fTimeFlaksOff, 32.0f, 40.0f, 48.0f, 40.0f) \
    X(float, fTimeJumpingBricks, 16.0f, 20.0f, 24.0f, 20.0f)
// clang-format on

struct cBalance {
    cBalance();

    // Ascending score thresholds; the number reached is the number of
    // upgrade points earned.
    std::vector<int> arrNextRPG;

#define VOK_BALANCE_DECLARE(type, name, easy, medium, hard, built) type name = built;
    VOK_BALANCE_FIELDS(VOK_BALANCE_DECLARE)
#undef VOK_BALANCE_DECLARE
};

// Sets every field of `balance` to the preset of `difficulty` (0, 1 or 2;
// anything else is taken as 1).
void SetBalancePreset(cBalance& balance, int difficulty);

// The three records, index = difficulty.
class cBalanceTable {
public:
    static constexpr int kCount = 3;

    // Applies the presets to all three records.
    void SetDefaultBalance();

    // The record of a difficulty. Outside 0..2 this logs a warning and gives
    // the medium record, so that a damaged value never reads out of bounds.
    cBalance& GetBalance(int index);
    const cBalance& GetBalance(int index) const;
    // The same for scripts: null (nil) outside 0..2, with a warning.
    cBalance* FindBalance(int index);

private:
    std::array<cBalance, kCount> m_Records;
};
