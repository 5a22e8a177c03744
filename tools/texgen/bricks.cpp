// Brick skins: glossy bevelled faces in a saturated palette, with damage
// steps (cracks and chips) and an animated rim glow for effect shells.
// Every brick mesh maps its front face onto the whole picture and its bevel
// onto the outer band, so any skin fits any brick shape.
#include <cmath>
#include <string>

#include "tools/common/util.h"
#include "tools/texgen/texgen.h"

namespace texgen {

using tools::Hex;
using tools::Image;
using tools::Rgba;

namespace {

const int kW = 128, kH = 64, kBevel = 10;

// Gloss: candy-coloured glaze. Metal: brushed plate with rivets. Rust:
// brushed plate eaten by rust patches. Hot: dark slag crust over glowing veins.
enum class eFinish { Gloss, Metal, Rust, Hot };

struct Skin {
    const char* name;
    uint32_t colour;
    eFinish finish;
};

// The first theme's glazes and metal, then the foundry's metals (new skins
// go at the end: each skin's noise seed is its place in this list).
const Skin kSkins[] = {{"ruby", 0xe0283c, eFinish::Gloss},    {"amber", 0xff8a1a, eFinish::Gloss},
                       {"citrine", 0xffd21f, eFinish::Gloss}, {"jade", 0x22cc66, eFinish::Gloss},
                       {"azure", 0x2a8cff, eFinish::Gloss},   {"violet", 0xa24bff, eFinish::Gloss},
                       {"pearl", 0xe4e8f0, eFinish::Gloss},   {"metal", 0x8a96a8, eFinish::Metal},
                       {"copper", 0xd0703a, eFinish::Metal},  {"brass", 0xd8b048, eFinish::Metal},
                       {"iron", 0x68768a, eFinish::Metal},    {"rust", 0xa0522a, eFinish::Rust},
                       {"ember", 0xff6a18, eFinish::Hot},     {"cobalt", 0x3070d8, eFinish::Metal}};

Image Face(const Skin& s, uint32_t seed) {
    Image img(kW, kH);
    const bool metal = s.finish == eFinish::Metal || s.finish == eFinish::Rust;
    const Rgba base = s.finish == eFinish::Hot ? Hex(0x4a2a1c) : Hex(s.colour);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float t = float(y) / (kH - 1);
            Rgba c = Mix(Scale(base, 1.2f), Scale(base, 0.62f), t);
            const float grain = metal ? tools::Noise(x / 1.5f, y / 24.0f, 86, 3, seed) * 0.22f - 0.11f
                                      : tools::Fbm(x / 16.0f, y / 16.0f, 8, 4, seed, 3) * 0.12f - 0.06f;
            c = Scale(c, 1 + grain);
            if (s.finish == eFinish::Rust) {  // flaking patches, darker at their rims
                const float n = tools::Fbm(x / 16.0f, y / 16.0f, 8, 4, seed + 50, 4);
                if (n > 0.55f)
                    c = Mix(c, Scale(Hex(0x6a2a10), 0.8f + n * 0.4f), std::min(1.0f, (n - 0.55f) * 6));
            }
            if (s.finish == eFinish::Hot) {  // glowing seams through the crust
                const float n = tools::Fbm(x / 16.0f, y / 16.0f, 8, 4, seed + 70, 4);
                const float vein = std::max(0.0f, 1 - std::fabs(n - 0.5f) / 0.12f);
                c = Mix(c, Mix(Hex(s.colour), Hex(0xffe890), vein * vein), vein);
            }
            // Bevel band: light from the top left.
            const int edge = std::min(std::min(x, kW - 1 - x), std::min(y, kH - 1 - y));
            if (edge < kBevel) {
                const bool lit =
                    (y < kBevel && y <= x && y <= kW - 1 - x) || (x < kBevel && x <= y && x <= kH - 1 - y);
                c = lit ? Mix(c, Hex(0xffffff), 0.35f) : Scale(c, 0.6f);
                if (edge == 0) c = Scale(c, 0.55f);
            }
            img.Set(x, y, c);
        }
    // Gloss: a soft white lens across the upper half (dull on slag).
    const float gloss = s.finish == eFinish::Hot ? 0.1f : 0.38f;
    for (int y = kBevel; y < kH / 2; ++y)
        for (int x = kBevel; x < kW - kBevel; ++x) {
            const float dx = (x - kW / 2.0f) / (kW / 2.0f - kBevel), dy = (y - kH * 0.3f) / (kH * 0.22f);
            const float k = std::max(0.0f, 1 - dx * dx * 0.7f - dy * dy);
            img.Blend(x, y, Rgba{1, 1, 1, 1}, gloss * k);
        }
    if (metal)
        for (int cx : {16, kW - 17})
            for (int cy : {16, kH - 17}) {
                img.Disc(cx + 0.5f, cy + 0.5f, 3.2f, Scale(Hex(s.colour), 0.5f));
                img.Disc(cx, cy, 2.2f, Hex(0xdfe6f0));
            }
    return img;
}

// A crack: a jittered walk from the impact point, dark with a lit lip.
void Crack(Image& img, tools::Random& rnd, float x, float y, float len) {
    float a = rnd.Range(0, 2 * float(M_PI));
    for (float done = 0; done < len;) {
        const float step = rnd.Range(4, 9);
        const float nx = x + std::cos(a) * step, ny = y + std::sin(a) * step * 0.7f;
        img.Line(x, y + 1, nx, ny + 1, 1.6f, Rgba{1, 1, 1, 0.25f});
        img.Line(x, y, nx, ny, 1.6f, Rgba{0.05f, 0.02f, 0.02f, 0.85f});
        if (rnd.Unit() < 0.12f) Crack(img, rnd, nx, ny, len * 0.3f);
        x = nx;
        y = ny;
        done += step;
        a += rnd.Range(-0.7f, 0.7f);
    }
}

void Damage(Image& img, int level, uint32_t seed) {
    tools::Random rnd(seed);
    const float cx = rnd.Range(40, 88), cy = rnd.Range(22, 42);
    for (int i = 0; i < level + 1; ++i) Crack(img, rnd, cx, cy, 14.0f + level * 10);
    for (int i = 0; i < level * 2; ++i) {  // chips knocked off the edges
        const bool side = rnd.Unit() < 0.5f;
        const float x = side ? (rnd.Unit() < 0.5f ? 2 : kW - 3) : rnd.Range(6, kW - 6.0f);
        const float y = side ? rnd.Range(6, kH - 6.0f) : (rnd.Unit() < 0.5f ? 2 : kH - 3);
        img.Disc(x, y, rnd.Range(2, 4), Rgba{0.1f, 0.08f, 0.1f, 0.55f});
    }
}

// 4 x 4 frames of a pulsing rim glow; transparent inside.
Image RimGlow(const Skin& s) {
    Image img(kW * 4, kH * 4);
    const Rgba c = Mix(Hex(s.colour), Hex(0xffffff), 0.35f);
    for (int f = 0; f < 16; ++f) {
        const float pulse = 0.55f + 0.45f * std::sin(f / 16.0f * 2 * float(M_PI));
        const int ox = (f % 4) * kW, oy = (f / 4) * kH;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int edge = std::min(std::min(x, kW - 1 - x), std::min(y, kH - 1 - y));
                const float k = std::pow(std::max(0.0f, 1 - edge / 14.0f), 1.5f) * pulse;
                img.Set(ox + x, oy + y, Rgba{c.r, c.g, c.b, k});
            }
    }
    return img;
}

