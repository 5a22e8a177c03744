/*
 * Counts up a won level's results on screen. cStatisticsCount keeps one tween per number and walks
 * through eStatisticsPhase in order. Start loads the input and works out the final score, Step
 * advances the current phase's tween and moves on once it has arrived, and Finish sets every
 * number to its end. cStatisticsWF::Open builds the input from the level's statistics and the
 * player, and each timer message steps the count. Refresh then copies the count into the labels,
 * writes the running total into the player's score, moves the bar towards the next upgrade point
 * and plays the sounds. Hiding the window leaves the final score in the player.
 */
#include "game/app/screen_statistics.h"

#include <algorithm>
#include <cstdio>

#include "engine/gui/controls.h"
#include "engine/gui/gui.h"
#include "engine/sound/soundmanager.h"
#include "game/app/kolbax.h"

namespace {

// Every count takes about this long, unless it is empty; the robots count
// one by one.
constexpr float kCountSeconds = 1.5f;
// The robots count at a fixed rate, so 24 robots take 3 seconds; the other counts take
// kCountSeconds whatever their size.
constexpr float kRobotsPerSecond = 8;
// The rates of empty counts (they arrive at once).
constexpr float kEmptyScoreRate = 3000, kEmptyTimeRate = 20, kEmptyBonusRate = 20, kEmptyBrickRate = 100;

void Count(vok::cTween* counter, float from, float to, float rate) {
    counter->Reset(from);
    counter->rate = rate;
    counter->SetTarget(to);
}

// A span of 300 counts at 200 per second, which takes 1.5 seconds. A span of zero or below gets
// the fast rate given for empty counts.
float RateFor(float span, float empty) { return span > 0 ? span / kCountSeconds : empty; }

// Each of these labels is required when the window is created.
const char* const kLabels[] = {"lbLevel",       "lbTotalScore",      "lbRobotsDestroyed", "lbBonusCatched",
                               "lbPlayingTime", "lbBricksDestroyed", "lbUpgradePoints"};

}  // namespace

// ---------------------------------------------------------------------------
// The count

void cStatisticsCount::Start(const sStatisticsInput& input) {
    m_In = input;
    // Only the score the level brought is counted; the score tween runs from startScore to score.
    const float gained = static_cast<float>(input.score - input.startScore);
    Count(&m_Score, static_cast<float>(input.startScore), static_cast<float>(input.score),
          RateFor(gained, kEmptyScoreRate));
    Count(&m_Time, 0, input.time, RateFor(input.time, kEmptyTimeRate));
    Count(&m_Robots, 0, static_cast<float>(input.robots), kRobotsPerSecond);
    Count(&m_Bonuses, 0, static_cast<float>(input.bonuses),
          RateFor(static_cast<float>(input.bonuses), kEmptyBonusRate));
    Count(&m_Bricks, 0, static_cast<float>(input.bricks),
          RateFor(static_cast<float>(input.bricks), kEmptyBrickRate));
    // The base starts at the level's end score; the robots' and bonuses' points join it as their
    // phases arrive.
    m_Base = input.score;
    // Example: score 1000, 5 robots at 50 and 2 bonuses at 100 give 1000 + 250 + 200 = 1450.
    m_Final = input.score + input.robots * input.scoreForRobot + input.bonuses * input.scoreForBonus;
    m_Phase = eStatisticsPhase::Score;
}

vok::cTween* cStatisticsCount::Current() {
    switch (m_Phase) {
        case eStatisticsPhase::Score:
            return &m_Score;
        case eStatisticsPhase::Time:
            return &m_Time;
        case eStatisticsPhase::Robots:
            return &m_Robots;
        case eStatisticsPhase::Bonuses:
            return &m_Bonuses;
        case eStatisticsPhase::Bricks:
            return &m_Bricks;
        default:
            // Done has no counter, so Step does nothing after the last phase.
            return nullptr;
    }
}

