/*
 * Draws and measures single-line text with FreeType, using one function-static Faces object that
 * creates the library on first use and keeps a loaded face per weight until the program ends.
 * MeasureText and DrawText both go through Run, which walks the string glyph by glyph and moves a
 * pen; given a null image it only adds up advances, so measured and drawn widths agree.
 */
#include "tools/common/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>

namespace tools {

namespace {

// One library and one face per weight for the whole tool run.
class Faces {
public:
    ~Faces() {
        for (auto& f : m_Faces) FT_Done_Face(f.second);
        if (m_Lib) FT_Done_FreeType(m_Lib);
    }
    // A failed init or font load returns nullptr and is not remembered, so it is tried again on
    // the next call.
    FT_Face Get(bool bold) {
        if (!m_Lib && FT_Init_FreeType(&m_Lib)) return nullptr;
        auto it = m_Faces.find(bold);
        if (it != m_Faces.end()) return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(m_Lib, FontPath(bold).c_str(), 0, &face)) return nullptr;
        m_Faces[bold] = face;
        return face;
    }

private:
    FT_Library m_Lib = nullptr;
    std::map<bool, FT_Face> m_Faces;
};

Faces& TheFaces() {
    static Faces faces;
    return faces;
}

float Run(Image* img, const std::string& text, float x, float y, int pixels, const Rgba& colour, bool bold) {
    FT_Face face = TheFaces().Get(bold);
    if (!face || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels))) return 0;
    float pen = x;
    // Each byte is looked up as its own character code, so a multi-byte UTF-8 character becomes
    // several lookups.
    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot g = face->glyph;
        if (img) {
            // y is the baseline: bitmap_top lifts the glyph above it and bitmap_left shifts it
            // from the rounded pen.
            const int ox = int(std::lround(pen)) + g->bitmap_left, oy = int(std::lround(y)) - g->bitmap_top;
            for (unsigned r = 0; r < g->bitmap.rows; ++r)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const float k = g->bitmap.buffer[r * g->bitmap.pitch + col] / 255.0f;
                    if (k > 0) img->Blend(ox + int(col), oy + int(r), colour, k);
                }
        }
        // Advances are in 1/64 pixel units; a glyph that failed to load adds no advance.
        pen += g->advance.x / 64.0f;
    }
    return pen - x;
}

}  // namespace

std::string FontPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

float MeasureText(const std::string& text, int pixels, bool bold) {
    return Run(nullptr, text, 0, 0, pixels, Rgba{}, bold);
}

float DrawText(Image& img, const std::string& text, float x, float y, int pixels, const Rgba& colour,
               bool bold, bool centred) {
    // Centring shifts x left by half the measured width, so x names the middle of the text.
    if (centred) x -= MeasureText(text, pixels, bold) * 0.5f;
    return Run(&img, text, x, y, pixels, colour, bold);
}

}  // namespace tools
