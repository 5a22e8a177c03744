// Runs the real program from the game folder, in its own home and runtime
// folders, as a player starts it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/gl_probe.h"
#include "support/tempdir.h"

extern char** environ;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Program : ::testing::Test {
    void SetUp() override {
        // The tests run inside the assembled game folder unless told otherwise.
        const char* dir = std::getenv("VOK_GAME_DIR");
        char cwd[4096] = {};
        gameDir = dir ? dir : getcwd(cwd, sizeof cwd);
        ASSERT_EQ(access((gameDir + "/kolbax2").c_str(), X_OK), 0) << gameDir;
        home = root + "/Alice";  // a capitalised home folder
        std::system(("mkdir -p '" + home + "' && mkdir -m 700 '" + root + "/run'").c_str());
        logPath = home + "/.local/share/tavrel/kolbax2/_log.xml";
    }
    void TearDown() override {
        for (const pid_t pid : running) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Starts the program with a clean environment of its own.
    // The window needs GL: SDL's offscreen driver gives it without a display.
    pid_t Start(std::vector<std::string> args = {}, const char* videoDriver = nullptr) {
        const char* video = videoDriver ? videoDriver : std::getenv("SDL_VIDEODRIVER");
        std::vector<std::string> env = {
            "HOME=" + home,        "XDG_RUNTIME_DIR=" + root + "/run",
            "PATH=/usr/bin:/bin",  std::string("SDL_VIDEODRIVER=") + (video ? video : "offscreen"),
            "ALSOFT_DRIVERS=null",
        };
        // A sanitizer build passes its settings on to the program.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
        args.insert(args.begin(), "./kolbax2");
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, gameDir.c_str());
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, "./kolbax2", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0);
        running.push_back(pid);
        return pid;
    }

    // The game's window needs GL; without it the game cannot run here.
    static bool CanShowWindow() { return vok::test::GlWindowAvailable(); }

    // Waits for the process to end; -1 when it is still running after `seconds`.
    int Wait(pid_t pid, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                running.erase(std::find(running.begin(), running.end(), pid));
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    // Waits until the log shows that the program reached its loop.
    bool WaitForStartup(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            const std::string log = ReadAll(logPath);
            if (log.find("Window<space />system<space />ready...<space />Ok") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    testsupport::cTempDir temp{"vokprog"};
    std::string root = temp.Path();
    std::string gameDir, home, logPath;
    std::vector<pid_t> running;
};

TEST_F(Program, SecondInstanceLeavesAtOnceAndTheFirstKeepsRunning) {
    if (!CanShowWindow()) GTEST_SKIP() << "no GL window can be made here";
    const pid_t first = Start();
    ASSERT_TRUE(WaitForStartup(20));
    const std::string before = ReadAll(logPath);
    // Generous limits: on a loaded machine (or a sanitizer build) start-up
    // and shutdown take seconds.
    EXPECT_EQ(Wait(Start(), 30), 0);
    EXPECT_EQ(Wait(first, 0.2), -1);
    EXPECT_EQ(ReadAll(logPath).substr(0, before.size()), before);  // the log was not replaced
    kill(first, SIGTERM);
    EXPECT_EQ(Wait(first, 30), 0);
}

TEST_F(Program, SignalsEndTheLoopAndTheLogIsComplete) {
    if (!CanShowWindow()) GTEST_SKIP() << "no GL window can be made here";
    for (const int sig : {SIGTERM, SIGINT}) {
        // Options meant for other parts of the game are passed over (the
        // level time without a level changes nothing).
        std::remove(logPath.c_str());
        const pid_t pid = Start({"--level-time", "3", "-format"});
        ASSERT_TRUE(WaitForStartup(20)) << sig;
        kill(pid, sig);
        EXPECT_EQ(Wait(pid, 10), 0) << sig;
        const std::string log = ReadAll(logPath);
        EXPECT_NE(log.find("{AppPath}<space />=<space />" + home + "/.local/share/tavrel/kolbax2"),
                  std::string::npos);
        EXPECT_NE(log.find("{UserPath}<space />=<space />" + home + "/Documents/tavrel/kolbax2"),
                  std::string::npos);
        EXPECT_NE(log.find("User<space />name:<space />"), std::string::npos);
        EXPECT_EQ(log.find("<error>"), std::string::npos);
        const std::string tail = "</stop>\r\n</log>\r\n";
        ASSERT_GE(log.size(), tail.size());
        EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << sig;
    }
}

TEST_F(Program, WithoutAWindowTheProgramEndsWithCodeOne) {
    // SDL's dummy driver has no GL: neither window nor device can be made.
    EXPECT_EQ(Wait(Start({}, "dummy"), 20), 1);
    const std::string log = ReadAll(logPath);
    EXPECT_NE(log.find("CreateWindowEx<space />failed!"), std::string::npos);
    const std::string tail = "</stop>\r\n</log>\r\n";
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
}

// A listener where the running game takes level requests.
struct sLevelListener {
    explicit sLevelListener(const std::string& path) {
        fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
             listen(fd, 1) == 0;
    }
    ~sLevelListener() { close(fd); }
    std::string Receive() {
        const int peer = accept(fd, nullptr, nullptr);
        std::string data;
        char buffer[256];
        for (ssize_t n; peer >= 0 && (n = read(peer, buffer, sizeof buffer)) > 0;) data.append(buffer, n);
        if (peer >= 0) close(peer);
        return data;
    }
    int fd = -1;
    bool ok = false;
};

TEST_F(Program, StartLevelHandsTheLevelToTheRunningGameWithoutWindowOrLock) {
    // Nobody listening, a missing index, an index that is no number.
    EXPECT_EQ(Wait(Start({"--start-level", "alpha", "4"}), 10), 1);
    EXPECT_EQ(Wait(Start({"--start-level", "alpha"}), 10), 2);
    EXPECT_EQ(Wait(Start({"--start-level", "alpha", "4x"}), 10), 2);
    EXPECT_NE(access(logPath.c_str(), F_OK), 0);  // no game started: no log

    if (!CanShowWindow()) GTEST_SKIP() << "no GL window can be made here";
    const pid_t game = Start();
    ASSERT_TRUE(WaitForStartup(20));
    sLevelListener listener(root + "/run/kolbax2-level.sock");
    ASSERT_TRUE(listener.ok);
    const pid_t client = Start({"--start-level", "Theme One", "-3"});
    const std::string message = listener.Receive();
    EXPECT_EQ(Wait(client, 10), 0);
    EXPECT_EQ(message, std::string("KX2L\xFD\xFF\xFF\xFF\x09\x00Theme One", 19));
    kill(game, SIGTERM);
    EXPECT_EQ(Wait(game, 10), 0);
}

}  // namespace
