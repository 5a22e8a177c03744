// Sticks and pads through the input service, with SDL's virtual joysticks
// standing in for real devices.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/devices.h"
#include "sdl_fixture.h"

namespace {

using vok::cInputEvents;

// Drives the input service with SDL virtual joysticks: a test attaches a device, starts the input
// so that it opens that device, then sets axes, buttons and hats through SDL and checks the events
// and states the input reports. Every change goes through Settle, which pumps SDL's queue into the
// input and then polls it, so each expectation sees only the events that one change caused. The
// input opens only devices present when it is created, so Attach attaches before it calls
// CreateInput.
class JoystickTest : public cSdlTest {
protected:
    Uint32 ExtraSubsystems() const override { return SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER; }

    // Attaches a virtual device, starts the input and returns the device
    // as the input opened it.
    SDL_Joystick* Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        // A negative result means SDL refused the virtual device; its error text is reported as a
        // test failure.
        if (SDL_JoystickAttachVirtual(type, axes, buttons, hats) < 0) {
            ADD_FAILURE() << SDL_GetError();
            return nullptr;
        }
        // CreateInput must come after the attach, since the last test shows that a device attached
        // later is never opened.
        if (!vok::CreateInput() || vok::g_Input->GetJoystickCount() != 1) {
            ADD_FAILURE() << "the input did not open the device";
            return nullptr;
        }
        // Looks the device up by the id the input stored, so the test sets values on the same
        // device the input reads.
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(vok::g_Input->GetJoystick(0)->GetId());
        EXPECT_NE(joystick, nullptr);
        // Consumes whatever events the attach and open produced, so each test begins with an empty
        // queue.
        Settle();
        return joystick;
    }
    // Lets SDL report the device's changes and the input take them.
    static cInputEvents Settle() {
        Pump();
        return PollInput();
    }
};

