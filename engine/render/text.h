// The text renderer: collects the quads of one 2D paint pass (GUI windows,
// cursors, the console) into a single vertex array with one draw-list entry
// per run of the same texture, and draws them at the end of the pass with one
// call per entry. Nothing is allocated per frame.
//
// Glyphs come from glyph sheets: textures with 256 cells in a 16 x 16 grid,
// code 0 in the top-left cell, codes running left to right, then down. Text
// is the game's 8-bit code page, one byte per character.
//
//   cTextRenderer& tr = *g_Game->m_TextRenderer;
//   tr.Reset();
//   tr.DrawText(font, 0xFFFFFFFF, "Hello", 100, 500, 12, 16, 0, fontId);
//   tr.Flush();     // the caller has set the 2D projection and blending
//
// Coordinates are in the units of the current projection (the GUI's 800 x 600
// virtual screen, y up).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vok {

// An overlay vertex: position, ARGB colour, texture coordinates (24 bytes).
struct sTextVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

struct sRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Width and height of a measured text.
struct sTextSize {
    float width = 0, height = 0;
};

class cTextRenderer {
public:
    static constexpr unsigned kMaxVertices = 65536;
    static constexpr unsigned kMaxEntries = 500;

    struct sEntry {
        int texture = 0;  // 0: no texture
        unsigned first = 0;
        unsigned count = 0;
    };

    cTextRenderer();

    // Opens a batch (empties the draw list).
    void Reset() { m_EntryCount = 0; }
    // Room for n vertices drawn with the texture, or null when the batch is
    // full (nothing changes then).
    sTextVertex* Reserve(int texture, unsigned n);
    // Draws every entry; returns the number of entries. The batch stays.
    int Flush();
    // Multiplies the alpha of everything in the batch (a window fading).
    void ScaleAlpha(float factor);

    sTextVertex* AddQuad(int texture, const sRect& uv, uint32_t color, const sRect& rect);
    sTextVertex* AddRotatedQuad(int texture, const sRect& uv, uint32_t color, const sRect& rect, float angle);
    void DrawText(int texture, uint32_t color, const std::string& text, float x, float y, float charWidth,
                  float charHeight, float spacing, int fontId);
    // Glyph 95 ("_") in one character cell at the position.
    void DrawCaret(float x, float y, int texture, float charWidth, float charHeight, uint32_t color);
    // Needs no batch: layout code measures without a renderer.
    static sTextSize MeasureText(int fontId, const std::string& text, float charWidth, float charHeight,
                                 float spacing);

    // The texture rectangle of a glyph cell.
    static const sRect& Glyph(unsigned char code);
    // Writes the six vertices of a quad (two triangles).
    static void WriteQuad(sTextVertex* v, const sRect& uv, uint32_t color, const sRect& rect);

    unsigned EntryCount() const { return m_EntryCount; }
    const sEntry& Entry(unsigned i) const { return m_Entries[i]; }
    const sTextVertex* Vertices() const { return m_Vertices.get(); }

private:
    std::unique_ptr<sTextVertex[]> m_Vertices;
    std::unique_ptr<sEntry[]> m_Entries;
    unsigned m_EntryCount = 0;
};

}  // namespace vok
