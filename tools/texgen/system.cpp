// Start-up pictures: the console, the loading screen and the splash.
#include <cmath>
#include <cstdio>

#include "tools/common/text.h"
#include "tools/common/util.h"
#include "tools/texgen/texgen.h"

namespace texgen {

using tools::Hex;
using tools::Image;
using tools::Rgba;

namespace {

// Dark backdrop with coloured light: two tinted nebula layers and stars.
// Tiles in both directions.
Image Backdrop(int size, uint32_t seed, const Rgba& a, const Rgba& b, float stars) {
    Image img(size, size);
    // u and v run from 0 to period across the image and the same period is passed to Fbm, so the
    // noise wraps at the edges and the backdrop tiles.
    const int period = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = float(x) / size * period, v = float(y) / size * period;
            const float n1 = tools::Fbm(u, v, period, period, seed, 5);
            // The second layer is shifted and reseeded so the two coloured clouds fall in
            // different places.
            const float n2 = tools::Fbm(u + 1.7f, v + 3.1f, period, period, seed + 7, 5);
            // Noise below 0.3 gives no light, so thin patches stay at the base colour; n1 = 0.8
            // gives 1.3 × (0.5 × 1.6)^1.4 ≈ 0.95, a strong tint of `a`.
            const float k1 = 1.3f * std::pow(std::max(0.0f, n1 - 0.3f) * 1.6f, 1.4f);
            const float k2 = 1.2f * std::pow(std::max(0.0f, n2 - 0.35f) * 1.8f, 1.6f);
            Rgba c = Hex(0x05060f);
            c.r += a.r * k1 + b.r * k2;
            c.g += a.g * k1 + b.g * k2;
            c.b += a.b * k1 + b.b * k2;
            img.Set(x, y, c);
        }
    // Stars come from their own generator seeded from `seed`, so each seed always yields the same
    // sky.
    tools::Random rnd(seed * 31 + 5);
    // `stars` is a density per 1000 pixels: 0.5 on 256 × 256 gives int(32.768) = 32 stars.
    const int count = int(stars * size * size / 1000);
    for (int i = 0; i < count; ++i) {
        const float x = rnd.Range(2, size - 2.0f), y = rnd.Range(2, size - 2.0f);
        const float r = rnd.Range(0.4f, 1.3f), k = rnd.Range(0.4f, 1.0f);
        img.Glow(x, y, r * 2.5f, Scale(Rgba{0.9f, 0.95f, 1.0f, 1}, k), 1.5f);
    }
    return img;
}

// Deep water seen from below: murk between `deep` and `light`, slanting
// shafts of light and rising bubbles; `glow` scatters small plankton
// lights (0: none). Tiles in both directions (the shafts depend on x only).
Image Underwater(int size, uint32_t seed, const Rgba& deep, const Rgba& light, float glow) {
    Image img(size, size);
    const int period = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = float(x) / size, v = float(y) / size;
            const float murk = tools::Fbm(u * period, v * period, period, period, seed, 5);
            float shaft = 0;
            for (int k = 0; k < 3; ++k) {
                // Three sine crests with 3, 5 and 7 whole cycles across the width, so they meet at
                // the left and right edges; the 12th power narrows each crest into a thin shaft.
                const float s = std::sin((u * (3 + 2 * k) + 0.17f * k) * 2 * float(M_PI));
                // Weights 0.5, 0.38 and 0.26 make the coarser shafts the strongest.
                shaft += std::pow(std::max(0.0f, s), 12.0f) * (0.5f - 0.12f * k);
            }
            Rgba c = Mix(deep, light, murk);
            c.r += 0.10f * shaft;
            // Shaft light is added mostly to green and blue, which gives its cyan colour.
            c.g += 0.32f * shaft;
            c.b += 0.34f * shaft;
            img.Set(x, y, c);
        }
    tools::Random rnd(seed * 13 + 1);
    // Each of the 160 bubbles is also drawn one full height above and below, so a bubble cut by
    // the top or bottom edge continues on the opposite side.
    for (int i = 0; i < 160; ++i) {
        const float x = rnd.Range(0, size), y = rnd.Range(0, size), r = rnd.Range(1.0f, 4.5f);
        for (int dy = -1; dy <= 1; ++dy) {
            img.Ring(x, y + dy * size, r, 0.9f, Rgba{0.55f, 0.85f, 0.9f, 0.7f});
            img.Disc(x - r * 0.35f, y + dy * size - r * 0.35f, r * 0.25f, Rgba{0.9f, 1, 1, 0.8f});
        }
    }
    // Same density rule as the stars: glow 0.35 on 512 × 512 gives int(91.75) = 91 specks; glow 0
    // gives none.
    const int specks = int(glow * size * size / 1000);
    for (int i = 0; i < specks; ++i) {
        const float x = rnd.Range(3, size - 3.0f), y = rnd.Range(3, size - 3.0f);
        // About one speck in four is warm pink; the rest are cyan-green.
        const bool warm = rnd.Range(0, 1) < 0.25f;
        const Rgba c = warm ? Rgba{0.9f, 0.45f, 0.7f, 1} : Rgba{0.3f, 0.95f, 0.8f, 1};
        img.Glow(x, y, rnd.Range(1.5f, 4.0f), Scale(c, rnd.Range(0.35f, 0.9f)), 1.6f);
    }
    return img;
}

