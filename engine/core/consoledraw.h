// The look of the open console: where its background, edge, scroll bar,
// prompt and lines go, in what colours and with which blending. The layout
// is spoken to a canvas, so that it runs (and is tested) without a device;
// the text renderer provides the canvas that draws (engine/render/text*.h).
//
// Coordinates are the 800 x 600 overlay, y up; the console hangs from the
// top edge and its lower edge is at y = screen height - console height.
#pragma once

#include <cstdint>
#include <string>

namespace vok {

class cConsole;

struct sConsoleRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Texture ids of the console's pictures (0 draws untextured).
struct sConsoleTextures {
    int back = 0;     // "gui_console0"
    int overlay = 0;  // "gui_console1"
    int font = 0;     // "font_system", a 16 x 16 glyph sheet
};

class cConsoleCanvas {
public:
    enum eBlend { e_BlendKeep, e_BlendAdd, e_BlendOff, e_BlendAlpha };
    // Glyph cells of console text and the pen's advance per character.
    static constexpr float kGlyphSize = 12.f;
    static constexpr float kAdvance = 8.f;

    virtual ~cConsoleCanvas() = default;
    // Opens a batch drawn with the given blending.
    virtual void Begin(eBlend blend) = 0;
    virtual void Quad(int texture, const sConsoleRect& uv, uint32_t color, const sConsoleRect& rect) = 0;
    // Text in 12 x 12 glyphs advancing 8, every byte drawn as its glyph.
    virtual void Text(int texture, uint32_t color, const std::string& text, float x, float y) = 0;
    // The glyph "_" in one cell.
    virtual void Caret(int texture, uint32_t color, float x, float y) = 0;
    // Draws the batch.
    virtual void End() = 0;
};

// The colour of a colour code character: bit 2 red, bit 1 green, bit 0 blue.
uint32_t ConsoleCodeColor(unsigned char code);

// Draws the console as it is now (nothing when it is closed).
void DrawConsole(const cConsole& console, const sConsoleTextures& textures, cConsoleCanvas& canvas);

}  // namespace vok
