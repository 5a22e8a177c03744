/*
 * Checks cFrameCounter by setting it up, moving it with SetFrame, SetMode and Advance, and
 * comparing the frames, return values and modes it reports.
 */
#include "engine/base/framecounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vok::cFrameCounter;

// Frames seen after each of `steps` advances by one frame period.
std::vector<int> Frames(cFrameCounter& fc, int steps) {
    std::vector<int> seen{fc.GetFrame()};
    for (int i = 0; i < steps; ++i) {
        // At the 10 frames per second the cases use, 0.1 s is exactly one frame period.
        fc.Advance(0.1f);
        seen.push_back(fc.GetFrame());
    }
    return seen;
}

TEST(FrameCounter, ModesStepThroughTheirFrames) {
    struct Case {
        int mode, count, steps;
        std::vector<int> frames;
        int modeAfter;
    } cases[] = {
        {cFrameCounter::e_Forward, 3, 4, {0, 1, 2, 2, 2}, cFrameCounter::e_Stop},
        {cFrameCounter::e_LoopForward, 3, 4, {0, 1, 2, 0, 1}, cFrameCounter::e_LoopForward},
        {cFrameCounter::e_PingPong, 3, 5, {0, 1, 2, 1, 0, 1}, cFrameCounter::e_PingPong},
        {cFrameCounter::e_Stop, 3, 2, {0, 0, 0}, cFrameCounter::e_Stop},
        {cFrameCounter::e_LoopForward,
         1,
         2,
         {0, 0, 0},
         cFrameCounter::e_LoopForward},  // one frame never moves
    };
    for (const Case& c : cases) {
        cFrameCounter fc;
        fc.Setup(c.count, 10.f, c.mode);
        EXPECT_EQ(Frames(fc, c.steps), c.frames) << "mode " << c.mode;
        EXPECT_EQ(fc.GetMode(), c.modeAfter) << "mode " << c.mode;
    }
}

TEST(FrameCounter, BackwardModesWrapOrStopAtZero) {
    cFrameCounter fc;
    fc.Setup(4, 10.f, cFrameCounter::e_Stop);
    fc.SetFrame(1);
    fc.SetMode(cFrameCounter::e_LoopBackward, false);
    // 0.5 s at 10 fps is five periods, which Advance returns; from frame 1 over four frames that
    // runs 1, 0, 3, 2, 1, 0.
    EXPECT_EQ(fc.Advance(0.5f), 5);
    EXPECT_EQ(fc.GetFrame(), 0);

    fc.SetFrame(3);
    fc.SetMode(cFrameCounter::e_Backward, true);  // reset steps back one frame
    EXPECT_EQ(fc.GetFrame(), 2);
    // Five periods from frame 2 reach 0 after two; the counter stays there and switches itself to
    // e_Stop.
    fc.Advance(0.5f);
    EXPECT_EQ(fc.GetFrame(), 0);
    EXPECT_EQ(fc.GetMode(), cFrameCounter::e_Stop);
}

TEST(FrameCounter, TimeCarriesOverBetweenAdvances) {
    cFrameCounter fc;
    fc.Setup(10, 4.f, cFrameCounter::e_LoopForward);  // 0.25 s per frame
    EXPECT_EQ(fc.Advance(0.2f), 0);
    EXPECT_EQ(fc.Advance(0.2f), 1);  // 0.4 s: one frame, 0.15 s kept
    // 0.15 s with the 0.15 s kept is 0.3 s: one more period, with 0.05 s left.
    EXPECT_EQ(fc.Advance(0.15f), 1);
    EXPECT_EQ(fc.GetFrame(), 2);

    fc.SetMode(9, false);  // unknown modes are stored and do nothing else
    EXPECT_EQ(fc.GetFrame(), 2);
    // 1 s at 4 fps is four periods, and Advance still counts them, though the frame does not move.
    EXPECT_EQ(fc.Advance(1.f), 4);
    EXPECT_EQ(fc.GetFrame(), 2);
}

}  // namespace
