// fontgen <data folder>: glyph sheets of 16 x 16 cells (cell = character
// code, code 0 top-left) rasterised with FreeType from the DejaVu fonts, and
// the font script conf/sys_font.lua with each character's width factor
// (advance / cell width). Text is single-byte windows-1251: every byte is
// mapped to its Unicode character before the glyph is looked up.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/common/image.h"
#include "tools/common/util.h"

namespace {

// windows-1251 bytes 0x80..0xBF (0xC0..0xFF are U+0410..U+044F in order).
const uint16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

uint32_t Unicode(int code) {
    if (code < 32 || code == 127) return 0;  // control codes stay empty (tab included)
    if (code < 128) return uint32_t(code);
    if (code < 192) return kHigh[code - 128];
    return uint32_t(0x0410 + code - 192);
}

struct Sheet {
    const char* texture;  // path under the data folder
    const char* font;     // font name in the script
    const char* ttf;
    int cell, pixels;
    float outline;  // dark rim width in pixels (0: none)
};

const Sheet kSheets[] = {
    // The console and debug labels: monospace, glyphs in the left part.
    {"texture/system/font_system.png", "system", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 32,
     26, 0},
    // Floating bonus letters: bold with a dark rim for contrast.
    {"texture/gui/gui_font1.png", "game32x32a", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 32,
     24, 1.5f},
    // GUI text.
    {"texture/gui/gui_font0.png", "gui", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 32, 24, 0},
};

// Draws one sheet and appends its widths to the script; false on failure.
bool MakeSheet(FT_Library lib, const Sheet& s, const std::string& root, std::string& script) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, s.ttf, 0, &face)) {
        tools::Fail("fontgen", std::string("cannot open ") + s.ttf);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(s.pixels));
    const int asc = int(face->size->metrics.ascender >> 6), desc = int(face->size->metrics.descender >> 6);
    const int baseline = (s.cell - (asc - desc)) / 2 + asc;
    const int pad = 2;
    tools::Image img(16 * s.cell, 16 * s.cell);
    float widths[256];
    // The space's advance stands in for characters without a glyph.
    float spaceAdvance = s.pixels * 0.3f;
    if (!FT_Load_Char(face, ' ', FT_LOAD_DEFAULT)) spaceAdvance = face->glyph->advance.x / 64.0f;
    for (int c = 0; c < 256; ++c) {
        widths[c] = (spaceAdvance + pad) / s.cell;
        const uint32_t u = Unicode(c);
        const FT_UInt gi = u ? FT_Get_Char_Index(face, u) : 0;
        if (!gi || FT_Load_Glyph(face, gi, FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot g = face->glyph;
        const int ox = (c % 16) * s.cell + pad, oy = (c / 16) * s.cell + baseline;
        // Left-aligned in the cell: the pen starts at the cell's left edge.
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const float k = g->bitmap.buffer[r * g->bitmap.pitch + col] / 255.0f;
                if (k <= 0) continue;
                const int x = ox + std::max(0, g->bitmap_left) + int(col), y = oy - g->bitmap_top + int(r);
                if (x >= (c % 16 + 1) * s.cell || y < (c / 16) * s.cell || y >= (c / 16 + 1) * s.cell)
                    continue;
                if (s.outline > 0)
                    for (int dy = -2; dy <= 2; ++dy)
                        for (int dx = -2; dx <= 2; ++dx)
                            if (std::hypot(dx, dy) <= s.outline + 0.5f)
                                img.Blend(x + dx, y + dy, tools::Rgba{0.05f, 0.05f, 0.12f, 0.8f}, k);
            }
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const float k = g->bitmap.buffer[r * g->bitmap.pitch + col] / 255.0f;
                const int x = ox + std::max(0, g->bitmap_left) + int(col), y = oy - g->bitmap_top + int(r);
                if (k > 0 && x < (c % 16 + 1) * s.cell) img.Blend(x, y, tools::Rgba{1, 1, 1, 1}, k);
            }
        widths[c] = std::min(1.0f, (g->advance.x / 64.0f + pad + s.outline) / s.cell);
    }
    FT_Done_Face(face);
    char line[96];
    std::snprintf(line, sizeof line, "\nlocal %s = cFont(\"%s\")\n", s.font, s.font);
    script += line;
    for (int c = 0; c < 256; ++c) {
        if (std::fabs(widths[c] - 1.0f) < 0.0005f) continue;
        std::snprintf(line, sizeof line, "%s:SetWidth(%d, %.3f)\n", s.font, c, widths[c]);
        script += line;
    }
    const std::string path = tools::JoinPath(root, s.texture);
    if (!tools::MakeParentDirs(path) || !tools::WritePng(img, path)) {
        tools::Fail("fontgen", "cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fontgen <data folder>\n");
        return 2;
    }
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) {
        tools::Fail("fontgen", "FreeType did not start");
        return 1;
    }
    std::string script =
        "-- Generated by fontgen: width factors (advance / cell width) of the glyph\n"
        "-- sheets; text is windows-1251, one byte per character.\n";
    bool ok = true;
    for (const Sheet& s : kSheets) ok = MakeSheet(lib, s, argv[1], script) && ok;
    FT_Done_FreeType(lib);
    const std::string lua = tools::JoinPath(argv[1], "conf/sys_font.lua");
    if (!tools::WriteText(lua, script)) {
        tools::Fail("fontgen", "cannot write " + lua);
        ok = false;
    }
    std::printf("fontgen: %zu glyph sheets\n", sizeof kSheets / sizeof kSheets[0]);
    return ok ? 0 : 1;
}
