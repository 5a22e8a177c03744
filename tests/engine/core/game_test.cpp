/*
 * Drives the application object through its frame, clock, focus, input and message paths, with
 * hooks in place of the window, renderer and GUI. A probe widget records every call the frame
 * makes on it, optionally into a list shared by several probes. The fixture swaps the clock for a
 * counter the test advances in milliseconds. Frames are either stepped directly with a chosen
 * frame time or run through Run with a scripted message pump, and checks read the probe's record,
 * public fields or the XML log file.
 */
#include "engine/core/game.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/logfile.h"
#include "engine/base/paths.h"
#include "engine/core/console.h"
#include "engine/core/widget.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

namespace {

using vok::cGame;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A widget that writes down what the frame asks of it.
class cProbe : public vok::cWidget {
public:
    // A probe made with new while an application object exists ends up in its m_Widgets list, as
    // the focus test reads back; when there is no application object it stays with its maker.
    explicit cProbe(const std::string& name, std::vector<std::string>* calls = nullptr)
        : cWidget(name), m_Calls(calls) {}
    void Render() override { Note("Render"); }
    void Tick() override { Note("Tick"); }
    void Update(float dt) override {
        Note("Update");
        updates.push_back(dt);
        if (onUpdate) onUpdate();
    }
    void OnFocus() override { Note("OnFocus"); }
    void OnFocusLost() override { Note("OnFocusLost"); }
    void OnInput(int kind, int code) override {
        Note("OnInput");
        inputs.push_back({kind, code});
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& c : own)
            if (c == what) ++n;
        return n;
    }

    std::vector<std::string> own;
    std::vector<float> updates;
    std::vector<vok::sInputEvent> inputs;
    std::function<void()> onUpdate;

private:
    // Each call is kept in the probe's own list and, when a shared list was given, also as
    // name.call, so the order across probes can be checked.
    void Note(const std::string& what) {
        own.push_back(what);
        if (m_Calls) m_Calls->push_back(GetName() + "." + what);
    }
    std::vector<std::string>* m_Calls;
};

// An application object in its own folders, with a clock the test moves.
struct GameFixture : ::testing::Test {
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        vok::sGameDesc desc;
        desc.identity = {"Test Game", "TestGame", "acme/testgame", "TestGameLock"};
        game = std::make_unique<cGame>(desc);
        game->SetClock([this] { return now; }, 1000);  // milliseconds
    }
    void TearDown() override { game.reset(); }
    // Returns the raw pointer so the test can read what the frame did to the widget.
    cProbe* Focused(const std::string& name = "level") {
        auto* w = new cProbe(name);
        game->SetFocusWidget(name);
        return w;
    }
    std::string Log() const { return ReadAll(vok::g_AppPath + "/_log.xml"); }
    // Sets the frame time directly before each DoFrame, bypassing the clock, so tick counts depend
    // only on the given values.
    void Frames(std::vector<float> dts) {
        for (const float dt : dts) {
            game->m_FrameTime = dt;
            game->DoFrame();
        }
    }

    testsupport::cTempDir temp{"vokgame"};
    std::string root = temp.Path();
    uint64_t now = 0;
    std::unique_ptr<cGame> game;
};

TEST_F(GameFixture, ConstructionFillsPathsFromTheIdentityAndLogsThem) {
    EXPECT_EQ(vok::g_Game, game.get());
    // The data path is XDG_DATA_HOME joined with the identity's folder part.
    EXPECT_EQ(vok::g_AppPath, root + "/data/acme/testgame");
    EXPECT_EQ(vok::g_StaticPath, "data");
    EXPECT_FALSE(vok::g_ExePath.empty());
    EXPECT_EQ(game->m_Title, "Test Game");
    EXPECT_EQ(game->m_Name, "TestGame");
    EXPECT_TRUE(game->IsClassRegistered());
    const std::string log = Log();
    EXPECT_NE(log.find("User<space />name:"), std::string::npos);
    EXPECT_NE(log.find("{AppPath}<space />=<space />" + vok::g_AppPath), std::string::npos);
    EXPECT_NE(log.find("Enum<space />all<space />graphics<space />modes...<space />Ok"), std::string::npos);
    EXPECT_EQ(log.find("<error>"), std::string::npos);
    // The console echoes the log from the start.
    ASSERT_FALSE(game->GetConsole()->Lines().empty());
    EXPECT_EQ(game->GetConsole()->Lines()[0].rfind("^7cGame^6: ^6User name:", 0), 0u);
}

