// The bonus table on its own: one row per bonus kind, timers that cannot
// collide, and the split between what every level applies and what only
// the standard mode does.
#include "game/level/bonuseffects.h"

#include <map>
#include <set>

#include "fixture.h"
#include "game/objects/bonus.h"

namespace {

bool IsBonusKind(int kind) { return GetBonusName(kind) != "bonus_unknown"; }

}  // namespace

TEST(BonusTable, EveryBonusKindHasOneRowAndEveryTimedKindItsOwnTimer) {
    std::map<int, int> rowsPerKind;
    std::map<eBonusTimerHome, std::set<int>> slots;
    std::map<eBonusTimerHome, int> timed;
    for (const sBonusRow& row : GetBonusRows()) {
        SCOPED_TRACE(row.kind);
        ++rowsPerKind[row.kind];
        EXPECT_EQ(FindBonusRow(row.kind), &row);
        // A duration without a timer would be lost, a timer without one
        // would start at zero.
        EXPECT_EQ(row.duration != nullptr, row.timer != e_BonusTimerNone);
        if (row.timer == e_BonusTimerNone) continue;
        ++timed[row.timer];
        EXPECT_TRUE(slots[row.timer].insert(row.slot).second) << "timer slot shared";
    }
    for (int kind = -1; kind <= 40; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(rowsPerKind.count(kind) ? rowsPerKind[kind] : 0, IsBonusKind(kind) ? 1 : 0);
        EXPECT_EQ(FindBonusRow(kind) != nullptr, IsBonusKind(kind));
    }
    EXPECT_EQ(timed[e_BonusTimerLevel], cBonusEffects::kLevelTimers);
    EXPECT_EQ(timed[e_BonusTimerMode], cBonusEffects::kModeTimers);
    for (auto& [home, used] : slots) EXPECT_EQ(*used.rbegin() + 1, static_cast<int>(used.size()));
}

class BonusOwnerTest : public LevelFixture {};

// A plain level applies the rows it owns and refuses the mode's; the
// standard mode applies both. Flamer does nothing in either.
TEST_F(BonusOwnerTest, APlainLevelAppliesOnlyItsOwnRows) {
    cLevel plain;
    plain.SetHost(&m_Host);
    plain.AddWall(kField);
    plain.AddBat("bat01");
    BuildField();
    for (const sBonusRow& row : GetBonusRows()) {
        SCOPED_TRACE(row.kind);
        const bool acts = row.kind != e_BonusFlamer;
        EXPECT_EQ(plain.OnBonus(row.kind), acts && row.owner == e_BonusOwnerLevel);
        EXPECT_EQ(L().OnBonus(row.kind), acts);
    }
    // Ending everything leaves no timer of either home running.
    L().OnBonusEnd(e_BonusAll);
    for (const sBonusRow& row : GetBonusRows()) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(L().GetBonusEffects().GetTimer(row.kind, row.timer), 0);
    }
}
