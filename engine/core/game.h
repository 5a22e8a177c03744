// The application object: one per process, reachable through g_Game. It
// fills the path macros from the game's identity (identity.h), owns the log,
// the console, the engine services and the widgets, runs the message loop and
// drives each frame: draw the focused widget, then the overlay (GUI and
// console); hand input to the console, the GUI and the focused widget; step
// the fixed 30 Hz tick (engine/base/tick.h); update; present.
//
// The services (script host, render device, buffers, textures, input, sound,
// fonts, GUI, text renderer) live in the libraries below and plug in from
// outside: each registers its create and destroy functions with
// SetServiceHooks before the application object is made (the engine's own
// through services.h and window.h), and while it is created it installs its
// per-frame calls in g_Game->m_Hooks. A frame with no hooks installed still
// runs: it steps the widgets and the console and draws nothing.
//
// The application object also owns the one window and the display
// (window.cpp): CreateWindow makes the window and initialises the render
// device on it, DestroyWindow releases both, SetDisplay switches between
// windowed and full screen or another size; display modes and gamma go
// through it too. RegisterRenderServices (window.h) plugs the render device
// into the frame.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/inputevent.h"
#include "engine/base/tick.h"
#include "engine/core/consoledraw.h"  // sConsoleTextures
#include "engine/core/identity.h"
#include "engine/render/sdl_window.h"  // sBufferFormat

struct SDL_Window;

namespace vok {

class cWidget;
class cConsole;
class cGUI;
class cTextRenderer;
class cDisplay;
struct sDisplayMode;

// What the entry point hands to the application object.
struct sGameDesc {
    sIdentity identity;
    sBufferFormat format;
    float width = 800.f;
    float height = 600.f;
};

// Messages of the engine's window, translated from the platform's events.
enum eMessage : unsigned {
    e_msgQuit = 1,           // wParam: exit code; ends the loop
    e_msgClose = 2,          // the user closed the window or the session ends
    e_msgActivate = 3,       // wParam: 1 gained the input focus, 0 lost it
    e_msgSize = 4,           // wParam: 0 restored, 1 minimised, 2 maximised; lParam: width | height << 16
    e_msgDisplayChange = 5,  // wParam: colour bits; lParam: width | height << 16
    e_msgChar = 6,           // wParam: character code in the game's code page
    e_msgToggleFullScreen = 7,  // Alt+Enter: full screen <-> window, same size
    e_msgRegisteredFirst = 0xC000,
    e_msgRegisteredLast = 0xFFFF,
};

struct sMessage {
    unsigned id = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Where the loop takes its messages from (the window system, or a test).
class cMessagePump {
public:
    virtual ~cMessagePump() = default;
    // Removes and returns the next waiting message, if any.
    virtual bool Peek(sMessage& out) = 0;
    // Sleeps until a message arrives or the time is up.
    virtual void Wait(int milliseconds) = 0;
    // Drops every waiting message.
    virtual void Flush() {}
};

// The per-frame calls into the services; an empty hook is skipped.
struct sFrameHooks {
    // Render device: Begin returns 0 when the frame may be drawn.
    std::function<int()> begin;
    std::function<void()> clear;                         // clear the colour target to transparent black
    std::function<void()> beginScene;                    // around the focused widget's Render: 3D,
    std::function<void()> endScene;                      // depth test on; 2D again after
    std::function<void(float w, float h)> beginOverlay;  // 2D projection over w x h, lighting and depth test off
    std::function<void()> endOverlay;                    // back to the 3D state, lighting on
    std::function<void()> end;
    std::function<void()> swap;
    std::function<void(int w, int h)> resize;  // new client size (never 0 high)
    std::function<void()> displayChanged;      // the desktop mode changed under us
    // Input: append buffered events, or only refresh the device state (null).
    std::function<void(cInputEvents*)> poll;
    std::function<bool(int& x, int& y)> cursor;  // client coordinates
    std::function<void()> screenshot;
    // GUI; the handlers return true when the GUI took the event.
    std::function<void()> guiRender;
    std::function<void(float)> guiTick;
    std::function<bool(int)> guiKeyDown;
    std::function<bool(int)> guiKeyUp;
    std::function<bool(int)> guiChar;
    std::function<bool(int x, int y)> guiMouseMove;
    std::function<bool(bool released, int button, int x, int y)> guiMouseButton;
    std::function<bool(int delta)> guiMouseWheel;
    // Sound: pause (true) or resume (false) all output.
    std::function<void(bool)> soundPause;
    // Device resources of other services (textures): released before the
    // render device goes, made again after it has been created.
    std::function<void()> releaseDevice;
    std::function<void()> restoreDevice;
    // The GUI's screen rectangle, from the device's viewport.
    std::function<void(int x, int y, int w, int h)> guiScreenRect;
    // A new window exists (or none: null); input reads its cursor from it.
    std::function<void(SDL_Window*)> windowChanged;
};

// The services in their order of creation; destruction runs backwards.
enum eService {
    e_svcGUI,
    e_svcTextRenderer,
    e_svcScript,
    e_svcRender,
    e_svcBuffers,
    e_svcTextures,
    e_svcInput,
    e_svcSound,
    e_svcFonts,
    e_svcScriptNames,  // the engine's names for scripts, theEngine and theGUI
    e_svcCount
};

struct sServiceHooks {
    std::function<void()> create;
    std::function<void()> destroy;
};

// Registers a service; call before the application object is made.
void SetServiceHooks(eService service, sServiceHooks hooks);

class cGame {
public:
    using MessageHandler = std::function<int32_t(uintptr_t wParam, intptr_t lParam)>;
    static constexpr float kTickTime = vok::kTickTime;
    static constexpr int kFrameRing = 100;

