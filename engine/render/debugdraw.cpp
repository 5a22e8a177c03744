/*
 * Draws collision bounds and text labels with the render device for debugging. Unit wireframes (a
 * box with corners at ±1 and a sphere of radius 1) are scaled to a bound's size. They are then
 * placed by one of its placements and the caller's matrix, and drawn as a line strip in the
 * current colour. Labels are camera-facing quads textured from the "font_system" texture. Each
 * draw saves the world transform and restores it afterwards, and nothing is drawn unless the
 * device is created.
 */
#include "engine/render/debugdraw.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/physics/body.h"
#include "engine/physics/bound.h"
#include "engine/render/material.h"
#include "engine/render/render.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"

namespace vok {

namespace {

// Corners 0..3 at z = -1 (counter-clockwise from (-1, -1)), 4..7 the same at
// z = +1; one strip runs over all twelve edges.
const std::array<vec3, 8> kBoxCorners = {{
    {-1, -1, -1},
    {1, -1, -1},
    {1, 1, -1},
    {-1, 1, -1},
    {-1, -1, 1},
    {1, -1, 1},
    {1, 1, 1},
    {-1, 1, 1},
}};
// The 17 indices give 16 segments that cover all twelve edges, four of them traced twice.
const std::array<uint16_t, 17> kBoxStrip = {0, 1, 2, 6, 7, 4, 0, 3, 2, 1, 5, 4, 7, 3, 2, 6, 5};

// The sphere: a pole, six rings of eight, the other pole. The strip draws
// every ring, then runs along the meridians, up one and down the next.
constexpr int kRings = 6, kSides = 8;
// 2 + 6 * 8 = 50 vertices, so the bottom pole is index 49.
constexpr int kSphereVertices = 2 + kRings * kSides;
constexpr int kBottomPole = kSphereVertices - 1;

struct sSphereWire {
    std::array<vec3, kSphereVertices> vertices;
    std::vector<uint16_t> strip;
};

const sSphereWire& SphereWire() {
    // Built once, on the first call, as a function-local static.
    static const sSphereWire wire = [] {
        sSphereWire w;
        const float pi = 3.14159265f;
        w.vertices[0] = {0, 1, 0};
        for (int r = 0; r < kRings; ++r) {
            // The rings are evenly spaced in latitude, leaving out the poles. For example, r = 0
            // gives pi/2 - pi/7 and r = 5 gives -5pi/14. The eight longitudes step by pi/4 around
            // the full circle.
            const float lat = pi / 2 - pi * static_cast<float>(r + 1) / (kRings + 1);
            for (int s = 0; s < kSides; ++s) {
                const float lon = pi / 4 * static_cast<float>(s);
                w.vertices[1 + r * kSides + s] = {std::cos(lat) * std::cos(lon), std::sin(lat),
                                                  std::cos(lat) * std::sin(lon)};
            }
        }
        w.vertices[kBottomPole] = {0, -1, 0};
        const auto ringVertex = [](int r, int s) { return static_cast<uint16_t>(1 + r * kSides + s); };
        w.strip.push_back(0);
        for (int r = 0; r < kRings; ++r) {
            for (int s = 0; s < kSides; ++s) w.strip.push_back(ringVertex(r, s));
            // Repeating the ring's first vertex closes it. The jump to the next ring's first
            // vertex, and to the bottom pole, runs along meridian 0, so the strip draws no stray
            // lines.
            w.strip.push_back(ringVertex(r, 0));
        }
        w.strip.push_back(kBottomPole);
        // From the bottom pole: up meridian 1, down meridian 2, ... and the
        // rest of meridian 0 last.
        for (int m = 1; m <= kSides; ++m) {
            const int s = m % kSides;
            // Odd meridians run up to the top pole and even ones down to the bottom. Each one ends
            // at the pole where the next begins, and the whole strip is 112 indices long.
            const bool up = m % 2 == 1;
            for (int i = 0; i < kRings; ++i) w.strip.push_back(ringVertex(up ? kRings - 1 - i : i, s));
            w.strip.push_back(up ? 0 : kBottomPole);
        }
        return w;
    }();
    return wire;
}

// The strip in the device's current colour (carried by the vertices: the
// fixed pipeline's material colour needs lighting, which lines must not get).
void DrawStrip(const sWireFrame& wire) {
    struct sVertex {
        vec3 p;
        uint32_t color;
    };
    // Kept between calls so its capacity is reused; only the vertex count of this call is drawn.
    static std::vector<sVertex> vertices;
    vertices.clear();
    const uint32_t color = theRender->GetColorArgb();
    for (int i = 0; i < wire.vertexCount; ++i) vertices.push_back({wire.vertices[i], color});
    theRender->SetVertexFormat({true, false, true, 0});
    // A line strip of n indices has n - 1 segments.
    theRender->DrawUserPrimitives(vertices.data(), e_LineStrip, wire.indexCount - 1, wire.vertexCount,
                                  wire.indices);
}

bool CanDraw() { return theRender && theRender->IsCreated(); }

}  // namespace

// Points into static arrays, so the returned frame stays valid for the whole run.
sWireFrame GetUnitBoxWire() {
    return {kBoxCorners.data(), static_cast<int>(kBoxCorners.size()), kBoxStrip.data(),
            static_cast<int>(kBoxStrip.size())};
}

sWireFrame GetUnitSphereWire() {
    const sSphereWire& w = SphereWire();
    return {w.vertices.data(), kSphereVertices, w.strip.data(), static_cast<int>(w.strip.size())};
}

void DrawBound(const cBound& bound, int placement, const mat4& M) {
    if (!CanDraw()) return;
    sWireFrame wire;
    vec3 scale;
    if (bound.GetType() == e_BoundSphere) {
        wire = GetUnitSphereWire();
        // The sphere's size.x is read as its diameter. For a box, half the size scales the ±1
        // corners; for example, size (2, 4, 6) gives scale (1, 2, 3).
        const float r = bound.GetSize().x / 2;
        scale = {r, r, r};
    } else if (bound.GetType() == e_BoundBox) {
        wire = GetUnitBoxWire();
        scale = bound.GetSize() * 0.5f;
    } else {
        return;
    }
    const mat4 world = theRender->GetTransform(e_TransformWorld);
    // Row-vector order: the scale applies first, then the bound's placement, the caller's matrix,
    // and last the world transform that was current.
    theRender->SetTransform(e_TransformWorld, mat4::Scale(scale) * bound.GetPlacement(placement) * M * world);
    theRender->SetTexture(nullptr);
    DrawStrip(wire);
    theRender->SetTransform(e_TransformWorld, world);
}

void DrawBody(const cBody& body, const mat4& M) {
    // Always uses each bound's first placement, not an animated frame.
    for (int i = 0; i < body.GetBoundCount(); ++i) DrawBound(*body.GetBound(i), 0, M);
}

void DrawLabel(const std::string& text, float size, const vec3& position) {
    if (text.empty() || !CanDraw()) return;
    const int font = GetTextures() ? GetTextures()->Find("font_system") : 0;
    // Without the font texture, no label is drawn.
    if (!font) return;
    // Letters face the camera: the model-view's first two columns are the
    // camera's right and up axes in world space.
    const mat4& mv = theRender->GetModelView();
    const vec3 right = vec3{mv.m[0], mv.m[4], mv.m[8]} * size;
    const vec3 up = vec3{mv.m[1], mv.m[5], mv.m[9]} * size;

    // Capped at 1000 letters, so 4000 vertices keep every index within uint16_t.
    const size_t letters = std::min<size_t>(text.size(), 1000);
    const uint32_t color = theRender->GetColorArgb();
    std::vector<sTextVertex> vertices;
    std::vector<uint16_t> indices;
    vertices.reserve(letters * 4);
    indices.reserve(letters * 6);
    vec3 pen;
    for (size_t i = 0; i < letters; ++i) {
        const sRect& g = cTextRenderer::Glyph(static_cast<unsigned char>(text[i]));
        const auto first = static_cast<uint16_t>(vertices.size());
        const vec3 corners[4] = {pen, pen + right, pen + right + up, pen + up};
        const float u[4] = {g.x, g.x + g.width, g.x + g.width, g.x};
        const float v[4] = {g.y, g.y, g.y + g.height, g.y + g.height};
        for (int k = 0; k < 4; ++k)
            vertices.push_back({corners[k].x, corners[k].y, corners[k].z, color, u[k], v[k]});
        // Two triangles per letter: corners 0, 1, 3 and 3, 1, 2.
        for (const int k : {0, 1, 3, 3, 1, 2}) indices.push_back(static_cast<uint16_t>(first + k));
        // The pen moves three quarters of a letter's width, so letters sit closer than their
        // quads.
        pen = pen + right * 0.75f;
    }
    const mat4 world = theRender->GetTransform(e_TransformWorld);
    theRender->SetTransform(e_TransformWorld, mat4::Translate(position) * world);
    // Depth writes stay off while the blended quads draw and are turned back on at the end, along
    // with the world transform and blend state.
    theRender->Disable(e_DepthWrite);
    theRender->SetBlend(e_BlendSrcAlpha, e_BlendInvSrcAlpha);
    BindMaterialTexture(font);
    theRender->SetVertexFormat(sVertexFormat::Overlay());
    theRender->DrawUserPrimitives(vertices.data(), e_TriangleList, static_cast<int>(letters * 2),
                                  static_cast<int>(vertices.size()), indices.data());
    theRender->SetTransform(e_TransformWorld, world);
    theRender->SetBlend(0, 0);
    theRender->Enable(e_DepthWrite);
}

}  // namespace vok
