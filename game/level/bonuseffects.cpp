// The bonus table and what walks it: catching, ending, the timers and the
// icons. The continuing effects are in bonuseffects_run.cpp.
#include "game/level/bonuseffects.h"

#include <algorithm>
#include <array>

#include "game/level/level.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/brick.h"
#include "game/objects/flak.h"
#include "game/objects/robot.h"
#include "game/rules/player.h"

namespace {

// Calls f with each object in the level whose type tag is e_TypeBall, in the level's own iteration
// order; the static cast rests on that tag alone.
template <class F>
void ForEachBall(cLevel& level, F f) {
    for (cObject* o : level)
        if (o->GetType() == e_TypeBall) f(static_cast<cBall*>(o));
}

// The flak twin of ForEachBall: f sees each object tagged e_TypeFlak, cast by the tag.
template <class F>
void ForEachFlak(cLevel& level, F f) {
    for (cObject* o : level)
        if (o->GetType() == e_TypeFlak) f(static_cast<cFlak*>(o));
}

// Catch and end actions of the rows. Each returns true unless the catch
// cannot apply.
bool SpeedDown(cBonusEffects& fx, int) {
    // Each catch action below returns true, so the table's rows built from them never turn a catch
    // into a refusal; only the table's onCatch slot can do that.
    ForEachBall(fx.Level(), [](cBall* b) { b->SpeedDown(); });
    return true;
}
bool SpeedUp(cBonusEffects& fx, int) {
    ForEachBall(fx.Level(), [](cBall* b) { b->SpeedUp(); });
    return true;
}
bool BigBall(cBonusEffects& fx, int) {
    ForEachBall(fx.Level(), [](cBall* b) { b->SetSize(eBallSize::Big); });
    return true;
}
bool SmallBall(cBonusEffects& fx, int) {
    ForEachBall(fx.Level(), [](cBall* b) { b->SetSize(eBallSize::Small); });
    return true;
}
// One catch action per ball flag: the setter and its value are template arguments, so each row
// gets a plain function that fits onCatch. For example, SetBalls<&cBall::SetCrazy, true> turns
// crazy on in every ball.
template <void (cBall::*Set)(bool), bool On>
bool SetBalls(cBonusEffects& fx, int) {
    ForEachBall(fx.Level(), [](cBall* b) { (b->*Set)(On); });
    return true;
}
// The same setter shaped as an end action (no result), so a row can pair SetBalls<X, true> on
// catch with ResetBalls<X, false> on end.
template <void (cBall::*Set)(bool), bool On>
void ResetBalls(cBonusEffects& fx, int kind) {
    SetBalls<Set, On>(fx, kind);
}
// Switches every flak on or off. SetFlaks<true> is the end of e_BonusFlaksOff, so the flaks come
// back when its timer runs out.
template <bool On>
void SetFlaks(cBonusEffects& fx, int) {
    ForEachFlak(fx.Level(), [](cFlak* f) { f->SetActive(On); });
}
// Wraps SetFlaks<false> to give the bool that onCatch needs.
bool FlaksOff(cBonusEffects& fx, int kind) {
    SetFlaks<false>(fx, kind);
    return true;
}
bool Triple(cBonusEffects& fx, int) {
    fx.TripleBall();
    return true;
}
bool DestroyRobots(cBonusEffects& fx, int) {
    fx.DestroyRobots();
    return true;
}
bool Reflector(cBonusEffects& fx, int) {
    fx.PlaceReflector();
    return true;
}
bool Repair(cBonusEffects& fx, int) {
    fx.RepairBricks();
    return true;
}
bool BonusBricks(cBonusEffects& fx, int) {
    fx.StartBonusBricks();
    return true;
}
void StopBonusBricks(cBonusEffects& fx, int) { fx.StopBonusBricks(); }
bool Help(cBonusEffects& fx, int) {
    fx.StartHelp();
    return true;
}
// The magnet's end lets go of balls held by the bat; with no bat there is nothing to release.
void ReleaseBalls(cBonusEffects& fx, int) {
    if (cBat* bat = fx.Level().GetBat()) bat->ReleaseBalls();
}
// Adds the balance's flat score bonus; nothing is timed.
bool Score(cBonusEffects& fx, int) {
    fx.Level().AddScore(fx.Level().GetBalance().nScoreBonus);
    return true;
}
bool Life(cBonusEffects& fx, int) {
    fx.Level().AddLife(1);
    return true;
}
bool Bombing(cBonusEffects& fx, int) {
    fx.StartBombing();
    return true;
}
bool Meteors(cBonusEffects& fx, int) {
    fx.StartMeteors();
    return true;
}
bool HideBricks(cBonusEffects& fx, int) {
    fx.ShowBricks(false);
    return true;
}
// The end of invisible bricks: every brick that counts for completion is shown again.
void ShowBricks(cBonusEffects& fx, int) { fx.ShowBricks(true); }
bool Freeze(cBonusEffects& fx, int) {
    fx.FreezeRobots(true);
    return true;
}
// The end of the freeze: every robot is unfrozen, including robots spawned while it ran.
void Thaw(cBonusEffects& fx, int) { fx.FreezeRobots(false); }
bool Lightning(cBonusEffects& fx, int) {
    fx.StartLightning();
    return true;
}

// One-letter and short aliases keep each table row on about one line: L is the level owner and M
// is the mode owner.
constexpr eBonusOwner L = e_BonusOwnerLevel, M = e_BonusOwnerMode;
constexpr eBonusTimerHome kNone = e_BonusTimerNone, kLevel = e_BonusTimerLevel, kMode = e_BonusTimerMode;
constexpr eBonusDefence kAsIs = e_DefenceNone, kLonger = e_DefenceLonger, kShorter = e_DefenceShorter;
using B = cBalance;

// kind, owner, timer home and slot, duration, Defence, sound, the bat's
// weapon and ammunition, catch, end.
const std::vector<sBonusRow> kRows = {
    {e_BonusSpeedDown, M, kNone, 0, nullptr, kAsIs, "ball_speed_down", nullptr, nullptr, SpeedDown, nullptr},
    {e_BonusMagnet, M, kLevel, 0, &B::fTimeBatMagnet, kLonger, "bonus_good", nullptr, nullptr, nullptr,
     ReleaseBalls},
    {e_BonusTriple, M, kNone, 0, nullptr, kAsIs, "ball_triple", nullptr, nullptr, Triple, nullptr},
    {e_BonusEnlargeBat, L, kNone, 0, nullptr, kAsIs, "", &cBat::Enlarge, nullptr, nullptr, nullptr},
    {e_BonusGun, L, kNone, 0, nullptr, kAsIs, "", &cBat::SetGun, &cBat::GetGunAmmo, nullptr, nullptr},
    {e_BonusDestroyRobots, M, kNone, 0, nullptr, kAsIs, "bonus_good", nullptr, nullptr, DestroyRobots,
     nullptr},
    {e_BonusLaser, L, kNone, 0, nullptr, kAsIs, "", &cBat::SetLaser, &cBat::GetLaserAmmo, nullptr, nullptr},
    {e_BonusDefence, M, kMode, 0, &B::fTimeBallDefence, kLonger, "ball_defence", nullptr, nullptr,
     SetBalls<&cBall::SetDefence, true>, ResetBalls<&cBall::SetDefence, false>},
    {e_BonusBigBall, M, kNone, 0, nullptr, kAsIs, "big", nullptr, nullptr, BigBall, nullptr},
    {e_BonusScore, L, kNone, 0, nullptr, kAsIs, "score", nullptr, nullptr, Score, nullptr},
    {e_BonusLife, L, kNone, 0, nullptr, kAsIs, "", nullptr, nullptr, Life, nullptr},
    {e_BonusRobotScore, L, kLevel, 1, &B::fTimeRobotScore, kLonger, "bonus_good", nullptr, nullptr, nullptr,
     nullptr},
    {e_BonusBricks, M, kNone, 0, nullptr, kAsIs, "bonus_good", nullptr, nullptr, BonusBricks,
     StopBonusBricks},
    {e_BonusExplosiveBall, M, kMode, 1, &B::fTimeBallExplosive, kLonger, "ball_explosive", nullptr, nullptr,
     SetBalls<&cBall::SetExplosive, true>, ResetBalls<&cBall::SetExplosive, false>},
    // The reflector plays its sound before it is placed (it may find no room).
    {e_BonusReflector, M, kNone, 0, nullptr, kAsIs, "", nullptr, nullptr, Reflector, nullptr},
    {e_BonusFlamer, L, kNone, 0, nullptr, kAsIs, "", nullptr, nullptr, nullptr, nullptr},
    {e_BonusBatAttraction, M, kLevel, 2, &B::fTimeBatAttraction, kLonger, "bonus_good", nullptr, nullptr,
     nullptr, nullptr},
    {e_BonusCannon, L, kNone, 0, nullptr, kAsIs, "", &cBat::SetCannon, &cBat::GetCannonAmmo, nullptr,
     nullptr},
    {e_BonusSpeedUp, M, kNone, 0, nullptr, kAsIs, "ball_speed_up", nullptr, nullptr, SpeedUp, nullptr},
    {e_BonusEvilGuard, L, kLevel, 3, &B::fTimeEvilGuard, kShorter, "robot_evil", nullptr, nullptr, nullptr,
     nullptr},
    {e_BonusSmallBall, M, kNone, 0, nullptr, kAsIs, "small", nullptr, nullptr, SmallBall, nullptr},
    {e_BonusRepairBricks, M, kNone, 0, nullptr, kAsIs, "bonus_bad", nullptr, nullptr, Repair, nullptr},
    {e_BonusBombing, L, kLevel, 4, &B::fTimeBombing, kAsIs, "", nullptr, nullptr, Bombing, nullptr},
    {e_BonusCrazyBall, M, kMode, 2, &B::fTimeCrazyBall, kShorter, "crazy", nullptr, nullptr,
     SetBalls<&cBall::SetCrazy, true>, ResetBalls<&cBall::SetCrazy, false>},
    {e_BonusInvisibleBricks, L, kLevel, 5, &B::fTimeInvisibleBricks, kShorter, "brick_invisible", nullptr,
     nullptr, HideBricks, ShowBricks},
    {e_BonusBlinkBall, M, kMode, 3, &B::fTimeBlinkBall, kShorter, "ball_blinking", nullptr, nullptr,
     SetBalls<&cBall::SetBlinking, true>, ResetBalls<&cBall::SetBlinking, false>},
    {e_BonusDrunkBall, M, kMode, 4, &B::fTimeDrunkBall, kShorter, "drunk", nullptr, nullptr,
     SetBalls<&cBall::SetDrunk, true>, ResetBalls<&cBall::SetDrunk, false>},
    {e_BonusFreezeRobots, L, kLevel, 6, &B::fTimeFreezeRobots, kShorter, "freeze", nullptr, nullptr, Freeze,
     Thaw},
    {e_BonusBrickLightning, L, kNone, 0, nullptr, kAsIs, "", nullptr, nullptr, Lightning, nullptr},
    {e_BonusMeteor, L, kLevel, 7, &B::fTimeMeteor, kLonger, "meteor", nullptr, nullptr, Meteors, nullptr},
    {e_BonusHelp, M, kMode, 5, &B::fTimeHelp, kLonger, "bonus_good", nullptr, nullptr, Help, nullptr},
    {e_BonusFlaksOff, M, kMode, 6, &B::fTimeFlaksOff, kShorter, "", nullptr, nullptr, FlaksOff,
     SetFlaks<true>},
    {e_BonusJumpingBricks, L, kLevel, 8, &B::fTimeJumpingBricks, kShorter, "bonus_bad", nullptr, nullptr,
     nullptr, nullptr},
};

// The rows by kind: timers are looked up every frame and by every ball.
constexpr int kKindCount = 37;
// Built once at static initialisation from kRows, which is defined above it in this file and so is
// already filled. Kinds with no row stay null (the array is value-initialised). Every row's kind
// must lie in 0..36, or the write leaves the array. The pointers stay valid because kRows is const
// and never resized.
const std::array<const sBonusRow*, kKindCount> kRowOfKind = [] {
    std::array<const sBonusRow*, kKindCount> rows{};
    for (const sBonusRow& row : kRows) rows[row.kind] = &row;
    return rows;
}();

}  // namespace

