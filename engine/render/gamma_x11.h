// The display's gamma ramps through the X server's RandR extension: every
// CRTC (a monitor's scan-out) has its own ramp, of 256 entries on Xvfb and
// often 1024 on real hardware. The game works with 256-entry ramps; these
// functions resample to and from the CRTC's size.
//
// Each call opens its own short-lived connection to the X server named by
// DISPLAY, so nothing here depends on the window system's connection, and
// X errors during the call are caught rather than ending the process. Only
// a game window on X11 uses this: with another video driver (offscreen,
// Wayland) both calls fail and leave every screen alone.
#pragma once

#include <cstdint>

namespace vok {

// The ramp of the first CRTC that has one, resampled to 256 entries per
// channel; false on any failure (no X11, no RandR, no CRTC, size 0).
bool ReadScreenGamma(uint16_t* red, uint16_t* green, uint16_t* blue);
// The same 256-entry ramp for the three channels of every CRTC; false when
// no CRTC took it.
bool WriteScreenGamma(const uint16_t* ramp);

}  // namespace vok
