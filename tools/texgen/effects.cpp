// Particle and effect sheets. Atlases run from the top-left cell along the
// rows; the sizes of the grids are fixed by the game (8 x 4 particle
// animations, a 16 x 1 lightning strip, 2 x 2 boss and 4 x 2 robot figures).
#include <cmath>
#include <functional>

#include "tools/common/util.h"
#include "tools/texgen/texgen.h"

namespace texgen {

using tools::Hex;
using tools::Image;
using tools::Rgba;

namespace {

// Cached as a float so the trigonometry in the lambdas below stays in float without a cast at each
// use.
const float kPi = float(M_PI);

// Fills an atlas of cols x rows cells, each drawn by cell(img, ox, oy, size, t)
// with t running 0..1 over the frames.
Image Atlas(int cols, int rows, int cell, const std::function<void(Image&, int, int, int, float)>& draw) {
    // The sheet is exactly cols x rows cells with no gutter, so a cell's pixel origin is (column,
    // row) times cell; for example, 8 x 4 cells of 64 px give a 512 x 256 picture and 32 frames.
    Image img(cols * cell, rows * cell);
    const int frames = cols * rows;
    for (int f = 0; f < frames; ++f)
        draw(img, (f % cols) * cell, (f / cols) * cell, cell, frames > 1 ? float(f) / (frames - 1) : 0);
    return img;
}

// A soft puff built from noise, centre (cx, cy), radius r.
void Puff(Image& img, float cx, float cy, float r, const Rgba& c, uint32_t seed) {
    // Scans the bounding square of the disc and skips pixels whose centre lies at d >= 1. Noise is
    // sampled in units of the radius, so a larger puff stretches the same pattern instead of
    // adding detail.
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d >= 1) continue;
            const float n = tools::Fbm((x - cx) / r * 2 + 8, (y - cy) / r * 2 + 8, 64, 64, seed, 4);
            // The falloff (1 - d)^1.2 is lifted by noise and clamped to 1 before blending. At the
            // centre, a noise value of 0.3 already gives full cover.
            const float k = std::pow(1 - d, 1.2f) * (0.7f + n);
            img.Blend(x, y, c, std::min(1.0f, k));
        }
}

Image Explosion() {
    return Atlas(8, 4, 64, [](Image& img, int ox, int oy, int s, float t) {
        const float cx = ox + s / 2.0f, cy = oy + s / 2.0f;
        // The ball fills most of its cell from the first frame: a flash seen
        // at a distance.
        const float r = s * (0.3f + 0.18f * std::sqrt(t));
        const Rgba hot = Mix(Hex(0xfff2b0), Hex(0xff7a1a), std::min(1.0f, t * 2));
        // The colour reaches full orange at t = 0.5. Darkening towards smoke starts at t = 0.375,
        // where t * 1.6 - 0.6 turns positive, and is complete at t = 1. Alpha falls as 1 - t^2.
        const Rgba c = Mix(hot, Hex(0x40302a), std::max(0.0f, t * 1.6f - 0.6f));
        Puff(img, cx, cy, r, Rgba{c.r, c.g, c.b, 1 - t * t}, 5);
        // The inner flash runs only in the first half of the frames, and its alpha fades from 1 to
        // 0 by t = 0.5.
        if (t < 0.5f) img.Glow(cx, cy, r * 0.8f, Rgba{1, 0.9f, 0.6f, 1 - t * 2}, 2);
    });
}

Image Firetail() {
    return Atlas(8, 4, 32, [](Image& img, int ox, int oy, int s, float t) {
        const float cx = ox + s / 2.0f, cy = oy + s / 2.0f;
        // The colour goes yellow to orange over the first half and orange to grey over the second.
        // The two mixes meet at t = 0.5.
        const Rgba c = Mix(Mix(Hex(0xffe060), Hex(0xff5010), std::min(1.0f, t * 2)), Hex(0x303030),
                           std::max(0.0f, t * 2 - 1));
        Puff(img, cx, cy, s * (0.32f + 0.14f * t), Rgba{c.r, c.g, c.b, 1 - t}, 9);
    });
}

