// Text drawn into pictures with FreeType from the free DejaVu fonts, for
// labels on generated pictures (icons, logo, loading screen).
#pragma once

#include <string>

#include "tools/common/image.h"

namespace tools {

// The DejaVu font files the tools use (Debian fonts-dejavu-core).
std::string FontPath(bool bold);

// Draws UTF-8-free ASCII text with its baseline at y, starting at x (left)
// or centred on x. Returns the advance width in pixels (0 on failure).
float DrawText(Image& img, const std::string& text, float x, float y, int pixels, const Rgba& colour,
               bool bold = true, bool centred = false);
float MeasureText(const std::string& text, int pixels, bool bold = true);

}  // namespace tools
