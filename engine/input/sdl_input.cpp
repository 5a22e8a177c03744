// The devices over SDL: one mouse and one keyboard (SDL merges all physical
// ones, as the system devices of other platforms do) fed from the window's own
// events, so input is only read while the game has the focus; and one
// joystick per attached stick or pad. Pads are read through SDL's standard
// pad layout and drive the same events as a stick.
#include <map>

#include "engine/base/log.h"
#include "engine/input/devices.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"

namespace vok {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
// A level recentres the cursor every tick (30 per second); once that has
// stopped for this long, the mouse leaves relative mode for the menus.
constexpr Uint64 kRelativeHoldMs = 250;
constexpr int kWheelStep = 120;

// Mouse and keyboard need no handle of their own.
class cSystemLink : public cDeviceLink {};

class cJoystickLink : public cDeviceLink {
public:
    cJoystickLink(SDL_Joystick* joystick, SDL_GameController* controller)
        : m_Joystick(joystick), m_Controller(controller) {}
    ~cJoystickLink() override {
        if (m_Controller)
            SDL_GameControllerClose(m_Controller);
        else
            SDL_JoystickClose(m_Joystick);
    }

private:
    SDL_Joystick* m_Joystick;
    SDL_GameController* m_Controller;
};

struct cWarpEcho {
    bool m_Pending = false;
    int m_X = 0;
    int m_Y = 0;
};

struct cHostState {
    SDL_Window* m_Window = nullptr;
    bool m_Relative = false;
    Uint64 m_LastWarp = 0;
    cWarpEcho m_Echo;
    std::map<int, int> m_PadDirections;  // pad id -> SDL_HAT_* bits of its direction buttons
};

cHostState& Host() {
    static cHostState state;
    return state;
}

SDL_Window* TargetWindow() {
    if (Host().m_Window) return Host().m_Window;
    if (SDL_Window* w = SDL_GetMouseFocus()) return w;
    return SDL_GetKeyboardFocus();
}

// SDL hats to point-of-view values: hundredths of a degree clockwise from
// north, -1 when centred.
int PovFromHat(int hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return -1;
    }
}

int MouseButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        default: return -1;
    }
}

int AxisValue(int sdlValue) { return sdlValue + 32768; }

// Pad buttons in the order other platforms number a standard pad's buttons;
// the direction buttons become hat 0.
int PadButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_BACK: return 6;
        case SDL_CONTROLLER_BUTTON_START: return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
        case SDL_CONTROLLER_BUTTON_GUIDE: return 10;
        case SDL_CONTROLLER_BUTTON_MISC1: return 11;
        case SDL_CONTROLLER_BUTTON_PADDLE1: return 12;
        case SDL_CONTROLLER_BUTTON_PADDLE2: return 13;
        case SDL_CONTROLLER_BUTTON_PADDLE3: return 14;
        case SDL_CONTROLLER_BUTTON_PADDLE4: return 15;
        case SDL_CONTROLLER_BUTTON_TOUCHPAD: return 16;
        default: return -1;
    }
}

int PadDirection(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return SDL_HAT_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return SDL_HAT_RIGHT;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return SDL_HAT_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return SDL_HAT_LEFT;
        default: return 0;
    }
}

// Sticks: X, Y and the rotations; triggers: Z (left) and Z rotation (right),
// resting at the low end of the range.
void AddPadAxis(cJoystick* joystick, int sdlAxis, int value) {
    const int trigger = value < 0 ? 0 : value * cJoystick::kAxisMax / 32767;
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX: joystick->AddAxis(cJoystick::e_X, AxisValue(value)); break;
        case SDL_CONTROLLER_AXIS_LEFTY: joystick->AddAxis(cJoystick::e_Y, AxisValue(value)); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: joystick->AddAxis(cJoystick::e_RotX, AxisValue(value)); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: joystick->AddAxis(cJoystick::e_RotY, AxisValue(value)); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: joystick->AddAxis(cJoystick::e_Z, trigger); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: joystick->AddAxis(cJoystick::e_RotZ, trigger); break;
        default: break;
    }
}

void AddPadButton(cJoystick* joystick, int sdlButton, bool down) {
    if (const int direction = PadDirection(sdlButton)) {
        int& bits = Host().m_PadDirections[joystick->GetId()];
        bits = down ? (bits | direction) : (bits & ~direction);
        joystick->AddPov(0, PovFromHat(bits));
        return;
    }
    const int button = PadButton(sdlButton);
    if (button >= 0) joystick->AddButton(button, down);
}

std::unique_ptr<cJoystick> OpenJoystick(int index) {
    const bool isPad = SDL_IsGameController(index) == SDL_TRUE;
    SDL_GameController* pad = isPad ? SDL_GameControllerOpen(index) : nullptr;
    SDL_Joystick* stick = isPad ? (pad ? SDL_GameControllerGetJoystick(pad) : nullptr) : SDL_JoystickOpen(index);
    if (!stick) {
        LogWarning("cInputDevice", "constructor: CreateDevice\n");
        LogWarning("cJoystick", "constructor: device invalid\n");
        return nullptr;
    }
    auto link = std::make_unique<cJoystickLink>(stick, pad);
    return std::make_unique<cJoystick>(std::move(link), SDL_JoystickInstanceID(stick), isPad);
}

bool IsWarpEcho(const SDL_MouseMotionEvent& motion) {
    cWarpEcho& echo = Host().m_Echo;
    // Matched by position only: the echo may come before the window has the
    // mouse focus, without a window id.
    if (!echo.m_Pending || motion.x != echo.m_X || motion.y != echo.m_Y) return false;
    echo.m_Pending = false;
    return true;
}

