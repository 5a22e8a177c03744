// The input service over SDL events: life cycle, state queries and the event
// stream as the frame sees it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "sdl_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using vok::cInputEvents;

// The pressed state follows the event type, and a nonzero repeat marks an auto-repeated press.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, int repeat = 0) {
    SDL_Event e{};
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = static_cast<Uint8>(repeat);
    e.key.keysym.scancode = scancode;
    return e;
}
// xrel and yrel carry the movement; x and y are the pointer's position afterwards, which the warp
// tests set to the warp target.
SDL_Event Motion(int xrel, int yrel, int x = 100, int y = 100) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}
SDL_Event Button(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.button.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
// A flipped wheel reverses its direction, so the service reports the movement the other way.
SDL_Event Wheel(int y, bool flipped = false) {
    SDL_Event e{};
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

class InputTest : public cSdlTest {};

// A second CreateInput fails and keeps the first service in g_Input. A second DestroyInput fails
// once g_Input is null. Each outcome writes its own line to stderr, and an orderly destroy writes
// no invalid-manager warning.
TEST_F(InputTest, CreateAndDestroyOnceEach) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(vok::CreateInput());
    vok::cInput* first = vok::g_Input;
    EXPECT_FALSE(vok::CreateInput());
    EXPECT_EQ(vok::g_Input, first);
    EXPECT_TRUE(vok::DestroyInput());
    EXPECT_EQ(vok::g_Input, nullptr);
    EXPECT_FALSE(vok::DestroyInput());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("CreateInput: Ok\n"));
    EXPECT_THAT(log, HasSubstr("CreateInput: input already exists\n"));
    EXPECT_THAT(log, HasSubstr("DestroyInput: Ok\n"));
    EXPECT_THAT(log, HasSubstr("DestroyInput: Input does not exist\n"));
    EXPECT_THAT(log, Not(HasSubstr("Free: input manager invalid")));
}

TEST_F(InputTest, WithoutTheHostTheServiceStaysEmpty) {
    // With the video subsystem shut down, the service cannot set up its devices. CreateInput
    // fails, but it still leaves an object in g_Input.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(vok::CreateInput());
    ASSERT_NE(vok::g_Input, nullptr);  // the object stays, without devices
    // Without devices, events are dropped, polls are empty, states read 0 and warping fails.
    // Destroying the object still succeeds and logs the invalid-manager warning.
    vok::OnSystemEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(PollInput().empty());
    EXPECT_EQ(vok::g_Input->GetState(vok::e_KeyIsUp, 0x39), 0.0f);
    EXPECT_FALSE(vok::g_Input->SetCursorPosition(10, 10));
    EXPECT_TRUE(vok::DestroyInput());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("CreateInput: Init\n"));
    EXPECT_THAT(log, HasSubstr("cInput: Free: input manager invalid\n"));
}

// Left arrow, left shift and the middle button are held; the left arrow reads as code 0xCB and
// shift as 0x2A.
TEST_F(InputTest, StateRequests) {
    ASSERT_TRUE(vok::CreateInput());
    vok::OnSystemEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    vok::OnSystemEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
    vok::OnSystemEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE));
    vok::g_Input->Poll(nullptr);
    struct {
        int request, code;
        float state;
        bool warns;
    } cases[] = {
        {1, 0xCB, 1, false}, {2, 0xCB, 0, false}, {1, 0x2A, 1, false}, {1, 0xCD, 0, false},
        {2, 0xCD, 1, false}, {1, 300, 0, false},  {2, 300, 1, false},  {1, -1, 0, false},
        {3, 2, 1, false},    {4, 2, 0, false},    {3, 0, 0, false},    {4, 0, 1, false},
        {3, 8, 0, false},    {4, 8, 1, false},
        // no joystick attached: nothing, and no complaint
        {7, 0, 0, false},    {8, 0, 0, false},    {9, 0, 0, false},    {11, 0, 0, false},
        // requests that do not exist
        {5, 0, 0, true},     {6, 0, 0, true},     {0, 0, 0, true},     {12, 0, 0, true},
    };
    // Requests 1 and 2 ask whether a key is down or up, and 3 and 4 ask the same of a mouse
    // button, where middle is 2. Code 300 reads as up, not down. Joystick requests answer 0
    // quietly when none is attached, while 0, 5, 6 and 12 answer 0 and write the warning.
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(vok::g_Input->GetState(c.request, c.code), c.state) << c.request << "," << c.code;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("cInput: GetState: unknown state request\n") != std::string::npos, c.warns)
            << c.request << ": " << log;
    }
    // Releasing the left arrow clears only its own state, so shift stays down.
    vok::OnSystemEvent(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    vok::g_Input->Poll(nullptr);
    EXPECT_EQ(vok::g_Input->GetState(1, 0xCB), 0.0f);
    EXPECT_EQ(vok::g_Input->GetState(1, 0x2A), 1.0f);
}

