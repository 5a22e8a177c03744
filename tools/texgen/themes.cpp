// Theme pictures: the square picture the start screen shows for a theme, a
// small front view of the theme's first level under its own sky.
#include <cmath>
#include <string>

#include "tools/common/util.h"
#include "tools/texgen/texgen.h"

namespace texgen {

using tools::Hex;
using tools::Image;
using tools::Rgba;

namespace {

const int kSize = 256;
// Field units to pixels: the 90 x 100 field (x -45..45, y -30..70) fills
// most of the picture.
const float kScale = 2.2f, kLeft = 128, kTop = 20 + 70 * kScale;

float PixelX(float x) { return kLeft + x * kScale; }
float PixelY(float y) { return kTop - y * kScale; }

// Night sky with curtains of light: soft vertical bands that wave across
// the upper half, green below and violet above, over faint stars.
void AuroraSky(Image& img) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float v = float(y) / kSize;
            img.Set(x, y, Mix(Hex(0x040818), Hex(0x0a1c3a), v));
        }
    tools::Random rnd(2024);
    for (int i = 0; i < 140; ++i) {
        const float x = rnd.Range(0, kSize), y = rnd.Range(0, kSize), k = rnd.Range(0.3f, 0.9f);
        img.Glow(x, y, rnd.Range(1.0f, 2.6f), Scale(Rgba{0.85f, 0.92f, 1, 1}, k), 1.6f);
    }
    for (int x = 0; x < kSize; ++x) {
        const float u = float(x) / kSize;
        const float base = 100 + 26 * std::sin(u * 7.0f + 0.6f) + 10 * std::sin(u * 17.0f);
        const float ripple = 0.55f + 0.45f * tools::Noise(u * 24, 0.5f, 24, 1, 9);
        for (int y = 0; y < kSize; ++y) {
            const float d = (base - y) / 90.0f;  // 0 at the curtain's lower hem, rising upwards
            if (d < -0.08f || d > 1) continue;
            const float hem = d < 0 ? 1 + d / 0.08f : 1.0f;
            const float k = ripple * hem * std::pow(1 - std::max(0.0f, d), 1.6f) * 0.8f;
            img.Add(x, y, Mix(Hex(0x30ff9a), Hex(0x9a50ff), std::min(1.0f, std::max(0.0f, d) * 1.6f)), k);
        }
    }
}

// One brick of the field: the skin shrunk to the brick's size, tinted.
void Brick(Image& img, const Image& skin, float x, float y, const Rgba& tint) {
    const int w = int(6 * kScale) - 1, h = int(3 * kScale) - 1;
    Image small = skin.Resized(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const Rgba c = small.Get(i, j);
            small.Set(i, j, Rgba{c.r * tint.r, c.g * tint.g, c.b * tint.b, 1});
        }
    img.Paste(small, int(std::lround(PixelX(x) - w / 2.0f)), int(std::lround(PixelY(y) - h / 2.0f)));
}

Image Aurora() {
    Image img(kSize, kSize);
    AuroraSky(img);
    // The first level: five rows of eleven bricks, red at the top.
    const char* rows[] = {"ruby", "amber", "citrine", "jade", "azure"};
    for (int r = 0; r < 5; ++r) {
        const Image skin = BrickSkin(rows[r]);
        for (int c = 0; c < 11; ++c) Brick(img, skin, -30 + 6 * c, 60 - 3 * r, Rgba{1, 1, 1, 1});
    }
    // The metal frame just outside the wall.
    const Image metal = BrickSkin("metal");
    for (int i = 0; i < 16; ++i) Brick(img, metal, -45 + 6 * i, 71.5f, Rgba{0.75f, 0.75f, 0.75f, 1});
    for (int i = 0; i < 33; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * 46.5f, y = -28.5f + 3 * i;
            img.FillRect(int(PixelX(x) - 3), int(PixelY(y) - 3), 6, 6,
                         Scale(Hex(0x8a96a8), 0.8f + 0.2f * (i % 2)));
        }
    }
    // A ball on its way up, with its trail, and the bat below.
    const float bx = PixelX(8), by = PixelY(10);
    for (int t = 1; t <= 12; ++t)
        img.Glow(bx - t * 3.2f, by + t * 4.6f, 4.5f - t * 0.25f, Rgba{0.4f, 0.75f, 1, 1}, 2.0f);
    img.Glow(bx, by, 9, Rgba{0.5f, 0.85f, 1, 1}, 2.0f);
    img.Disc(bx, by, 3.2f, Hex(0xffffff));
    const float px = PixelX(-12), py = PixelY(-27);
    img.Glow(px, py + 6, 22, Rgba{0.25f, 0.85f, 1, 1}, 2.0f);
    img.RoundRect(px - 22, py - 4, 44, 8, 4, Hex(0xe8eef6));
    img.RoundRect(px - 20, py - 2.5f, 40, 5, 2.5f, Hex(0x2a7ae0));
    for (int k = -1; k <= 1; ++k) img.Glow(px + k * 11.0f, py + 7, 4, Hex(0x40e0ff), 1.5f);
    return img;
}

