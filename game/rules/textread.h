// The game's readers of numbers and lists in its text files (theme files,
// brick lines, level parameters): one definition of what a number is, shared
// by the theme reader, the level-line parser and the objects that read their
// own lines.
#pragma once

#include <string>
#include <vector>

// The game's float reader: leading blanks, tabs and newlines skipped, an
// optional "-", digits, an optional "." and digits. No exponent; reading stops
// at the first other character; nothing readable gives 0.
float ReadGameFloat(const char* text);
float ReadGameFloat(const std::string& text);

// atoi-style integer: leading white space, optional sign, digits. Values past
// the int range are clamped instead of being undefined.
int ReadGameInt(const char* text);
int ReadGameInt(const std::string& text);

// Splits at `separator`; empty pieces are dropped, so "1,,2" gives two pieces.
std::vector<std::string> SplitPieces(const std::string& text, char separator);