TEST_F(GameFixture, AtMostOneTickPerFrameAndTheRestIsDropped) {
    struct Case {
        std::vector<float> frames;
        int ticks;
        float left;  // accumulator afterwards; negative: only below one tick
    } cases[] = {
        {{0.1f}, 1, -1.f},         {{0.02f, 0.02f, 0.02f}, 1, 0.06f - cGame::kTickTime},
        {{0.5f, 0.01f}, 1, 0.01f}, {{0.034f, 0.034f}, 2, 0.068f - 2 * cGame::kTickTime},
        {{1e7f}, 1, -1.f},  // a frame stalled for months still ticks once and returns
    };
    // Each case gets a fresh application object with the default description, and the old one is
    // destroyed first; the accumulator must end in [0, kTickTime) whatever the frames were.
    for (const Case& c : cases) {
        game.reset();
        game = std::make_unique<cGame>(vok::sGameDesc{});
        cProbe* w = Focused();
        Frames(c.frames);
        EXPECT_EQ(w->Count("Tick"), c.ticks) << c.frames[0];
        EXPECT_EQ(w->updates.front(), c.frames[0]);  // Update gets the frame time
        EXPECT_GE(game->GetTickAccumulator(), 0.f);
        EXPECT_LT(game->GetTickAccumulator(), cGame::kTickTime);
        // Three 0.02 frames make one tick and keep 0.06 minus a tick. A 0.5 frame ticks once and
        // drops its surplus entirely, so a following 0.01 is all that remains. Two 0.034 frames
        // tick once each and keep both remainders.
        if (c.left >= 0) {
            EXPECT_NEAR(game->GetTickAccumulator(), c.left, 1e-5f) << c.frames[0];
        }
    }
}

TEST_F(GameFixture, FrameTimesFillTheClampedRing) {
    game->ResetFrameTimer();
    // Steps of 10, 50, 5 and 100 ms: m_FrameTime keeps the raw last step and m_TotalTime the raw
    // sum, 0.165, but each ring entry is capped at twice the one before, so 0.05 becomes 0.02 and
    // 0.1 becomes 0.01.
    for (const uint64_t ms : {10, 50, 5, 100}) {
        now += ms;
        game->MeasureFrameTime();
    }
    EXPECT_FLOAT_EQ(game->m_FrameTime, 0.1f);
    EXPECT_FLOAT_EQ(game->m_TotalTime, 0.165f);
    EXPECT_FLOAT_EQ(game->m_FrameTimes[0], 0.01f);
    EXPECT_FLOAT_EQ(game->m_FrameTimes[1], 0.02f);  // at most twice its predecessor
    EXPECT_FLOAT_EQ(game->m_FrameTimes[2], 0.005f);
    EXPECT_FLOAT_EQ(game->m_FrameTimes[3], 0.01f);
    // The average divides the ring's sum, 0.045, by its 100 slots, with the unfilled slots adding
    // nothing.
    EXPECT_FLOAT_EQ(game->m_AverageFrameTime, 0.045f / 100);
    EXPECT_EQ(game->m_FrameTimePos, 4u);

    for (int i = 4; i < 100; ++i) {
        now += 10;
        game->MeasureFrameTime();
    }
    EXPECT_EQ(game->m_FrameTimePos, 0u);
    now += 1000;
    game->MeasureFrameTime();
    EXPECT_FLOAT_EQ(game->m_FrameTimes[0], 1.f);  // position 0 takes the raw time
    now += 3000;
    game->MeasureFrameTime();
    // Position 1 caps 3 s at twice the 1 s before it, while m_FrameTime stays raw.
    EXPECT_FLOAT_EQ(game->m_FrameTimes[1], 2.f);
    EXPECT_FLOAT_EQ(game->m_FrameTime, 3.f);
}