// A furnace night: soot-brown sky over a glowing horizon, the black
// outline of chimneys and a crane, embers rising.
void FoundrySky(Image& img) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float v = float(y) / kSize;
            const float smoke = tools::Fbm(x / 32.0f, y / 32.0f, 8, 8, 31, 4);
            Rgba c = Mix(Hex(0x120a08), Hex(0x5a2208), std::pow(v, 1.6f));
            c = Mix(c, Hex(0x2a1a14), smoke * 0.5f * (1 - v));
            img.Set(x, y, c);
        }
    // Chimneys and a gantry against the glow, low on the picture.
    const Rgba black = Hex(0x0a0606);
    const float stacks[][3] = {{18, 150, 10}, {44, 120, 8}, {208, 132, 12}, {236, 160, 9}};
    for (const auto& s : stacks) {
        img.FillRect(int(s[0] - s[2] / 2), int(s[1]), int(s[2]), kSize - int(s[1]), black);
        img.Glow(s[0], s[1] - 6, 10, Rgba{1, 0.45f, 0.1f, 0.6f}, 2);
    }
    img.FillRect(0, 228, kSize, 28, black);
    tools::Random rnd(4711);
    for (int i = 0; i < 90; ++i) {
        const float x = rnd.Range(0, kSize), y = rnd.Range(40, kSize - 20);
        img.Glow(x, y, rnd.Range(1.0f, 2.4f), Mix(Hex(0xffd070), Hex(0xff5010), rnd.Unit()), 1.6f);
    }
}

Image Foundry() {
    Image img(kSize, kSize);
    FoundrySky(img);
    // The first level: a crucible of copper on brass, rust at its foot,
    // glowing brass blocks above it.
    const char* rows[] = {"b.b.b.b.b.b.b", "C...........C", "CC.........CC", "BCC.......CCB",
                          "BBCCCCCCCCCBB", ".BBBBBBBBBBB.", "..RRRRRRRRR.."};
    const Image copper = BrickSkin("copper"), brass = BrickSkin("brass"), rust = BrickSkin("rust");
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 13; ++c) {
            const char k = rows[r][c];
            if (k == '.') continue;
            const Image& skin = k == 'C' ? copper : k == 'R' ? rust : brass;
            if (k == 'b') img.Glow(PixelX(-36 + 6 * c), PixelY(64 - 3 * r), 9, Hex(0xffc040), 2);
            Brick(img, skin, -36 + 6 * c, 64 - 3 * r, Rgba{1, 1, 1, 1});
        }
    // The rusty frame just outside the wall.
    for (int i = 0; i < 16; ++i) Brick(img, rust, -45 + 6 * i, 71.5f, Rgba{0.8f, 0.8f, 0.8f, 1});
    for (int i = 0; i < 33; ++i)
        for (float side : {-1.0f, 1.0f})
            img.FillRect(int(PixelX(side * 46.5f) - 3), int(PixelY(-28.5f + 3 * i) - 3), 6, 6,
                         Scale(Hex(0xa0522a), 0.75f + 0.25f * (i % 2)));
    // A hot ball rising from the orange bat.
    const float bx = PixelX(-6), by = PixelY(18);
    for (int t = 1; t <= 12; ++t)
        img.Glow(bx + t * 3.0f, by + t * 4.8f, 4.5f - t * 0.25f, Rgba{1, 0.6f, 0.2f, 1}, 2.0f);
    img.Glow(bx, by, 9, Rgba{1, 0.7f, 0.3f, 1}, 2.0f);
    img.Disc(bx, by, 3.2f, Hex(0xfff4e0));
    const float px = PixelX(14), py = PixelY(-27);
    img.Glow(px, py + 6, 22, Rgba{1, 0.55f, 0.1f, 1}, 2.0f);
    img.RoundRect(px - 22, py - 4, 44, 8, 4, Hex(0x2c2f36));
    img.RoundRect(px - 24, py - 5, 14, 10, 5, Hex(0xff7a18));
    img.RoundRect(px + 10, py - 5, 14, 10, 5, Hex(0xff7a18));
    return img;
}

