// The standard game mode: the level widget "impact" that plays every level
// that is not a scroller. On top of the level it counts the balls in play
// and the bricks still to be destroyed and runs the state machine:
//
//   e_LevelStart: a ball waits on the bat; the level plays once the bat lives
//   e_LevelPlaying: no counting brick left -> finish, won
//   e_LevelLostLife: the last ball fell; a life is taken, the bat glides
//     back to the centre, then start again, or finish lost without lives
//   e_LevelFinish: won -> the bat flies away, lost -> the bat crashes; then
//     the level clears itself, reports to its host (EndLevel) and is idle
//     (e_LevelNone).
#pragma once

#include "game/level/level.h"

class cImpact : public cLevel {
public:
    cImpact();

    eGameType GetGameType() const override { return eGameType::Standard; }
    void Tick() override;
    tHandle AddBall(const std::string& mode) override;
    tHandle AddBrick(const std::string& line) override;
    void Clear() override;
    bool OnObjectDestroyed(cObject* object) override;
    bool OnStateChange(eLevelState oldState, eLevelState newState) override;
    tHandle PickRandomBrick() override;
    // "provider", "repairer", "guard" or "kamikaze", within the balance's
    // caps; 0 when none is made (and in the finish state).
    tHandle AddRobot(const std::string& name) override;
    // The level's input, then the cheat keys (cheat mode only): Shift held
    // while typing digits, then released, gives the bonus of that number;
    // Delete destroys every boss on a boss level, else every brick that
    // collides.
    void OnInput(int kind, int code) override;
    std::vector<sDebugLine> GetDebugLines() override;
    static constexpr int kKeyLeftShift = 42, kKeyRightShift = 54, kKeyDelete = 211;

    // ---- Bonuses of the standard mode: the rows of the bonus table
    // (bonuseffects.h) that the mode applies on top of the level's ----
    // The base's Update, then (playing only) the mode's bonus timers, bonus
    // bricks and help shots.
    void Update(float dt) override;
    bool OnBonus(int kind) override;
    bool OnBonusEnd(int kind) override;
    // The timers the mode keeps (kinds 8, 15, 25, 27, 29, 33 and 35; a
    // dummy for other kinds).
    float& ModeTimer(int kind) { return GetBonusEffects().Timer(kind, e_BonusTimerMode); }
    int GetBonusBrickCount() { return GetBonusEffects().GetBonusBrickCount(); }

    // Bricks outside the field wall neither collide nor count.
    void DropOutsideBricks();
    int GetBrickCount() const { return m_BrickCount; }
    int GetBallCount() const { return m_BallCount; }

    // Seconds the bat has been flying away, and seconds since the last hint
    // shot at one of the last few bricks; both kept game-wide.
    static float s_FinishClock;
    static float s_HintClock;
    // With this many counting bricks left or fewer the flaks give hints.
    static constexpr int kHintBricks = 5;
    static constexpr float kHintTime = 7;

protected:
    cBrick* MakeBrick(eBrickKind kind) override;

private:
    void TickPlaying();
    tHandle AddProvider();
    tHandle AddRepairer();
    void TickLostLife();
    void TickFinish();
    void EndSelf();

    void DestroyAllForCheat();

    int m_BrickCount = 0;
    int m_BallCount = 0;
    std::string m_CheatDigits;
};