void OnKey(const SDL_KeyboardEvent& key) {
    cKeyboard* keyboard = g_Input->GetKeyboard();
    const int code = KeyCodeFromScancode(key.keysym.scancode);
    if (!keyboard || code == 0) return;
    if (key.type == SDL_KEYDOWN && key.repeat) return;
    keyboard->AddKey(code, key.type == SDL_KEYDOWN);
}

void OnMouse(const SDL_Event& event) {
    cMouse* mouse = g_Input->GetMouse();
    if (!mouse) return;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (!IsWarpEcho(event.motion)) mouse->AddMotion(event.motion.xrel, event.motion.yrel);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = MouseButton(event.button.button);
            if (button >= 0) mouse->AddButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int delta = event.wheel.y * kWheelStep;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            if (delta != 0) mouse->AddWheel(delta);
            break;
        }
        default: break;
    }
}

void OnStick(const SDL_Event& event) {
    const SDL_JoystickID id = event.type == SDL_JOYAXISMOTION ? event.jaxis.which
                              : event.type == SDL_JOYHATMOTION ? event.jhat.which
                                                               : event.jbutton.which;
    cJoystick* joystick = g_Input->FindJoystick(id);
    // A pad is read through its standard layout only; its raw stick events
    // would report everything twice.
    if (!joystick || joystick->IsController()) return;
    switch (event.type) {
        case SDL_JOYAXISMOTION:
            joystick->AddAxis(cJoystick::e_X + event.jaxis.axis, AxisValue(event.jaxis.value));
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: joystick->AddButton(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN); break;
        case SDL_JOYHATMOTION: joystick->AddPov(event.jhat.hat, PovFromHat(event.jhat.value)); break;
        default: break;
    }
}

void OnPad(const SDL_Event& event) {
    const SDL_JoystickID id = event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which : event.cbutton.which;
    cJoystick* joystick = g_Input->FindJoystick(id);
    if (!joystick || !joystick->IsController()) return;
    if (event.type == SDL_CONTROLLERAXISMOTION)
        AddPadAxis(joystick, event.caxis.axis, event.caxis.value);
    else
        AddPadButton(joystick, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
}

}  // namespace

// cInput, host part ----------------------------------------------------------

bool cInput::Init() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        LogWarning("cInput", "Init: SDL video is not initialised\n");
        return false;
    }
    m_HostReady = true;
    // Mouse and keyboard come from the window's events and do not depend on
    // the joystick subsystem.
    AddMouse(std::make_unique<cMouse>(std::make_unique<cSystemLink>()));
    AddKeyboard(std::make_unique<cKeyboard>(std::make_unique<cSystemLink>()));
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        LogWarning("cInput", "Init: DirectInputCreate\n");
        return false;
    }
    m_JoysticksUp = true;
    if (SDL_NumJoysticks() < 0) {
        LogWarning("cInput", "Init: EnumDevices\n");
        return false;
    }
    AddJoysticks();
    return true;
}

void cInput::AddJoysticks() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
        if (auto joystick = OpenJoystick(i)) m_Joysticks.push_back(std::move(joystick));
}

void cInput::Free() {
    m_Mice.clear();
    m_Keyboards.clear();
    m_Joysticks.clear();
    if (!m_HostReady || !m_JoysticksUp) LogWarning("cInput", "Free: input manager invalid\n");
    if (m_JoysticksUp) SDL_QuitSubSystem(kSubsystems);
    m_JoysticksUp = false;
    m_HostReady = false;
    if (Host().m_Relative) SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_Window* window = Host().m_Window;
    Host() = cHostState();
    Host().m_Window = window;
}

bool cInput::SetCursorPosition(int x, int y) {
    SDL_Window* window = TargetWindow();
    if (!window) return false;
    cHostState& host = Host();
    host.m_LastWarp = SDL_GetTicks64();
    // Relative mode reports raw movement and never reports the warp itself.
    if (!host.m_Relative) host.m_Relative = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    // Without it the warp comes back as one motion event, which is not movement.
    if (!host.m_Relative) host.m_Echo = {true, x, y};
    SDL_WarpMouseInWindow(window, x, y);
    return true;
}

void cInput::UpdateRelativeMode() {
    cHostState& host = Host();
    if (!host.m_Relative || SDL_GetTicks64() - host.m_LastWarp <= kRelativeHoldMs) return;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    host.m_Relative = false;
}

// Loop entry points ----------------------------------------------------------

void OnSystemEvent(const SDL_Event& event) {
    if (!g_Input) return;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(event.key); break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: OnMouse(event); break;
        case SDL_JOYAXISMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYHATMOTION: OnStick(event); break;
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: OnPad(event); break;
        default: break;
    }
}

void SetInputWindow(SDL_Window* window) { Host().m_Window = window; }

void GetCursorPosition(int* x, int* y) {
    SDL_Window* window = Host().m_Window;
    // Over the window the host knows the client position itself; the global
    // position is not real on every video driver (Wayland, offscreen).
    if (Host().m_Relative || !window || SDL_GetMouseFocus() == window) {
        SDL_GetMouseState(x, y);
        return;
    }
    // Outside the window: positions beyond its edges, from the desktop's.
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &wx, &wy);
    *x = gx - wx;
    *y = gy - wy;
}

}  // namespace vok
