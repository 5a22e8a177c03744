#include "engine/core/sdlpump.h"

#include <SDL.h>

#include "engine/base/cp1251.h"

namespace vok {

namespace {

SdlEventHook g_RawHook;

intptr_t PackSize(int w, int h) { return static_cast<intptr_t>((w & 0xFFFF) | ((h & 0xFFFF) << 16)); }

void TranslateWindowEvent(const SDL_WindowEvent& w, std::deque<sMessage>& out) {
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back({e_msgClose, 0, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back({e_msgActivate, 1, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.push_back({e_msgActivate, 0, 0});
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            SDL_Window* window = SDL_GetWindowFromID(w.windowID);
            const Uint32 flags = window ? SDL_GetWindowFlags(window) : 0;
            const uintptr_t state = (flags & SDL_WINDOW_MAXIMIZED)   ? 2
                                    : (flags & SDL_WINDOW_MINIMIZED) ? 1
                                                                     : 0;
            out.push_back({e_msgSize, state, PackSize(w.data1, w.data2)});
            break;
        }
        // A window coming back from the task bar keeps its size, so no size
        // change is reported; the loop still hears of the new state.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_MINIMIZED: {
            SDL_Window* window = SDL_GetWindowFromID(w.windowID);
            int width = 0, height = 0;
            if (window) SDL_GetWindowSize(window, &width, &height);
            const uintptr_t state = w.event == SDL_WINDOWEVENT_MAXIMIZED   ? 2
                                    : w.event == SDL_WINDOWEVENT_MINIMIZED ? 1
                                                                           : 0;
            out.push_back({e_msgSize, state, PackSize(width, height)});
            break;
        }
        default:
            break;
    }
}

// Keys that type a control character; SDL reports no text for them. With
// Ctrl held, the clipboard letters type theirs (Ctrl+A is 1, C 3, V 22,
// X 24), as they do on every desktop; edit fields select, copy, paste and
// cut with them.
int ControlCharacter(SDL_Keycode key, Uint16 mod) {
    const bool ctrl = (mod & KMOD_CTRL) && !(mod & KMOD_ALT);
    if (ctrl && (key == SDLK_a || key == SDLK_c || key == SDLK_v || key == SDLK_x))
        return static_cast<int>(key - SDLK_a) + 1;
    switch (key) {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_ESCAPE:
            return 27;
        default:
            return 0;
    }
}

// The display's mode as the loop last saw it. The window system sends no
// event when the resolution changes (by another program or by our own switch
// to full screen), so the loop compares it whenever it runs out of events.
class cModeWatch {
public:
    cModeWatch() { m_Known = Read(m_Mode); }
    bool Changed(sMessage& msg) {
        SDL_DisplayMode mode{};
        if (!Read(mode)) return false;
        const bool changed =
            m_Known && (mode.w != m_Mode.w || mode.h != m_Mode.h || mode.format != m_Mode.format);
        m_Mode = mode;
        m_Known = true;
        if (changed)
            msg = {e_msgDisplayChange, static_cast<uintptr_t>(SDL_BYTESPERPIXEL(mode.format) * 8),
                   PackSize(mode.w, mode.h)};
        return changed;
    }

private:
    static bool Read(SDL_DisplayMode& mode) {
        return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &mode) == 0;
    }
    SDL_DisplayMode m_Mode{};
    bool m_Known = false;
};

class cSdlPump : public cMessagePump {
public:
    bool Peek(sMessage& out) override {
        SDL_Event e;
        while (m_Ready.empty() && SDL_PollEvent(&e)) Take(e);
        sMessage change;
        if (m_Ready.empty() && m_ModeWatch.Changed(change)) m_Ready.push_back(change);
        return Pop(out);
    }
    void Wait(int milliseconds) override {
        SDL_Event e;
        if (m_Ready.empty() && SDL_WaitEventTimeout(&e, milliseconds)) Take(e);
    }
    void Flush() override {
        m_Ready.clear();
        if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

private:
    void Take(const SDL_Event& e) {
        if (g_RawHook) g_RawHook(e);
        const size_t first = m_Ready.size();
        TranslateSdlEvent(e, m_Ready);
        DropRepeatedFocus(first);
    }
    // Some window systems report the same focus change twice; the loop
    // hears of each change once.
    void DropRepeatedFocus(size_t first) {
        for (size_t i = first; i < m_Ready.size();) {
            if (m_Ready[i].id != e_msgActivate) {
                ++i;
                continue;
            }
            const int focus = m_Ready[i].wParam ? 1 : 0;
            if (focus == m_Focus) {
                m_Ready.erase(m_Ready.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            m_Focus = focus;
            ++i;
        }
    }
    bool Pop(sMessage& out) {
        if (m_Ready.empty()) return false;
        out = m_Ready.front();
        m_Ready.pop_front();
        return true;
    }
    std::deque<sMessage> m_Ready;
    cModeWatch m_ModeWatch;
    int m_Focus = -1;  // last reported: -1 none yet, 0 lost, 1 gained
};

}  // namespace

void SetSdlEventHook(SdlEventHook hook) { g_RawHook = std::move(hook); }

void TranslateSdlEvent(const SDL_Event& e, std::deque<sMessage>& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.push_back({e_msgClose, 0, 0});
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(e.window, out);
            break;
        case SDL_TEXTINPUT:
            for (const char c : Cp1251FromUtf8(e.text.text))
                out.push_back({e_msgChar, static_cast<unsigned char>(c), 0});
            break;
        case SDL_KEYDOWN:
            if (const int c = ControlCharacter(e.key.keysym.sym, e.key.keysym.mod))
                out.push_back({e_msgChar, static_cast<uintptr_t>(c), 0});
            break;
        default:
            break;
    }
}

std::unique_ptr<cMessagePump> CreateSdlMessagePump() { return std::make_unique<cSdlPump>(); }

}  // namespace vok
