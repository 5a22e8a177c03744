// The real program started on a level: splash, loading queue, resource
// index and the level, then the level ends and its result is the exit code.
// Runs on SDL's offscreen driver in private home folders.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_Home / "run");
        fs::permissions(m_Home / "run", fs::perms::owner_all);
    }

    // Exit code of "./kolbax2 <args>"; -1 when it did not end normally.
    int Run(const std::string& args) {
        const std::string h = m_Home.string();
        const std::string command = "env HOME=" + h + " XDG_DATA_HOME=" + h + "/data XDG_CONFIG_HOME=" + h +
                                    "/config XDG_RUNTIME_DIR=" + h + "/run SDL_VIDEODRIVER=offscreen " +
                                    "ALSOFT_DRIVERS=null timeout 120 ./kolbax2 " + args + " >" + h +
                                    "/out.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Log() const {
        std::ifstream in(m_Home / "data/tavrel/kolbax2/_log.xml");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    testsupport::cTempDir m_Temp{"vokshell"};
    fs::path m_Home = m_Temp.Path();
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(ProgramRun, GivenLevelRunsAndItsResultIsTheExitCode) {
    EXPECT_EQ(Run("--level aurora 0 --level-time 1"), 1);  // the time limit aborts the level
    const std::string log = Log();
    // Log lines keep their words apart with markup for the blanks.
    EXPECT_TRUE(Has(log, "Start<space />loading")) << log.substr(0, 2000);
    EXPECT_TRUE(Has(log, "Parse<space />resources"));
    EXPECT_TRUE(Has(log, "Start<space />level<space />&apos;"));
    EXPECT_TRUE(Has(log, "ended<space />with<space />result<space />1"));
    EXPECT_FALSE(Has(log, "sound<space />not<space />loaded"));
    EXPECT_FALSE(Has(log, "unusable<space />sound"));
}

TEST_F(ProgramRun, UnknownLevelEndsWithCodeFour) {
    EXPECT_EQ(Run("--level aurora 999"), 4);
    EXPECT_EQ(Run("--level aurora"), 4);  // malformed: no level to play
}

TEST_F(ProgramRun, HelpPrintsTheOptionsAndStartsNoGame) {
    EXPECT_EQ(Run("--help"), 0);
    std::ifstream in(m_Home / "out.txt");
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Has(out, "usage: kolbax2")) << out;
    EXPECT_TRUE(Has(out, "--level THEME INDEX"));
    EXPECT_FALSE(fs::exists(m_Home / "data/tavrel/kolbax2/_log.xml")) << "the game itself did not start";
}

}  // namespace
