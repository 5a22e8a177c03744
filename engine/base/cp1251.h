// The game's 8-bit text is code page 1251. Text crosses into UTF-8 only at
// the operating system's edge: file names, the window title, the clipboard,
// typed characters and the user name. The table is fixed, so the result never
// depends on the host's locale.
#pragma once

#include <string>

namespace vok {

// Characters with no place in the code page are dropped.
std::string Cp1251FromUtf8(const std::string& utf8);
std::string Utf8FromCp1251(const std::string& text);

}  // namespace vok
