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
// The reef's finishes: Frost: sea glass worn milky, brighter at its heart.
// Polyp: coral pitted with the cups of its polyps. Strand: kelp in wavy
// lengthwise fibres. Nacre: mother of pearl shimmering in pastel bands.
// Deep: dark water-blue with glowing specks. Rock: rough basalt, no gloss.
enum class eFinish { Gloss, Metal, Rust, Hot, Frost, Polyp, Strand, Nacre, Deep, Rock };

struct Skin {
    const char* name;
    uint32_t colour;
    eFinish finish;
};

// The first theme's glazes and metal, then the foundry's metals (new skins
// go at the end: each skin's noise seed is its place in this list).
const Skin kSkins[] = {{"ruby", 0xe0283c, eFinish::Gloss},     {"amber", 0xff8a1a, eFinish::Gloss},
                       {"citrine", 0xffd21f, eFinish::Gloss},  {"jade", 0x22cc66, eFinish::Gloss},
                       {"azure", 0x2a8cff, eFinish::Gloss},    {"violet", 0xa24bff, eFinish::Gloss},
                       {"pearl", 0xe4e8f0, eFinish::Gloss},    {"metal", 0x8a96a8, eFinish::Metal},
                       {"copper", 0xd0703a, eFinish::Metal},   {"brass", 0xd8b048, eFinish::Metal},
                       {"iron", 0x68768a, eFinish::Metal},     {"rust", 0xa0522a, eFinish::Rust},
                       {"ember", 0xff6a18, eFinish::Hot},      {"cobalt", 0x3070d8, eFinish::Metal},
                       {"seaglass", 0x7ee0d0, eFinish::Frost}, {"coral", 0xff6f61, eFinish::Polyp},
                       {"kelp", 0x3f8a3a, eFinish::Strand},    {"nacre", 0xf2ecf6, eFinish::Nacre},
                       {"abyss", 0x14306a, eFinish::Deep},     {"basalt", 0x3a4250, eFinish::Rock}};

// The reef's surfaces over the base colour at (x, y); seed varies the pattern.
Rgba ReefSurface(const Skin& s, Rgba c, int x, int y, uint32_t seed) {
    const float u = float(x) / kW, v = float(y) / kH;
    switch (s.finish) {
        case eFinish::Frost: {  // milky, lit from inside, faint sanded grain
            const float heart = std::max(0.0f, 1 - std::hypot(u - 0.5f, (v - 0.5f) * 0.6f) * 2.2f);
            c = Mix(c, Hex(0xe8fff8), 0.25f + 0.35f * heart);
            return Scale(c, 0.92f + 0.16f * tools::Hash01(x, y, seed));
        }
        case eFinish::Polyp: {  // cups on a 10 px lattice, rows offset
            const int row = y / 10, ox = (row % 2) * 5;
            const float dx = float((x + ox) % 10) - 4.5f, dy = float(y % 10) - 4.5f;
            const float r = std::hypot(dx, dy);
            if (r < 2.6f) return Scale(Mix(c, Hex(0x801830), 0.6f), 0.7f);
            if (r < 3.6f) return Mix(c, Hex(0xffd0b0), 0.45f);
            return Scale(c, 0.9f + 0.2f * tools::Fbm(u * 8, v * 8, 8, 8, seed, 3));
        }
        case eFinish::Strand: {  // fibres along the brick, waving slowly
            const float wave = std::sin(u * 9.0f + std::sin(v * 7.0f) * 1.5f);
            const float fibre = 0.5f + 0.5f * std::sin((v * 22.0f + wave * 0.6f) * 3.14159f);
            c = Mix(Scale(c, 0.7f), Mix(c, Hex(0xb8d860), 0.35f), fibre);
            return Scale(c, 0.9f + 0.2f * tools::Noise(x / 2.0f, y / 12.0f, 64, 5, seed));
        }
        case eFinish::Nacre: {  // pastel bands that shift in hue
            const float n = tools::Fbm(u * 4, v * 4, 4, 4, seed, 4);
            const float band = u * 3.0f + v * 2.0f + n * 4.0f;
            const Rgba tint{0.85f + 0.15f * std::sin(band * 6.28f),
                            0.85f + 0.15f * std::sin(band * 6.28f + 2.1f),
                            0.9f + 0.1f * std::sin(band * 6.28f + 4.2f), 1};
            return Rgba{c.r * tint.r, c.g * tint.g, c.b * tint.b, 1};
        }
        case eFinish::Deep: {  // dark water with a few glowing specks
            c = Mix(c, Hex(0x0a1430), 0.5f * tools::Fbm(u * 4, v * 4, 4, 4, seed, 4));
            const float h = tools::Hash01(x / 3, y / 3, seed + 9);
            if (h > 0.975f) return Mix(c, Hex(0x60f0ff), 0.5f + 10 * (h - 0.975f));
            return c;
        }
        case eFinish::Rock: {  // rough, pocked basalt
            const float n = tools::Fbm(u * 8, v * 8, 8, 8, seed, 5);
            c = Scale(c, 0.7f + 0.6f * n);
            if (tools::Hash01(x / 2, y / 2, seed + 3) > 0.96f) c = Scale(c, 0.5f);
            return c;
        }
        default:
            return c;
    }
}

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
            c = ReefSurface(s, c, x, y, seed);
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
    const float gloss = s.finish == eFinish::Hot || s.finish == eFinish::Rock      ? 0.1f
                        : s.finish == eFinish::Frost || s.finish == eFinish::Nacre ? 0.5f
                                                                                   : 0.38f;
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