// Furnace haze: dark smoke lit orange from glowing slag beneath it, and
// sparks drifting up in short streaks. Tiles in both directions.
Image Furnace(int size, uint32_t seed, const Rgba& heat, const Rgba& smoke) {
    Image img(size, size);
    const int period = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = float(x) / size * period, v = float(y) / size * period;
            const float puff = tools::Fbm(u, v, period, period, seed, 5);
            const float fire = tools::Fbm(u + 2.3f, v + 0.7f, period, period, seed + 3, 4);
            // Held low enough that copper and brass bricks stay clear of the glow.
            const float k = 0.8f * std::min(1.0f, std::pow(std::max(0.0f, fire - 0.4f) * 1.7f, 1.5f));
            // Smoke covers at most 80% of the near-black base, so some dark always shows through.
            Rgba c = Mix(Hex(0x070504), smoke, 0.8f * puff);
            c.r += heat.r * k;
            c.g += heat.g * k;
            c.b += heat.b * k;
            img.Set(x, y, c);
        }
    tools::Random rnd(seed * 17 + 3);
    // One spark per two pixels of width: 256 sparks on a 512 image.
    for (int i = 0; i < size / 2; ++i) {
        const float x = rnd.Range(4, size - 4.0f), y = rnd.Range(0, size), len = rnd.Range(2.0f, 9.0f);
        const float slant = rnd.Range(-1.5f, 1.5f), k = rnd.Range(0.5f, 1.0f);
        const Rgba spark = Scale(Rgba{1.0f, 0.62f, 0.22f, 1}, k);
        for (int dy = -1; dy <= 1; ++dy) {
            // Each streak rises `len` pixels from (x, y), leaning sideways by `slant`, and is
            // drawn at three vertical offsets so it wraps across the top and bottom.
            img.Line(x, y + dy * size, x + slant, y + dy * size - len, 1.1f, spark);
            img.Glow(x, y + dy * size, 2.5f, Scale(spark, 0.6f), 1.5f);
        }
    }
    return img;
}

Image Console0() {
    Image img = Backdrop(256, 11, Hex(0x1a3a6a), Hex(0x3a1a5a), 0.5f);
    // A faint grid of panels: it scrolls under the console text.
    for (int i = 0; i < 256; i += 32) {
        img.FillRect(i, 0, 1, 256, Rgba{0.3f, 0.5f, 0.8f, 0.25f});
        img.FillRect(0, i, 256, 1, Rgba{0.3f, 0.5f, 0.8f, 0.25f});
    }
    return img;
}

