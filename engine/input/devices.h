// The input devices behind cInput. The host layer (sdl_input.cpp) feeds each
// device raw data items (an offset naming the key, button or axis, and a
// value) as the host reports them; a device keeps the first 16 items between
// two polls. Poll turns the items into engine events and updates the state
// that GetState reads. Nothing here knows the host.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/input/input.h"

namespace vok {

// The host's handle of a device (an open joystick, say). Released when the
// device goes.
class cDeviceLink {
public:
    virtual ~cDeviceLink() = default;
};

struct cDeviceData {
    int m_Offset;
    int m_Value;
};

class cInputDevice {
public:
    static constexpr int kBufferSize = 16;

    explicit cInputDevice(std::unique_ptr<cDeviceLink> link);
    virtual ~cInputDevice();
    virtual bool Poll(cInputEvents* events) = 0;

    bool HasDevice() const { return m_Device != nullptr; }
    // Stores one data item; false when the buffer is full and it is lost.
    bool Push(int offset, int value);
    int GetBuffered() const { return m_Count; }

protected:
    // Moves the buffered items out; false when there are none.
    bool Take(cDeviceData* items, int* count);
    cDeviceData& Item(int index) { return m_Buffer[index]; }

private:
    std::unique_ptr<cDeviceLink> m_Device;
    cDeviceData m_Buffer[kBufferSize];
    int m_Count = 0;
};

class cMouse : public cInputDevice {
public:
    enum eOffset { e_X = 0, e_Y = 1, e_Wheel = 2, e_Button0 = 8 };
    static constexpr int kButtons = 8;

    explicit cMouse(std::unique_ptr<cDeviceLink> link) : cInputDevice(std::move(link)) {}
    bool Poll(cInputEvents* events) override;

    // Movement in one report. Reports that follow each other with nothing
    // between them are summed into the waiting X and Y items, so a fast mouse
    // does not fill the buffer within a frame.
    void AddMotion(int dx, int dy);
    void AddButton(int button, bool down);
    void AddWheel(int delta);

    bool IsDown(int button) const;

private:
    void AddAxisMotion(int offset, int delta);
    void AddOther(int offset, int value);

    uint8_t m_Buttons[kButtons] = {};
    int m_MotionTail = 0;  // trailing motion items in the buffer (0..2)
};

class cKeyboard : public cInputDevice {
public:
    static constexpr int kKeys = 256;

    explicit cKeyboard(std::unique_ptr<cDeviceLink> link) : cInputDevice(std::move(link)) {}
    bool Poll(cInputEvents* events) override;

    void AddKey(int code, bool down) { Push(code, down ? 0x80 : 0); }
    bool IsDown(int code) const;

private:
    uint8_t m_Keys[kKeys] = {};
};

class cJoystick : public cInputDevice {
public:
    enum eOffset {
        e_X = 0, e_Y, e_Z, e_RotX, e_RotY, e_RotZ, e_Slider0, e_Slider1,
        e_Pov0 = 8, e_Pov1 = 9,
        e_Button0 = 16,
    };
    static constexpr int kButtons = 32;
    static constexpr int kAxisMin = 0;
    static constexpr int kAxisMax = 65535;

    // id: the host's instance id; controller: the device is a game pad read
    // through the host's standard pad layout.
    cJoystick(std::unique_ptr<cDeviceLink> link, int id, bool controller);
    bool Poll(cInputEvents* events) override;

    void AddButton(int button, bool down);
    void AddAxis(int axis, int value);  // axis: eOffset e_X..e_Slider1, value in the range
    void AddPov(int hat, int value);

    int GetId() const { return m_Id; }
    bool IsController() const { return m_Controller; }
    void SetRange(int minimum, int maximum);
    bool IsDown(int button) const;
    int GetAxisValue(int axis) const { return m_Axis[axis]; }
    // X, Y or Z (0..2) scaled to -1..1.
    float GetAxis(int axis) const;

private:
    int m_Id;
    bool m_Controller;
    uint8_t m_Buttons[kButtons] = {};
    int m_Min = kAxisMin;
    int m_Max = kAxisMax;
    int m_Axis[3];
};

}  // namespace vok