TEST_F(GameFixture, ActivationRestartsTheFrameTimerAndFpsCountsHalfSeconds) {
    game->ResetFrameTimer();
    now += 10000;  // a long time without focus
    // Losing activation is logged; regaining it restarts the frame timer, so the next step
    // measures 20 ms rather than the 10 s spent inactive.
    game->HandleMessage({vok::e_msgActivate, 0, 0});
    EXPECT_FALSE(game->m_Active);
    game->HandleMessage({vok::e_msgActivate, 1, 0});
    EXPECT_TRUE(game->m_Active);
    now += 20;
    game->MeasureFrameTime();
    EXPECT_FLOAT_EQ(game->m_FrameTime, 0.02f);
    EXPECT_NE(Log().find("<sender>LOOP</sender>Window<space />lose<space />focus"), std::string::npos);

    game->m_FrameCount = 0;
    // Setting the clock again with the count zeroed starts a fresh half-second FPS period: 12
    // steps of 40 ms reach 480 ms, and the extra 20 ms completes it.
    game->SetClock([this] { return now; }, 1000);
    for (int i = 0; i < 12; ++i) {
        now += 40;
        game->MeasureFrameTime();
        game->CheckFpsTimer();
    }
    EXPECT_EQ(game->m_FPS, 0);
    now += 20;
    game->CheckFpsTimer();
    EXPECT_EQ(game->m_FPS, 24);  // 12 frames in half a second
    EXPECT_EQ(game->m_FrameCount, 0);
    now += 5000;  // missed periods give one refresh
    game->CheckFpsTimer();
    // No frames were counted before that refresh, so the rate falls to 0.
    EXPECT_EQ(game->m_FPS, 0);
}

TEST_F(GameFixture, FocusAndPauseRules) {
    std::vector<std::string> calls;
    new cProbe("menu", &calls);
    new cProbe("level", &calls);
    new cProbe("level", &calls);  // names need not be unique: the first wins
    game->SetFocusWidget("menu");
    game->PauseWidget(true);
    game->SetFocusWidget("menu");  // already focused: nothing happens
    EXPECT_EQ(game->m_PauseCount, 1);
    game->SetFocusWidget("level");
    EXPECT_EQ(game->m_PauseCount, 0);
    EXPECT_EQ(game->m_Focus, game->m_Widgets[1].get());
    // An unknown name leaves no widget focused, and the old widget still gets OnFocusLost.
    game->SetFocusWidget("nothing");
    EXPECT_EQ(game->m_Focus, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"menu.OnFocus", "menu.OnFocusLost", "level.OnFocus",
                                               "level.OnFocusLost"}));
    const std::string log = Log();
    EXPECT_NE(log.find("<warning><sender>cGame</sender>Widget<space />with<space />name<space "
                       "/>&apos;menu&apos;<space />is"),
              std::string::npos);
    EXPECT_NE(log.find("&apos;nothing&apos;<space />not<space />found."), std::string::npos);

    game->PauseWidget(false);
    EXPECT_EQ(game->m_PauseCount, 0);  // never below 0
    game->PauseWidget(true);
    game->PauseWidget(true);
    game->PauseWidget(false);
    EXPECT_EQ(game->m_PauseCount, 1);  // pauses nest
}

