/*
 * Checks the difficulty balance data. A default-built cBalance carries one set of values, and
 * cBalanceTable::SetDefaultBalance overwrites all three slots (0, 1, 2 as easy, medium, hard) with
 * per-difficulty presets. A difficulty outside the table falls back to slot 1 and is logged. The
 * name helpers sort a field name into float, int, string or array by its leading letters.
 * Pointer-to-member tables put each field's three expected values on one row, so a failure message
 * names the field.
 */
#include "game/rules/balance.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "game/rules/balance_script.h"

namespace apptest {
namespace {

// These constructor values differ from the presets: nDeadRobots is 30 here and 25 after the
// presets, and the thresholds run 10000..160000 here against 4800..260000. A later mismatch
// therefore shows that SetDefaultBalance, and not construction, set the value.
TEST(Balance, BuiltValuesUntilThePresetsAreApplied) {
    const cBalance built;
    ASSERT_EQ(built.arrNextRPG.size(), 16u);
    EXPECT_EQ(built.arrNextRPG.front(), 10000);
    EXPECT_EQ(built.arrNextRPG.back(), 160000);
    EXPECT_EQ(built.nDeadRobots, 30u);
    EXPECT_FLOAT_EQ(built.fSpeedBall, 40.f);
    EXPECT_FLOAT_EQ(built.fSpeedBossBrick, 100.f);
    EXPECT_FLOAT_EQ(built.fTimeMeteorDelta, 0.18f);
}

TEST(Balance, PresetsPerDifficulty) {
    cBalanceTable table;
    table.SetDefaultBalance();
    struct {
        const char* field;
        // Reading table.GetBalance(d).*f.member fetches the named float from slot d, so one loop
        // covers every row, and the streamed f.field tells which row failed.
        float cBalance::*member;
        float easy, medium, hard;
    } const floats[] = {
        {"fSpeedBall", &cBalance::fSpeedBall, 40.f, 41.5f, 48.f},
        {"fSpeedBossBrick", &cBalance::fSpeedBossBrick, 70.f, 90.f, 100.f},
        {"fTimeMeteorDelta", &cBalance::fTimeMeteorDelta, 0.28f, 0.36f, 0.44f},
        {"fTimeGunDelta", &cBalance::fTimeGunDelta, 0.18f, 0.2f, 0.24f},
        {"fTimeJumpingBricks", &cBalance::fTimeJumpingBricks, 16.f, 20.f, 24.f},
        {"fBatK0", &cBalance::fBatK0, 0.68f, 0.68f, 0.68f},
    };
    for (const auto& f : floats) {
        EXPECT_FLOAT_EQ(table.GetBalance(0).*f.member, f.easy) << f.field;
        EXPECT_FLOAT_EQ(table.GetBalance(1).*f.member, f.medium) << f.field;
        EXPECT_FLOAT_EQ(table.GetBalance(2).*f.member, f.hard) << f.field;
    }
    struct {
        const char* field;
        int cBalance::*member;
        int easy, medium, hard;
    } const ints[] = {
        {"nProviderMax", &cBalance::nProviderMax, 1, 2, 2},
        {"nGuardMax", &cBalance::nGuardMax, 2, 2, 3},
        {"nBulletsGun", &cBalance::nBulletsGun, 36, 30, 24},
        {"nScoreForRobot", &cBalance::nScoreForRobot, 100, 100, 100},
    };
    for (const auto& f : ints) {
        EXPECT_EQ(table.GetBalance(0).*f.member, f.easy) << f.field;
        EXPECT_EQ(table.GetBalance(1).*f.member, f.medium) << f.field;
        EXPECT_EQ(table.GetBalance(2).*f.member, f.hard) << f.field;
    }
    // The level-up thresholds and nDeadRobots are identical in every difficulty, so a single
    // expected vector is checked against all three slots.
    const std::vector<int> thresholds = {4800,   16500,  30000,  45000,  63000,  79000,  96000,  113000,
                                         130000, 147000, 164000, 181000, 200000, 220000, 240000, 260000};
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(table.GetBalance(d).arrNextRPG, thresholds);
        EXPECT_EQ(table.GetBalance(d).nDeadRobots, 25u);
    }
}

// SetDefaultBalance replaces fields rather than merging them: a speed edited to 1 returns to 48,
// and an array cut to three entries returns to 16.
TEST(Balance, PresetsReplaceEarlierChanges) {
    cBalanceTable table;
    table.GetBalance(2).fSpeedBall = 1.f;
    table.GetBalance(2).arrNextRPG.assign(3, 5);
    table.SetDefaultBalance();
    EXPECT_FLOAT_EQ(table.GetBalance(2).fSpeedBall, 48.f);
    EXPECT_EQ(table.GetBalance(2).arrNextRPG.size(), 16u);
}

// For -1, 3 and 1000, GetBalance returns the very object of slot 1 (same address) instead of
// indexing past the table, while FindBalance returns nullptr; the captured log must mention "out
// of range".
TEST(Balance, DifficultyOutsideTheTableNeverIndexesPastIt) {
    cBalanceTable table;
    table.SetDefaultBalance();
    cLogCapture log;
    for (int bad : {-1, 3, 1000}) {
        EXPECT_EQ(&table.GetBalance(bad), &table.GetBalance(1)) << bad;
        EXPECT_EQ(table.FindBalance(bad), nullptr) << bad;
    }
    EXPECT_EQ(table.FindBalance(2), &table.GetBalance(2));
    EXPECT_TRUE(Contains(log.Text(), "out of range"));
}

// The cases pin each prefix: i, n and ui give int, but a lone "u" gives nothing; "str" gives
// string but "st" does not; "arr" gives array but "ar" does not; a bare "f" already counts as
// float; "m_" and the empty name match no type.
TEST(FieldNames, TypeFromThePrefix) {
    struct {
        const char* name;
        bool isFloat, isInt, isString, isArray;
    } const cases[] = {
        {"iCheatMode", false, true, false, false},  {"nScoreBrick", false, true, false, false},
        {"uiAnything", false, true, false, false},  {"u", false, false, false, false},
        {"", false, false, false, false},           {"st", false, false, false, false},
        {"str", false, false, true, false},         {"strLinkHiscores", false, false, true, false},
        {"arrNextRPG", false, false, false, true},  {"ar", false, false, false, false},
        {"f", true, false, false, false},           {"fMouseSpeed", true, false, false, false},
        {"m_Settings", false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFloat(c.name), c.isFloat) << c.name;
        EXPECT_EQ(IsInt(c.name), c.isInt) << c.name;
        EXPECT_EQ(IsString(c.name), c.isString) << c.name;
        EXPECT_EQ(IsArray(c.name), c.isArray) << c.name;
    }
}

}  // namespace
}  // namespace apptest