Image Spark() {
    return Atlas(8, 4, 32, [](Image& img, int ox, int oy, int s, float t) {
        const float cx = ox + s / 2.0f, cy = oy + s / 2.0f;
        // In 32 px cells the stroke shrinks from 14.4 px to 5.76 px half-length.
        const float len = s * 0.45f * (1 - t * 0.6f);
        const Rgba c{1, 0.85f + 0.15f * (1 - t), 0.4f + 0.5f * (1 - t), 1 - t * 0.8f};
        // The cross turns a quarter turn over the animation. The second, shorter stroke is
        // perpendicular to the first, so the sprite reads as a four-pointed star.
        const float a = t * kPi * 0.5f;
        img.Line(cx - std::cos(a) * len, cy - std::sin(a) * len, cx + std::cos(a) * len,
                 cy + std::sin(a) * len, 2, c);
        img.Line(cx + std::sin(a) * len * 0.6f, cy - std::cos(a) * len * 0.6f, cx - std::sin(a) * len * 0.6f,
                 cy + std::cos(a) * len * 0.6f, 1.5f, c);
        img.Glow(cx, cy, s * 0.3f, Rgba{1, 1, 0.8f, 1 - t}, 2);
    });
}

// Lightning: 16 frames, each a vertical strip with a jagged bolt.
Image Lightning() {
    Image img(256, 64);
    for (int f = 0; f < 16; ++f) {
        // Each frame has its own fixed seed, so the strip is identical on every run while the
        // bolts still differ between frames.
        tools::Random rnd(300 + f);
        const int ox = f * 16;
        float x = 8, y = 0;
        while (y < 64) {
            // x is clamped to 3..13 so the bolt stays inside its 16 px column. The walk stops once
            // y reaches 64, so the last segment may run past the bottom edge.
            const float nx = std::min(13.0f, std::max(3.0f, x + rnd.Range(-4, 4))), ny = y + rnd.Range(3, 7);
            // The wide, faint glow is drawn before the thin core so that the core stays on top.
            img.Line(ox + x, y, ox + nx, ny, 4, Rgba{0.4f, 0.6f, 1, 0.45f});
            img.Line(ox + x, y, ox + nx, ny, 1.6f, Rgba{0.92f, 0.96f, 1, 1});
            x = nx;
            y = ny;
        }
    }
    return img;
}

// A beam across v, bright core; u repeats (pattern of dashes when dashed).
Image Beam(const Rgba& c, bool dashed) {
    Image img(128, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            // v is 0 at the centre row and 1 at the top and bottom edges.
            const float v = std::fabs(y + 0.5f - 16) / 16;
            float k = std::pow(std::max(0.0f, 1 - v), 2.2f);
            // The cosine makes four full periods across the 128 px. Its value at x = 0 equals the
            // value one period past x = 127, so the dashes join up when u repeats. Alpha is scaled
            // between 0.35 and 1.
            if (dashed) k *= 0.35f + 0.65f * (0.5f + 0.5f * std::cos(x / 128.0f * 8 * kPi));
            // Whitening applies only in the inner third of the width (v < 1/3).
            const Rgba core = Mix(c, Hex(0xffffff), std::pow(std::max(0.0f, 1 - v * 3), 2));
            img.Set(x, y, Rgba{core.r, core.g, core.b, k});
        }
    return img;
}

// Silhouettes for the menu and scroller backdrops.
void Robot(Image& img, int ox, int oy, int s, const Rgba& c, int kind) {
    // The figure is laid out on a 16 x 16 unit grid scaled to s; a 64 px cell gives u = 4.
    const float cx = ox + s / 2.0f, u = s / 16.0f;
    img.RoundRect(cx - 4 * u, oy + 5 * u, 8 * u, 6 * u, u, c);           // body
    img.RoundRect(cx - 2.5f * u, oy + 1.5f * u, 5 * u, 3.5f * u, u, c);  // head
    img.Disc(cx - 1 * u, oy + 3 * u, 0.6f * u, Hex(0xffffff));
    img.Disc(cx + 1 * u, oy + 3 * u, 0.6f * u, Hex(0xffffff));
    img.FillRect(int(cx - 3 * u), int(oy + 11 * u), int(2 * u), int(4 * u), c);  // legs
    img.FillRect(int(cx + 1 * u), int(oy + 11 * u), int(2 * u), int(4 * u), c);
    // Odd kinds raise the left arm and lower the right. Even kinds do the opposite, so
    // neighbouring cells alternate poses.
    const float arm = (kind % 2) ? -1.5f : 1.5f;
    img.Line(cx - 4 * u, oy + 6 * u, cx - 6.5f * u, oy + (9 + arm) * u, 1.5f * u, c);
    img.Line(cx + 4 * u, oy + 6 * u, cx + 6.5f * u, oy + (9 - arm) * u, 1.5f * u, c);
}