// The whole table, in the order the rows are written.
const std::vector<sBonusRow>& GetBonusRows() { return kRows; }

// A range check and then a lookup. Kind 40 or -1 gives null from the check; a kind inside the
// range but without a row gives the null left in kRowOfKind.
const sBonusRow* FindBonusRow(int kind) {
    return kind >= 0 && kind < kKindCount ? kRowOfKind[kind] : nullptr;
}

// Hands out the real slot only when the row keeps its timer in the asked home; e.g.
// Timer(e_BonusMagnet, e_BonusTimerMode) gives the dummy, since the magnet's timer lives with the
// level. The dummy is zeroed on every miss, so a write left by an earlier caller never leaks into
// the next read, and CountDown on it returns at once.
float& cBonusEffects::Timer(int kind, eBonusTimerHome home) {
    const sBonusRow* row = FindBonusRow(kind);
    if (row && row->timer == home && home == e_BonusTimerLevel) return m_LevelTimers[row->slot];
    if (row && row->timer == home && home == e_BonusTimerMode) return m_ModeTimers[row->slot];
    m_NoTimer = 0;
    return m_NoTimer;
}

// The read-only twin of Timer: 0 where Timer would hand out the dummy.
float cBonusEffects::GetTimer(int kind, eBonusTimerHome home) const {
    const sBonusRow* row = FindBonusRow(kind);
    if (row && row->timer == home && home == e_BonusTimerLevel) return m_LevelTimers[row->slot];
    if (row && row->timer == home && home == e_BonusTimerMode) return m_ModeTimers[row->slot];
    return 0;
}

