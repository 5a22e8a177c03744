/*
 * Keeps fixed arrays of six-vertex quads for flat effects and draws each array with one texture in
 * one call. The base batch hands out slots, places or collapses their quads and sets their picture
 * cells; the crossing sprites also draw through it with their own blend and alpha-test states.
 * Beam batches stretch quads between two points in a fixed z plane and scroll their texture along
 * them. Letter batches lay out a string as point-sized quads, then grow, hold, shrink and drift
 * each quad on every tick until it is freed.
 */
#include "game/effects/spritebatch.h"

#include <cmath>

#include "engine/base/tick.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/render.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"

namespace {

constexpr int kVertices = 6;
// Letters: the pen starts 0.75 a character left of the centre and moves
// 1.8 times the character's width factor; a quad opens by 0.05 a tick on
// every side and drifts up the screen and towards the viewer, so that the
// name of a caught capsule rises clear of the bat that caught it.
constexpr float kLetterHalf = 0.75f, kLetterAdvance = 1.8f;
constexpr float kLetterGrow = 0.05f;
// Per step. At 30 steps a second a letter climbs about 18 and comes about 27 nearer the viewer
// over its 3 s life.
const vec3 kLetterDrift = {0, 0.2f, 0.3f};
// Corner directions of the six vertices (A, B, C, C, B, D).
constexpr float kCornerX[kVertices] = {-1, 1, -1, -1, 1, 1};
constexpr float kCornerY[kVertices] = {-1, -1, 1, 1, -1, 1};

}  // namespace

// Example with 4 x 2 cells: cell 5 gives u = 0.25 and v = 1 - (0.5 + 0.5) = 0, while cell 0 gives
// u = 0 and v = 0.5. The top row therefore spans v from 0.5 to 1; du = 0.25, dv = 0.5.
sCell CellOf(int columns, int rows, int cell) {
    const float c = static_cast<float>(columns), r = static_cast<float>(rows);
    return {static_cast<float>(cell % columns) / c, 1 - (1 / r + static_cast<float>(cell / columns) / r),
            1 / c, 1 / r};
}

cSpriteBatch::cSpriteBatch(int capacity, const char* texture)
    : m_Used(static_cast<size_t>(capacity), false),
      m_Vertices(static_cast<size_t>(capacity) * kVertices, sSpriteVertex{0, 0, 0, 0, 0}),
      m_TextureName(texture) {}

// Out-of-range slots, negative ones included, count as unused.
bool cSpriteBatch::IsUsed(int slot) const {
    return slot >= 0 && slot < GetCapacity() && m_Used[static_cast<size_t>(slot)];
}

int cSpriteBatch::TakeSlot() {
    for (int i = 0; i < GetCapacity(); ++i) {
        if (m_Used[static_cast<size_t>(i)]) continue;
        m_Used[static_cast<size_t>(i)] = true;
        if (i + 1 > m_UsedCount) m_UsedCount = i + 1;
        return i;
    }
    // Full batch: slot 0 is shared, and its new owner overwrites the quad.
    return 0;
}

void cSpriteBatch::FreeSlot(int slot) {
    if (slot < 0 || slot >= GetCapacity()) return;
    m_Used[static_cast<size_t>(slot)] = false;
    sSpriteVertex* q = Quad(slot);
    for (int k = 0; k < kVertices; ++k) q[k].x = q[k].y = q[k].z = 0;
    // The used count only drops when no slot from this one up to the count is still taken; it then
    // becomes slot + 1. ClearSlots sets it to 0 itself.
    for (int i = slot; i < m_UsedCount; ++i)
        if (m_Used[static_cast<size_t>(i)]) return;
    m_UsedCount = slot + 1;
}

void cSpriteBatch::ClearSlots() {
    // Freeing from the top down collapses every quad below the count to the origin before the
    // count is reset.
    for (int i = m_UsedCount - 1; i >= 0; --i) FreeSlot(i);
    m_UsedCount = 0;
}

