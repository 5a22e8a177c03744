/*
 * Implements the application object: the constructor brings up services, signal handlers, paths,
 * the log, the console and the window system in a fixed order, and the destructor takes them down
 * roughly in reverse. Run pulls messages from the quit signal, then the posted queue, then the
 * pump; when none is waiting it either runs a frame or sleeps until the next FPS tick. A frame
 * draws, dispatches input to the console, GUI and focused widget, steps the fixed tick, updates
 * and presents, all through m_Hooks, whose empty entries are skipped. Timing uses a replaceable
 * counter clock and its frequency.
 */
#include "engine/core/game.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <map>
#include <thread>

#include "engine/base/cp1251.h"
#include "engine/base/hostenv.h"
#include "engine/base/log.h"
#include "engine/base/logfile.h"
#include "engine/base/paths.h"
#include "engine/core/console.h"
#include "engine/core/sdlpump.h"
#include "engine/core/widget.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/render/sdl_window.h"
#include "engine/script/script.h"

namespace vok {

// Set to the object by the constructor and back to null at the end of the destructor.
cGame* g_Game = nullptr;

namespace {

const char* const kSender = "cGame";

// AltBit gives left Alt bit 1 and any other code bit 2, so m_AltKeys tracks both keys and
// releasing one keeps the other's bit.
bool IsAltKey(int code) { return code == kKeyLeftAlt || code == kKeyRightAlt; }
unsigned AltBit(int code) { return code == kKeyLeftAlt ? 1u : 2u; }

// Indexed by eService; filled before construction so CreateServices and DestroyServices can walk
// ranges of it in enum order.
std::array<sServiceHooks, e_svcCount> g_Services;

// SIGINT and SIGTERM end the loop like closing the window, so that shutdown
// always saves and the log gets its footer.
volatile std::sig_atomic_t g_QuitSignal = 0;
// The handlers in place before InstallSignals, put back by RestoreSignals.
struct sigaction g_OldInt, g_OldTerm;

// Runs in signal context, so it only sets the flag and interrupts scripts; NextMessage turns the
// flag into e_msgQuit with exit code 0.
void OnQuitSignal(int) {
    g_QuitSignal = 1;
    // A script stuck in a loop would never return to the loop that reads the
    // flag.
    InterruptScripts();
}

// Clears a flag left from an earlier object; the empty mask blocks no other signals while the
// handler runs.
void InstallSignals() {
    g_QuitSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &g_OldInt);
    sigaction(SIGTERM, &sa, &g_OldTerm);
}

void RestoreSignals() {
    sigaction(SIGINT, &g_OldInt, nullptr);
    sigaction(SIGTERM, &g_OldTerm, nullptr);
}

// The default frame clock in nanoseconds; the constructor pairs it with a frequency of 1000000000.
uint64_t SteadyNanoseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

// The loop's source when there is no window system.
class cIdlePump : public cMessagePump {
public:
    // Never yields a message, so Run can only end through a posted e_msgQuit or the quit signal.
    bool Peek(sMessage&) override { return false; }
    void Wait(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

// Unpacks width | height << 16: lParam 0x02580320 gives LowWord 800 (0x320) and HighWord 600
// (0x258).
int LowWord(intptr_t v) { return static_cast<int>(v & 0xFFFF); }
int HighWord(intptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }

}  // namespace

void SetServiceHooks(eService service, sServiceHooks hooks) {
    // Out-of-range ids are ignored; registering a service again replaces its hooks.
    if (service >= 0 && service < e_svcCount) g_Services[service] = std::move(hooks);
}

// Ids go out in order of first request from e_msgRegisteredFirst: the first name gets 0xC000, a
// second 0xC001, and asking for the first again returns 0xC000. The table is shared by the whole
// process.
unsigned RegisterWindowMessage(const std::string& name) {
    static std::map<std::string, unsigned> ids;
    const auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    const unsigned id = e_msgRegisteredFirst + static_cast<unsigned>(ids.size());
    ids.emplace(name, id);
    return id;
}

// ---------------------------------------------------------------------------
// Construction and destruction

cGame::cGame(const sGameDesc& desc)
    : m_Title(desc.identity.title),
      m_Name(desc.identity.name),
      // The GUI is made first, for the virtual screen.
      m_Width(desc.width),
      m_Height(desc.height),
      m_Clock(SteadyNanoseconds),
      m_ClockFrequency(1000000000u),
      m_Display(std::make_unique<cDisplay>()),
      m_Window(std::make_unique<cSdlWindow>()) {
    // Set before any service is created, since services install their per-frame calls through
    // g_Game->m_Hooks.
    g_Game = this;
    CreateServices(e_svcGUI, e_svcTextRenderer);
    InstallSignals();
    FillPaths(desc.identity);
    // The log comes before the console because CreateConsole hooks the console into the log's
    // echo.
    CreateLog();
    CreateConsole();
    LogStartup();
    ReadDisplayMode();
    EnumDisplayModes();
    LogText(kSender, "Enum all graphics modes... Ok\n");
    m_Format = desc.format;
    // Without the window system construction stops here: no pump, no script services and
    // m_ServicesCreated stays false, so the destructor skips those services and Run falls back to
    // an idle pump.
    if (!RegisterClass()) return;
    m_Pump = CreateSdlMessagePump();
    CreateServices(e_svcScript, e_svcScriptNames);
    m_ServicesCreated = true;
}

cGame::~cGame() {
    if (m_Window->IsCreated()) DestroyWindow();
    // Cleared first because it points into m_Widgets, which is freed next.
    m_Focus = nullptr;
    for (auto& widget : m_Widgets) widget.reset();
    m_Widgets.clear();
    if (m_ServicesCreated) DestroyServices(e_svcScript, e_svcScriptNames);
    DestroyServices(e_svcGUI, e_svcTextRenderer);
    RestoreDisplayMode();
    m_Pump.reset();
    if (m_SdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
    // The echo holds a raw console pointer, so it is detached before the console is destroyed.
    if (g_Log) g_Log->SetEcho(nullptr);
    m_Console.reset();
    DestroyLog();
    RestoreSignals();
    g_Game = nullptr;
}

void cGame::CreateServices(eService first, eService last) {
    // Inclusive range in creation order; services without a create hook are skipped.
    for (int s = first; s <= last; ++s)
        if (g_Services[s].create) g_Services[s].create();
}

void cGame::DestroyServices(eService first, eService last) {
    // Walks the same inclusive range backwards, so each service goes before the ones made ahead of
    // it.
    for (int s = last; s >= first; --s)
        if (g_Services[s].destroy) g_Services[s].destroy();
}

void cGame::FillPaths(const sIdentity& identity) {
    g_ExePath = HostExeFolder();
    g_StaticPath = HostFindFolder(g_ExePath, identity.dataFolders);
    // Falls back to a relative "data" folder when none of the identity's folders is found.
    if (g_StaticPath.empty()) g_StaticPath = "data";
    const std::string data = HostDataFolder();
    g_AppPath = data + "/" + identity.folder;
    // App folders are made only when the host reports a data folder; the user folder is never made
    // here.
    if (!data.empty()) HostMakeFolders(g_AppPath);
    const std::string docs = HostDocumentsFolder();
    g_UserPath = docs + "/" + identity.folder;
}

void cGame::CreateConsole() {
    m_Console = std::make_unique<cConsole>(800.f, 600.f, 300.f, g_StaticPath + "/conf/concom.txt");
    // From here every log line is also printed on the console.
    if (g_Log) g_Log->SetEcho([console = m_Console.get()](const std::string& line) { console->Print(line); });
}

void cGame::LogStartup() {
    m_UserName = HostUserName();
    LogText(kSender, "User name: %s\n", m_UserName.c_str());
    LogText(kSender, "System paths:\n");
    LogPrint("  {ExePath} = %s\n", g_ExePath.c_str());
    LogPrint("  {StaticPath} = %s\n", g_StaticPath.c_str());
    LogPrint("  {AppPath} = %s\n", g_AppPath.c_str());
    LogPrint("  {UserPath} = %s\n", g_UserPath.c_str());
}

void cGame::ReadDisplayMode() {
    // The window system must be up to read the desktop mode. Our own signal
    // handlers stay in place.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window class that window managers and the level editor look for.
    setenv("SDL_VIDEO_X11_WMCLASS", m_Name.c_str(), 0);
    // SDL_InitSubSystem returns 0 on success; m_SdlStarted gates RegisterClass and the
    // SDL_QuitSubSystem call in the destructor.
    m_SdlStarted = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
    LogText(kSender, "Enum current display settings:");
    if (!m_SdlStarted || !m_Display->ReadStartMode()) {
        LogPrint("Failed!\n");
        return;
    }
    const sDisplayMode& start = m_Display->StartMode();
    LogPrint("(%i, %i, %i, %i)\n", static_cast<int>(start.width), static_cast<int>(start.height),
             static_cast<int>(start.bits), static_cast<int>(start.refresh));
}

const sDisplayMode& cGame::GetStartMode() const { return m_Display->StartMode(); }

bool cGame::RegisterClass() {
    // Registers nothing itself: it only reports whether SDL video is up, and the constructor stops
    // on false.
    m_ClassRegistered = m_SdlStarted && SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!m_ClassRegistered) {
        LogError(kSender, "Registering Class... Failed\n");
        return false;
    }
    LogText(kSender, "Window system ready... Ok\n");
    return true;
}

// ---------------------------------------------------------------------------
// Loop and messages

void cGame::SetClock(std::function<uint64_t()> now, uint64_t frequency) {
    m_Clock = std::move(now);
    // A zero frequency becomes 1 so the divisions by m_ClockFrequency never divide by zero; frame
    // timing and the first FPS tick restart on the new clock.
    m_ClockFrequency = frequency ? frequency : 1;
    m_FrameStart = Now();
    m_NextFpsTick = m_FrameStart + m_ClockFrequency / 2;
}

uint64_t cGame::Now() const { return m_Clock(); }

// Queued behind messages already posted, so the current message and those finish first.
void cGame::Exit(int code) { PostMessage({e_msgQuit, static_cast<uintptr_t>(code), 0}); }

// Order: the quit signal, then posted messages first in first out, then the pump; with no pump it
// returns false.
bool cGame::NextMessage(sMessage& msg) {
    if (g_QuitSignal) {
        g_QuitSignal = 0;
        msg = {e_msgQuit, 0, 0};
        return true;
    }
    if (!m_Posted.empty()) {
        msg = m_Posted.front();
        m_Posted.pop_front();
        return true;
    }
    return m_Pump && m_Pump->Peek(msg);
}

// Messages are drained before any frame runs; a frame only runs when none is waiting.
int cGame::Run() {
    if (!m_Pump) m_Pump = std::make_unique<cIdlePump>();
    m_FrameCount = 0;
    m_NextFpsTick = Now() + m_ClockFrequency / 2;
    ResetFrameTimer();
    for (;;) {
        sMessage msg;
        if (NextMessage(msg)) {
            // The quit message never reaches HandleMessage; its wParam becomes Run's result.
            if (msg.id == e_msgQuit) return static_cast<int>(msg.wParam);
            HandleMessage(msg);
            continue;
        }
        CheckFpsTimer();
        if (m_Active || m_RunInactive) {
            DoFrame();
            MeasureFrameTime();
        } else {
            const uint64_t now = Now();
            const uint64_t left = m_NextFpsTick > now ? m_NextFpsTick - now : 0;
            // Sleeps until the next FPS tick plus 1 ms: with frequency 1000000000 and 250000000
            // ticks left, 250 + 1 = 251 ms.
            m_Pump->Wait(static_cast<int>(left * 1000 / m_ClockFrequency) + 1);
            ResetFrameTimer();
            // A null event list makes the input service only refresh device state while inactive.
            if (m_Hooks.poll) m_Hooks.poll(nullptr);
        }
    }
}

void cGame::CheckFpsTimer() {
    const uint64_t now = Now();
    if (now < m_NextFpsTick) return;
    // Counts frames over half a second, so 30 frames give 60.
    m_FPS = m_FrameCount * 2;
    m_FrameCount = 0;
    // Missed periods collapse into one, as a timer's do.
    m_NextFpsTick += m_ClockFrequency / 2;
    // If the clock jumped two seconds past the tick, the next tick is now plus half a second
    // rather than four steps behind.
    if (m_NextFpsTick <= now) m_NextFpsTick = now + m_ClockFrequency / 2;
}

int32_t cGame::HandleMessage(const sMessage& msg) {
    // Built-in messages return 0; ids in the registered range go to the first matching handler;
    // anything else returns 0.
    switch (msg.id) {
        case e_msgClose:
            PostMessage({e_msgQuit, 0, 0});
            return 0;
        case e_msgActivate:
            OnActivate(msg.wParam != 0);
            return 0;
        case e_msgSize:
            OnSize(static_cast<int>(msg.wParam), LowWord(msg.lParam), HighWord(msg.lParam));
            return 0;
        case e_msgDisplayChange:
            LogText("LOOP", "Resolution of display was changed to %ix%ix%i\n", LowWord(msg.lParam),
                    HighWord(msg.lParam), static_cast<int>(msg.wParam));
            if (m_Hooks.displayChanged) m_Hooks.displayChanged();
            return 0;
        case e_msgToggleFullScreen: {
            int w = 0, h = 0;
            GetClientSize(&w, &h);
            LogText("LOOP", "Alt+Enter: %s\n", m_Windowed ? "full screen" : "window");
            // Flips the windowed flag at the current client size; bits 0 is passed as the colour
            // depth.
            SetDisplay(!m_Windowed, w, h, 0);
            return 0;
        }
        case e_msgChar: {
            const int c = static_cast<int>(msg.wParam);
            cConsole* console = m_Console.get();
            // The console gets the character first; the GUI sees it only when there is no console
            // or the console did not take it.
            if (!(console && console->OnChar(c)) && m_Hooks.guiChar) m_Hooks.guiChar(c);
            return 0;
        }
        default:
            break;
    }
    if (msg.id >= e_msgRegisteredFirst && msg.id <= e_msgRegisteredLast)
        for (const auto& entry : m_MessageHandlers)
            if (entry.first == msg.id && entry.second) return entry.second(msg.wParam, msg.lParam);
    return 0;
}

void cGame::OnActivate(bool active) {
    if (active) {
        LogText("LOOP", "Window get focus\n");
        OnWindowActivated(true);
        // The frame timer restarts on gaining focus so the first frame does not measure the time
        // spent inactive.
        ResetFrameTimer();
        m_Active = true;
        if (m_Hooks.soundPause) m_Hooks.soundPause(false);
    } else {
        LogText("LOOP", "Window lose focus\n");
        m_AltKeys = 0;  // released elsewhere (Alt+Tab)
        if (m_Hooks.soundPause) m_Hooks.soundPause(true);
        m_Active = false;
        OnWindowActivated(false);
    }
}

void cGame::OnSize(int state, int width, int height) {
    // Only restored (0) and maximised (2) are handled; minimised and other states are ignored.
    if (state != 0 && state != 2) return;
    LogText("LOOP", "Size of window was changed to %ix%i, Window state is - %#X\n", width, height,
            static_cast<unsigned>(state));
    // A zero width is skipped and a zero height raised to 1, keeping the resize hook's
    // never-0-high rule.
    if (width != 0 && m_Hooks.resize) m_Hooks.resize(width, height ? height : 1);
}

// One handler per id: a second add for the same id replaces the first. HandleMessage only consults
// handlers for ids in 0xC000..0xFFFF.
bool cGame::AddMessageHandler(unsigned message, MessageHandler handler) {
    for (auto& entry : m_MessageHandlers) {
        if (entry.first == message) {
            entry.second = std::move(handler);
            return true;
        }
    }
    m_MessageHandlers.emplace_back(message, std::move(handler));
    return true;
}

void cGame::SetWindowTitle(const std::string& title) {
    m_Title = title;
    // The title is kept in CP1251 and converted to UTF-8 for the window.
    m_Window->SetTitle(Utf8FromCp1251(title));
}

float cGame::GetTimeOfDay() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    const long ms = ts.tv_nsec / 1000000;
    // 13:05:20.250 gives 0.25 + 20 + 300 + 46800 = 47120.25.
    return static_cast<float>(ms) / 1000.f +
           static_cast<float>(local.tm_sec + local.tm_min * 60 + local.tm_hour * 3600);
}

// ---------------------------------------------------------------------------
// Frame

void cGame::ResetFrameTimer() {
    m_FrameStart = Now();
    m_FrameTime = 0.f;
}

void cGame::MeasureFrameTime() {
    const uint64_t now = Now();
    // Seconds from counter ticks: 16666667 ticks at 1000000000 per second give about 0.0167.
    const float dt =
        static_cast<float>(static_cast<double>(now - m_FrameStart) / static_cast<double>(m_ClockFrequency));
    m_FrameTime = dt;
    m_TotalTime += dt;
    m_FrameStart = now;
    ++m_FrameCount;
    // One slow frame may at most double the previous entry, so a single hitch
    // does not swamp the average.
    const float entry = m_FrameTimePos > 0 ? std::fmin(dt, 2.f * m_FrameTimes[m_FrameTimePos - 1]) : dt;
    m_FrameTimes[m_FrameTimePos] = entry;
    m_FrameTimePos = (m_FrameTimePos + 1) % kFrameRing;
    float sum = 0.f;
    for (const float t : m_FrameTimes) sum += t;
    // Divides by all 100 slots, so while the ring still holds zeros the average reads low.
    m_AverageFrameTime = sum / kFrameRing;
}

void cGame::DoFrame() {
    // The widget is active only when one is focused and no pause is outstanding; drawing happens
    // before this frame's input.
    const bool active = m_Focus && m_PauseCount == 0;
    const float dt = m_FrameTime;
    const bool drawn = DrawFrame(dt);
    int x = 0, y = 0;
    // With no cursor hook x and y stay 0; the hook's return value is ignored.
    if (m_Hooks.cursor) m_Hooks.cursor(x, y);
    cInputEvents events;
    if (m_Hooks.poll) m_Hooks.poll(&events);
    for (const sInputEvent& e : events) {
        // Events used by the console or GUI never reach the widget.
        if (DispatchInput(e, x, y)) continue;
        if (active && m_Focus) m_Focus->OnInput(e.kind, e.code);
    }
    StepTick(dt, active);
    if (active && m_Focus) m_Focus->Update(dt);
    // Presents only when the device's begin allowed drawing.
    if (drawn && m_Hooks.swap) m_Hooks.swap();
}

bool cGame::DrawFrame(float dt) {
    const int code = m_Hooks.begin ? m_Hooks.begin() : 0;
    // A nonzero begin skips the whole frame, including the console's Render and the device's end.
    if (code != 0) return false;
    if (m_Focus) {
        if (m_Hooks.beginScene) m_Hooks.beginScene();
        m_Focus->Render();
        if (m_Hooks.endScene) m_Hooks.endScene();
    } else if (m_Hooks.clear) {
        m_Hooks.clear();
    }
    if (m_Hooks.beginOverlay) m_Hooks.beginOverlay(m_Width, m_Height);
    if (m_Hooks.guiRender) m_Hooks.guiRender();
    // The console draws last in the overlay, above the GUI.
    if (m_Console) m_Console->Render(dt);
    if (m_Hooks.endOverlay) m_Hooks.endOverlay();
    if (m_Hooks.end) m_Hooks.end();
    return true;
}

// Returns true when the event is used up before it can reach the widget.
bool cGame::DispatchInput(const sInputEvent& e, int x, int y) {
    // Key-down order: screenshot, Alt tracking, Alt+Enter, the console key gate, the console, then
    // the GUI.
    cConsole* console = m_Console.get();
    switch (e.kind) {
        case e_InputKeyDown:
            if (IsScreenshotKey(e.code)) {
                if (m_Hooks.screenshot) m_Hooks.screenshot();
                return true;
            }
            if (IsAltKey(e.code)) m_AltKeys |= AltBit(e.code);
            // Alt+Enter switches between full screen and a window; the
            // switch re-makes the device, so it waits for the next message.
            if ((e.code == kKeyReturn || e.code == kKeyNumpadEnter) && m_AltKeys) {
                PostMessage({e_msgToggleFullScreen, 0, 0});
                return true;
            }
            // While disabled the console key is swallowed, so it reaches neither the console, GUI
            // nor widget.
            if (e.code == kKeyConsole && !m_ConsoleEnabled) return true;
            if (console && console->OnKey(e.code)) return true;
            return m_Hooks.guiKeyDown && m_Hooks.guiKeyDown(e.code);
        case e_InputKeyUp:
            if (IsAltKey(e.code)) m_AltKeys &= ~AltBit(e.code);
            return m_Hooks.guiKeyUp && m_Hooks.guiKeyUp(e.code);
        case e_InputButtonDown:
            return m_Hooks.guiMouseButton && m_Hooks.guiMouseButton(false, e.code, x, y);
        case e_InputButtonUp:
            return m_Hooks.guiMouseButton && m_Hooks.guiMouseButton(true, e.code, x, y);
        case e_InputMouseMove:
            return m_Hooks.guiMouseMove && m_Hooks.guiMouseMove(x, y);
        case e_InputMouseWheel:
            return m_Hooks.guiMouseWheel && m_Hooks.guiMouseWheel(e.code);
        default:
            return false;
    }
}

// At most one Tick per call; the while loop keeps only the remainder: if kTickTime were 1/30 s,
// 0.1 s fires one tick and leaves about 0.
void cGame::StepTick(float dt, bool active) {
    m_TickAccumulator += dt;
    if (m_TickAccumulator < kTickTime) return;
    if (active && m_Focus) m_Focus->Tick();
    if (m_Hooks.guiTick) m_Hooks.guiTick(kTickTime);
    // Time beyond one tick is dropped, not made up later. A frame stalled for
    // days must not spin here.
    if (m_TickAccumulator > 1000.f * kTickTime) m_TickAccumulator = std::fmod(m_TickAccumulator, kTickTime);
    while (m_TickAccumulator >= kTickTime) m_TickAccumulator -= kTickTime;
}

// ---------------------------------------------------------------------------
// Focus and pause

void cGame::SetFocusWidget(const std::string& name) {
    // Refocusing the focused widget only warns; otherwise the old widget loses focus even when the
    // new name is missing, leaving nothing focused.
    if (m_Focus && m_Focus->GetName() == name) {
        LogWarning(kSender, "Widget with name '%s' is focused already.\n", name.c_str());
        return;
    }
    if (m_Focus) m_Focus->OnFocusLost();
    m_Focus = nullptr;
    for (const auto& widget : m_Widgets) {
        if (widget && widget->GetName() == name) {
            m_Focus = widget.get();
            break;
        }
    }
    if (!m_Focus) {
        LogWarning(kSender, "Widget with name '%s' not found.\n", name.c_str());
        return;
    }
    // A new focus clears every outstanding pause.
    m_PauseCount = 0;
    m_Focus->OnFocus();
    LogText(kSender, "Set focus to widget with name '%s'.\n", name.c_str());
}

void cGame::PauseWidget(bool pause) {
    // Each pause needs one unpause; extra unpauses stop at 0.
    m_PauseCount += pause ? 1 : -1;
    if (m_PauseCount < 0) m_PauseCount = 0;
}

}  // namespace vok
