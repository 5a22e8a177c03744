// The devices on their own: buffering, event translation and state, fed with
// data items as the host layer feeds them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/input/devices.h"
#include "event_print.h"

namespace {

using vok::sInputEvent;
using vok::cInputEvents;

// Devices take ownership of their link through unique_ptr. This link adds nothing, and the tests
// feed data items through the Add calls instead.
class cLink : public vok::cDeviceLink {};
std::unique_ptr<vok::cDeviceLink> Link() { return std::make_unique<cLink>(); }


// A fresh list for each call, so every result holds only what one poll delivered.
cInputEvents PollAll(vok::cInputDevice& device) {
    cInputEvents events;
    device.Poll(&events);
    return events;
}

// Keys 0x10 to 0x23 are pressed, but the buffer holds 16 items. Only 0x10 to 0x1F come out, in
// order, and the last four presses change no state.
TEST(Keyboard, KeepsTheFirstSixteenChangesBetweenPolls) {
    vok::cKeyboard keyboard(Link());
    for (int i = 0; i < 20; ++i) keyboard.AddKey(0x10 + i, true);
    const cInputEvents events = PollAll(keyboard);
    ASSERT_EQ(events.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(events[i], (sInputEvent{vok::e_KeyDown, 0x10 + i}));
    EXPECT_TRUE(keyboard.IsDown(0x10 + 15));
    EXPECT_FALSE(keyboard.IsDown(0x10 + 16));  // lost with its event

    // The buffer is free again after the poll; an empty poll reports false.
    cInputEvents none;
    EXPECT_FALSE(keyboard.Poll(&none));
    EXPECT_TRUE(none.empty());
    keyboard.AddKey(0x10, false);
    EXPECT_THAT(PollAll(keyboard), testing::ElementsAre(sInputEvent{vok::e_KeyUp, 0x10}));
    EXPECT_FALSE(keyboard.IsDown(0x10));
}

// Poll with no list still applies every buffered item to the key states and then discards the
// items. 0x2A, pressed and released in one frame, ends up.
TEST(Keyboard, PollWithoutAListUpdatesStatesAndDropsEvents) {
    vok::cKeyboard keyboard(Link());
    keyboard.AddKey(0xCB, true);
    keyboard.AddKey(0x2A, true);
    keyboard.AddKey(0x2A, false);
    EXPECT_FALSE(keyboard.IsDown(0xCB));  // states change at the poll, not before
    EXPECT_TRUE(keyboard.Poll(nullptr));
    EXPECT_TRUE(keyboard.IsDown(0xCB));
    EXPECT_FALSE(keyboard.IsDown(0x2A));
    EXPECT_TRUE(PollAll(keyboard).empty());
    // Codes outside 0 to 255 read as up.
    EXPECT_FALSE(keyboard.IsDown(-1));
    EXPECT_FALSE(keyboard.IsDown(256));
}

// Motion events have kind 5, and each code holds a 16-bit two's complement value. For example, -3
// on x gives 0xFFFD in the low half, and -1 on y gives 0xFFFF0000. An axis that did not move
// yields no event, and x comes before y. MouseMoveX and MouseMoveY sign-extend the halves, so the
// sums match the input.
TEST(Mouse, MovementPacking) {
    // Each axis is a separate event; x in the low half, y in the high half.
    struct {
        int dx, dy;
        std::vector<sInputEvent> events;
    } cases[] = {
        {5, 0, {{5, 5}}},
        {0, 7, {{5, 7 << 16}}},
        {-3, 0, {{5, 0xFFFD}}},
        {0, -1, {{5, static_cast<int>(0xFFFF0000u)}}},
        {12, -4, {{5, 12}, {5, static_cast<int>(0xFFFC0000u)}}},
        {-32768, 32767, {{5, 0x8000}, {5, 0x7FFF0000}}},
        {0, 0, {}},
    };
    for (const auto& c : cases) {
        vok::cMouse mouse(Link());
        mouse.AddMotion(c.dx, c.dy);
        const cInputEvents events = PollAll(mouse);
        EXPECT_EQ(events, c.events) << c.dx << "," << c.dy;
        int x = 0, y = 0;
        for (const sInputEvent& e : events) {
            x += vok::MouseMoveX(e.code);
            y += vok::MouseMoveY(e.code);
        }
        EXPECT_EQ(x, c.dx);
        EXPECT_EQ(y, c.dy);
    }
}

// Consecutive motions add up: 40 times (2, -1) gives 80 and -40. The button press (kind 3) closes
// that sum, so the later motions form a new pair, -10 and 3. The wheel (kind 6) and the release
// (kind 4) keep their places.
TEST(Mouse, ReportsInARowAreSummedButNeverAcrossAClick) {
    vok::cMouse mouse(Link());
    for (int i = 0; i < 40; ++i) mouse.AddMotion(2, -1);  // a fast mouse within one frame
    mouse.AddButton(0, true);
    mouse.AddMotion(-5, 0);
    mouse.AddMotion(-5, 3);
    mouse.AddWheel(120);
    mouse.AddButton(0, false);
    EXPECT_EQ(PollAll(mouse), (cInputEvents{{5, 80},
                                               {5, vok::PackMouseMoveY(-40)},
                                               {3, 0},
                                               {5, vok::PackMouseMoveX(-10)},
                                               {5, vok::PackMouseMoveY(3)},
                                               {6, 120},
                                               {4, 0}}));
}

// 30000 + 5000 would exceed 32767, so the second report becomes an item of its own instead of
// being added.
TEST(Mouse, SumsStopAtTheLimitOfSixteenBits) {
    vok::cMouse mouse(Link());
    mouse.AddMotion(30000, 0);
    mouse.AddMotion(5000, 0);
    EXPECT_EQ(PollAll(mouse), (cInputEvents{{5, 30000}, {5, 5000}}));
}

// Ten press-release pairs make 20 items, of which 16 are kept. The 16th is a release, so button 1
// ends up.
TEST(Mouse, ButtonsAndOverflow) {
    vok::cMouse mouse(Link());
    for (int i = 0; i < 10; ++i) {
        mouse.AddButton(1, true);
        mouse.AddButton(1, false);
    }
    mouse.AddButton(2, true);  // 21st item: lost
    const cInputEvents events = PollAll(mouse);
    ASSERT_EQ(events.size(), 16u);
    EXPECT_EQ(events.front(), (sInputEvent{vok::e_MouseDown, 1}));
    EXPECT_EQ(events.back(), (sInputEvent{vok::e_MouseUp, 1}));
    EXPECT_FALSE(mouse.IsDown(1));
    EXPECT_FALSE(mouse.IsDown(2));
    // Button 3 can be held, while 8 and -1 read as up.
    mouse.AddButton(3, true);
    mouse.Poll(nullptr);
    EXPECT_TRUE(mouse.IsDown(3));
    EXPECT_FALSE(mouse.IsDown(8));
    EXPECT_FALSE(mouse.IsDown(-1));
}

// An axis reads 32767 before any report. Axis events use kinds 9 to 14 for X to RotZ and 16 for
// Slider1. Hat events (kind 15) carry only the hat's value, and buttons use 8 for down and 7 for
// up. Hat 2 and button 32 yield no event.
TEST(Joystick, EventsAndStoredAxes) {
    vok::cJoystick joystick(Link(), 7, false);
    EXPECT_EQ(joystick.GetAxisValue(0), 32767);  // starts in the middle
    joystick.AddAxis(vok::cJoystick::e_X, 0);
    joystick.AddAxis(vok::cJoystick::e_Y, 65535);
    joystick.AddAxis(vok::cJoystick::e_Z, 1000);
    joystick.AddAxis(vok::cJoystick::e_RotX, 2);
    joystick.AddAxis(vok::cJoystick::e_RotY, 3);
    joystick.AddAxis(vok::cJoystick::e_RotZ, 4);
    joystick.AddAxis(vok::cJoystick::e_Slider1, 5);
    joystick.AddPov(1, 9000);
    joystick.AddPov(0, -1);
    joystick.AddPov(2, 0);  // only two hats
    joystick.AddButton(31, true);
    joystick.AddButton(32, true);  // only 32 buttons
    joystick.AddButton(31, false);
    EXPECT_EQ(PollAll(joystick), (cInputEvents{{9, 0},
                                                  {10, 65535},
                                                  {11, 1000},
                                                  {12, 2},
                                                  {13, 3},
                                                  {14, 4},
                                                  {16, 5},
                                                  {15, 9000},
                                                  {15, -1},
                                                  {8, 31},
                                                  {7, 31}}));
    // Raw axis values are stored at the poll; index 0 is X and index 2 is Z.
    EXPECT_EQ(joystick.GetAxisValue(0), 0);
    EXPECT_EQ(joystick.GetAxisValue(2), 1000);
    EXPECT_FALSE(joystick.IsDown(31));
}

// Raw values from 0 to 65535 map onto -1 to 1, with 32767 as 0, so 16384 comes out near -0.5.
// GetAxis(1) reads Y.
TEST(Joystick, AxisScaling) {
    vok::cJoystick joystick(Link(), 0, false);
    struct {
        int value;
        float scaled;
    } cases[] = {{0, -1.0f}, {65535, 1.0f}, {32767, 0.0f}, {16384, -0.5f}};
    for (const auto& c : cases) {
        joystick.AddAxis(vok::cJoystick::e_Y, c.value);
        joystick.Poll(nullptr);
        EXPECT_NEAR(joystick.GetAxis(1), c.scaled, 1e-4f) << c.value;
    }
    // An empty range must not give NaN or infinity.
    joystick.SetRange(100, 100);
    // X was never reported here, so it holds its starting 32767; with the range collapsed to 100
    // to 100, the scaled value is expected to be exactly -1.
    EXPECT_TRUE(std::isfinite(joystick.GetAxis(0)));
    EXPECT_FLOAT_EQ(joystick.GetAxis(0), -1.0f);
}

}  // namespace