void cStatisticsCount::Step(float seconds) {
    vok::cTween* counter = Current();
    if (!counter) return;
    // A running tween only advances. The step that finds it arrived only hands over, so each phase
    // change takes one extra step.
    if (counter->IsRunning()) {
        counter->Advance(seconds);
        return;
    }
    // Arrived: the points counted go into the base, and the next phase begins.
    if (m_Phase == eStatisticsPhase::Robots) m_Base += m_In.robots * m_In.scoreForRobot;
    if (m_Phase == eStatisticsPhase::Bonuses) m_Base += m_In.bonuses * m_In.scoreForBonus;
    // Moves to the next enumerator in declaration order, so Bricks is followed by Done.
    m_Phase = static_cast<eStatisticsPhase>(static_cast<int>(m_Phase) + 1);
}

void cStatisticsCount::Finish() {
    for (vok::cTween* counter : {&m_Score, &m_Time, &m_Robots, &m_Bonuses, &m_Bricks})
        counter->Reset(counter->target);
    // With m_Base at the final score and the phase at Done, GetTotal returns the final score.
    m_Base = m_Final;
    m_Phase = eStatisticsPhase::Done;
}

int cStatisticsCount::GetTotal() const {
    // In the Score phase the total is the score tween itself, and in the Time phase it is the
    // base. Robots adds the robots counted so far: base 1000 with 3 robots at 50 gives 1150.
    // Bricks and Done return the base, which by then holds every point.
    switch (m_Phase) {
        case eStatisticsPhase::Score:
            return static_cast<int>(m_Score.current);
        case eStatisticsPhase::Robots:
            return m_Base + GetRobots() * m_In.scoreForRobot;
        case eStatisticsPhase::Bonuses:
            return m_Base + GetBonuses() * m_In.scoreForBonus;
        default:
            return m_Base;
    }
}

std::string FormatPlayingTime(int seconds) {
    char text[32];
    // 125 seconds gives "2:05"; the minutes are not padded.
    std::snprintf(text, sizeof text, "%i:%02i", seconds / 60, seconds % 60);
    return text;
}

// ---------------------------------------------------------------------------
// The screen

cStatisticsWF::cStatisticsWF() = default;
cStatisticsWF::~cStatisticsWF() = default;

bool cStatisticsWF::Change(vok::cWindow* window, const char* name, const std::string& text) {
    auto* label = FindCtrl<vok::cLabelCtrl>(window, name);
    // A missing label or an unchanged text returns false, so callers play a sound only on a real
    // change.
    if (!label || label->GetText() == text) return false;
    label->SetText(text);
    return true;
}

int cStatisticsWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    if (message == vok::e_wndAfterCreate) {
        bool found = FindCtrl<vok::cProgressBarSysCtrl>(window, "pbScore") != nullptr;
        for (const char* name : kLabels) found = found && FindCtrl<vok::cLabelCtrl>(window, name);
        if (!found) Fail(window, "wndAfterCreate");
        // The sounds exist only with a sound manager, and every use checks them for null.
        if (vok::g_SoundManager) {
            m_ScoreSound = std::make_unique<vok::cSound>("score_add");
            m_NumberSound = std::make_unique<vok::cSound>("number_add");
        }
    }
    // A count that never started keeps a final score of 0 and leaves the player's score untouched.
    if (message == vok::e_wndHideImmediately && g_Kolbax && g_Kolbax->GetCurrentPlayer() &&
        m_Count.GetFinalScore() > 0)
        g_Kolbax->GetCurrentPlayer()->m_Score = m_Count.GetFinalScore();
    // The sounds are released with the window.
    if (message == vok::e_wndDestroy) m_ScoreSound.reset(), m_NumberSound.reset();
    if (IsActive() && g_Kolbax) {
        switch (message) {
            case vok::e_wndShow:
                Open(window);
                break;
            case vok::e_wndTimer:
                // The timer message carries the time passed, which advances the count before the
                // labels are refreshed.
                m_Count.Step(vok::cGUI::ParamToTime(p1));
                Refresh(window);
                break;
            case vok::e_wndKeyDown:
            case vok::e_wndLButtonDown:
                // The first press while counting shows the end results; a press after that closes
                // the window.
                if (m_Count.IsDone())
                    window->GetManager()->HideWindow(window->GetName());
                else
                    m_Count.Finish();
                break;
            case vok::e_ntfClicked:
                if (IsControl(window, p2, "btOk")) window->GetManager()->HideWindow(window->GetName());
                break;
            default:
                break;
        }
    }
    return cBaseWF::Call(window, message, p1, p2);
}

