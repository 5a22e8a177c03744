// The scroller mode: the level widget "scroller" that plays the levels of
// type scroller. There are no balls: the bat starts armed with the machine
// gun, and formations of bricks enter at the top of the field every two or
// three seconds and glide down a random spline; a formation whose path is
// done keeps sinking. The stage is won by lasting until the level time runs
// out; a brick that reaches the death line ends it early (the formations
// fall away, and the game goes on to the next level all the same).
//
// The level file's bricks are not placed: each brick line is kept, and each
// group names a formation (its brick-line indices). Gate lines are the
// exception: gates stand from the start and break when the stage ends.
//
// States: e_LevelStart (the bat is being born) -> e_LevelPlaying (the
// clock runs, formations enter; e_LevelLostLife keeps it running) ->
// e_LevelFinish, won when the clock ran out (the formation bricks explode
// one every seven ticks, then the bat flies off) or lost when a brick got
// through (the formations fall away, the bat flies off) -> the level clears
// itself, reports to its host with the result won, and is idle.
//
// As the menu background (SetMenuBackground) the clock stands still and
// bricks that reach the bottom vanish, so the stage runs for ever.
#pragma once

#include <string>
#include <vector>

#include "game/level/level.h"

class cScroller : public cLevel {
public:
    // The clock a real start gives (and the menu's preview).
    static constexpr float kStageTime = 80;
    static constexpr float kPreviewTime = 10;
    // Formation bricks whose path is done sink this far each tick.
    static constexpr float kSinkPerTick = 0.2f;

    cScroller();

    eGameType GetGameType() const override { return eGameType::Scroller; }
    void Tick() override;
    void OnInput(int kind, int code) override;
    // The field box is taken from the wall.
    tHandle AddWall(const std::string& outline) override;
    // Keeps the line for the formations; a gate line makes its gate at once
    // (the gate's handle; 0 for every other line).
    tHandle AddBrick(const std::string& line) override;
    // Keeps the formation of brick-line indices (the tokens from the fourth
    // on); the splines are not used. Always 0.
    tHandle AddGroup(const std::string& parameters, const std::vector<std::string>& splines) override;
    // Only "guard", within the balance's cap.
    tHandle AddRobot(const std::string& name) override;
    void Clear() override;
    bool OnStateChange(eLevelState oldState, eLevelState newState) override;

    void SetLevelTime(float seconds) { m_LevelTime = seconds; }
    float GetLevelTime() const { return m_LevelTime; }
    // A random formation enters on a random spline from the top of the
    // field; 1 when the chosen formation has no bricks, else 0.
    int SpawnFormation();
    // The menu shows the stage: the clock stops, bricks at the bottom go.
    void SetMenuBackground(bool on) { m_MenuBackground = on; }
    bool IsMenuBackground() const { return m_MenuBackground; }

    const std::vector<std::string>& GetBrickLines() const { return m_BrickLines; }
    const std::vector<std::vector<int>>& GetFormations() const { return m_Formations; }
    float GetSpawnCountdown() const { return m_SpawnCountdown; }
    // Bricks of formations still in the field.
    int CountFormationBricks();

    // Kept for the whole game, never reset: the finish's pace counter and
    // the velocity of bricks falling away after a lost stage.
    static int s_FinishCounter;
    static vec3 s_FallVelocity;

protected:
    cBrick* MakeBrick(eBrickKind kind) override;

private:
    void TickRunning();
    void DropEmptyFormations();
    void TickWon();
    void TickLost();
    void EndSelf(bool setWon);
    // Whether the brick rides a group that still exists.
    bool InLiveGroup(cObject* brick);

    vec3 m_FieldMin, m_FieldMax;
    std::vector<std::string> m_BrickLines;
    std::vector<std::vector<int>> m_Formations;
    float m_LevelTime = 0;
    float m_SpawnCountdown = 0;
    bool m_MenuBackground = false;
};

// The start a scroller stage gets once built: its clock, and the bat's
// machine gun.
void StartScrollerStage(cScroller& level, float seconds);
