// The headless simulator as a user runs it: build/game/kolbax2 --simulate.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

struct sRun {
    int code = -1;
    std::string out;
};

class SimulateTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* game = std::getenv("VOK_GAME_DIR");
        const char* data = std::getenv("VOK_TEST_DATA");
        ASSERT_TRUE(game && data);
        m_Program = std::string(game) + "/kolbax2";
        m_Tiny = std::string(data) + "/themes/tiny.lvs";
        fs::create_directories(m_Temp / "home");
    }

    // Runs the program with its home folders in a fresh temporary folder.
    sRun Run(const std::string& args) {
        const std::string home = (m_Temp / "home").string();
        const std::string cmd = "HOME='" + home + "' XDG_DATA_HOME='" + home + "/data' XDG_CONFIG_HOME='" +
                                home + "/config' '" + m_Program + "' --simulate " + args + " 2>/dev/null";
        sRun run;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return run;
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) run.out += buf;
        const int status = ::pclose(p);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    // A file in the temporary folder; its path.
    std::string Write(const char* name, const std::string& text) {
        const fs::path path = m_Temp / name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        return path.string();
    }
    static int Field(const std::string& json, const std::string& name) {
        const size_t at = json.find("\"" + name + "\":");
        return at == std::string::npos ? -999 : std::atoi(json.c_str() + at + name.size() + 3);
    }

    std::string m_Program, m_Tiny;
    testsupport::cTempDir m_TempDir{"kolbax2-sim-"};
    fs::path m_Temp = m_TempDir.Path();
};

TEST_F(SimulateTest, AutoplayWinsTheTinyLevelsWithinBoundedTicks) {
    for (int level : {0, 1}) {
        const sRun run =
            Run("'" + m_Tiny + "' " + std::to_string(level) + " --autoplay --seed 42 --ticks 5400");
        ASSERT_EQ(run.code, 0) << run.out;
        EXPECT_EQ(Field(run.out, "result"), 2) << run.out;
        EXPECT_EQ(Field(run.out, "state"), -1) << run.out;
        EXPECT_EQ(Field(run.out, "bricks"), 0) << run.out;
        EXPECT_LT(Field(run.out, "ticks"), 5400) << run.out;
        EXPECT_EQ(run.out.find("\"theme\":\"tiny\""), 1u) << run.out;
        EXPECT_EQ(run.out.back(), '\n');
    }
    // Nothing went to the user's folders.
    EXPECT_TRUE(fs::is_empty(m_Temp / "home"));
}

TEST_F(SimulateTest, SameSeedAndInputGiveTheSameLineAndReplayReproducesIt) {
    const std::string record = (m_Temp / "run.txt").string();
    const std::string args = "'" + m_Tiny + "' 1 --autoplay --seed 7 --ticks 3000";
    const sRun first = Run(args + " --record '" + record + "'");
    const sRun second = Run(args);
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(first.out, second.out);
    ASSERT_TRUE(fs::exists(record));
    const sRun replay = Run("'" + m_Tiny + "' 1 --replay '" + record + "'");
    EXPECT_EQ(replay.out, first.out);
    EXPECT_EQ(Run("'" + m_Tiny + "' 1 --replay '" + record + "'").out, first.out);
    // Without input the ball stays on the bat until the ticks run out.
    const sRun idle = Run("'" + m_Tiny + "' 0 --seed 7 --ticks 90");
    EXPECT_EQ(Field(idle.out, "ticks"), 90);
    EXPECT_EQ(Field(idle.out, "state"), 1);
    EXPECT_EQ(Field(idle.out, "balls"), 1);
    EXPECT_EQ(Field(idle.out, "bricks"), 3);
}

