// The standard mode played to its end headless on the robot fixture theme.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/level/simulate.h"

// Plays levels 0 and 1 of the gates-and-robots fixture theme headless with autoplay, and expects
// each run to start, end with no level state and a won or lost result, within the tick budget.
TEST(ImpactPlaysThrough, AutoplayFinishesEveryFixtureLevelWithGatesAndGroups) {
    const std::string theme = std::string(std::getenv("VOK_TEST_DATA")) + "/themes/robots_gates.lvs";
    for (int level = 0; level < 2; ++level) {
        sSimulation sim;
        sim.theme = theme;
        sim.level = level;
        sim.autoplay = true;
        sSimulationResult result;
        std::string error;
        ASSERT_TRUE(RunSimulation(sim, &result, &error)) << error;
        EXPECT_EQ(result.state, e_LevelNone) << level;
        EXPECT_TRUE(result.result == e_ResultWon || result.result == e_ResultLost) << level;
        // Fewer ticks than the budget shows the level ended by itself instead of being cut off.
        EXPECT_LT(result.ticks, sim.ticks) << level;
    }
}
