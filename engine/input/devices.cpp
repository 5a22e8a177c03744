/*
 * Buffers raw device items and turns them into engine events. Host code pushes offset/value items
 * into a device's 16-slot buffer. Poll takes them all out in order, updates the device's
 * pressed-state array and appends one event per recognised item. The mouse merges consecutive
 * motion items so they do not crowd out clicks, and the joystick also keeps X, Y and Z for
 * GetAxis.
 */
#include "engine/input/devices.h"

#include <cstdint>
#include <limits>

namespace vok {

namespace {
void Append(cInputEvents* events, int kind, int code) {
    // With a null list the state arrays are still updated and the events are dropped.
    if (events) events->push_back({kind, code});
}
// Only the low byte counts; the Add methods use 0x80 for down and 0 for up.
bool Pressed(int value) { return (value & 0xFF) != 0; }
}  // namespace

// cInputDevice ---------------------------------------------------------------

cInputDevice::cInputDevice(std::unique_ptr<cDeviceLink> link) : m_Device(std::move(link)) {}
cInputDevice::~cInputDevice() = default;

bool cInputDevice::Push(int offset, int value) {
    // When the buffer is full the new item is lost and the older ones are kept.
    if (m_Count >= kBufferSize) return false;
    m_Buffer[m_Count++] = {offset, value};
    return true;
}

bool cInputDevice::Take(cDeviceData* items, int* count) {
    *count = m_Count;
    for (int i = 0; i < m_Count; ++i) items[i] = m_Buffer[i];
    m_Count = 0;
    return *count > 0;
}

// cMouse ---------------------------------------------------------------------

void cMouse::AddMotion(int dx, int dy) {
    if (dx != 0) AddAxisMotion(e_X, dx);
    if (dy != 0) AddAxisMotion(e_Y, dy);
}

void cMouse::AddAxisMotion(int offset, int delta) {
    // Only items after the last button or wheel item may grow, so that
    // movement never jumps over a click.
    const int count = GetBuffered();
    // Looks back only over the trailing motion items, at most m_MotionTail of them. For example,
    // with [X 5, Y 3] and a tail of 2, AddMotion(2, 0) turns the X item into 7.
    for (int i = count - 1; i >= count - m_MotionTail; --i) {
        cDeviceData& item = Item(i);
        if (item.m_Offset != offset) continue;
        const long sum = static_cast<long>(item.m_Value) + delta;
        // The merged value must stay within int16. For example, 32000 + 1000 = 33000 breaks out,
        // and 1000 is pushed as a new item instead.
        if (sum >= std::numeric_limits<int16_t>::min() && sum <= std::numeric_limits<int16_t>::max()) {
            item.m_Value = static_cast<int>(sum);
            return;
        }
        break;
    }
    // The tail grows only when the item was actually stored.
    if (Push(offset, delta)) ++m_MotionTail;
}

void cMouse::AddOther(int offset, int value) {
    // A button or wheel item ends the motion tail, so later motion goes after it rather than into
    // items before it.
    m_MotionTail = 0;
    Push(offset, value);
}

void cMouse::AddButton(int button, bool down) { AddOther(e_Button0 + button, down ? 0x80 : 0); }
void cMouse::AddWheel(int delta) { AddOther(e_Wheel, delta); }

bool cMouse::Poll(cInputEvents* events) {
    cDeviceData items[kBufferSize];
    int count = 0;
    // The buffer is about to be emptied, so no earlier item may be merged into.
    m_MotionTail = 0;
    if (!Take(items, &count)) return false;
    for (int i = 0; i < count; ++i) {
        const cDeviceData& d = items[i];
        if (d.m_Offset == e_X) {
            Append(events, e_MouseMove, PackMouseMoveX(d.m_Value));
        } else if (d.m_Offset == e_Y) {
            Append(events, e_MouseMove, PackMouseMoveY(d.m_Value));
        } else if (d.m_Offset == e_Wheel) {
            Append(events, e_MouseWheel, d.m_Value);
        } else if (d.m_Offset >= e_Button0 && d.m_Offset < e_Button0 + kButtons) {
            const int button = d.m_Offset - e_Button0;
            // Offsets outside X, Y, wheel and the 8 buttons are consumed without any event or
            // state change.
            m_Buttons[button] = Pressed(d.m_Value) ? 1 : 0;
            Append(events, Pressed(d.m_Value) ? e_MouseDown : e_MouseUp, button);
        }
    }
    return true;
}

bool cMouse::IsDown(int button) const { return button >= 0 && button < kButtons && m_Buttons[button]; }

// cKeyboard ------------------------------------------------------------------

bool cKeyboard::Poll(cInputEvents* events) {
    cDeviceData items[kBufferSize];
    int count = 0;
    if (!Take(items, &count)) return false;
    for (int i = 0; i < count; ++i) {
        const cDeviceData& d = items[i];
        const bool down = Pressed(d.m_Value);
        // Codes outside 0..255 still produce key events but leave the state array untouched.
        if (d.m_Offset >= 0 && d.m_Offset < kKeys) m_Keys[d.m_Offset] = down ? 1 : 0;
        Append(events, down ? e_KeyDown : e_KeyUp, d.m_Offset);
    }
    return true;
}

bool cKeyboard::IsDown(int code) const { return code >= 0 && code < kKeys && m_Keys[code]; }

// cJoystick ------------------------------------------------------------------

cJoystick::cJoystick(std::unique_ptr<cDeviceLink> link, int id, bool controller)
    : cInputDevice(std::move(link)), m_Id(id), m_Controller(controller) {
    SetRange(kAxisMin, kAxisMax);
}

void cJoystick::SetRange(int minimum, int maximum) {
    m_Min = minimum;
    m_Max = maximum;
    // The sum is taken in long so wide ranges cannot overflow. The default 0..65535 puts all three
    // axes at 32767.
    const int middle = static_cast<int>((static_cast<long>(minimum) + maximum) / 2);
    for (int& a : m_Axis) a = middle;
}

void cJoystick::AddButton(int button, bool down) {
    if (button >= 0 && button < kButtons) Push(e_Button0 + button, down ? 0x80 : 0);
}

void cJoystick::AddAxis(int axis, int value) {
    if (axis >= e_X && axis <= e_Slider1) Push(axis, value);
}

void cJoystick::AddPov(int hat, int value) {
    if (hat == 0 || hat == 1) Push(e_Pov0 + hat, value);
}

bool cJoystick::Poll(cInputEvents* events) {
    cDeviceData items[kBufferSize];
    int count = 0;
    if (!Take(items, &count)) return false;
    for (int i = 0; i < count; ++i) {
        const cDeviceData& d = items[i];
        // Only X, Y and Z are stored. Rotations, sliders and hats become events only, and the two
        // sliders (and the two hats) share one event kind.
        if (d.m_Offset >= e_X && d.m_Offset <= e_Z) {
            m_Axis[d.m_Offset - e_X] = d.m_Value;
            Append(events, e_JoyAxisX + (d.m_Offset - e_X), d.m_Value);
        } else if (d.m_Offset >= e_RotX && d.m_Offset <= e_RotZ) {
            Append(events, e_JoyRotX + (d.m_Offset - e_RotX), d.m_Value);
        } else if (d.m_Offset == e_Slider0 || d.m_Offset == e_Slider1) {
            Append(events, e_JoySlider, d.m_Value);
        } else if (d.m_Offset == e_Pov0 || d.m_Offset == e_Pov1) {
            Append(events, e_JoyPov, d.m_Value);
        } else if (d.m_Offset >= e_Button0 && d.m_Offset < e_Button0 + kButtons) {
            const int button = d.m_Offset - e_Button0;
            m_Buttons[button] = Pressed(d.m_Value) ? 1 : 0;
            Append(events, Pressed(d.m_Value) ? e_JoyButtonDown : e_JoyButtonUp, button);
        }
    }
    return true;
}

bool cJoystick::IsDown(int button) const { return button >= 0 && button < kButtons && m_Buttons[button]; }

float cJoystick::GetAxis(int axis) const {
    if (axis < 0 || axis > 2) return 0.0f;
    // A device reporting an empty range would divide by zero.
    const float range = m_Max > m_Min ? static_cast<float>(m_Max - m_Min) : 1.0f;
    // For example, in 0..65535 a value of 49151 gives 49151 / 65535 ≈ 0.75, then 0.25, then 0.5.
    // The midpoint 32767 comes out just below 0.
    return ((static_cast<float>(m_Axis[axis] - m_Min) / range) - 0.5f) * 2.0f;
}

}  // namespace vok
