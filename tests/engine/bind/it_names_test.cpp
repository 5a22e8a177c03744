// The script names in a running engine with a window (SDL's offscreen GL
// driver): display and volumes set and read from scripts, the console opened
// by the key left of 1 through the engine's own event pump once a script
// allows it; and the real program started with saved settings, which it
// applies at start-up and writes back at exit. Skipped without GL.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/gl_probe.h"
#include "support/sdlevents.h"
#include "engine/core/widget.h"
#include "engine/core/window.h"
#include "engine/gui/gui.h"
#include "names_fixture.h"

namespace {

using namespace vok;

// The focused widget: one step of the test per frame, then the loop ends.
class cStepper : public cWidget {
public:
    // The name given here is the one SetFocusWidget("stepper") looks up in SetUp.
    cStepper() : cWidget("stepper") {}
    // Called once per frame while the stepper has the focus. This is the only place the test runs
    // code inside the engine's loop.
    void Update(float) override {
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};

// A real window on SDL's offscreen driver. Time comes from m_Now, which only Play moves forward,
// so each frame lasts exactly 34 ms.
class RunningEngine : public bindtest::EngineNames {
protected:
    void SetUp() override {
        // Must be set before the GL probe and before SDL starts, or another video driver would be
        // chosen.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!test::GlWindowAvailable()) GTEST_SKIP() << "no GL window can be made here";
        bindtest::EngineNames::SetUp();
        ASSERT_TRUE(m_Game->CreateWindow(800, 600, 32, true));
        m_Game->SetClock([this] { return m_Now; }, 1000);
        // The widget exists before SetFocusWidget looks it up by name.
        m_Stepper = new cStepper;
        m_Game->SetFocusWidget("stepper");
    }
    void TearDown() override {
        // SetUp can skip before the base SetUp runs, so the window is destroyed only when a game
        // exists.
        if (m_Game) m_Game->DestroyWindow();
        bindtest::EngineNames::TearDown();
    }
    void RegisterServices() override {
        RegisterGUIService();
        SetServiceHooks(e_svcScript, {[] { CreateScript(); }, [] { DestroyScript(); }});
        RegisterRenderServices();
        RegisterTextureService();
        RegisterInputService();
        RegisterSoundService();
        RegisterScriptNamesService();
    }
    // Runs the loop for `frames` frames of 34 ms; before frame n + 1 the
    // steps[n] batch of events is pushed.
    void Play(int frames, const std::vector<std::function<void()>>& steps = {}) {
        int frame = 0;
        // The lambda holds `frame` and `steps` by reference. This holds because Run returns before
        // Play does. For example, Play(3) moves m_Now forward by 102 and calls Exit(0) in the
        // third update.
        m_Stepper->onUpdate = [&] {
            m_Now += 34;
            if (frame < static_cast<int>(steps.size())) steps[frame]();
            if (++frame >= frames) m_Game->Exit(0);
        };
        ASSERT_EQ(m_Game->Run(), 0);
    }
    // SDL_PushEvent returns 1 when the event was queued.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    void Key(bool down, SDL_Scancode code) { Push(testsupport::KeyEvent(m_Game->GetWindow().Handle(), down, code)); }
    void Text(const char* text) { Push(testsupport::TextEvent(m_Game->GetWindow().Handle(), text)); }
    // Down, text and up, in the order a keyboard delivers them, so the console must ignore the "`"
    // text that comes with its own key.
    void Grave() {
        Key(true, SDL_SCANCODE_GRAVE);
        Text("`");
        Key(false, SDL_SCANCODE_GRAVE);
    }