void cSpriteBatch::PlaceQuad(int slot, const vec3& p, const vec3& a, const vec3& b, float size) {
    sSpriteVertex* q = Quad(slot);
    for (int k = 0; k < kVertices; ++k) {
        // Example: with a = (1,0,0), b = (0,1,0) and size 8, vertex A lies at p + (-8, -8, 0) and
        // D at p + (8, 8, 0).
        const vec3 c = p + (a * kCornerX[k] + b * kCornerY[k]) * size;
        q[k].x = c.x;
        q[k].y = c.y;
        q[k].z = c.z;
    }
}

void cSpriteBatch::DrawTinted(float r, float g, float b, float alpha) const {
    vok::cRender* render = vok::theRender;
    // Nothing happens without a created device, so no state is changed either.
    if (!render || !render->IsCreated()) return;
    render->SetTransform(vok::e_TransformWorld, mat4());
    render->Disable(vok::e_Culling | vok::e_DepthWrite | vok::e_Lighting);
    render->SetColor(r, g, b, alpha);
    render->SetVertexFormat({true, false, false, 2});
    render->SetBlend(vok::e_BlendSrcAlpha, vok::e_BlendInvSrcAlpha);
    // Texels with alpha of 0.05 or less are discarded.
    render->SetAlphaTest(vok::e_CmpGreater, 0.05f);
    Draw();
    render->SetAlphaTest(0, 0);
    render->SetBlend(0, 0);
    render->SetColor(1, 1, 1, 1);
    render->SetVertexFormat(vok::sVertexFormat());
    render->Enable(vok::e_Culling | vok::e_DepthWrite | vok::e_Lighting);
    render->SetTexture(nullptr);
}

void cSpriteBatch::SetCellCoordinates(int slot, const sCell& c) {
    sSpriteVertex* q = Quad(slot);
    for (int k = 0; k < kVertices; ++k) {
        // The corners on the +x side get u + du, and the +y corners get v + dv, so v = c.v is the
        // cell's bottom edge.
        q[k].u = c.u + (kCornerX[k] > 0 ? c.du : 0);
        q[k].v = c.v + (kCornerY[k] > 0 ? c.dv : 0);
    }
}

void cSpriteBatch::Draw() const {
    if (m_UsedCount == 0 || !vok::theRender || !vok::theRender->IsCreated()) return;
    // The lookup happens once. Without a texture manager the index becomes 0 and is never looked
    // up again.
    if (m_Texture < 0) m_Texture = vok::GetTextures() ? vok::GetTextures()->Find(m_TextureName) : 0;
    vok::BindMaterialTexture(m_Texture);
    // Freed slots below the used count are drawn too; their quads sit collapsed at the origin and
    // so have no area.
    vok::theRender->DrawUserPrimitives(m_Vertices.data(), vok::e_TriangleList, 2 * m_UsedCount,
                                       kVertices * m_UsedCount, nullptr);
}

// ---------------------------------------------------------------------------
// Beams

cBeamBatch::cBeamBatch(int capacity, const char* texture, float halfWidth, float z)
    : cSpriteBatch(capacity, texture), m_HalfWidth(halfWidth), m_Z(z) {}

// Only positions change; the texture coordinates set by AddBeam or SetCell stay.
void cBeamBatch::PlaceBeam(int slot, const vec3& start, float angle, float length) {
    if (slot < 0 || slot >= GetCapacity()) return;
    const float s = std::sin(angle), c = std::cos(angle), w = m_HalfWidth;
    const vec3 p = {start.x, start.y, m_Z};
    const vec3 d = vec3{c, s, 0} * length;
    sSpriteVertex* q = Quad(slot);
    // The vector (-s, c) is the left normal of the direction. For angle 0: v0 = p + (0, w), v1 = p
    // + (0, -w), and v2 and v5 are those points moved by (length, 0).
    const vec3 v0 = p + vec3{-s, c, 0} * w, v1 = p + vec3{s, -c, 0} * w, v2 = v0 + d, v5 = v1 + d;
    const vec3 corners[kVertices] = {v0, v1, v2, v2, v1, v5};
    for (int k = 0; k < kVertices; ++k) {
        q[k].x = corners[k].x;
        q[k].y = corners[k].y;
        q[k].z = corners[k].z;
    }
}

