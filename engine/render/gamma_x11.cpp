/*
 * Reads and writes the display's gamma ramps through RandR, each on its own X connection.
 * WithCrtcs checks for the x11 driver and opens the connection. It installs an error handler that
 * ignores errors, fetches the current CRTC list and passes it to a callback, then syncs, restores
 * the old handler and closes the connection. ReadScreenGamma and WriteScreenGamma are its two
 * callbacks, and they resample between a CRTC's ramp size and the game's 256 entries.
 */
#include "engine/render/gamma_x11.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>
#include <functional>

#include "engine/render/display.h"

namespace vok {

namespace {

// Returning 0 means Xlib's default handler, which ends the process, never runs.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Runs `body` for the screen's CRTCs on a private connection, with X errors
// caught; false when there is no X11 game window, no server or no RandR.
bool WithCrtcs(const std::function<bool(Display*, XRRScreenResources*)>& body) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XErrorHandler old = XSetErrorHandler(IgnoreXError);
    bool ok = false;
    int event = 0, error = 0;
    if (XRRQueryExtension(display, &event, &error)) {
        if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display))) {
            ok = body(display, res);
            XRRFreeScreenResources(res);
        }
    }
    // The sync makes errors from queued requests arrive while IgnoreXError is still installed,
    // before the old handler comes back.
    XSync(display, False);
    XSetErrorHandler(old);
    XCloseDisplay(display);
    return ok;
}

}  // namespace

bool ReadScreenGamma(uint16_t* red, uint16_t* green, uint16_t* blue) {
    return WithCrtcs([&](Display* display, XRRScreenResources* res) {
        for (int c = 0; c < res->ncrtc; ++c) {
            const int size = XRRGetCrtcGammaSize(display, res->crtcs[c]);
            if (size <= 0) continue;
            XRRCrtcGamma* gamma = XRRGetCrtcGamma(display, res->crtcs[c]);
            if (!gamma) continue;
            for (int i = 0; i < kGammaRampSize; ++i) {
                // Nearest-entry sampling: with a 1024-entry CRTC ramp, i = 255 reads entry 255 *
                // 1024 / 256 = 1020.
                const int j = i * gamma->size / kGammaRampSize;
                red[i] = gamma->red[j];
                green[i] = gamma->green[j];
                blue[i] = gamma->blue[j];
            }
            XRRFreeGamma(gamma);
            return true;
        }
        return false;
    });
}

bool WriteScreenGamma(const uint16_t* ramp) {
    return WithCrtcs([&](Display* display, XRRScreenResources* res) {
        bool any = false;
        for (int c = 0; c < res->ncrtc; ++c) {
            const int size = XRRGetCrtcGammaSize(display, res->crtcs[c]);
            if (size <= 0) continue;
            XRRCrtcGamma* gamma = XRRAllocGamma(size);
            if (!gamma) continue;
            for (int j = 0; j < size; ++j) {
                // The product is formed in 64 bits; with size 1024, j = 1023 reads game entry 1023
                // * 256 / 1024 = 255.
                const uint16_t v = ramp[static_cast<int64_t>(j) * kGammaRampSize / size];
                gamma->red[j] = gamma->green[j] = gamma->blue[j] = v;
            }
            XRRSetCrtcGamma(display, res->crtcs[c], gamma);
            XRRFreeGamma(gamma);
            any = true;
        }
        XFlush(display);
        return any;
    });
}

}  // namespace vok