// Headless play makes its level widget with no application object: the
// widget belongs to its maker, and that is no error.
TEST(Widget, WithoutAnApplicationStaysWithItsMakerSilently) {
    ASSERT_EQ(vok::g_Game, nullptr);
    // The capture must stay empty for the widget's whole life, including its destruction at the
    // end of the block.
    testsupport::cLogCapture capture;
    {
        cProbe level("impact");
        EXPECT_EQ(level.GetName(), "impact");
    }
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(GameFixture, PausedWidgetIsDrawnButNotStepped) {
    cProbe* w = Focused();
    std::vector<vok::sInputEvent> queued{{vok::e_InputKeyDown, 0x1E}};
    // The poll hook hands the same key to every frame.
    game->m_Hooks.poll = [&](vok::cInputEvents* events) {
        if (events) *events = queued;
    };
    game->PauseWidget(true);
    Frames({0.1f, 0.1f});
    // While paused, each frame only renders: no input, tick or update reaches the widget.
    EXPECT_EQ(w->own, (std::vector<std::string>{"OnFocus", "Render", "Render"}));
    game->PauseWidget(false);
    Frames({0.1f});
    // The unpaused 0.1 s frame adds input, one tick, update and render: 3 + 4 = 7 calls.
    EXPECT_EQ(w->own.size(), 7u);
    EXPECT_EQ(w->Count("OnInput"), 1);
    EXPECT_EQ(w->Count("Tick"), 1);
}

TEST_F(GameFixture, InputGoesToConsoleThenGuiThenWidget) {
    cProbe* w = Focused();
    std::vector<vok::sInputEvent> queued;
    std::vector<std::string> gui;
    int shots = 0;
    game->m_Hooks.poll = [&](vok::cInputEvents* events) {
        // Swapping and then clearing hands each queued batch to exactly one frame; later frames
        // poll nothing.
        if (events) events->swap(queued);
        queued.clear();
    };
    game->m_Hooks.cursor = [](int& x, int& y) {
        x = 120;
        y = 45;
        return true;
    };
    game->m_Hooks.screenshot = [&] { ++shots; };
    game->m_Hooks.guiKeyDown = [&](int code) {
        gui.push_back("down " + std::to_string(code));
        return code == 0x1C;  // the GUI takes Enter
    };
    game->m_Hooks.guiMouseMove = [&](int x, int y) {
        gui.push_back("move " + std::to_string(x) + "," + std::to_string(y));
        return false;
    };
    // Of these keys, the first two reach neither the GUI nor the widget, and one screenshot is
    // taken. Enter stops at the GUI, which returns true for it. The key the GUI declines, the
    // mouse move and the wheel go on to the widget.
    queued = {{vok::e_InputKeyDown, 0xB7},
              {vok::e_InputKeyDown, 0x29},
              {vok::e_InputKeyDown, 0x1C},
              {vok::e_InputKeyDown, 0x10},
              {vok::e_InputMouseMove, vok::PackMouseMove(-3, 4)},
              {vok::e_InputMouseWheel, 120}};
    Frames({0.01f});
    EXPECT_EQ(shots, 1);
    // The GUI sees the cursor position from the cursor hook, 120,45, while the widget gets the
    // packed relative move of -3,4.
    EXPECT_EQ(gui, (std::vector<std::string>{"down 28", "down 16", "move 120,45"}));
    ASSERT_EQ(w->inputs.size(), 3u);
    EXPECT_EQ(w->inputs[0].code, 0x10);
    EXPECT_EQ(vok::MouseMoveX(w->inputs[1].code), -3);
    EXPECT_EQ(vok::MouseMoveY(w->inputs[1].code), 4);
    EXPECT_EQ(w->inputs[2].kind, vok::e_InputMouseWheel);
    EXPECT_TRUE(game->GetConsole()->IsClosed());

    // With the console enabled, key 0x29 now opens it and stops there; two 0.2 s frames leave it
    // at least partly open.
    game->EnableConsole(true);
    queued = {{vok::e_InputKeyDown, 0x29}};
    gui.clear();
    Frames({0.2f, 0.2f});
    EXPECT_FALSE(game->GetConsole()->IsClosed());  // opened, and nobody else saw the key
    EXPECT_TRUE(gui.empty());
    EXPECT_EQ(w->inputs.size(), 3u);

    game->HandleMessage({vok::e_msgChar, 'q', 0});  // typed text goes to the open console
    EXPECT_EQ(game->GetConsole()->Input(), "q");
}

TEST_F(GameFixture, FrameWithoutFocusOrDeviceStillRunsTheRest) {
    std::vector<std::string> steps;
    game->m_Hooks.begin = [&] {
        steps.push_back("begin");
        return 0;
    };
    game->m_Hooks.clear = [&] { steps.push_back("clear"); };
    game->m_Hooks.beginOverlay = [&](float w, float h) {
        steps.push_back("overlay " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
    };
    game->m_Hooks.guiRender = [&] { steps.push_back("gui"); };
    game->m_Hooks.endOverlay = [&] { steps.push_back("endOverlay"); };
    game->m_Hooks.end = [&] { steps.push_back("end"); };
    game->m_Hooks.guiTick = [&](float) { steps.push_back("guiTick"); };
    game->m_Hooks.swap = [&] { steps.push_back("swap"); };
    Frames({0.05f});
    // With no focused widget, the frame still draws the GUI into an 800x600 overlay, then ticks
    // the GUI and presents.
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "clear", "overlay 800x600", "gui", "endOverlay",
                                               "end", "guiTick", "swap"}));

    cProbe* w = Focused();
    game->m_Hooks.begin = [&] { return 1; };  // device lost: nothing drawn or shown
    steps.clear();
    Frames({0.05f});
    EXPECT_EQ(steps, (std::vector<std::string>{"guiTick"}));
    // On a lost device the widget is still ticked and updated; only its Render is skipped.
    EXPECT_EQ(w->own, (std::vector<std::string>{"OnFocus", "Tick", "Update"}));
}

