// The level hand-over end to end: a running game receives a theme and a
// level index from a second process (the program started with
// --start-level), starts that level, and refuses names that are not plain
// theme names and indices outside the theme.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

class Handover : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_Home / "run");
        fs::permissions(m_Home / "run", fs::perms::owner_all);
    }
    void TearDown() override {
        if (m_Game > 0) {
            kill(m_Game, SIGKILL);
            waitpid(m_Game, nullptr, 0);
        }
    }

    void SetEnvironment() const {
        const std::string h = m_Home.string();
        setenv("HOME", h.c_str(), 1);
        setenv("XDG_DATA_HOME", (h + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (h + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (h + "/run").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }

    void StartGame() {
        m_Game = fork();
        if (m_Game == 0) {
            SetEnvironment();
            const std::string out = (m_Home / "game.txt").string();
            freopen(out.c_str(), "w", stdout);
            freopen(out.c_str(), "a", stderr);
            execl("./kolbax2", "kolbax2", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // Exit code of "./kolbax2 --start-level <theme> <index>" beside the game.
    int Send(const std::string& theme, const std::string& index) const {
        const std::string h = m_Home.string();
        const std::string command = "env XDG_RUNTIME_DIR=" + h + "/run timeout 30 ./kolbax2 --start-level '" +
                                    theme + "' " + index + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Log() const {
        std::ifstream in(m_Home / "data/tavrel/kolbax2/_log.xml");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool WaitForLog(const std::string& part, double seconds) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (Log().find(part) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    testsupport::cTempDir m_Temp{"vokhand"};
    fs::path m_Home = m_Temp.Path();
    pid_t m_Game = -1;
};

TEST_F(Handover, RunningGameStartsTheHandedLevelAndRefusesBadRequests) {
    StartGame();
    ASSERT_TRUE(WaitForLog("Game<space />initialization<space />complete", 120)) << Log().substr(0, 3000);

    EXPECT_EQ(Send("aurora", "2"), 0);
    EXPECT_TRUE(WaitForLog("(2)<space />from<space />theme<space />&apos;aurora&apos;", 20));
    // The level maker's tools are on for the handed level.
    EXPECT_TRUE(WaitForLog("Cheat<space />mode<space />on", 5));

    // Handed over, then refused by the game with a warning each.
    EXPECT_EQ(Send("../aurora", "1"), 0);
    EXPECT_TRUE(WaitForLog("&apos;../aurora&apos;<space />refused", 20));
    EXPECT_EQ(Send("theme/aurora", "1"), 0);
    EXPECT_TRUE(WaitForLog("&apos;theme/aurora&apos;<space />refused", 20));
    EXPECT_EQ(Send("aurora", "99"), 0);
    EXPECT_TRUE(WaitForLog("Level<space />99<space />is<space />not<space />in<space />theme", 20));
    // Nothing but the good request started a level.
    EXPECT_EQ(Log().find("(1)<space />from<space />theme"), std::string::npos);

    kill(m_Game, SIGTERM);
    int status = 0;
    waitpid(m_Game, &status, 0);
    m_Game = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
