// The text renderer.
#include "engine/render/text.h"

#include <array>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/render.h"
#include "engine/render/texture.h"

namespace vok {

namespace {

// Collects 2D overlay quads into one fixed vertex array and a list of draw entries, then draws
// them. Reserve hands out consecutive vertex slots and opens a new entry whenever the texture
// changes. AddQuad, AddRotatedQuad, DrawText and DrawCaret fill those slots through WriteQuad.
// Flush binds each entry's texture and issues one triangle-list draw per entry. Glyph maps a byte
// to its cell in a 16 x 16 sheet. Text advances by per-font width factors, with tab stops every
// six cells. Flush leaves the batch in place, so Reset must open the next one.
constexpr int kTabColumns = 6;
constexpr unsigned char kTab = 9;
constexpr unsigned char kCaret = 95;

// The font for an id: none for 0 (every factor 1), the default font for ids
// out of range.
const cFont* FontFor(int fontId) {
    // Id 0 or no font table yields null, and Factor then returns 1, so each character advances by
    // exactly charWidth.
    if (fontId == 0 || !GetFonts()) return nullptr;
    return GetFonts()->GetAt(fontId);
}

float Factor(const cFont* font, unsigned char code) { return font ? font->GetWidth(code) : 1.f; }

// The next tab stop of six character widths, counted from the text's start.
float NextTab(float offset, float charWidth) {
    const float stop = kTabColumns * charWidth;
    // A zero or negative character width would make the division below meaningless, so the pen
    // stays where it is.
    if (stop <= 0.f) return offset;
    // With charWidth 10 the stop is 60: offset 25 goes to 60, and offset 60 goes to 120, so a tab
    // already on a stop still moves a full stop.
    return stop * (std::floor(offset / stop) + 1.f);
}

}  // namespace

// Both arrays are allocated once, at 65536 vertices and 500 entries, and are never grown.
cTextRenderer::cTextRenderer()
    : m_Vertices(new sTextVertex[kMaxVertices]), m_Entries(new sEntry[kMaxEntries]) {}

const sRect& cTextRenderer::Glyph(unsigned char code) {
    // The table is built on the first call. Code 65 lies in column 1, row 4, so u = 0.0625 and v =
    // 1 - 5/16 = 0.6875. v is counted from the bottom, which puts row 0 at the top of the sheet.
    static const std::array<sRect, 256> kGlyphs = [] {
        std::array<sRect, 256> g;
        for (int c = 0; c < 256; ++c)
            g[c] = {static_cast<float>(c % 16) / 16.f, 1.f - static_cast<float>(c / 16 + 1) / 16.f,
                    1.f / 16.f, 1.f / 16.f};
        return g;
    }();
    return kGlyphs[code];
}

// The two triangles (0,1,2) and (3,4,5) share the diagonal from (x1, y) to (x, y1). uv.y goes with
// r.y, so the rect's lower edge gets the lower v.
void cTextRenderer::WriteQuad(sTextVertex* v, const sRect& uv, uint32_t color, const sRect& r) {
    const float x1 = r.x + r.width, y1 = r.y + r.height;
    const float u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    v[0] = {r.x, r.y, 0.f, color, uv.x, uv.y};
    v[1] = {x1, r.y, 0.f, color, u1, uv.y};
    v[2] = {r.x, y1, 0.f, color, uv.x, v1};
    v[3] = v[2];
    v[4] = v[1];
    v[5] = {x1, y1, 0.f, color, u1, v1};
}

sTextVertex* cTextRenderer::Reserve(int texture, unsigned n) {
    if (m_EntryCount == 0 || m_Entries[m_EntryCount - 1].texture != texture) {
        // A full list restarts its last entry: the quads it held are lost.
        if (m_EntryCount < kMaxEntries) ++m_EntryCount;
        sEntry& e = m_Entries[m_EntryCount - 1];
        const sEntry* before = m_EntryCount > 1 ? &m_Entries[m_EntryCount - 2] : nullptr;
        // A new or restarted entry begins where the entry before it ends, so entries stay
        // contiguous and in drawing order.
        e = {texture, before ? before->first + before->count : 0u, 0u};
    }
    sEntry& last = m_Entries[m_EntryCount - 1];
    // If first is 0 and count is 65532, asking for 6 gives 65538 >= 65536 and returns null.
    // Because of the >= test, the final slot is never handed out.
    if (static_cast<unsigned long>(last.first) + last.count + n >= kMaxVertices) return nullptr;
    sTextVertex* room = m_Vertices.get() + last.first + last.count;
    last.count += n;
    return room;
}

int cTextRenderer::Flush() {
    if (!theRender) return 0;
    for (unsigned i = 0; i < m_EntryCount; ++i) {
        const sEntry& e = m_Entries[i];
        if (e.texture != 0 && GetTextures())
            GetTextures()->Get(e.texture)->Bind();
        else
            theRender->SetTexture(nullptr);
        // Entries holding fewer than three vertices draw nothing; 12 vertices draw 4 triangles.
        if (e.count >= 3)
            theRender->DrawUserPrimitives(m_Vertices.get() + e.first, e_TriangleList,
                                          static_cast<int>(e.count / 3), static_cast<int>(e.count), nullptr);
    }
    return static_cast<int>(m_EntryCount);
}

void cTextRenderer::ScaleAlpha(float factor) {
    const float f = factor < 0 ? 0 : (factor > 1 ? 1 : factor);
    for (unsigned i = 0; i < m_EntryCount; ++i) {
        const sEntry& e = m_Entries[i];
        for (unsigned v = e.first; v < e.first + e.count; ++v) {
            uint32_t& color = m_Vertices[v].color;
            // Alpha is the top byte of ARGB, rounded to nearest: 255 scaled by 0.5 gives 128.
            const uint32_t alpha = static_cast<uint32_t>(static_cast<float>(color >> 24) * f + 0.5f);
            color = (color & 0x00FFFFFFu) | (alpha << 24);
        }
    }
}

sTextVertex* cTextRenderer::AddQuad(int texture, const sRect& uv, uint32_t color, const sRect& rect) {
    sTextVertex* v = Reserve(texture, 6);
    if (v) WriteQuad(v, uv, color, rect);
    return v;
}

sTextVertex* cTextRenderer::AddRotatedQuad(int texture, const sRect& uv, uint32_t color, const sRect& rect,
                                           float angle) {
    sTextVertex* v = AddQuad(texture, uv, color, rect);
    if (!v) return nullptr;
    const float cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
    const float hw = rect.width / 2, hh = rect.height / 2;
    const float c = std::cos(angle), s = std::sin(angle);
    // The offsets follow WriteQuad's vertex order, so the texture coordinates stay on their
    // corners. The angle is in radians and turns about the rect's centre.
    const float offsets[6][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {-hw, hh}, {hw, -hh}, {hw, hh}};
    for (int i = 0; i < 6; ++i) {
        v[i].x = cx + offsets[i][0] * c - offsets[i][1] * s;
        v[i].y = cy + offsets[i][0] * s + offsets[i][1] * c;
    }
    return v;
}

void cTextRenderer::DrawText(int texture, uint32_t color, const std::string& text, float x, float y,
                             float charWidth, float charHeight, float spacing, int fontId) {
    // Longer strings could never fit, since 65536 / 6 = 10922 characters.
    if (text.empty() || text.size() > kMaxVertices / 6) return;
    // Reserving the whole string at once means every glyph is emitted or none is.
    sTextVertex* v = Reserve(texture, static_cast<unsigned>(6 * text.size()));
    if (!v) return;
    const cFont* font = FontFor(fontId);
    float pen = x;
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        WriteQuad(v, Glyph(code), color, {pen, y, charWidth, charHeight});
        v += 6;
        // A tab still draws its own glyph cell; its stop is measured from x, just as MeasureText
        // measures from 0.
        if (code == kTab)
            pen = x + NextTab(pen - x, charWidth);
        else
            pen += charWidth * Factor(font, code) + spacing;
    }
}

void cTextRenderer::DrawCaret(float x, float y, int texture, float charWidth, float charHeight,
                              uint32_t color) {
    AddQuad(texture, Glyph(kCaret), color, {x, y, charWidth, charHeight});
}

sTextSize cTextRenderer::MeasureText(int fontId, const std::string& text, float charWidth, float charHeight,
                                     float spacing) {
    const cFont* font = FontFor(fontId);
    float width = 0.f;
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (code == kTab)
            width = NextTab(width, charWidth);
        else
            width += charWidth * Factor(font, code) + spacing;
    }
    // The trailing spacing after the last character is dropped; empty text measures as minus
    // spacing.
    return {width - spacing, charHeight};
}

}  // namespace vok
