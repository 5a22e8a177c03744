/*
 * Builds and fills the balance records of the three difficulties. A fresh cBalance starts with
 * evenly spaced upgrade thresholds and the "built" column of VOK_BALANCE_FIELDS. SetBalancePreset
 * then overwrites the thresholds and every scalar from the easy, medium or hard column. The
 * table's lookups turn a bad difficulty into the medium record, or into null for scripts.
 */
#include "game/rules/balance.h"

#include "engine/base/log.h"

namespace {

constexpr int kThresholds = 16;

// Score thresholds of the sixteen upgrade points, the same on every
// difficulty.
const int kPresetThresholds[kThresholds] = {4800,   16500,  30000,  45000,  63000,  79000,  96000,  113000,
                                            130000, 147000, 164000, 181000, 200000, 220000, 240000, 260000};

bool IsDifficulty(int index) { return index >= 0 && index < cBalanceTable::kCount; }

}  // namespace

cBalance::cBalance() {
    arrNextRPG.resize(kThresholds);
    // Thresholds step by 10000: i = 0 gives 10000 and i = 15 gives 160000, until a preset replaces
    // them.
    for (int i = 0; i < kThresholds; ++i) arrNextRPG[i] = i * 10000 + 10000;
}

void SetBalancePreset(cBalance& balance, int difficulty) {
    // The index must be checked before the macro below reads values[difficulty], which has exactly
    // three entries.
    if (!IsDifficulty(difficulty)) difficulty = 1;
    balance.arrNextRPG.assign(kPresetThresholds, kPresetThresholds + kThresholds);
// Each field gets a local three-entry array of its columns, picked by difficulty; for example
// fSpeedBall on difficulty 2 becomes 48.0f.
#define VOK_BALANCE_PRESET(type, name, easy, medium, hard, built) \
    {                                                             \
        const type values[] = {easy, medium, hard};               \
        balance.name = values[difficulty];                        \
    }
    VOK_BALANCE_FIELDS(VOK_BALANCE_PRESET)
#undef VOK_BALANCE_PRESET
}

void cBalanceTable::SetDefaultBalance() {
    for (int i = 0; i < kCount; ++i) SetBalancePreset(m_Records[i], i);
}

cBalance& cBalanceTable::GetBalance(int index) {
    if (IsDifficulty(index)) return m_Records[index];
    LogWarning("cKX", "GetBalance: difficulty %i out of range, using 1\n", index);
    return m_Records[1];
}

const cBalance& cBalanceTable::GetBalance(int index) const {
    // Shares the range check and the warning of the non-const overload, which only reads the
    // table.
    return const_cast<cBalanceTable*>(this)->GetBalance(index);
}

cBalance* cBalanceTable::FindBalance(int index) {
    // Unlike GetBalance there is no medium fallback: a script gets nil and must test for it.
    if (IsDifficulty(index)) return &m_Records[index];
    LogWarning("cKX", "GetBalance: no balance record %i\n", index);
    return nullptr;
}
