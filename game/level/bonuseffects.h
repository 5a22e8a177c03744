// The bonus timers and effects of a level: what catching a bonus capsule
// does, how long it lasts and what its end undoes, in one table with a row
// per bonus kind (sBonusRow, FindBonusRow), and the effects that go on while
// a bonus runs: the bombardment, the meteor shower, the brick lightning,
// the flak commands, frozen robots and the icons of the running bonuses.
//
// Model: a kind's row says who applies it (the level itself, or the
// standard game mode on top of it), where its remaining time is kept (one
// of the level's timers, one of the mode's, or none), the balance entry of
// its duration and how the Defence upgrade scales it, the sound a catch
// plays, and what catching and ending it do beyond the timer. Catch and End
// walk the row; nothing else switches over the kinds.
//
// Ownership and lifecycle: the level owns one cBonusEffects (cLevel's
// OnBonus, OnBonusEnd, GetBonusTimer, GetBonusIcons, ... delegate to it)
// and the component keeps a reference to its level, through which it
// reaches the objects (the world interface) and the level's overridable
// answers (OnBonusEnd, GetBonusValue, GetCameraView, CommandFlak), so that
// a game mode's overrides still apply. Update runs once per frame while the
// level plays; Clear drops the icons, the lightning and the flak commands
// when the level is cleared. Nothing here owns an object: bombs and meteors
// are spawned into the level's list.
//
//   level.OnBonus(e_BonusMeteor);   // row: level timer, fTimeMeteor x D
//   level.Update(dt);               // meteors fall until the timer ends,
//                                   // then level.OnBonusEnd(e_BonusMeteor)
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "game/objects/object.h"
#include "game/rules/balance.h"

class cBat;
class cBonusEffects;
class cLevel;

// Who applies a caught kind: the level in every game mode, or the standard
// game mode (cImpact) on top of it.
enum eBonusOwner { e_BonusOwnerLevel, e_BonusOwnerMode };
// Where a kind's remaining time is kept.
enum eBonusTimerHome { e_BonusTimerNone, e_BonusTimerLevel, e_BonusTimerMode };
// How the Defence upgrade changes a duration: the player's bonuses last
// longer, the ones against the player end sooner.
enum eBonusDefence { e_DefenceNone, e_DefenceLonger, e_DefenceShorter };

struct sBonusRow {
    int kind;
    eBonusOwner owner;
    eBonusTimerHome timer;
    int slot;                   // the timer's index in its home
    float cBalance::*duration;  // null for a kind without a timer
    eBonusDefence defence;
    const char* sound;  // played once the catch is done; "" none
    // The bat's weapon a catch arms and an end disarms, and its ammunition
    // (the icon's value); null for the other kinds.
    void (cBat::*arm)(bool on);
    float (cBat::*ammo)() const;
    // What a catch does after starting the timer; false when it cannot
    // apply (the catch then reports the kind as not handled). Null: nothing.
    bool (*onCatch)(cBonusEffects& fx, int kind);
    // What the end undoes after the timer is cleared. Null: nothing.
    void (*onEnd)(cBonusEffects& fx, int kind);
    // Whether OnBonusEnd knows the kind (a timer or something to undo).
    bool Ends() const { return timer != e_BonusTimerNone || onEnd != nullptr || arm != nullptr; }
};

// The row of a bonus kind; null for a kind that is no bonus (0, 12, 28, 34,
// anything outside 1..36).
const sBonusRow* FindBonusRow(int kind);
// Every row, in kind order.
const std::vector<sBonusRow>& GetBonusRows();

class cBonusEffects {
public:
    using tHandle = cObject::tHandle;
    static constexpr int kLevelTimers = 9;
    static constexpr int kModeTimers = 7;

    struct sLightningLink {
        tHandle from = 0, to = 0;
        float timer = 0;
        int beam = -1;
    };