Image Figures(int cols, int rows, float scale) {
    const uint32_t colours[] = {0x50c8ff, 0xff6a50, 0x8aff5a, 0xffd040,
                                0xd070ff, 0x40ffd0, 0xff50a0, 0xa0a0ff};
    Image img(cols * 64, rows * 64);
    for (int i = 0; i < cols * rows; ++i) {
        const int ox = (i % cols) * 64, oy = (i / cols) * 64;
        // Cells stay 64 px whatever the scale, and the robot is centred in its cell. At scale 0.8,
        // s = 51 and pad = 6.
        const int s = int(64 * scale), pad = (64 - s) / 2;
        // Colours repeat after eight cells. i is also the kind, so arm poses alternate along each
        // row.
        Robot(img, ox + pad, oy + pad, s, Hex(colours[i % 8], 0.9f), i);
    }
    return img;
}

Image Smoke() {
    Image img(64, 64);
    // A radius of 30 in a 64 px picture leaves a margin, so no part of the puff is clipped at the
    // edge.
    Puff(img, 32, 32, 30, Rgba{1, 1, 1, 0.85f}, 17);
    return img;
}

// A ray: bright at u = 0, fading towards u = 1, thin across v.
Image Shine() {
    Image img(128, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 128; ++x) {
            // u is 0 in the first column and 1 in the last, so the ray fades to fully transparent
            // at x = 127.
            const float v = std::fabs(y + 0.5f - 8) / 8, u = x / 127.0f;
            const float k = std::pow(1 - u, 1.5f) * std::pow(std::max(0.0f, 1 - v), 2);
            img.Set(x, y, Rgba{1, 0.95f, 0.8f, k});
        }
    return img;
}

Image Dot(int size, const Rgba& c, float power) {
    Image img(size, size);
    img.Glow(size / 2.0f, size / 2.0f, size / 2.0f, c, power);
    return img;
}

Image Bullet() {
    Image img(16, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 16; ++x) {
            // Alpha is zero wherever u * u * 2 >= 1, that is outside about 0.71 of the half-width.
            // It ramps up over the first 8 rows (v * 8) and down over roughly the last 21 rows ((1
            // - v) * 3). Blue is strongest at the middle column.
            const float u = std::fabs(x + 0.5f - 8) / 8, v = (y + 0.5f) / 64;
            const float k =
                std::max(0.0f, 1 - u * u * 2) * std::min(1.0f, (1 - v) * 3) * std::min(1.0f, v * 8);
            img.Set(x, y, Rgba{1, 0.9f, 0.5f + 0.5f * (1 - u), k});
        }
    return img;
}

}  // namespace

void MakeEffects(Output& out) {
    const std::string dir = "texture/effect/";
    out.Png(dir + "part_explosion.png", Explosion());
    out.Png(dir + "part_firetail.png", Firetail());
    out.Png(dir + "part_spark.png", Spark());
    out.Png(dir + "part_smoke.png", Smoke());
    out.Png(dir + "part_shine.png", Shine());
    out.Png(dir + "part_tail.png", Dot(32, Rgba{0.5f, 0.8f, 1, 1}, 1.8f));
    out.Png(dir + "part_bullet.png", Bullet());
    out.Png(dir + "effect_lighting.png", Lightning());
    out.Png(dir + "effect_lpointer.png", Beam(Hex(0x40ff80), true));
    out.Png(dir + "effect_yoyo.png", Beam(Hex(0xff60e0), true));
    out.Png(dir + "effect_bosses.png", Figures(2, 2, 1.0f));
    out.Png(dir + "effect_robots.png", Figures(4, 2, 0.8f));
}

}  // namespace texgen
