// Display modes and the gamma ramp of the screen.
//
// cDisplay keeps the mode read at start-up, the mode record in use and the
// sorted list of display modes; the application object forwards its display
// operations here (log lines have the sender "cGame"). The gamma functions
// read and set the ramp of the window's display.
#pragma once

#include <cstdint>
#include <vector>

namespace vok {

class cSdlWindow;

struct sDisplayMode {
    uint32_t width = 0, height = 0, bits = 0, refresh = 0;
    bool operator==(const sDisplayMode& o) const {
        return width == o.width && height == o.height && bits == o.bits && refresh == o.refresh;
    }
};
// Ascending by width, then height, colour depth and refresh rate.
bool operator<(const sDisplayMode& a, const sDisplayMode& b);

// The greatest mode of the sorted list that is not greater than the request;
// when none is, the request stays as it is and the result is false.
bool FindDisplayMode(const std::vector<sDisplayMode>& sorted, sDisplayMode& request);

class cDisplay {
public:
    // Reads the desktop mode into the saved-at-start mode and the mode record.
    bool ReadStartMode();
    // Builds the sorted list of modes of the first display (once, at start-up).
    void EnumDisplayModes();
    void SetModes(std::vector<sDisplayMode> modes);  // sorts; tests and tools
    const std::vector<sDisplayMode>& GetModes() const { return m_Modes; }

    bool FindDisplayMode(sDisplayMode& request) const { return vok::FindDisplayMode(m_Modes, request); }
    // Sets the mode record to the nearest listed mode (0 keeps a field),
    // refresh 85 asked for; switches `window` (when given) to it full screen.
    // The result of the switch is not checked.
    void ChangeDisplayMode(cSdlWindow* window, int width, int height, int bits);
    // Back to the desktop mode; the window (when given) leaves full screen.
    void RestoreDisplayMode(cSdlWindow* window);
    void GetDisplayMode(int* width, int* height, int* bits) const;
    const sDisplayMode& ModeRecord() const { return m_Mode; }
    const sDisplayMode& StartMode() const { return m_StartMode; }
    void DumpDisplayModes() const;
    // Centres a windowed window on the display (integer division) or puts a
    // full-screen one at (0, 0), with a client area of width x height.
    void PlaceWindow(cSdlWindow& window, int width, int height) const;
    // Where PlaceWindow puts a window of that outer size.
    void WindowOrigin(bool windowed, int outerWidth, int outerHeight, int* x, int* y) const;

private:
    sDisplayMode m_StartMode;
    sDisplayMode m_Mode;
    std::vector<sDisplayMode> m_Modes;
};

// Gamma ramps: 3 x 256 entries (red, green, blue).
constexpr int kGammaRampSize = 256;
// The mean gamma of a ramp; false when it has no usable entry (all zero).
bool GammaFromRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue, float* gamma);
// The power curve of `gamma`, the same for the three channels.
void RampFromGamma(float gamma, uint16_t* ramp);

// The display gamma of the window; 1.0 with the warning "GetDeviceGammaRamp
// failed, return standard value" when the ramp cannot be read or is all zero.
float GetGamma(cSdlWindow* window);
// Sets the power curve; the result is not checked.
void SetGamma(cSdlWindow* window, float gamma);

}  // namespace vok