Image Console1() {
    Image img(256, 256, Rgba{0, 0, 0, 1});
    for (int y = 0; y < 256; ++y) {
        // Three bands of brightness run down the height, scaled by noise that varies only with y,
        // so the glow changes from row to row only.
        const float wave = 0.5f + 0.5f * std::sin(y / 256.0f * 2 * float(M_PI) * 3);
        const float k = 0.12f * wave * tools::Noise(0.5f, y / 16.0f, 1, 16, 3);
        for (int x = 0; x < 256; ++x) {
            // Every fourth row is lifted by 0.06, which makes scan lines.
            const float s = (y % 4 == 0) ? 0.06f : 0.0f;
            const float n = tools::Fbm(x / 64.0f, y / 64.0f, 4, 4, 9, 3);
            img.Set(x, y, Rgba{k * 0.3f + s + n * 0.05f, k * 0.8f + s + n * 0.08f, k + s + n * 0.12f, 1});
        }
    }
    return img;
}

Image Title(int w, int h, int pixels) {
    Image img(w, h);
    const float base = h * 0.62f;
    const Rgba glow{0.2f, 0.6f, 1.0f, 1};
    // Six passes from radius 6 down to 1: each pass blends the faint text at half strength,
    // shifted r pixels right, left, down and up. The passes overlap near the letters, so the halo
    // is brightest close to them and fades outward.
    for (int r = 6; r >= 1; --r) {
        Image halo(w, h);
        tools::DrawText(halo, "KOLBAX 2", w / 2.0f, base, pixels, Rgba{glow.r, glow.g, glow.b, 0.18f}, true,
                        true);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgba c = halo.Get(x, y);
                if (c.a > 0)
                    for (int d = 0; d < 4; ++d)
                        img.Blend(x + (d == 0   ? r
                                       : d == 1 ? -r
                                                : 0),
                                  y + (d == 2   ? r
                                       : d == 3 ? -r
                                                : 0),
                                  c, 0.5f);
            }
    }
    // Gradient letters: white at the top to cyan at the baseline.
    Image letters(w, h);
    tools::DrawText(letters, "KOLBAX 2", w / 2.0f, base, pixels, Rgba{1, 1, 1, 1}, true, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = letters.Get(x, y);
            if (c.a <= 0) continue;
            // t runs from 0 at three quarters of the letter size above the baseline to 1 at the
            // baseline; with h 160 and pixels 84, base is 99.2 and the top 36.2, so row 67.7 gives
            // t = 0.5.
            const float t = std::min(1.0f, std::max(0.0f, (y - (base - pixels * 0.75f)) / (pixels * 0.75f)));
            img.Blend(x, y, Mix(Hex(0xffffff), Hex(0x38c8ff), t), c.a);
        }
    return img;
}

Image Loading() {
    Image img = Backdrop(512, 23, Hex(0x2050a0), Hex(0x802080), 0.6f);
    const Image title = Title(512, 160, 84);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 512; ++x) img.Blend(x, 150 + y, title.Get(x, y));
    tools::DrawText(img, "loading", 256, 360, 26, Rgba{0.7f, 0.85f, 1.0f, 0.9f}, false, true);
    return img;
}

Image Progress() {
    Image img(256, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 256; ++x) {
            Rgba c = Mix(Hex(0x20d0ff), Hex(0xff40d0), x / 255.0f);
            // A white gloss over the top 14 rows fades from 35% to nothing.
            const float gloss = y < 14 ? 0.35f * (1 - y / 14.0f) : 0;
            c = Mix(c, Hex(0xffffff), gloss);
            // Shading follows half a sine over the height: 0.75 at the top and bottom rows, near
            // 1.0 at the middle, so the bar looks rounded.
            c = Scale(c, 0.75f + 0.25f * std::sin(y / 31.0f * float(M_PI)));
            img.Set(x, y, c);
        }
    return img;
}

