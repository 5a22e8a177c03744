/*
 * Keeps the input object reached through g_Input. Poll updates the relative mode, then drains
 * every mouse, keyboard and joystick in that order into one event list. GetState answers from the
 * first mouse, the first keyboard and joystick 0. CreateInput and DestroyInput create and delete
 * the global.
 */
#include "engine/input/input.h"

#include "engine/base/log.h"
#include "engine/input/devices.h"

namespace vok {

cInput* g_Input = nullptr;

cInput::cInput() = default;

cInput::~cInput() { Free(); }

bool cInput::Poll(cInputEvents* events) {
    UpdateRelativeMode();
    for (auto& mouse : m_Mice) mouse->Poll(events);
    for (auto& keyboard : m_Keyboards) keyboard->Poll(events);
    for (auto& joystick : m_Joysticks) joystick->Poll(events);
    // Always true, whatever the devices returned.
    return true;
}

float cInput::GetState(int request, int code) const {
    const cKeyboard* keyboard = GetKeyboard();
    const cMouse* mouse = GetMouse();
    const cJoystick* joystick = GetJoystick(0);
    switch (request) {
        // The "up" requests also return 0 when the device is missing, so a missing device reads as
        // neither down nor up.
        case e_KeyIsDown: return keyboard && keyboard->IsDown(code) ? 1.0f : 0.0f;
        case e_KeyIsUp: return keyboard && !keyboard->IsDown(code) ? 1.0f : 0.0f;
        case e_MouseIsDown: return mouse && mouse->IsDown(code) ? 1.0f : 0.0f;
        case e_MouseIsUp: return mouse && !mouse->IsDown(code) ? 1.0f : 0.0f;
        case e_JoyIsUp: return joystick && !joystick->IsDown(code) ? 1.0f : 0.0f;
        case e_JoyIsDown: return joystick && joystick->IsDown(code) ? 1.0f : 0.0f;
        case e_JoyX:
        case e_JoyY:
        // Each request maps to a GetAxis index by its distance from e_JoyX.
        case e_JoyZ: return joystick ? joystick->GetAxis(request - e_JoyX) : 0.0f;
        default: break;
    }
    LogWarning("cInput", "GetState: unknown state request\n");
    return 0.0f;
}

cMouse* cInput::GetMouse() const { return m_Mice.empty() ? nullptr : m_Mice.front().get(); }
cKeyboard* cInput::GetKeyboard() const { return m_Keyboards.empty() ? nullptr : m_Keyboards.front().get(); }

cJoystick* cInput::GetJoystick(size_t index) const {
    return index < m_Joysticks.size() ? m_Joysticks[index].get() : nullptr;
}

cJoystick* cInput::FindJoystick(int id) const {
    for (const auto& joystick : m_Joysticks)
        if (joystick->GetId() == id) return joystick.get();
    return nullptr;
}

void cInput::AddMouse(std::unique_ptr<cMouse> mouse) {
    // The mouse must not be null. One without a host link is dropped with a warning and never
    // polled.
    if (!mouse->HasDevice()) {
        LogWarning("cMouse", "constructor: device invalid\n");
        return;
    }
    m_Mice.push_back(std::move(mouse));
}

void cInput::AddKeyboard(std::unique_ptr<cKeyboard> keyboard) {
    if (!keyboard->HasDevice()) {
        LogWarning("cKeyboard", "constructor: device invalid\n");
        return;
    }
    m_Keyboards.push_back(std::move(keyboard));
}

bool CreateInput() {
    if (g_Input) {
        LogWarning("CreateInput", "input already exists\n");
        return false;
    }
    g_Input = new cInput;
    // When Init fails, g_Input stays set. A later CreateInput then reports that input already
    // exists, and DestroyInput still deletes it.
    if (!g_Input->Init()) {
        LogWarning("CreateInput", "Init\n");
        return false;
    }
    LogText("CreateInput", "Ok\n");
    return true;
}

bool DestroyInput() {
    if (!g_Input) {
        LogWarning("DestroyInput", "Input does not exist\n");
        return false;
    }
    // The destructor calls Free, so the devices go with the object.
    delete g_Input;
    g_Input = nullptr;
    LogText("DestroyInput", "Ok\n");
    return true;
}

}  // namespace vok
