// Input: the mouse, the keyboard and the joysticks as one ordered stream of
// events per frame, plus state queries (is a key down, where does an axis
// stand). The frame polls once per frame and hands the events on to the
// console, the GUI and the focused widget.
//
// Events carry a kind and a code. Key codes are the classic PC keyboard scan
// codes (the "set 1" numbers, 0xE0-prefixed keys with the top bit set), so
// that key bindings in scripts and levels stay independent of the host and of
// the keyboard layout. Mouse movement arrives one axis per event: the
// horizontal movement in the low 16 bits, the vertical one (positive = down)
// in the high 16 bits, both signed; MouseMoveX / MouseMoveY unpack them.
//
// Each device buffers at most 16 events between two polls; later ones are
// lost, exactly like a device with a fixed buffer. Devices are found once,
// at creation.
//
// The host side (SDL events, cursor warping) lives in sdl_input.h, which only
// the application's event loop includes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/inputevent.h"

namespace vok {

// Event kinds.
enum eInputEvent {
    e_KeyDown = 1,
    e_KeyUp = 2,
    e_MouseDown = 3,
    e_MouseUp = 4,
    e_MouseMove = 5,
    e_MouseWheel = 6,
    e_JoyButtonUp = 7,
    e_JoyButtonDown = 8,
    e_JoyAxisX = 9,
    e_JoyAxisY = 10,
    e_JoyAxisZ = 11,
    e_JoyRotX = 12,
    e_JoyRotY = 13,
    e_JoyRotZ = 14,
    e_JoyPov = 15,
    e_JoySlider = 16,
};

// Requests of cInput::GetState.
enum eInputState {
    e_KeyIsDown = 1,
    e_KeyIsUp = 2,
    e_MouseIsDown = 3,
    e_MouseIsUp = 4,
    e_JoyIsUp = 7,
    e_JoyIsDown = 8,
    e_JoyX = 9,
    e_JoyY = 10,
    e_JoyZ = 11,
};


// Scan codes the engine itself reacts to.
constexpr int kKeyEscape = 0x01;
constexpr int kKeyConsole = 0x29;  // the key left of 1
constexpr int kKeyF12 = 0x58;
constexpr int kKeyPrintScreen = 0xB7;
constexpr int kKeyReturn = 0x1C;
constexpr int kKeyNumpadEnter = 0x9C;
constexpr int kKeyLeftAlt = 0x38;
constexpr int kKeyRightAlt = 0xB8;

// Print Screen takes a screenshot; so does F12, because desktops often keep
// Print Screen for themselves.
inline bool IsScreenshotKey(int code) { return code == kKeyPrintScreen || code == kKeyF12; }

inline int PackMouseMoveX(int dx) { return PackMouseMove(dx, 0); }
inline int PackMouseMoveY(int dy) { return PackMouseMove(0, dy); }

class cMouse;
class cKeyboard;
class cJoystick;

class cInput {
public:
    cInput();
    virtual ~cInput();

    // Finds the devices; false (with a warning) when the host input is not
    // available. The object then stays usable, without devices.
    bool Init();

    // Every mouse, then every keyboard, then every joystick appends its
    // buffered events in the order it received them. With no list the
    // devices only bring their states up to date. Always true.
    bool Poll(cInputEvents* events);

    // See eInputState. 0 without a device of the needed kind; a code outside
    // the device's range counts as "not down".
    float GetState(int request, int code) const;

    // Moves the system cursor to the client point (x, y) of the engine window.
    // A level calls this every tick to hold the cursor in place; while it does,
    // the mouse runs in relative mode, so the warps never show up as movement.
    bool SetCursorPosition(int x, int y);

    cMouse* GetMouse() const;
    cKeyboard* GetKeyboard() const;
    cJoystick* GetJoystick(size_t index) const;
    cJoystick* FindJoystick(int id) const;
    size_t GetJoystickCount() const { return m_Joysticks.size(); }

private:
    void AddMouse(std::unique_ptr<cMouse> mouse);
    void AddKeyboard(std::unique_ptr<cKeyboard> keyboard);
    void AddJoysticks();
    void Free();
    void UpdateRelativeMode();

    bool m_HostReady = false;   // the host's event source is running
    bool m_JoysticksUp = false; // the joystick subsystem was started by us
    std::vector<std::unique_ptr<cMouse>> m_Mice;
    std::vector<std::unique_ptr<cKeyboard>> m_Keyboards;
    std::vector<std::unique_ptr<cJoystick>> m_Joysticks;
};

bool CreateInput();
bool DestroyInput();
extern cInput* g_Input;

}  // namespace vok