void cStatisticsWF::Open(vok::cWindow* window) {
    const sLevelStatistics& level = g_Kolbax->GetStatistics();
    cPlayer* player = g_Kolbax->GetCurrentPlayer();
    const cBalance& balance = g_Kolbax->gb();
    sStatisticsInput input;
    input.startScore = level.startScore;
    // Without a player the score equals startScore, so the level adds no score to count.
    input.score = player ? player->m_Score : level.startScore;
    input.time = level.time;
    input.robots = level.robots;
    input.bonuses = level.bonuses;
    input.bricks = level.bricks;
    input.scoreForRobot = balance.nScoreForRobot;
    input.scoreForBonus = balance.nScoreForBonus;
    m_Count.Start(input);
    SetControlText(window, "lbLevel", std::to_string(level.level + 1));
    const int points =
        player ? player->GetEarnedPoints(balance.arrNextRPG, level.startScore) - player->GetSpentPoints() : 0;
    SetControlText(window, "lbUpgradePoints", std::to_string(std::max(0, points)));
    if (auto* bar = FindCtrl<vok::cProgressBarSysCtrl>(window, "pbScore")) bar->SetValue(0);
    // The labels start where the count starts, without a sound.
    SetControlText(window, "lbTotalScore", std::to_string(m_Count.GetTotal()));
    SetControlText(window, "lbPlayingTime", FormatPlayingTime(0));
    for (const char* name : {"lbRobotsDestroyed", "lbBonusCatched", "lbBricksDestroyed"})
        SetControlText(window, name, "0");
}

void cStatisticsWF::Refresh(vok::cWindow* window) {
    cPlayer* player = g_Kolbax->GetCurrentPlayer();
    const std::vector<int>& thresholds = g_Kolbax->gb().arrNextRPG;
    const int total = m_Count.GetTotal();
    // Everything in this block runs only when the total shown changes.
    if (Change(window, "lbTotalScore", std::to_string(total))) {
        if (m_ScoreSound) m_ScoreSound->Play(true);
        if (player) {
            // The running total is written into the player, so the player's score grows while it
            // counts.
            player->m_Score = total;
            const int earned = player->GetEarnedPoints(thresholds, total);
            // The thresholds around the current point: with thresholds 1000 and 2000 and a total
            // of 1250, progress is 250 / 1000 = 0.25. A total outside that range gives 0.
            const int from = cPlayer::GetPointThreshold(thresholds, earned),
                      to = cPlayer::GetPointThreshold(thresholds, earned + 1);
            const float progress = from < to && from <= total && total < to
                                       ? static_cast<float>(total - from) / static_cast<float>(to - from)
                                       : 0.f;
            auto* bar = FindCtrl<vok::cProgressBarSysCtrl>(window, "pbScore");
            if (bar && bar->GetValue() != progress) bar->SetValue(progress);
            // A changed points label means a new point was earned and plays the "life" sound.
            if (Change(window, "lbUpgradePoints",
                       std::to_string(std::max(0, earned - player->GetSpentPoints()))))
                g_Kolbax->PlaySound("life");
        }
    }
    bool ticked = Change(window, "lbPlayingTime", FormatPlayingTime(m_Count.GetSeconds()));
    // Change is on the left of the ||, so every label updates even after an earlier one has
    // changed. At most one tick plays per refresh.
    ticked = Change(window, "lbRobotsDestroyed", std::to_string(m_Count.GetRobots())) || ticked;
    ticked = Change(window, "lbBonusCatched", std::to_string(m_Count.GetBonuses())) || ticked;
    ticked = Change(window, "lbBricksDestroyed", std::to_string(m_Count.GetBricks())) || ticked;
    if (ticked && m_NumberSound) m_NumberSound->Play(true);
}
