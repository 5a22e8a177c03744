/*
 * Converts the window system's display modes into sorted sDisplayMode records and keeps, for
 * cDisplay, the desktop mode and the mode record in use. It also turns 256-entry gamma ramps into
 * one gamma value and back. ReadStartMode and EnumDisplayModes fill that state. ChangeDisplayMode
 * snaps a request to the sorted list through FindDisplayMode before switching the window, and
 * RestoreDisplayMode returns the record to the start mode. GetGamma and SetGamma reach the screen
 * through the X server ramp functions, with GammaFromRamp and RampFromGamma as the pure
 * conversions.
 */
#include "engine/render/display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/render/gamma_x11.h"
#include "engine/render/sdl_window.h"

namespace vok {

namespace {

const char* const kSender = "cGame";

sDisplayMode FromSdl(const SDL_DisplayMode& m) {
    sDisplayMode r;
    r.width = static_cast<uint32_t>(m.w);
    r.height = static_cast<uint32_t>(m.h);
    // Bytes, not bits: a 24-bit visual in 32-bit pixels is a 32-bit mode.
    r.bits = SDL_BYTESPERPIXEL(m.format) * 8;
    r.refresh = static_cast<uint32_t>(m.refresh_rate);
    return r;
}

}  // namespace

// The order compares width first, then height, depth and refresh, so modes of one size sit
// together; std::sort and upper_bound both rely on it.
bool operator<(const sDisplayMode& a, const sDisplayMode& b) {
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    if (a.bits != b.bits) return a.bits < b.bits;
    return a.refresh < b.refresh;
}

bool FindDisplayMode(const std::vector<sDisplayMode>& sorted, sDisplayMode& request) {
    // upper_bound points past the last mode not greater than the request. With 1024x768x32 at 60
    // and 75 listed, a request of 1024x768x32 at 85 lands after the 75 entry and becomes that
    // mode; an empty list gives begin().
    const auto above = std::upper_bound(sorted.begin(), sorted.end(), request);
    if (above == sorted.begin()) return false;
    request = *(above - 1);
    return true;
}

bool cDisplay::ReadStartMode() {
    SDL_DisplayMode mode;
    if (!InitVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    m_StartMode = FromSdl(mode);
    m_Mode = m_StartMode;
    return true;
}

void cDisplay::EnumDisplayModes() {
    std::vector<sDisplayMode> modes;
    if (InitVideo()) {
        const int n = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back(FromSdl(mode));
        }
    }
    // A failed video init still stores an empty list, so FindDisplayMode then leaves every request
    // unchanged.
    SetModes(std::move(modes));
}

void cDisplay::SetModes(std::vector<sDisplayMode> modes) {
    std::sort(modes.begin(), modes.end());
    m_Modes = std::move(modes);
}

void cDisplay::ChangeDisplayMode(cSdlWindow* window, int width, int height, int bits) {
    if (width) m_Mode.width = static_cast<uint32_t>(width);
    if (height) m_Mode.height = static_cast<uint32_t>(height);
    if (bits) m_Mode.bits = static_cast<uint32_t>(bits);
    // With 85 asked for, the snap picks the highest listed rate up to 85 for the requested size
    // and depth.
    m_Mode.refresh = 85;
    FindDisplayMode(m_Mode);
    LogText(kSender, "ChangeDisplaySettings(%i, %i, %i, %i)\n", static_cast<int>(m_Mode.width),
            static_cast<int>(m_Mode.height), static_cast<int>(m_Mode.bits), static_cast<int>(m_Mode.refresh));
    if (!window || !window->Handle()) return;
    SDL_DisplayMode mode = {};
    // The mode starts from the desktop mode so its pixel format stays filled; only size and rate
    // are replaced, and the depth is not passed to SDL.
    SDL_GetDesktopDisplayMode(0, &mode);
    mode.w = static_cast<int>(m_Mode.width);
    mode.h = static_cast<int>(m_Mode.height);
    mode.refresh_rate = static_cast<int>(m_Mode.refresh);
    SDL_SetWindowDisplayMode(window->Handle(), &mode);
    window->SetFullscreen(true);
}

void cDisplay::RestoreDisplayMode(cSdlWindow* window) {
    LogText(kSender, "Restore display settings\n");
    m_Mode = m_StartMode;
    if (window && window->Handle() && !window->IsWindowed()) window->SetFullscreen(false);
}

void cDisplay::GetDisplayMode(int* width, int* height, int* bits) const {
    if (width) *width = static_cast<int>(m_Mode.width);
    if (height) *height = static_cast<int>(m_Mode.height);
    if (bits) *bits = static_cast<int>(m_Mode.bits);
}

void cDisplay::DumpDisplayModes() const {
    LogPrint("Resolutions:\n");
    int n = 0;
    for (const sDisplayMode& m : m_Modes)
        LogPrint("  %3i) %4ix%4i, %2i - %3i\n", ++n, static_cast<int>(m.width), static_cast<int>(m.height),
                 static_cast<int>(m.bits), static_cast<int>(m.refresh));
}

void cDisplay::WindowOrigin(bool windowed, int outerWidth, int outerHeight, int* x, int* y) const {
    *x = windowed ? (static_cast<int>(m_Mode.width) - outerWidth) / 2 : 0;
    *y = windowed ? (static_cast<int>(m_Mode.height) - outerHeight) / 2 : 0;
}

void cDisplay::PlaceWindow(cSdlWindow& window, int width, int height) const {
    int l = 0, t = 0, r = 0, b = 0;
    window.GetBorders(&l, &t, &r, &b);
    int x = 0, y = 0;
    WindowOrigin(window.IsWindowed(), width + l + r, height + t + b, &x, &y);
    // SDL places the client area; the frame sits around it.
    window.Place(x + l, y + t, width, height);
}

bool GammaFromRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue, float* gamma) {
    const uint16_t* channels[3] = {red, green, blue};
    double sum = 0;
    for (const uint16_t* ramp : channels) {
        double channel = 0;
        int count = 0;
        // For a pure power curve, ramp[i] = 65536 * (i/256)^g, so each entry gives g =
        // log(ramp[i]/65536) / log(i/256).
        for (int i = 0; i < kGammaRampSize; ++i) {
            if (ramp[i] == 0) continue;
            // Entry 0 with a value contributes 0 but counts.
            if (i > 0) channel += std::log(ramp[i] / 65536.0) / std::log(i / 256.0);
            ++count;
        }
        // A channel without any value has no gamma: the ramp is unusable.
        if (count == 0) return false;
        // Example: the ramp of RampFromGamma(1) has entry 0 at 0 (skipped) and entry i at 256*i,
        // so each of the 255 counted entries gives 1 and the channel mean is 1.
        sum += channel / count;
    }
    *gamma = static_cast<float>(sum / 3);
    return true;
}