// The first theme's boss levels (8, 9) and scroller stages (10, 11): the
// bot wins them and lasts the stages' whole clock; a bat that never moves loses a boss level (the boss's
// charges and bombs take its lives) instead of the level running for ever.
TEST_F(SimulateTest, AutoplayWinsTheBossAndScrollerLevelsAndAPassiveBatLosesABossLevel) {
    for (int level : {8, 9, 10, 11})
        for (int seed : {1, 2, 3}) {
            const sRun run = Run("aurora " + std::to_string(level) + " --autoplay --seed " + std::to_string(seed));
            ASSERT_EQ(run.code, 0) << run.out;
            EXPECT_EQ(Field(run.out, "result"), 2) << run.out;
            EXPECT_EQ(Field(run.out, "state"), -1) << run.out;
            EXPECT_GT(Field(run.out, "lives"), 0) << run.out;
            if (level < 10) continue;
            // A stage ends won either way; only one that no brick got
            // through still runs just before its 80 s are up.
            const sRun early = Run("aurora " + std::to_string(level) + " --autoplay --seed " +
                                   std::to_string(seed) + " --ticks 2390");
            EXPECT_EQ(Field(early.out, "state"), 1) << early.out;
        }
    for (int level : {8, 9}) {
        const sRun run = Run("aurora " + std::to_string(level) + " --seed 1 --ticks 20000");
        ASSERT_EQ(run.code, 0) << run.out;
        EXPECT_EQ(Field(run.out, "result"), 3) << run.out;
        EXPECT_EQ(Field(run.out, "state"), -1) << run.out;
        EXPECT_EQ(Field(run.out, "lives"), 0) << run.out;
        EXPECT_LT(Field(run.out, "ticks"), 20000) << run.out;
    }
}

// Runs that once ran for ever. In the first theme's eighth level a
// provider's cargo destroyed on its way out of a gate was rebuilt later
// inside that gate, where no ball reaches it (seeds 8, 27, 33). In the
// foundry's Meltdown the locks sealed the key under the core and the
// repairers kept mending the way in; in the reef's Wreck the last bricks
// sat in a corner of the hold that no hatch led to; in the Abyss the
// repairers mended the deep-water bricks under their gates faster than the
// ball wore them down. Each ends now, well within the ticks a stall would
// run to.
TEST_F(SimulateTest, LevelsThatOnceStalledEnd) {
    const struct {
        const char* level;
        int ticks;  // at most
    } kRuns[] = {{"aurora 7 --seed 8", 12000},
                 {"aurora 7 --seed 27", 12000},
                 {"aurora 7 --seed 33", 12000},
                 {"foundry 11 --seed 7", 12000},
                 {"reef 4 --seed 1", 16000},
                 {"reef 10 --seed 112", 12000}};
    for (const auto& c : kRuns) {
        const sRun run = Run(std::string(c.level) + " --autoplay --ticks 20000");
        ASSERT_EQ(run.code, 0) << run.out;
        EXPECT_EQ(Field(run.out, "state"), -1) << run.out;
        EXPECT_EQ(Field(run.out, "result"), 2) << run.out;
        EXPECT_LT(Field(run.out, "ticks"), c.ticks) << run.out;
    }
}

// Runs the bot once lost, every life to a kamikaze diving onto the bat
// (Night patrol, Abyss): it now steps aside from a diving kamikaze as it
// does from a boss, and keeps every life.
TEST_F(SimulateTest, AutoplayStepsAsideFromDivingKamikazes) {
    for (const char* level : {"aurora 7 --seed 6", "aurora 7 --seed 44", "reef 10 --seed 49", "reef 10 --seed 105"}) {
        const sRun run = Run(std::string(level) + " --autoplay");
        ASSERT_EQ(run.code, 0) << run.out;
        EXPECT_EQ(Field(run.out, "result"), 2) << run.out;
        EXPECT_GE(Field(run.out, "lives"), 3) << run.out;  // the three it starts with, or more
    }
}

TEST_F(SimulateTest, BadArgumentsAndUnknownLevelsFailWithCodeTwo) {
    const std::string cases[] = {
        "",                            // nothing to run
        "'" + m_Tiny + "'",            // no level
        "'" + m_Tiny + "' x",          // level not a number
        "'" + m_Tiny + "' 9",          // no such level
        "no_such_theme 0",             // unknown theme
        "'" + m_Tiny + "' 0 --seed",   // option without value
        "'" + m_Tiny + "' 0 --bogus",  // unknown option
        "'" + m_Tiny + "' 0 --replay /nonexistent/run.txt",
        "/dev/zero 0",                                  // no regular file
        "'" + m_Tiny + "' 0 --replay /dev/zero",        // no regular file
        "'" + m_Tiny + "' 0 --replay '" + Write("huge.rec", "kolbax2-input 1\nticks 2147483647\n") + "'",
        "'" + Write("empty.lvs", "meshes{\nbrick\n}\ntextu2es{\nmoss\n}\nlevel{\nname=x\nbricks{\n"
                                 "0,40,0,0,0,255,0,1,0\n}\n}\n") + "' 0",  // no brick to destroy
    };
    for (const std::string& args : cases) {
        const sRun run = Run(args);
        EXPECT_EQ(run.code, 2) << args;
        EXPECT_TRUE(run.out.empty()) << args;
    }
}

}  // namespace