Image Flare(int size) {
    Image img(size, size);
    const float c = size / 2.0f;
    img.Glow(c, c, c, Rgba{1.0f, 0.8f, 0.5f, 1}, 2.5f);
    // Four lines at 0°, 45°, 90° and 135° through the centre, each reaching 95% of the radius on
    // both sides, make an eight-pointed star over the glow.
    for (int k = 0; k < 4; ++k) {
        const float a = k * float(M_PI) / 4;
        img.Line(c - std::cos(a) * c * 0.95f, c - std::sin(a) * c * 0.95f, c + std::cos(a) * c * 0.95f,
                 c + std::sin(a) * c * 0.95f, 2.0f, Rgba{1, 0.9f, 0.7f, 0.5f});
    }
    return img;
}

}  // namespace

void MakeSystem(Output& out) {
    out.Jpeg("texture/system/gui_console0.jpg", Console0());
    out.Jpeg("texture/system/gui_console1.jpg", Console1());
    out.Jpeg("texture/system/gui_loading.jpg", Loading());
    // Only the progress bar is given an explicit JPEG quality of 92; the other console pictures
    // use Jpeg's default.
    out.Jpeg("texture/system/gui_loading_progress.jpg", Progress(), 92);
    out.Png("texture/splash/logo.png", Title(512, 256, 84));
    out.Bmp("texture/splash/splash_back.bmp", Backdrop(256, 41, Hex(0x204080), Hex(0x601850), 0.8f), false);
    out.Dds("texture/splash/splash_flare.dds", Flare(128), tools::DdsKind::Dxt5);
}

void MakeBackgrounds(Output& out) {
    // Level backgrounds, one mood each; every one tiles vertically. The
    // starry ones are the first theme's.
    struct Mood {
        uint32_t a, b;
    };
    const Mood moods[] = {{0x1848a8, 0x6a1a8a}, {0x0a7a8a, 0x1a3a9a}, {0x8a2a4a, 0x3a1a8a},
                          {0x2a7a3a, 0x0a4a7a}, {0x8a5a1a, 0x7a1a3a}, {0x3a3aaa, 0x0a7a6a}};
    int i = 1;
    for (const Mood& m : moods) {
        char name[64];
        // Files back01 to back06 take seeds 101 to 106 from the counter, which starts at 1.
        // Numbers 07 to 10 are written below with their own generators.
        std::snprintf(name, sizeof name, "texture/back/back%02d.jpg", i);
        out.Jpeg(name, Backdrop(512, 100 + i, Hex(m.a), Hex(m.b), 0.7f), 90);
        ++i;
    }
    // The reef's water: the sunlit shallows and the deep with its
    // plankton lights.
    out.Jpeg("texture/back/back07.jpg", Underwater(512, 131, Hex(0x021226), Hex(0x0a4a5a), 0), 90);
    out.Jpeg("texture/back/back10.jpg", Underwater(512, 161, Hex(0x021420), Hex(0x0a4048), 0.35f), 90);
    // The foundry's furnace haze: orange over soot, and a redder glow
    // through brown smoke.
    out.Jpeg("texture/back/back08.jpg", Furnace(512, 141, Hex(0xc05a14), Hex(0x2a2018)), 90);
    out.Jpeg("texture/back/back09.jpg", Furnace(512, 151, Hex(0xa82a10), Hex(0x302218)), 90);
    // The overlay: fine drifting dust (alpha tested, so each speck carries its
    // own brightness; far specks are dim and small).
    const int side = 512;
    Image dust(side, side);
    tools::Random rnd(77);
    for (int k = 0; k < 220; ++k) {
        const float x = rnd.Range(0, side), y = rnd.Range(0, side);
        // The product of two uniform draws leans toward 0, so most specks are far: radius 0.45 to
        // 1.2 and brightness 0.6 to 1.0 both grow with `near`.
        const float near = rnd.Range(0, 1) * rnd.Range(0, 1);
        const float r = 0.45f + 0.75f * near, v = 0.6f + 0.4f * near;
        const Rgba c{0.8f * v, 0.9f * v, v, 1.0f};
        // Nine copies shifted by a full side in each direction let specks near any edge wrap, so
        // the overlay tiles both ways.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) dust.Disc(x + dx * side, y + dy * side, r, c);
    }
    out.Png("texture/back/back00.png", dust);
}

}  // namespace texgen