void RampFromGamma(float gamma, uint16_t* ramp) {
    for (int i = 0; i < kGammaRampSize; ++i) {
        double v = std::pow(i / 256.0, static_cast<double>(gamma)) * 65536.0;
        // The clamp keeps the value in uint16_t range; gamma 0 makes entry 0 pow(0, 0) = 1, which
        // would be 65536.
        v = std::min(65535.0, std::max(0.0, v));
        ramp[i] = static_cast<uint16_t>(v);
    }
}

// The ramp lives in the X server (gamma_x11.h): the window system's own
// gamma calls answer an identity ramp and set nothing on most visuals.
float GetGamma(cSdlWindow* window) {
    uint16_t r[kGammaRampSize], g[kGammaRampSize], b[kGammaRampSize];
    float gamma = 1.0f;
    // Thanks to the short-circuit order, the X server is not asked without a window, and a ramp
    // that fails to read is never averaged.
    if (!window || !window->Handle() || !ReadScreenGamma(r, g, b) || !GammaFromRamp(r, g, b, &gamma)) {
        LogWarning(kSender, "GetDeviceGammaRamp failed, return standard value\n");
        return 1.0f;
    }
    return gamma;
}

void SetGamma(cSdlWindow* window, float gamma) {
    uint16_t ramp[kGammaRampSize];
    RampFromGamma(gamma, ramp);
    if (window && window->Handle()) WriteScreenGamma(ramp);
}

}  // namespace vok