void cBeamBatch::SetBeam(int slot, const vec3& to, const vec3& from) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    // The z of both points is ignored; the beam lies in the batch's plane m_Z.
    PlaceBeam(slot, from, std::atan2(dy, dx), std::sqrt(dx * dx + dy * dy));
}

// Only texture coordinates are set. The quad keeps whatever position the slot had until PlaceBeam
// or SetBeam is called.
int cBeamBatch::AddBeam(float repeats) {
    const int slot = TakeSlot();
    sSpriteVertex* q = Quad(slot);
    // Across the beam v runs 1 to 0; along it u runs 0 to `repeats`.
    const float u[kVertices] = {0, 0, repeats, repeats, 0, repeats};
    const float v[kVertices] = {1, 0, 1, 1, 0, 0};
    for (int k = 0; k < kVertices; ++k) {
        q[k].u = u[k];
        q[k].v = v[k];
    }
    return slot;
}

void cBeamBatch::Scroll(float du) {
    // Only used slots below the used count shift; the growing u relies on the texture repeating
    // along the beam.
    for (int i = 0; i < m_UsedCount; ++i) {
        if (!m_Used[static_cast<size_t>(i)]) continue;
        sSpriteVertex* q = Quad(i);
        for (int k = 0; k < kVertices; ++k) q[k].u += du;
    }
}

// ---------------------------------------------------------------------------
// Letters

cLetterBatch::cLetterBatch() : cSpriteBatch(kCapacity, "gui_font1"), m_Timers(kCapacity, 0.f) {}

void cLetterBatch::ShowText(const std::string& text, float x, float y) {
    // The font is looked up once. Without a font manager the index is 0, and every width factor
    // falls back to 1 when GetAt yields no font.
    if (m_Font < 0) m_Font = vok::GetFonts() ? vok::GetFonts()->Find("game32x32a") : 0;
    const vok::cFont* font = vok::GetFonts() ? vok::GetFonts()->GetAt(m_Font) : nullptr;
    // Example "MAGNET" (n = 6): the pen starts at x - 4.5 + 0.75 = x - 3.75.
    float pen = x - kLetterHalf * static_cast<float>(text.size()) + kLetterHalf;
    for (const char ch : text) {
        // Codes of the upper half of the code page are glyphs too: they
        // index the tables as the unsigned bytes they are.
        const auto code = static_cast<unsigned char>(ch);
        const int slot = TakeSlot();
        m_Timers[static_cast<size_t>(slot)] = 0;
        sSpriteVertex* q = Quad(slot);
        // All six corners start at one point; Step opens them.
        for (int k = 0; k < 6; ++k) {
            q[k].x = pen;
            q[k].y = y;
            q[k].z = 0;
        }
        const vok::sRect& g = vok::cTextRenderer::Glyph(code);
        SetCellCoordinates(slot, {g.x, g.y, g.width, g.height});
        pen += kLetterAdvance * (font ? font->GetWidth(code) : 1.f);
    }
}

void cLetterBatch::Step() {
    // Going downwards lets FreeSlot lower the used count without skipping any slot still to be
    // stepped.
    for (int i = m_UsedCount - 1; i >= 0; --i) {
        if (!m_Used[static_cast<size_t>(i)]) continue;
        float& timer = m_Timers[static_cast<size_t>(i)];
        timer += vok::kTickTime;
        if (timer >= kLife) {
            FreeSlot(i);
            continue;
        }
        sSpriteVertex* q = Quad(i);
        // Each corner moves 0.05 outward per step before 1 s and 0.05 inward after 2 s; at 30
        // steps a second the half-extent reaches 1.5 and returns to about 0.
        const float grow = timer < 1 ? kLetterGrow : timer > 2 ? -kLetterGrow : 0;
        for (int k = 0; k < kVertices; ++k) {
            q[k].x += kCornerX[k] * grow + kLetterDrift.x;
            q[k].y += kCornerY[k] * grow + kLetterDrift.y;
            q[k].z += kLetterDrift.z;
        }
    }
}