// Under the sea: deep blue below, green-blue water above with shafts of
// light from the surface, kelp on the sea floor, rising bubbles.
void ReefSea(Image& img) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float v = float(y) / kSize, u = float(x) / kSize;
            Rgba c = Mix(Hex(0x1a8a9a), Hex(0x04142e), std::pow(v, 0.8f));
            const float shaft = std::pow(std::max(0.0f, std::sin((u * 3.2f + v * 0.6f) * 6.28f)), 10.0f);
            c = Mix(c, Hex(0xb0fff0), shaft * 0.35f * (1 - v));
            img.Set(x, y, c);
        }
    // Kelp fronds from the sea floor, swaying to the right as they rise.
    const float fronds[][2] = {{10, 120}, {28, 150}, {226, 135}, {246, 110}};
    for (const auto& f : fronds)
        for (float t = 0; t < 1; t += 0.01f) {
            const float y = kSize - t * (kSize - f[1]), x = f[0] + 8 * std::sin(t * 6 + f[0]);
            img.Disc(x, y, 3.2f - 1.6f * t, Mix(Hex(0x1c4a20), Hex(0x4a9a3a), t));
        }
    tools::Random rnd(909);
    for (int i = 0; i < 40; ++i) {
        const float x = rnd.Range(0, kSize), y = rnd.Range(20, kSize - 10.0f), r = rnd.Range(1.2f, 3.6f);
        img.Ring(x, y, r, 0.8f, Rgba{0.7f, 0.95f, 1, 0.8f});
    }
}

Image Reef() {
    Image img(kSize, kSize);
    ReefSea(img);
    // The first level: two wave crests of sea glass and pearl over a coral line.
    const char* rows[] = {".sss.....sss.", "sNNNs...sNNNs", "NSSSNs.sNSSSN", "S...SNsNS...S",
                          ".....SNS.....", "......S......", ".............", "CCCCCCCCCCCCC"};
    const Image glass = BrickSkin("seaglass"), pearl = BrickSkin("nacre"), coral = BrickSkin("coral");
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 13; ++c) {
            const char k = rows[r][c];
            if (k == '.') continue;
            const Image& skin = k == 'C' ? coral : k == 'N' ? pearl : glass;
            if (k == 's') img.Glow(PixelX(-36 + 6 * c), PixelY(61 - 3 * r), 9, Hex(0x80fff0), 2);
            Brick(img, skin, -36 + 6 * c, 61 - 3 * r, Rgba{1, 1, 1, 1});
        }
    // The basalt frame just outside the wall.
    const Image basalt = BrickSkin("basalt");
    for (int i = 0; i < 16; ++i) Brick(img, basalt, -45 + 6 * i, 71.5f, Rgba{0.9f, 0.9f, 0.9f, 1});
    for (int i = 0; i < 33; ++i)
        for (float side : {-1.0f, 1.0f})
            img.FillRect(int(PixelX(side * 46.5f) - 3), int(PixelY(-28.5f + 3 * i) - 3), 6, 6,
                         Scale(Hex(0x4a5466), 0.8f + 0.2f * (i % 2)));
    // A ball rising with a trail of bubbles, the bat below.
    const float bx = PixelX(10), by = PixelY(16);
    for (int t = 1; t <= 10; ++t)
        img.Ring(bx - t * 3.4f, by + t * 5.0f, 1.5f + t * 0.2f, 0.8f, Rgba{0.8f, 1, 1, 0.9f - t * 0.06f});
    img.Glow(bx, by, 9, Rgba{0.5f, 1, 0.9f, 1}, 2.0f);
    img.Disc(bx, by, 3.2f, Hex(0xf0fffc));
    const float px = PixelX(-10), py = PixelY(-27);
    img.Glow(px, py + 6, 22, Rgba{0.2f, 0.9f, 0.8f, 1}, 2.0f);
    img.RoundRect(px - 22, py - 4, 44, 8, 4, Hex(0xe8f4f0));
    img.RoundRect(px - 20, py - 2.5f, 40, 5, 2.5f, Hex(0x18a898));
    return img;
}

}  // namespace

void MakeThemes(Output& out) {
    out.Png("theme/aurora.png", Aurora(), tools::PngKind::Rgb);
    out.Png("theme/foundry.png", Foundry(), tools::PngKind::Rgb);
    out.Png("theme/reef.png", Reef(), tools::PngKind::Rgb);
}

}  // namespace texgen
