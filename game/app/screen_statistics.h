// The results of a won level ("statistics"): the level's number, the total
// score, the playing time, the robots destroyed, the bonuses caught and the
// bricks destroyed, the upgrade points to spend and a bar towards the next
// point. The results count up one after the other (cStatisticsCount): the
// score the level brought, the time, then the robots and the bonuses, each
// adding its points to the total (and to the player's score), then the
// bricks. Every number that changes ticks audibly; a new upgrade point
// chimes.
//
// A key or a mouse press while the numbers count shows the final results
// at once; a second press (or "btOk") closes the screen, and closing it
// leads on to the upgrades or the next level. The player's score is the
// final score when the screen has closed.
//
// Controls: labels "lbLevel", "lbTotalScore", "lbRobotsDestroyed",
// "lbBonusCatched", "lbPlayingTime", "lbBricksDestroyed", "lbUpgradePoints"
// and the bar "pbScore", all required; the button "btOk".
#pragma once

#include <memory>
#include <string>

#include "engine/base/tween.h"
#include "game/app/screen_base.h"

namespace vok {
class cSound;
}

// The phases of the count, in order; each starts when the one before has
// arrived.
enum class eStatisticsPhase : int { Score, Time, Robots, Bonuses, Bricks, Done };

// What a level brought.
struct sStatisticsInput {
    int startScore = 0;  // the player's score when the level began
    int score = 0;       // ... and when it ended
    float time = 0;      // seconds played
    int robots = 0, bonuses = 0, bricks = 0;
    int scoreForRobot = 0, scoreForBonus = 0;  // points added per robot and bonus
};

// The numbers the statistics screen shows while it counts.
class cStatisticsCount {
public:
    void Start(const sStatisticsInput& input);
    // Counts on; a phase that arrives hands over to the next on the next step.
    void Step(float seconds);
    // Every number at its end, the total at the final score.
    void Finish();

    eStatisticsPhase GetPhase() const { return m_Phase; }
    bool IsDone() const { return m_Phase == eStatisticsPhase::Done; }
    int GetTotal() const;
    // The score with the robots' and bonuses' points added.
    int GetFinalScore() const { return m_Final; }
    int GetSeconds() const { return static_cast<int>(m_Time.current); }
    int GetRobots() const { return static_cast<int>(m_Robots.current); }
    int GetBonuses() const { return static_cast<int>(m_Bonuses.current); }
    int GetBricks() const { return static_cast<int>(m_Bricks.current); }

private:
    vok::cTween* Current();

    sStatisticsInput m_In;
    vok::cTween m_Score, m_Time, m_Robots, m_Bonuses, m_Bricks;
    int m_Base = 0;  // the total before the robots or bonuses being counted
    int m_Final = 0;
    eStatisticsPhase m_Phase = eStatisticsPhase::Done;
};

// "m:ss".
std::string FormatPlayingTime(int seconds);

class cStatisticsWF : public cBaseWF {
public:
    cStatisticsWF();
    ~cStatisticsWF() override;
    int Call(vok::cWindow* window, int message, int p1, int p2) override;

    const cStatisticsCount& GetCount() const { return m_Count; }

private:
    void Open(vok::cWindow* window);
    void Refresh(vok::cWindow* window);
    // Sets a label; true when its text changed.
    static bool Change(vok::cWindow* window, const char* name, const std::string& text);

    cStatisticsCount m_Count;
    std::unique_ptr<vok::cSound> m_ScoreSound, m_NumberSound;
};
