// Layout of the open console.
#include "engine/core/consoledraw.h"

#include <algorithm>

#include "engine/core/console.h"

namespace vok {

namespace {

// Colours are 32-bit values with alpha in the top byte, as ConsoleCodeColor builds them.
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr float kRow = cConsole::kRowHeight;

using eBlend = cConsoleCanvas::eBlend;

// The two scrolling pictures over the whole console area.
void DrawBackground(const cConsole& c, const sConsoleTextures& t, cConsoleCanvas& canvas,
                    const sConsoleRect& area) {
    canvas.Begin(cConsoleCanvas::e_BlendKeep);
    canvas.Quad(t.back, {c.ScrollU(), 0.f, 2.f, 2.f}, kWhite, area);
    canvas.End();
    canvas.Begin(cConsoleCanvas::e_BlendAdd);
    // The overlay's horizontal offset moves ten times as fast as the back picture's.
    canvas.Quad(t.overlay, {10.f * c.ScrollU(), c.ScrollV() + 1.f, 2.f, 2.f}, kWhite, area);
    canvas.End();
}

// The yellow lower edge and the scroll bar at the right edge.
void DrawFrame(const cConsole& c, cConsoleCanvas& canvas, const sConsoleRect& area) {
    canvas.Begin(cConsoleCanvas::e_BlendOff);
    canvas.Quad(0, {}, kYellow, {area.x, area.y, area.width, 1.f});
    const int lines = c.LineCount();
    if (lines > 0) {
        const float h = area.height;
        // The bar's length is the share of lines that fit, VisibleLines - 1 of LineCount, capped
        // at the whole height; e.g. height 240, 20 rows and 100 lines give 240 * 19 / 100 = 45.6.
        // Its end sits at the share of lines after the view, 0 when scrolled to the newest line.
        const float length = h * std::min(1.f, static_cast<float>(c.VisibleLines() - 1) / lines);
        const float bottom = area.y + h * static_cast<float>(lines - c.ScrollPos()) / lines;
        if (length > 0.f) canvas.Quad(0, {}, kYellow, {area.x + area.width - 2.f, bottom, 2.f, length});
    }
    canvas.End();
}

// A line in colour runs: it starts yellow; "^" and the character after it
// end the run, change the colour and are not drawn.
void DrawColoredLine(const std::string& line, int font, float y, cConsoleCanvas& canvas) {
    uint32_t color = kYellow;
    float x = 0.f;
    std::string run;
    auto flush = [&] {
        if (run.empty()) return;
        canvas.Text(font, color, run, x, y);
        // Runs advance by a fixed width per character.
        x += cConsoleCanvas::kAdvance * static_cast<float>(run.size());
        run.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
        // A ^ as the last character has no code after it and is drawn as text.
        if (line[i] == '^' && i + 1 < line.size()) {
            flush();
            color = ConsoleCodeColor(static_cast<unsigned char>(line[++i]));
            continue;
        }
        run += line[i];
    }
    flush();
}

void DrawText(const cConsole& c, const sConsoleTextures& t, cConsoleCanvas& canvas,
              const sConsoleRect& area) {
    canvas.Begin(cConsoleCanvas::e_BlendAlpha);
    canvas.Text(t.font, kWhite, ">" + c.Input(), 0.f, area.y);
    // The caret sits one cell further than the cursor because the prompt's > takes the first cell.
    canvas.Caret(t.font, kWhite, cConsoleCanvas::kAdvance * static_cast<float>(c.Cursor() + 1), area.y);
    for (int row = 1;; ++row) {
        const float y = area.y + kRow * static_cast<float>(row);
        // Rows stop when the next would pass the area's far edge, with half a pixel of slack, or
        // when RowLine has no line for them.
        if (y + kRow > area.y + area.height + 0.5f) break;
        const int line = c.RowLine(row);
        if (line < 0) break;
        DrawColoredLine(c.Lines()[static_cast<size_t>(line)], t.font, y, canvas);
    }
    canvas.End();
}

}  // namespace

uint32_t ConsoleCodeColor(unsigned char code) {
    // Bit 4 of the code gives red, bit 2 green and bit 1 blue, each at full strength and opaque;
    // the digit 3 (0x33) gives 0xFF00FFFF, 7 gives white.
    return 0xFF000000u | (code & 4 ? 0xFF0000u : 0u) | (code & 2 ? 0xFF00u : 0u) | (code & 1 ? 0xFFu : 0u);
}

void DrawConsole(const cConsole& console, const sConsoleTextures& textures, cConsoleCanvas& canvas) {
    const float h = console.Height();
    if (h <= 0.f) return;
    const sConsoleRect area{0.f, console.ScreenHeight() - h, console.Width(), h};
    DrawBackground(console, textures, canvas, area);
    DrawFrame(console, canvas, area);
    // Text is drawn only once the console is taller than one row.
    if (h > kRow) DrawText(console, textures, canvas, area);
    canvas.Begin(cConsoleCanvas::e_BlendOff);
    canvas.End();
}

}  // namespace vok