// Weapons read the bat's ammunition through the row's member pointer, e.g. e_BonusGun calls
// GetGunAmmo. Mode-timed kinds read their mode slot, e.g. e_BonusDefence reads m_ModeTimers[0].
// Every other kind goes through GetTimer with the level home, which gives 0 for a kind without a
// timer, such as e_BonusScore.
float cBonusEffects::GetValue(int kind) {
    const sBonusRow* row = FindBonusRow(kind);
    if (row && row->ammo) {
        cBat* bat = m_Level.GetBat();
        return bat ? (bat->*row->ammo)() : 0.f;
    }
    if (row && row->timer == e_BonusTimerMode) return m_ModeTimers[row->slot];
    return GetTimer(kind, e_BonusTimerLevel);
}

// A stopped timer is left alone, so OnBonusEnd fires once per run and not every frame after. E.g.
// 0.05 left with dt 0.1 gives -0.05, which is clamped to 0 before the end is reported through the
// level (an override in a game mode sees it).
void cBonusEffects::CountDown(float& timer, int kind, float dt) {
    if (timer <= 0) return;
    timer -= dt;
    if (timer <= 0) {
        timer = 0;
        m_Level.OnBonusEnd(kind);
    }
}

float cBonusEffects::GetDefenceFactor() const {
    return GetRpgFactor(m_Level.GetPlayer(), e_UpgradeDefence, 1.3f);
}