TEST_F(JoystickTest, StickAxesButtonsAndHats) {
    // Thirty-four buttons and three hats are more than the input takes, so the extras can be
    // checked.
    SDL_Joystick* stick = Attach(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 8, 34, 3);
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(vok::g_Input->GetJoystick(0)->IsController());

    struct {
        int axis, value;
        vok::sInputEvent event;
    } axes[] = {
        {0, -32768, {9, 0}},   {1, 32767, {10, 65535}}, {2, 1000, {11, 33768}}, {3, -100, {12, 32668}},
        {4, 200, {13, 32968}}, {5, 300, {14, 33068}},   {6, 400, {16, 33168}},  {7, 500, {16, 33268}},
    };
    // Each axis value arrives shifted by 32768 into 0..65535: -32768 gives 0, 1000 gives 33768 and
    // -100 gives 32668. Axes 6 and 7 expect the same first field, 16.
    for (const auto& a : axes) {
        SDL_JoystickSetVirtualAxis(stick, a.axis, a.value);
        EXPECT_EQ(Settle(), (cInputEvents{a.event})) << "axis " << a.axis;
    }
    // GetState scales that range to -1..1, so 0 reads -1 and 65535 reads 1; for 33768 the
    // expression 2 * (33768 / 65535 - 0.5) gives about 0.0305.
    EXPECT_FLOAT_EQ(vok::g_Input->GetState(vok::e_JoyX, 0), -1.0f);
    EXPECT_FLOAT_EQ(vok::g_Input->GetState(vok::e_JoyY, 0), 1.0f);
    EXPECT_NEAR(vok::g_Input->GetState(vok::e_JoyZ, 0), 2 * (33768 / 65535.0f - 0.5f), 1e-5f);

    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(stick, 31, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(stick, 32, SDL_PRESSED);  // beyond the 32 buttons
    // Button 32 raises nothing because only buttons 0 to 31 are taken, and the two events may come
    // in either order.
    EXPECT_THAT(Settle(), testing::UnorderedElementsAre(vok::sInputEvent{8, 0}, vok::sInputEvent{8, 31}));
    EXPECT_EQ(vok::g_Input->GetState(vok::e_JoyIsDown, 31), 1.0f);
    EXPECT_EQ(vok::g_Input->GetState(vok::e_JoyIsUp, 31), 0.0f);
    // A button beyond the tracked range still reads as up.
    EXPECT_EQ(vok::g_Input->GetState(vok::e_JoyIsUp, 32), 1.0f);
    SDL_JoystickSetVirtualButton(stick, 31, SDL_RELEASED);
    // Releasing 31 gives one event, while button 0 stays down and 32 never counted.
    EXPECT_EQ(Settle(), (cInputEvents{{7, 31}}));

    struct {
        int hat;
        Uint8 value;
        cInputEvents events;
    } hats[] = {
        {0, SDL_HAT_UP, {{15, 0}}},         {0, SDL_HAT_RIGHTUP, {{15, 4500}}}, {0, SDL_HAT_RIGHT, {{15, 9000}}},
        {0, SDL_HAT_RIGHTDOWN, {{15, 13500}}}, {1, SDL_HAT_DOWN, {{15, 18000}}}, {1, SDL_HAT_LEFTDOWN, {{15, 22500}}},
        {1, SDL_HAT_LEFT, {{15, 27000}}},   {1, SDL_HAT_LEFTUP, {{15, 31500}}}, {1, SDL_HAT_CENTERED, {{15, -1}}},
        {2, SDL_HAT_UP, {}},  // only two hats
    };
    // Both hats feed the same event, with the direction in hundredths of a degree clockwise from
    // up (right-up 4500, left 27000) and -1 when centered; the third hat yields nothing.
    for (const auto& h : hats) {
        SDL_JoystickSetVirtualHat(stick, h.hat, h.value);
        EXPECT_EQ(Settle(), h.events) << "hat " << h.hat << " value " << int(h.value);
    }
}

TEST_F(JoystickTest, PadDrivesTheSameEventsAsAStick) {
    SDL_Joystick* pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                               SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_NE(pad, nullptr);
    // Skips rather than fails, since every case below depends on SDL having mapped the pad as a
    // controller.
    if (!vok::g_Input->GetJoystick(0)->IsController()) GTEST_SKIP() << "SDL gave the virtual pad no layout";

    // Each case: one change on the pad, the events it must give (only once,
    // although SDL reports it both as a pad and as a raw stick).
    struct {
        bool axis;
        int index, value;
        cInputEvents events;
    } cases[] = {
        {true, SDL_CONTROLLER_AXIS_LEFTX, -32768, {{9, 0}}},
        {true, SDL_CONTROLLER_AXIS_LEFTY, 16384, {{10, 49152}}},
        {true, SDL_CONTROLLER_AXIS_RIGHTX, 32767, {{12, 65535}}},
        {true, SDL_CONTROLLER_AXIS_RIGHTY, -1, {{13, 32767}}},
        {true, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, {{11, 65535}}},
        {true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, {{14, 65535}}},
        {false, SDL_CONTROLLER_BUTTON_A, 1, {{8, 0}}},
        {false, SDL_CONTROLLER_BUTTON_START, 1, {{8, 7}}},
        {false, SDL_CONTROLLER_BUTTON_A, 0, {{7, 0}}},
        {false, SDL_CONTROLLER_BUTTON_DPAD_UP, 1, {{15, 0}}},
        {false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, {{15, 4500}}},
        {false, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, {{15, 9000}}},
        {false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, {{15, -1}}},
    };
    // Stick and trigger values shift like stick axes (16384 gives 49152, -1 gives 32767); the
    // D-pad buttons combine into the hat event, so releasing up while right is held turns 4500
    // into 9000.
    for (const auto& c : cases) {
        if (c.axis)
            SDL_JoystickSetVirtualAxis(pad, c.index, static_cast<Sint16>(c.value));
        else
            SDL_JoystickSetVirtualButton(pad, c.index, static_cast<Uint8>(c.value));
        EXPECT_EQ(Settle(), c.events) << (c.axis ? "axis " : "button ") << c.index << " = " << c.value;
    }
    // Start was pressed and never released, so button 7 still reads down after the loop.
    EXPECT_FLOAT_EQ(vok::g_Input->GetState(vok::e_JoyX, 0), -1.0f);
    EXPECT_EQ(vok::g_Input->GetState(vok::e_JoyIsDown, 7), 1.0f);
}

TEST_F(JoystickTest, DevicesAttachedLaterAreNotSeen) {
    // The input starts with no device attached, so it opens none.
    ASSERT_TRUE(vok::CreateInput());
    EXPECT_EQ(vok::g_Input->GetJoystickCount(), 0u);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test opens the late device itself to press its button; the input still must not see it.
    SDL_Joystick* late = SDL_JoystickOpen(index);
    ASSERT_NE(late, nullptr);
    SDL_JoystickSetVirtualButton(late, 0, SDL_PRESSED);
    Pump();
    EXPECT_TRUE(PollInput().empty());
    EXPECT_EQ(vok::g_Input->GetJoystickCount(), 0u);
    // The press on the unopened device leaves the input's button state untouched.
    EXPECT_EQ(vok::g_Input->GetState(vok::e_JoyIsDown, 0), 0.0f);
    SDL_JoystickClose(late);
}

}  // namespace