TEST_F(InputTest, EventsArriveMouseFirstThenKeyboardEachInOrder) {
    ASSERT_TRUE(vok::CreateInput());
    // The feed interleaves devices, yet the poll returns all mouse events in arrival order and
    // then all keyboard events. A wheel step of 1 becomes 120 and -2 becomes -240, while a flipped
    // step gives -120. A appears as 0x1E and Escape as 0x01.
    const SDL_Event feed[] = {
        Key(SDL_KEYDOWN, SDL_SCANCODE_A),
        Motion(3, -4),
        Key(SDL_KEYDOWN, SDL_SCANCODE_A, 1),  // auto-repeat: not a new press
        Wheel(1),
        Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT),
        Key(SDL_KEYDOWN, SDL_SCANCODE_F24),  // no code: no event
        Key(SDL_KEYUP, SDL_SCANCODE_A),
        Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT),
        Wheel(-2),
        Wheel(1, true),
        Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE),
    };
    for (const SDL_Event& e : feed) vok::OnSystemEvent(e);
    EXPECT_EQ(PollInput(), (cInputEvents{{5, 3},
                                            {5, vok::PackMouseMoveY(-4)},
                                            {6, 120},
                                            {3, 0},
                                            {4, 0},
                                            {6, -240},
                                            {6, -120},
                                            {1, 0x1E},
                                            {2, 0x1E},
                                            {1, 0x01}}));
    // The poll emptied every buffer, so the next one returns nothing.
    EXPECT_TRUE(PollInput().empty());
}

TEST_F(InputTest, MouseButtons) {
    ASSERT_TRUE(vok::CreateInput());
    struct {
        Uint8 sdl;
        int button;  // -1: no event
    } cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, 3},
                 {SDL_BUTTON_X2, -1}};
    // SDL's left, right, middle and X1 buttons become buttons 0 to 3, while X2 yields no event and
    // its release is skipped.
    for (const auto& c : cases) {
        vok::OnSystemEvent(Button(SDL_MOUSEBUTTONDOWN, c.sdl));
        const cInputEvents events = PollInput();
        if (c.button < 0) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        EXPECT_EQ(events, (cInputEvents{{3, c.button}}));
        EXPECT_EQ(vok::g_Input->GetState(3, c.button), 1.0f);
        vok::OnSystemEvent(Button(SDL_MOUSEBUTTONUP, c.sdl));
        EXPECT_EQ(PollInput(), (cInputEvents{{4, c.button}}));
    }
}

TEST_F(InputTest, KeyBufferOverflowKeepsTheFirstSixteen) {
    ASSERT_TRUE(vok::CreateInput());
    // Nine press-release pairs make 18 keyboard items, but only 16 fit. Q through I (0x10 to 0x17)
    // survive, and both of O's items are lost, so O stays up. The motion goes to the mouse buffer
    // and comes first, making 17 events.
    const SDL_Scancode keys[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
                                 SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O};
    for (SDL_Scancode k : keys) {
        vok::OnSystemEvent(Key(SDL_KEYDOWN, k));
        vok::OnSystemEvent(Key(SDL_KEYUP, k));
    }
    vok::OnSystemEvent(Motion(1, 0));  // other devices have buffers of their own
    const cInputEvents events = PollInput();
    ASSERT_EQ(events.size(), 17u);
    EXPECT_EQ(events[0], (vok::sInputEvent{5, 1}));
    EXPECT_EQ(events[1], (vok::sInputEvent{1, 0x10}));
    EXPECT_EQ(events[16], (vok::sInputEvent{2, 0x17}));  // I released; O is lost
    EXPECT_EQ(vok::g_Input->GetState(1, 0x18), 0.0f);
}