    explicit cGame(const sGameDesc& desc);
    ~cGame();
    cGame(const cGame&) = delete;
    cGame& operator=(const cGame&) = delete;

    // The message loop; returns the exit code of the quit message.
    int Run();
    void DoFrame();
    void MeasureFrameTime();
    void ResetFrameTimer();
    // Refreshes m_FPS every half second; called by the loop.
    void CheckFpsTimer();

    void SetFocusWidget(const std::string& name);
    void PauseWidget(bool pause);
    void EnableConsole(bool enable) { m_ConsoleEnabled = enable; }
    void SetLocale(const std::string& locale) { m_Locale = locale; }
    void SetWindowTitle(const std::string& title);
    // Ends the loop after the current message with this exit code.
    void Exit(int code);
    bool AddMessageHandler(unsigned message, MessageHandler handler);
    // Local time of day in seconds (with milliseconds).
    static float GetTimeOfDay();

    // Message entry points: PostMessage queues for the loop, HandleMessage
    // is the window procedure.
    void PostMessage(const sMessage& msg) { m_Posted.push_back(msg); }
    int32_t HandleMessage(const sMessage& msg);
    void SetMessagePump(std::unique_ptr<cMessagePump> pump) { m_Pump = std::move(pump); }
    // The frame clock: a counter and its ticks per second.
    void SetClock(std::function<uint64_t()> now, uint64_t frequency);

    // The window and the display (window.cpp). CreateWindow makes the window
    // and the render device on it; DestroyWindow releases both. SetDisplay
    // re-creates them when the mode asked for differs from the one in use.
    bool CreateWindow(int width, int height, int bits, bool windowed);
    void DestroyWindow();
    bool SetDisplay(bool windowed, int width, int height, int bits);
    // The client size; while it reads 0 (minimised), the device's size.
    void GetClientSize(int* width, int* height) const;
    bool IsWindowed() const { return m_Windowed; }
    // The display gamma: what the game last set, or the ramp's before that.
    // Many drivers cannot read back (or set) the ramp; the player's choice
    // is kept all the same.
    float GetGamma() const;
    void SetGamma(float gamma);
    void EnumDisplayModes();
    bool FindDisplayMode(int* width, int* height, int* bits, int* refresh) const;
    void ChangeDisplayMode(int width, int height, int bits);
    void RestoreDisplayMode();
    void GetDisplayMode(int* width, int* height, int* bits) const;
    void DumpDisplayModes() const;
    void PlaceWindow(int width, int height);
    cDisplay& GetDisplay() { return *m_Display; }
    // The drop-down console; it echoes the log from construction on.
    cConsole* GetConsole() { return m_Console.get(); }
    cSdlWindow& GetWindow() { return *m_Window; }

    bool IsClassRegistered() const { return m_ClassRegistered; }
    const sDisplayMode& GetStartMode() const;
    float GetTickAccumulator() const { return m_TickAccumulator; }

    bool m_Active = true;
    bool m_RunInactive = false;
    std::vector<std::pair<unsigned, MessageHandler>> m_MessageHandlers;
    bool m_Windowed = true;
    std::string m_Title;
    std::string m_Name;
    sBufferFormat m_Format;
    float m_Width = 800.f;
    float m_Height = 600.f;
    cWidget* m_Focus = nullptr;
    int m_PauseCount = 0;
    std::vector<std::unique_ptr<cWidget>> m_Widgets;
    bool m_ConsoleEnabled = false;
    cGUI* m_GUI = nullptr;                    // made and freed by its service hooks
    cTextRenderer* m_TextRenderer = nullptr;  // made and freed by its service hooks
    // The console's pictures, given by the game once they are loaded.
    sConsoleTextures m_ConsoleTextures;
    float m_FrameTime = 0.f;
    float m_AverageFrameTime = 0.f;
    std::array<float, kFrameRing> m_FrameTimes{};
    unsigned m_FrameTimePos = 0;
    float m_TotalTime = 0.f;
    std::string m_Locale;
    std::string m_UserName;
    int m_FPS = 0;
    int m_FrameCount = 0;

    sFrameHooks m_Hooks;

private:
    void FillPaths(const sIdentity& identity);
    void CreateConsole();
    void LogStartup();
    void ReadDisplayMode();
    bool RegisterClass();
    void CreateServices(eService first, eService last);
    void DestroyServices(eService first, eService last);
    bool NextMessage(sMessage& msg);
    void OnActivate(bool active);
    void OnWindowActivated(bool active);
    void OnSize(int state, int width, int height);
    int DeviceColorBits() const;
    bool CreateDevice();
    bool DrawFrame(float dt);
    bool DispatchInput(const sInputEvent& e, int x, int y);
    void StepTick(float dt, bool active);
    uint64_t Now() const;

    std::deque<sMessage> m_Posted;
    std::unique_ptr<cMessagePump> m_Pump;
    std::function<uint64_t()> m_Clock;
    uint64_t m_ClockFrequency = 1;
    uint64_t m_FrameStart = 0;
    uint64_t m_NextFpsTick = 0;
    float m_TickAccumulator = 0.f;
    float m_Gamma = 0.f;  // 0: never set by the game
    unsigned m_AltKeys = 0;  // Alt keys held: 1 left, 2 right
    bool m_SdlStarted = false;
    bool m_ClassRegistered = false;
    bool m_ServicesCreated = false;
    std::unique_ptr<cDisplay> m_Display;
    std::unique_ptr<cSdlWindow> m_Window;
    std::unique_ptr<cConsole> m_Console;
};

// The process's application object, or null.
extern cGame* g_Game;

// A stable id in 0xC000..0xFFFF for a named message of this process.
unsigned RegisterWindowMessage(const std::string& name);

}  // namespace vok