// Reads the duration through the row's member pointer into the balance. E.g. with a base of 10 s
// and a factor of 1.15, Longer gives 11.5 s and Shorter about 8.7 s. A row without a duration
// gives 0.
float cBonusEffects::GetDuration(const sBonusRow& row) const {
    if (!row.duration) return 0;
    const float base = m_Level.GetBalance().*row.duration;
    switch (row.defence) {
        case e_DefenceLonger:
            return base * GetDefenceFactor();
        case e_DefenceShorter:
            return base / GetDefenceFactor();
        default:
            return base;
    }
}

// Catching a kind again while it runs only resets the time to the full duration; a second icon is
// not added.
void cBonusEffects::StartTimer(float& timer, int kind, float duration) {
    const bool wasOff = timer <= 0;
    timer = duration;
    if (wasOff) ShowIcon(kind);
}

// Order matters: owner first, then a row with nothing to do (e.g. e_BonusFlamer: no duration,
// weapon or action) is refused. Next the timer starts, then the weapon is armed, then the action
// runs, and the sound plays last.
bool cBonusEffects::Catch(int kind, eBonusOwner owner) {
    const sBonusRow* row = FindBonusRow(kind);
    if (!row || row->owner != owner) return false;
    if (!row->duration && !row->arm && !row->onCatch) return false;
    if (row->duration) StartTimer(Timer(kind, row->timer), kind, GetDuration(*row));
    if (row->arm) {
        cBat* bat = m_Level.GetBat();
        // A weapon needs the bat; growing it does not.
        if (!bat && row->ammo) return false;
        // Emptiness is measured before arming, through the level's overridable GetBonusValue, so
        // the icon appears only when the weapon had no ammunition. Growing the bat has no
        // ammunition and so shows none.
        const bool wasEmpty = row->ammo && m_Level.GetBonusValue(kind) <= 0;
        if (bat) (bat->*row->arm)(true);
        if (wasEmpty) ShowIcon(kind);
    }
    // A refusing action returns false after the timer and weapon steps have already run; the sound
    // is then skipped.
    if (row->onCatch && !row->onCatch(*this, kind)) return false;
    // An empty sound name plays nothing.
    if (*row->sound) m_Level.PlaySound(row->sound);
    return true;
}

// Walks every row rather than looking one up, so e_BonusAll ends each kind of the owner whose
// Ends() holds. Each match has its timer zeroed, its weapon disarmed and then its onEnd run.
// OnBonusEnd is not called from here, so ending never loops back.
bool cBonusEffects::End(int kind, eBonusOwner owner) {
    bool known = kind == e_BonusAll;
    for (const sBonusRow& row : kRows) {
        if (row.owner != owner || !row.Ends() || (kind != e_BonusAll && row.kind != kind)) continue;
        known = true;
        if (row.timer != e_BonusTimerNone) Timer(row.kind, row.timer) = 0;
        if (row.arm)
            if (cBat* bat = m_Level.GetBat()) (bat->*row.arm)(false);
        if (row.onEnd) row.onEnd(*this, row.kind);
    }
    // After the rows, every level slot is zeroed as well, so no level timer survives a full end.
    if (kind == e_BonusAll && owner == e_BonusOwnerLevel) m_LevelTimers.fill(0);
    return known;
}