// The shared reflection picture: a dim sky above a dark floor with a soft
// highlight, seen as a sphere map. Kept dark: it is added to every brick.
Image Reflection() {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float u = (x + 0.5f) / 32 - 1, v = (y + 0.5f) / 32 - 1;
            const float r = std::sqrt(u * u + v * v);
            float k = v < 0 ? 0.16f * (1 - v * -0.5f) : 0.03f;
            const float spot = std::max(0.0f, 1 - std::hypot(u + 0.35f, v + 0.45f) / 0.35f);
            k += 0.5f * spot * spot;
            if (r > 1) k = 0.02f;
            img.Set(x, y, Rgba{k * 0.9f, k * 0.95f, k, 1});
        }
    return img;
}

}  // namespace

tools::Image BrickSkin(const std::string& name) {
    uint32_t seed = 1;
    for (const Skin& s : kSkins) {
        if (name == s.name) return Face(s, seed);
        ++seed;
    }
    return Image();
}

void MakeBricks(Output& out) {
    uint32_t seed = 1;
    for (const Skin& s : kSkins) {
        const std::string base = std::string("texture/bricks/") + s.name;
        const Image face = Face(s, seed);
        out.Png(base + ".png", face, tools::PngKind::Rgb);
        for (int level = 1; level <= 3; ++level) {
            Image hurt = face;
            Damage(hurt, level, seed * 10 + uint32_t(level));
            out.Png(base + "_" + std::to_string(level) + ".png", hurt, tools::PngKind::Rgb);
        }
        out.Png(base + "_e.png", RimGlow(s));
        out.Frames(base + "_e.png", 4, 4);
        ++seed;
    }
    out.Png("texture/bricks/box_.png", Reflection(), tools::PngKind::Rgb);
}

}  // namespace texgen