// The loop's route: events posted to SDL's queue, taken by the loop and handed on.
TEST_F(InputTest, EventsThroughTheHostQueue) {
    ASSERT_TRUE(vok::CreateInput());
    SDL_Event feed[] = {Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
                        Key(SDL_KEYUP, SDL_SCANCODE_SPACE), Wheel(3)};
    // SDL_PushEvent returns 1 once the event is queued. Pump hands the queued events to the
    // service, which keeps its mouse-first order: the right button (1), three wheel steps (360),
    // then space as 0x39.
    for (SDL_Event& e : feed) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Pump();
    EXPECT_EQ(PollInput(), (cInputEvents{{3, 1}, {6, 360}, {1, 0x39}, {2, 0x39}}));
}

// A level recentres the cursor every tick; the warps must never reach the bat
// as movement, and the menus get the ordinary cursor back once they stop.
TEST_F(InputTest, CursorWarpsRunInRelativeMode) {
    ASSERT_TRUE(vok::CreateInput());
    // Warping needs a window, and Drain then empties the events the new window caused.
    EXPECT_FALSE(vok::g_Input->SetCursorPosition(400, 300));  // no window yet
    m_Window = SDL_CreateWindow("input", 0, 0, 800, 600, 0);
    ASSERT_NE(m_Window, nullptr) << SDL_GetError();
    vok::SetInputWindow(m_Window);
    Drain();

    // Each tick warps to the centre and pumps the queue, as a level's frame does; without relative
    // mode on this driver, the test is skipped.
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_TRUE(vok::g_Input->SetCursorPosition(400, 300));
        Pump();
    }
    if (!SDL_GetRelativeMouseMode()) GTEST_SKIP() << "no relative mouse mode with this video driver";
    int x = 0, y = 0;
    // In relative mode the reported cursor sits at the warp target, and only a motion's relative
    // part becomes movement.
    vok::GetCursorPosition(&x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    vok::OnSystemEvent(Motion(-6, 2, 394, 302));
    EXPECT_EQ(PollInput(), (cInputEvents{{5, vok::PackMouseMoveX(-6)}, {5, vok::PackMouseMoveY(2)}}));
    EXPECT_TRUE(SDL_GetRelativeMouseMode());

    // After 300 ms without a warp, the next poll finds relative mode switched off.
    SDL_Delay(300);  // the level stopped recentring (paused, or back in the menus)
    PollInput();
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    vok::DestroyInput();
}

// Without relative mode a warp comes back as a motion to the warp target,
// with the jump as its movement.
class InputEchoTest : public cSdlTest {
    // The offscreen driver is forced so that warps come back as motion; if relative mode appears
    // anyway, the test is skipped.
    const char* ForcedDriver() const override { return "offscreen"; }
};

TEST_F(InputEchoTest, WarpEchoIsNotMovement) {
    ASSERT_TRUE(vok::CreateInput());
    m_Window = SDL_CreateWindow("input", 0, 0, 800, 600, 0);
    ASSERT_NE(m_Window, nullptr) << SDL_GetError();
    vok::SetInputWindow(m_Window);
    ASSERT_TRUE(vok::g_Input->SetCursorPosition(400, 300));
    if (SDL_GetRelativeMouseMode()) GTEST_SKIP() << "this video driver has relative mouse mode";
    Drain();
    // The echo, a jump of 300, 250 that lands on the warp target, adds no movement. The player's
    // motions still count, including the one back onto the target.
    vok::OnSystemEvent(Motion(300, 250, 400, 300));  // the echo
    vok::OnSystemEvent(Motion(4, 0, 404, 300));      // the player
    vok::OnSystemEvent(Motion(-4, 0, 400, 300));     // back on the spot: real movement
    vok::OnSystemEvent(Motion(0, 3, 400, 303));
    EXPECT_EQ(PollInput(), (cInputEvents{{5, 0}, {5, vok::PackMouseMoveY(3)}}));
}

}  // namespace
