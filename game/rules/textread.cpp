/*
 * Implements the shared readers: a hand-written float scanner that accumulates in double, an
 * integer reader built on strtoll and clamped to the int range, and a splitter that skips empty
 * pieces.
 */
#include "game/rules/textread.h"

#include <cfloat>
#include <climits>
#include <cstdlib>

float ReadGameFloat(const char* text) {
    if (!text) return 0.0f;
    while (*text == ' ' || *text == '\t' || *text == '\n') ++text;
    // A sign is taken only as "-"; "+3" stops the digit loop at "+" and reads as 0.
    const bool negative = (*text == '-');
    if (negative) ++text;
    double value = 0.0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10.0 + (*text - '0');
    if (*text == '.') {
        double scale = 0.1;
        // Each fraction digit adds digit times scale, and scale shrinks tenfold per digit: "2.05"
        // gives 2 + 0*0.1 + 5*0.01.
        for (++text; *text >= '0' && *text <= '9'; ++text, scale *= 0.1) value += (*text - '0') * scale;
    }
    // Digits past the float range would not convert; such a number is as
    // big as a float gets.
    if (value > FLT_MAX) value = FLT_MAX;
    return static_cast<float>(negative ? -value : value);
}

float ReadGameFloat(const std::string& text) { return ReadGameFloat(text.c_str()); }

int ReadGameInt(const char* text) {
    if (!text) return 0;
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int ReadGameInt(const std::string& text) { return ReadGameInt(text.c_str()); }

std::vector<std::string> SplitPieces(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Empty text, or text made only of separators, gives no pieces.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}