    explicit cBonusEffects(cLevel& level) : m_Level(level) {}
    cBonusEffects(const cBonusEffects&) = delete;
    cBonusEffects& operator=(const cBonusEffects&) = delete;

    cLevel& Level() { return m_Level; }

    // Applies a caught kind of `owner`; false when the row is another
    // owner's or the catch cannot apply.
    bool Catch(int kind, eBonusOwner owner);
    // Ends a kind of `owner` (0: every kind of it); false for a kind it does
    // not know. Ending the level's kinds with 0 also clears every level timer.
    bool End(int kind, eBonusOwner owner);
    // The level's per-frame countdowns and continuing effects.
    void Update(float dt);
    // The standard mode's countdowns, bonus bricks and help shots (run by
    // the mode while the level plays).
    void UpdateMode(float dt);

    // The remaining time of a kind kept in `home`; a zeroed dummy for a
    // kind that keeps none there.
    float& Timer(int kind, eBonusTimerHome home);
    float GetTimer(int kind, eBonusTimerHome home) const;
    // The value behind a kind's icon: the bat's ammunition for the weapons,
    // else the running timer; 0 once over or without a bat.
    float GetValue(int kind);
    // Counts a timer down; at zero the kind ends through the level.
    void CountDown(float& timer, int kind, float dt);
    // The Defence factor of timed bonuses: 1 + 0.075 x Defence level.
    float GetDefenceFactor() const;
    // The kind's duration from the balance, scaled by the Defence factor.
    float GetDuration(const sBonusRow& row) const;
    // Starts or restarts a timer; the icon is shown only when it was off.
    void StartTimer(float& timer, int kind, float duration);

    // Adds the kind's icon to the level's list and to the host's column of
    // running bonuses, bound to the kind's value (IconValue).
    void ShowIcon(int kind);
    // Where the host's icon reads a kind's value: the timer itself, or for
    // a weapon a copy of the bat's ammunition that Update keeps current
    // (the bat may go before the icon). Valid as long as the level.
    const float* IconValue(int kind);
    // The kinds of the icons whose bonus still runs, oldest first.
    std::vector<int> GetIcons();
    void ClearIcons() { m_Icons.clear(); }

    void StartLightning();
    void ClearLightning() { m_Lightning.clear(); }
    bool IsLightningTarget(tHandle handle) const;
    const std::vector<sLightningLink>& GetLightningLinks() const { return m_Lightning; }
    void CommandFlak(tHandle target, bool rotate);
    void FreezeRobots(bool on);
    // Every count-kept brick shown or hidden.
    void ShowBricks(bool on);

    // The effects of single catches (bonuseffects_run.cpp).
    void TripleBall();
    void DestroyRobots();
    void PlaceReflector();
    void RepairBricks();
    void StartBonusBricks();
    void StartHelp();
    void StartBombing();
    void StartMeteors();
    int GetBonusBrickCount() const { return m_BonusBrickCount; }
    void StopBonusBricks() { m_BonusBrickCount = 0; }
    // Drops the flak queue and turn, the lightning and the icons.
    void Clear();

private:
    void UpdateBombing(float dt);
    void UpdateLightning(float dt);
    void UpdateMeteors(float dt);
    void UpdateBonusBricks(float dt);
    void UpdateHelp(float dt);
    void ExtendLightning(tHandle brick, std::vector<tHandle>& candidates, float delay);

    cLevel& m_Level;
    std::array<float, kLevelTimers> m_LevelTimers{};
    std::array<float, kModeTimers> m_ModeTimers{};
    float m_NoTimer = 0;
    float m_BombClock = 0, m_MeteorClock = 0;
    float m_BonusBrickClock = 0, m_HelpClock = 0;
    int m_BonusBrickCount = 0;
    int m_FlakTurn = 0;
    std::vector<sLightningLink> m_Lightning;
    std::vector<int> m_Icons;
    // The weapons' ammunition as the host's icons read it (node addresses
    // stay put).
    std::map<int, float> m_AmmoCopies;
};
