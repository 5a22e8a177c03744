/*
 * Tests the level hand-over, in which another process asks the running game over a Unix socket to
 * start a level of a theme. The fixture points the static path at a temp folder with one two-level
 * theme, loads it, opens a cHandoverServer and gives cLevelHandover a start function that records
 * its calls. Clients send with SendStartLevel, or with SendRaw for hand-made bytes, sometimes from
 * a forked child. Each Frame runs one handover.Update against the server and returns what it wrote
 * to stderr, where refusals and warnings appear.
 */
#include "game/level/handover.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/paths.h"
#include "game/level/theme.h"
#include "support/tempdir.h"

namespace {

using Started = std::vector<std::pair<std::string, int>>;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Connects and sends raw bytes the way a foreign client might.
void SendRaw(const std::string& path, const std::string& bytes) {
    // The bytes go out exactly as given, with no encoding, so the server's handling of malformed
    // input can be driven directly.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // MSG_NOSIGNAL makes a peer that has closed give an error from send instead of a SIGPIPE that
    // would end the test process.
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

// Runs `body` in a child process and returns its exit code.
template <typename F>
int InChild(F body) {
    // The child leaves through _exit with the body's value, so it skips the exit handlers and test
    // teardown it inherited; a child ended by a signal yields -1.
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A game with the theme "meadow" (two levels), a listening server and the
// hand-over with a start function that records what it is asked to start.
struct Handover : ::testing::Test {
    void SetUp() override {
        // The theme registry reads from the global static path, so it is redirected to the temp
        // root here and restored in TearDown.
        saved = vok::g_StaticPath;
        vok::g_StaticPath = root;
        mkdir((root + "/theme").c_str(), 0700);
        // Two level blocks make indices 0 and 1 valid, so 2, -1 and INT_MAX fall outside the
        // theme.
        std::ofstream(root + "/theme/meadow.lvs") << "level{\nname=one\n}\nlevel{\nname=two\n}\n";
        themes.LoadThemes();
        // Requests are acted on only once loading is marked finished; one test clears this to see
        // them ignored.
        handover.SetLoadingFinished(true);
        handover.SetStartFunction([this](const std::string& theme, int index) {
            started.emplace_back(theme, index);
            return 0;
        });
        socketPath = root + "/link.sock";
        // A failed Open stops the test here, before any request is sent.
        ASSERT_TRUE(server.Open(socketPath));
    }
    void TearDown() override {
        server.Close();
        vok::g_StaticPath = saved;
    }
    // One frame of the game; returns what it logged.
    std::string Frame() {
        testing::internal::CaptureStderr();
        handover.Update(server);
        return testing::internal::GetCapturedStderr();
    }

    // Members are built in declaration order: temp before root, which reads its path, and themes
    // before handover, which is given it.
    testsupport::cTempDir temp{"voklink"};
    std::string root = temp.Path();
    std::string saved, socketPath;
    cThemeRegistry themes;
    cLevelHandover handover{themes};
    cHandoverServer server;
    Started started;
};

TEST_F(Handover, RequestFromAnotherProcessReloadsTheThemeAndStartsTheLevel) {
    // The request crosses a real process boundary; the child's exit code is the int value of
    // SendStartLevel's result.
    EXPECT_EQ(InChild([&] { return static_cast<int>(SendStartLevel("meadow", 1, socketPath)); }), 0);
    const std::string log = Frame();
    EXPECT_EQ(started, (Started{{"meadow", 1}}));
    EXPECT_TRUE(Contains(log, "Theme 'meadow' successfuly changed. Levels count: 2")) << log;
    // A request is consumed by the frame that handles it, and a frame with nothing to read logs
    // nothing.
    EXPECT_TRUE(Frame().empty());  // nothing arrives twice
}

TEST_F(Handover, BadThemesAndIndicesAreRefusedWithAWarning) {
    // Separators, a leading dot, braces and a colon each make a name that is not a plain file
    // name; the newline is logged as '?', so the request cannot add lines to the log; lookup is
    // case-sensitive, so "Meadow" is not found.
    const struct {
        const char* theme;
        int index;
        const char* warning;
    } cases[] = {
        {"../x", 0, "not a plain file name"},
        {"a/b", 0, "not a plain file name"},
        {"a\\b", 0, "not a plain file name"},
        {".hidden", 0, "not a plain file name"},
        {"{StaticPath}", 0, "not a plain file name"},
        {"pack.zip:x", 0, "not a plain file name"},
        {"line\nbreak", 0, "'line?break' refused"},
        {"unknown", 0, "Theme 'unknown' not found"},
        {"Meadow", 0, "Theme 'Meadow' not found"},
        {"meadow", 2, "Level 2 is not in theme 'meadow'"},
        {"meadow", -1, "Level -1 is not in theme 'meadow'"},
        {"meadow", INT_MAX, "is not in theme 'meadow'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        // The client reports HandedOver even for bad requests, because the checks run in the game
        // during the frame.
        ASSERT_EQ(SendStartLevel(c.theme, c.index, socketPath), eHandoverResult::HandedOver);
        const std::string log = Frame();
        EXPECT_TRUE(Contains(log, "[warning] OnStartLevel: ")) << log;
        EXPECT_TRUE(Contains(log, c.warning)) << log;
        EXPECT_TRUE(started.empty());
    }
    // After twelve refusals a valid request still starts, so refusals leave the server usable.
    ASSERT_EQ(SendStartLevel("meadow", 0, socketPath), eHandoverResult::HandedOver);
    Frame();
    EXPECT_EQ(started, (Started{{"meadow", 0}}));
}

TEST_F(Handover, RequestsWaitForTheEndOfLoading) {
    handover.SetLoadingFinished(false);
    // While loading, the request is dropped, not held: only the later request reaches the start
    // function.
    ASSERT_EQ(SendStartLevel("meadow", 0, socketPath), eHandoverResult::HandedOver);
    EXPECT_TRUE(Contains(Frame(), "ignored until loading has finished"));
    EXPECT_TRUE(started.empty());

    handover.SetLoadingFinished(true);
    ASSERT_EQ(SendStartLevel("meadow", 1, socketPath), eHandoverResult::HandedOver);
    Frame();
    EXPECT_EQ(started, (Started{{"meadow", 1}}));
}

TEST_F(Handover, WithoutAStartFunctionTheLevelIsOnlyReported) {
    handover.SetStartFunction(nullptr);
    // Without a start function, OnStartLevel returns 0 for index 1 and 1 for index 5, which lies
    // outside the two levels.
    EXPECT_EQ(handover.OnStartLevel("meadow", 1), 0);
    EXPECT_EQ(handover.OnStartLevel("meadow", 5), 1);
}

TEST_F(Handover, MalformedMessagesAreDropped) {
    // Changed tag, empty name, 511-character name, two bytes short and one byte extra; these go
    // raw, because SendStartLevel refuses empty and over-long names itself.
    const std::string good = EncodeStartRequest("meadow", 1);
    std::string badTag = good;
    badTag[0] = 'X';
    const std::string noName = EncodeStartRequest("", 1);
    const std::string tooLong = EncodeStartRequest(std::string(511, 'a'), 1);
    const std::string truncated = good.substr(0, good.size() - 2);
    const std::string extra = good + "!";
    for (const std::string& bytes : {badTag, noName, tooLong, truncated, extra}) {
        SendRaw(socketPath, bytes);
        const std::string log = Frame();
        EXPECT_TRUE(Contains(log, "Malformed level hand-over refused")) << log;
    }
    EXPECT_TRUE(started.empty());
}

// A peer sending junk in a loop cannot grow the log without bound: a few
// warnings a minute, and a good request still gets through.
TEST_F(Handover, JunkInALoopWarnsAFewTimesOnly) {
    size_t warnings = 0;
    for (int i = 0; i < 100; ++i) {
        SendRaw(socketPath, "junk");
        const std::string log = Frame();
        // Counts each "refused" in the frame's log, so several warnings from one frame all count.
        for (size_t at = log.find("refused"); at != std::string::npos; at = log.find("refused", at + 1)) ++warnings;
    }
    EXPECT_GE(warnings, 1u);
    // One hundred junk messages may give between 1 and 10 warnings, so the warning output is
    // limited and does not grow with the junk.
    EXPECT_LE(warnings, 10u);
    ASSERT_EQ(SendStartLevel("meadow", 1, socketPath), eHandoverResult::HandedOver);
    Frame();
    EXPECT_EQ(started, (Started{{"meadow", 1}}));
}

TEST_F(Handover, AStalledPeerHoldsUpNobody) {
    const int idle = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The connection stays open after a partial tag; the next frame must return instead of waiting
    // on it.
    ASSERT_EQ(send(idle, "KX", 2, 0), 2);  // half a tag, then silence
    Frame();
    ASSERT_EQ(SendStartLevel("meadow", 1, socketPath), eHandoverResult::HandedOver);
    Frame();
    EXPECT_EQ(started, (Started{{"meadow", 1}}));
    close(idle);
}

TEST_F(Handover, SocketFileIsPrivateAndNotStolen) {
    struct stat st;
    ASSERT_EQ(lstat(socketPath.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // Only the owner may connect to or change the socket.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A live socket belongs to the game that listens on it.
    cHandoverServer second;
    testing::internal::CaptureStderr();
    // A second server refuses a path on which a live game listens, and the first one still
    // receives afterwards.
    EXPECT_FALSE(second.Open(socketPath));
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(SendStartLevel("meadow", 1, socketPath), eHandoverResult::HandedOver);
    Frame();
    EXPECT_EQ(started.size(), 1u);

    // A file that is no socket is left alone.
    const std::string other = root + "/data.txt";
    std::ofstream(other) << "keep";
    testing::internal::CaptureStderr();
    // Open refuses a path that holds a regular file and leaves its contents as they were.
    EXPECT_FALSE(second.Open(other));
    testing::internal::GetCapturedStderr();
    std::string kept;
    std::ifstream(other) >> kept;
    EXPECT_EQ(kept, "keep");

    // One left behind by a game that is gone is replaced; closing removes it.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    const std::string stalePath = root + "/stale.sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, stalePath.c_str());
    // Binding and closing leaves a socket file with no listener, which Open may replace; Close
    // then removes the file.
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(stale);
    EXPECT_TRUE(second.Open(stalePath));
    second.Close();
    EXPECT_NE(lstat(stalePath.c_str(), &st), 0);
}

TEST_F(Handover, PeersOfAnotherUserAreRefused) {
    // Only equal user ids pass; root as the peer is refused like any other user.
    EXPECT_TRUE(IsHandoverPeerAllowed(1000, 1000));
    EXPECT_FALSE(IsHandoverPeerAllowed(0, 1000));
    EXPECT_FALSE(IsHandoverPeerAllowed(1001, 1000));
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a client as another user";

    // Open the door on purpose so that only the credential check is left.
    const testsupport::cTempDir temp("vokshare");
    const std::string shared = temp.Path();
    // Folder and socket are made reachable by everyone, so only the peer's user id can stop the
    // request.
    chmod(shared.c_str(), 0755);
    cHandoverServer open;
    ASSERT_TRUE(open.Open(shared + "/link.sock"));
    chmod(open.GetPath().c_str(), 0666);
    const int rc = InChild([&] {
        // The group is set before the user, because once it has dropped root the process can no
        // longer change its group; 9 means dropping failed.
        if (setgid(65534) != 0 || setuid(65534) != 0) return 9;
        return static_cast<int>(SendStartLevel("meadow", 1, open.GetPath()));
    });
    // The client sees success; the refusal shows only in the game's log.
    EXPECT_EQ(rc, 0);
    testing::internal::CaptureStderr();
    handover.Update(open);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Contains(log, "Level hand-over from another user refused")) << log;
    EXPECT_TRUE(started.empty());
    open.Close();
    rmdir(shared.c_str());
}

TEST(HandoverClient, ExitCodes) {
    testing::internal::CaptureStderr();
    // A missing folder means no game is listening; an empty or over-long name gives BadRequest
    // instead of NoGame, so the name is judged before the socket is tried.
    EXPECT_EQ(SendStartLevel("meadow", 0, "/tmp/no-such-folder-for-kolbax2/x.sock"), eHandoverResult::NoGame);
    EXPECT_EQ(SendStartLevel("", 0, "/tmp/x.sock"), eHandoverResult::BadRequest);
    EXPECT_EQ(SendStartLevel(std::string(511, 'a'), 0, "/tmp/x.sock"), eHandoverResult::BadRequest);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Contains(log, "No running game")) << log;
}

TEST(HandoverClient, SocketLivesInTheUsersRuntimeFolder) {
    const char* env = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime = env ? env : "";
    if (!runtime.empty()) {
        EXPECT_EQ(GetHandoverSocketPath(), runtime + "/kolbax2-level.sock");
    }

    // Without a usable runtime folder, a private one under /tmp.
    const std::string fallback = "/tmp/kolbax2-" + std::to_string(geteuid());
    // Both an unset and a relative runtime folder fall back to a per-user folder under /tmp, made
    // mode 0700 and owned by the effective user.
    for (const char* value : {static_cast<const char*>(nullptr), "relative/run"}) {
        if (value) {
            setenv("XDG_RUNTIME_DIR", value, 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        EXPECT_EQ(GetHandoverSocketPath(), fallback + "/kolbax2-level.sock");
        struct stat st;
        ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, geteuid());
    }
    if (env) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

}  // namespace