    uint64_t m_Now = 0;
    cStepper* m_Stepper = nullptr;
};

TEST_F(RunningEngine, ScriptsSetAndReadTheDisplayAndTheVolumes) {
    // display(true, 640, 480, 0) resizes the window that is already open, and GetClientSize must
    // report the new size at once.
    ASSERT_TRUE(Run(R"(
        assert(display(true, 640, 480, 0))
        local w, h = theEngine:GetClientSize()
        assert(w == 640 and h == 480, w .. "x" .. h)
        assert(theEngine:IsWindowed())
        sound(0.1, 0.3)
        assert(math.abs(GetSound():GetVolume(cSoundManager.e_Music) - 0.3) < 1e-6)
        assert(math.abs(GetSound():GetVolume(cSoundManager.e_Sound) - 0.1) < 1e-6)
        theEngine:SetGamma(1.4)
        assert(math.abs(theEngine:GetGamma() - 1.4) < 1e-6)
    )")) << Log();
    // The GUI's screen rect follows the new client size, not the 800x600 it was made with.
    const sScreenRect& screen = m_Game->m_GUI->GetScreenRect();
    EXPECT_EQ(screen.width, 640);
    EXPECT_EQ(screen.height, 480);
    // Full screen reports the size the game draws at, whatever the screen.
    ASSERT_TRUE(Run(R"(
        display(false, 1280, 720, 0)
        local w, h = theEngine:GetClientSize()
        assert(w == 1280 and h == 720 and not theEngine:IsWindowed(), w .. "x" .. h)
        display(true, 800, 600, 0)
        assert(theEngine:IsWindowed())
    )")) << Log();
    // The loop still runs on the new window (nothing of the old one quits it).
    Play(3);
}

// Alt+Enter switches to full screen at the same size and back; Enter alone
// or an Alt let go before it does not.
TEST_F(RunningEngine, AltEnterSwitchesBetweenWindowAndFullScreen) {
    // The window starts at 1024x768, so the switch can be checked to keep that size.
    ASSERT_TRUE(Run("assert(display(true, 1024, 768, 0))")) << Log();
    const auto altEnter = [&] {
        Key(true, SDL_SCANCODE_LALT);
        Key(true, SDL_SCANCODE_RETURN);
        Key(false, SDL_SCANCODE_RETURN);
        Key(false, SDL_SCANCODE_LALT);
    };
    // The key batch is pushed in the first frame and handled by the engine's pump in the next
    // ones.
    Play(4, {altEnter});
    EXPECT_FALSE(m_Game->IsWindowed());
    int w = 0, h = 0;
    m_Game->GetClientSize(&w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    // Alt is released before Enter, so no switch happens and the game stays full screen.
    Play(4, {[&] {
                 Key(true, SDL_SCANCODE_RALT);
                 Key(false, SDL_SCANCODE_RALT);
                 Key(true, SDL_SCANCODE_RETURN);
                 Key(false, SDL_SCANCODE_RETURN);
             }});
    EXPECT_FALSE(m_Game->IsWindowed());
    // Right Alt with the keypad Enter also counts and switches back to a window of the same size.
    Play(4, {[&] {
                 Key(true, SDL_SCANCODE_RALT);
                 Key(true, SDL_SCANCODE_KP_ENTER);
                 Key(false, SDL_SCANCODE_KP_ENTER);
                 Key(false, SDL_SCANCODE_RALT);
             }});
    EXPECT_TRUE(m_Game->IsWindowed());
    m_Game->GetClientSize(&w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

TEST_F(RunningEngine, TheKeyLeftOfOneOpensTheConsoleOnceAScriptAllowsIt) {
    cConsole& console = *m_Game->GetConsole();
    // With the console not yet allowed, the same key leaves it closed.
    Play(20, {[&] { Grave(); }});
    EXPECT_TRUE(console.IsClosed()) << "the console is not allowed yet";

    ASSERT_TRUE(Run("theEngine:EnableConsole(true)"));
    Play(20, {[&] { Grave(); }});
    // After the 20 frames the console is open at its full height.
    EXPECT_FALSE(console.IsClosed());
    EXPECT_EQ(console.Height(), console.MaxHeight());

    // A typed line runs as a script; the key's own character is not typed.
    Play(3, {[&] {
             Text("answer = 6 * 7");
             Key(true, SDL_SCANCODE_RETURN);
             Key(false, SDL_SCANCODE_RETURN);
         }});
    // 42 is 6 * 7, so the typed line ran as a script, and it was stored as the last command
    // without a "`".
    EXPECT_EQ(Number("answer"), 42);
    EXPECT_EQ(console.Commands().back(), "answer = 6 * 7");

    // Control with Page Up scrolls to the top: the console reads held keys.
    for (int i = 0; i < 80; ++i) console.Print("line\n");
    // Ctrl and Page Up go down in one frame and up in the next, so both are held together during a
    // frame.
    Play(3, {[&] {
                 Key(true, SDL_SCANCODE_LCTRL);
                 Key(true, SDL_SCANCODE_PAGEUP);
             },
             [&] {
                 Key(false, SDL_SCANCODE_PAGEUP);
                 Key(false, SDL_SCANCODE_LCTRL);
             }});
    // After 80 printed lines, this position is the top the console scrolls to.
    EXPECT_EQ(console.ScrollPos(), console.VisibleLines() - 1);

    Play(20, {[&] { Grave(); }});
    EXPECT_TRUE(console.IsClosed());
}

// ---------------------------------------------------------------------------
// The real program with saved settings

std::string ReadAll(const std::string& path) {
    // An unreadable or missing file gives an empty string, which WaitForLog relies on before the
    // log exists.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The number assigned to `key` in a settings file, NaN when there is none.
double Saved(const std::string& text, const std::string& key) {
    std::smatch m;
    // The key is put into the pattern as it is, and the number must be followed by a comma. For
    // example, "width = 1024," gives 1024. A NaN result makes EXPECT_EQ fail.
    if (!std::regex_search(text, m, std::regex("\\b" + key + " = ([-0-9.e]+),"))) return std::nan("");
    return std::stod(m[1]);
}

// Starts the real program as its own process with a private HOME in a temp dir. Each test
// therefore begins without saved settings unless it writes them.
class SavedSettings : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GlWindowAvailable()) GTEST_SKIP() << "no GL window can be made here";
        const char* dir = std::getenv("VOK_GAME_DIR");
        ASSERT_NE(dir, nullptr);
        m_GameDir = dir;
        m_Home = m_Temp.Path() + "/home";
        m_App = m_Home + "/.local/share/tavrel/kolbax2";
        std::filesystem::create_directories(m_App + "/conf");
        std::filesystem::create_directories(m_Temp.Path() + "/run");
        // The XDG rules ask for the runtime dir to be owner-only (0700).
        std::filesystem::permissions(m_Temp.Path() + "/run", std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        // Kills and reaps a program that a failed test left running.
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    void Start() {
        // A minimal environment: only the private home and runtime dir, offscreen video and the
        // audio library's null output, plus any sanitizer options, which are passed on.
        std::vector<std::string> env = {"HOME=" + m_Home, "XDG_RUNTIME_DIR=" + m_Temp.Path() + "/run",
                                        "PATH=/usr/bin:/bin", "SDL_VIDEODRIVER=offscreen",
                                        "ALSOFT_DRIVERS=null"};
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
        std::string program = "./kolbax2";
        // argv and envp point into `program` and `env`, which stay alive until posix_spawn
        // returns.
        std::vector<char*> argv = {program.data(), nullptr}, envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child changes to the game dir before exec, so "./kolbax2" is found there and the
        // game's relative paths work.
        posix_spawn_file_actions_addchdir_np(&actions, m_GameDir.c_str());
        ASSERT_EQ(posix_spawn(&m_Pid, "./kolbax2", &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    bool WaitForLog(const std::string& text, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // Polls the XML log, where spaces are written as "<space />", every 50 ms until the
            // deadline.
            if (ReadAll(m_App + "/_log.xml").find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    int Stop() {
        // SIGTERM asks for a normal exit, during which the program writes its settings.
        kill(m_Pid, SIGTERM);
        int status = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                m_Pid = -1;
                // The exit code, or 128 plus the signal number if a signal ended it. -1 after 60 s
                // keeps m_Pid, so TearDown kills the process.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    testsupport::cTempDir m_Temp{"voksettings"};
    std::string m_GameDir, m_Home, m_App;
    pid_t m_Pid = -1;
};

TEST_F(SavedSettings, AreAppliedAtStartAndWrittenBackAtExit) {
    {
        std::ofstream out(m_App + "/conf/settings.lua");
        // A windowed 1024x768 setting, which differs from the 800x600 a first start uses.
        out << "Settings = { windowed = 1, width = 1024, height = 768, sound = 0.5, music = 0.3, gamma = 1.4 "
               "}\n";
    }
    Start();
    // Loading ends with a current player, so the settings are written at exit.
    ASSERT_TRUE(WaitForLog("Loading<space />complete", 120)) << ReadAll(m_App + "/_log.xml");
    EXPECT_EQ(Stop(), 0);
    const std::string log = ReadAll(m_App + "/_log.xml");
    EXPECT_NE(
        log.find("Size<space />of<space />window<space />was<space />changed<space />to<space />1024x768"),
        std::string::npos);
    EXPECT_EQ(log.find("Full<space />screen"), std::string::npos);  // saved windowed, stays windowed

    const std::string saved = ReadAll(m_App + "/conf/settings.lua");
    // Each value must survive the round trip of reading at start and writing at exit.
    EXPECT_EQ(Saved(saved, "windowed"), 1) << saved;
    EXPECT_EQ(Saved(saved, "width"), 1024) << saved;
    EXPECT_EQ(Saved(saved, "height"), 768) << saved;
    EXPECT_NEAR(Saved(saved, "music"), 0.3, 1e-6) << saved;
    EXPECT_NEAR(Saved(saved, "sound"), 0.5, 1e-6) << saved;
    EXPECT_NEAR(Saved(saved, "gamma"), 1.4, 1e-6) << saved;
}

// No settings file is written, so the program starts from its defaults.
TEST_F(SavedSettings, AFirstStartOpensAWindowAndSavesItsDefaults) {
    Start();
    ASSERT_TRUE(WaitForLog("Loading<space />complete", 120)) << ReadAll(m_App + "/_log.xml");
    EXPECT_EQ(Stop(), 0);
    const std::string log = ReadAll(m_App + "/_log.xml");
    EXPECT_EQ(log.find("Full<space />screen"), std::string::npos);
    // The defaults are a windowed 800x600. The program's own settings are written with sound 0.4
    // and music 0.6.
    EXPECT_NE(log.find("changed<space />to<space />800x600"), std::string::npos);
    EXPECT_EQ(log.find("changed<space />to<space />1024x768"), std::string::npos);
    const std::string saved = ReadAll(m_App + "/conf/settings.lua");
    EXPECT_EQ(Saved(saved, "windowed"), 1) << saved;
    EXPECT_EQ(Saved(saved, "width"), 800) << saved;
    EXPECT_NEAR(Saved(saved, "sound"), 0.4, 1e-6) << saved;
    EXPECT_NEAR(Saved(saved, "music"), 0.6, 1e-6) << saved;
}

}  // namespace