// Each countdown may call OnBonusEnd, and the effect updates draw random numbers. This sequence is
// therefore fixed: the level timers first, then bombing (its own countdown), the remaining timers,
// lightning, meteors and jumping bricks.
void cBonusEffects::Update(float dt) {
    for (int kind : {e_BonusMagnet, e_BonusRobotScore, e_BonusBatAttraction, e_BonusEvilGuard})
        CountDown(Timer(kind, e_BonusTimerLevel), kind, dt);
    UpdateBombing(dt);
    for (int kind : {e_BonusInvisibleBricks, e_BonusFreezeRobots})
        CountDown(Timer(kind, e_BonusTimerLevel), kind, dt);
    UpdateLightning(dt);
    UpdateMeteors(dt);
    CountDown(Timer(e_BonusJumpingBricks, e_BonusTimerLevel), e_BonusJumpingBricks, dt);
    // Refreshes each weapon's icon copy, so the pointer that IconValue handed out reads current
    // ammunition. A value below zero, or a missing bat, shows as 0.
    for (auto& [kind, copy] : m_AmmoCopies) copy = std::max(0.f, GetValue(kind));
}

// The mode's own sequence: defence, bonus bricks, the four ball states, help (which counts itself
// down) and then flaks-off.
void cBonusEffects::UpdateMode(float dt) {
    CountDown(Timer(e_BonusDefence, e_BonusTimerMode), e_BonusDefence, dt);
    UpdateBonusBricks(dt);
    for (int kind : {e_BonusExplosiveBall, e_BonusCrazyBall, e_BonusBlinkBall, e_BonusDrunkBall})
        CountDown(Timer(kind, e_BonusTimerMode), kind, dt);
    UpdateHelp(dt);
    CountDown(Timer(e_BonusFlaksOff, e_BonusTimerMode), e_BonusFlaksOff, dt);
}

// A kind without a display name gets no icon. Otherwise it is listed and the host is given a
// pointer to read its value from each frame.
void cBonusEffects::ShowIcon(int kind) {
    const std::string name = GetBonusName(kind);
    if (name.empty()) return;
    m_Icons.push_back(kind);
    m_Level.GetHost().ShowBonus(name, IconValue(kind));
}

// For a weapon the map entry is created on first use. std::map nodes never move, and Clear only
// zeroes the copies, so the returned pointer stays valid. For timed kinds the pointer is the timer
// slot itself, and a kind with neither gets null.
const float* cBonusEffects::IconValue(int kind) {
    const sBonusRow* row = FindBonusRow(kind);
    if (row && row->ammo) {
        float& copy = m_AmmoCopies[kind];
        copy = std::max(0.f, GetValue(kind));
        return &copy;
    }
    if (row && row->timer == e_BonusTimerMode) return &m_ModeTimers[row->slot];
    if (row && row->timer == e_BonusTimerLevel) return &m_LevelTimers[row->slot];
    return nullptr;
}

// Drops every icon whose value, through the level's overridable GetBonusValue, has fallen to 0 or
// below (e.g. a magnet whose timer ran out). It returns a copy of what is left, in the order the
// icons were shown.
std::vector<int> cBonusEffects::GetIcons() {
    m_Icons.erase(std::remove_if(m_Icons.begin(), m_Icons.end(),
                                 [this](int kind) { return m_Level.GetBonusValue(kind) <= 0; }),
                  m_Icons.end());
    return m_Icons;
}

// The cast treats every object the level counts for completion as a brick.
void cBonusEffects::ShowBricks(bool on) {
    for (cObject* o : m_Level)
        if (m_Level.CountsForCompletion(o)) static_cast<cBrick*>(o)->SetVisible(on);
}

// Only the robot family is touched; frozen robots stay frozen until Thaw or the next
// FreezeRobots(false).
void cBonusEffects::FreezeRobots(bool on) {
    for (cObject* o : m_Level)
        if (o->IsType(e_FamilyRobot)) static_cast<cRobot*>(o)->SetFrozen(on);
}

// The timers are not reset here. The ammunition copies are zeroed but kept in the map, so pointers
// the host still holds never dangle.
void cBonusEffects::Clear() {
    ClearFlakCommands();
    m_FlakTurn = 0;
    ClearLightning();
    m_Icons.clear();
    for (auto& [kind, copy] : m_AmmoCopies) copy = 0;
}
