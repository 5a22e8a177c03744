// The display device: the graphics adapter names itself through OpenGL, the
// monitor through the display server. Before the game's window exists the
// adapter is asked through a hidden window of its own.
#include <SDL.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/sysinfo.h"

namespace vok {
namespace {

constexpr unsigned kGlVendor = 0x1F00;
constexpr unsigned kGlRenderer = 0x1F01;

std::string Text(const unsigned char* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// Renderer and vendor of the current GL context.
std::string CurrentGlAdapter() {
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return std::string();
    const std::string renderer = Text(getString(kGlRenderer));
    const std::string vendor = Text(getString(kGlVendor));
    if (vendor.empty()) return renderer;
    return renderer.empty() ? vendor : renderer + " (" + vendor + ")";
}

std::string ProbeGlAdapter() {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return std::string();
    std::string adapter;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        adapter = CurrentGlAdapter();
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return adapter;
}

std::string Adapter() {
    std::string adapter = SDL_GL_GetCurrentContext() ? CurrentGlAdapter() : ProbeGlAdapter();
    if (!adapter.empty()) return adapter;
    // No OpenGL at all: the display system at least says what drives it.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

}  // namespace

void QueryDisplayDevice(sDisplayDevice* device) {
    *device = sDisplayDevice();
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetNumVideoDisplays() < 1) return;
    device->adapter = Adapter();
    const char* monitor = SDL_GetDisplayName(0);
    device->monitor = monitor ? monitor : "";
}

void PrintDisplayModes() {
    LogPrint("Resolutions:\n");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    std::vector<std::tuple<int, int, int, int>> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0)
            modes.emplace_back(m.w, m.h, SDL_BYTESPERPIXEL(m.format) * 8, m.refresh_rate);
    }
    std::sort(modes.begin(), modes.end());
    int n = 0;
    for (const auto& [w, h, bits, refresh] : modes)
        LogPrint("  %3i) %4ix%4i, %2i - %3i\n", ++n, w, h, bits, refresh);
}

}  // namespace vok