// Messages for the loop, handed out one by one; Wait delivers the next batch.
class cScriptedPump : public vok::cMessagePump {
public:
    std::vector<std::vector<vok::sMessage>> batches;
    int waits = 0;
    // Takes the first message of the first batch and drops a batch once it is empty; returns false
    // when no messages are left.
    bool Peek(vok::sMessage& out) override {
        if (batches.empty() || batches.front().empty()) return false;
        out = batches.front().front();
        batches.front().erase(batches.front().begin());
        if (batches.front().empty()) batches.erase(batches.begin());
        return true;
    }
    void Wait(int) override { ++waits; }
};

TEST_F(GameFixture, RunEndsWithTheQuitCodeAndSleepsWhileInactive) {
    cProbe* w = Focused();
    // Each update advances the clock 10 ms, so the third update sees a measured frame time of
    // 0.01; calling Exit on that update ends Run with code 7.
    w->onUpdate = [&] {
        now += 10;
        if (w->updates.size() == 3) game->Exit(7);
    };
    EXPECT_EQ(game->Run(), 7);
    EXPECT_EQ(w->updates.size(), 3u);
    EXPECT_FLOAT_EQ(w->updates[2], 0.01f);

    auto pump = std::make_unique<cScriptedPump>();
    cScriptedPump* p = pump.get();
    // The single message deactivates the window. While inactive, the loop polls with null events
    // and waits instead of running frames, and the third such poll posts a close.
    p->batches = {{{vok::e_msgActivate, 0, 0}}};
    game->SetMessagePump(std::move(pump));
    int polls = 0;
    game->m_Hooks.poll = [&](vok::cInputEvents* events) {
        if (!events && ++polls == 3) game->PostMessage({vok::e_msgClose, 0, 0});
    };
    w->onUpdate = nullptr;
    EXPECT_EQ(game->Run(), 0);
    EXPECT_EQ(p->waits, 3);
    EXPECT_EQ(w->updates.size(), 3u);  // no frames while inactive

    game->m_RunInactive = true;  // loading keeps running without focus
    w->onUpdate = [&] { game->Exit(2); };
    EXPECT_EQ(game->Run(), 2);
    // The window is still inactive, yet with m_RunInactive set one frame runs and exits with 2.
    EXPECT_EQ(w->updates.size(), 4u);
}

TEST_F(GameFixture, TerminationSignalEndsTheLoopLikeClosingTheWindow) {
    cProbe* w = Focused();
    // A raised SIGTERM or SIGINT makes Run return 0 after the frame in progress, one update per
    // run.
    w->onUpdate = [] { std::raise(SIGTERM); };
    EXPECT_EQ(game->Run(), 0);
    w->onUpdate = [] { std::raise(SIGINT); };
    EXPECT_EQ(game->Run(), 0);
    EXPECT_EQ(w->updates.size(), 2u);
}

TEST_F(GameFixture, RegisteredMessagesReachTheirHandler) {
    // Registered ids start at 0xC000 and stay the same for a given name.
    const unsigned id = vok::RegisterWindowMessage("vok15_qd30_to_kx2");
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(vok::RegisterWindowMessage("vok15_qd30_to_kx2"), id);
    EXPECT_NE(vok::RegisterWindowMessage("other"), id);
    intptr_t got = -1;
    game->AddMessageHandler(id, [](uintptr_t, intptr_t) { return 1; });
    game->AddMessageHandler(id, [&](uintptr_t, intptr_t l) {  // replaces the first
        got = l;
        return 0;
    });
    // Handlers are keyed by message id, so the second one replaces the first.
    EXPECT_EQ(game->m_MessageHandlers.size(), 1u);
    // HandleMessage returns the handler's result and passes it the lParam, 12.
    EXPECT_EQ(game->HandleMessage({id, 0, 12}), 0);
    EXPECT_EQ(got, 12);

    // A size message packs the width in the low 16 bits and the height in the high ones; the log
    // shows 1024x0 and the state 2 in hex.
    game->HandleMessage({vok::e_msgSize, 2, 1024 | (0 << 16)});
    EXPECT_NE(Log().find("changed<space />to<space />1024x0,<space />Window<space />state<space />is<space "
                         "/>-<space />0X2"),
              std::string::npos);
    const float t = cGame::GetTimeOfDay();
    EXPECT_GE(t, 0.f);
    EXPECT_LT(t, 86401.f);
}

}  // namespace
