// Skins of the models, written beside them (each named like its model).
// Models map their surfaces onto cells of a 4 x 4 atlas; the cell numbers
// here and in the model generator agree (see the comments per model).
#include <cmath>
#include <string>

#include "tools/common/util.h"
#include "tools/texgen/texgen.h"

namespace texgen {

using tools::Hex;
using tools::Image;
using tools::Rgba;

namespace {

// Brushed, lit metal filling cell (cx, cy) of a grid of n x n cells.
void MetalCell(Image& img, int n, int cell, const Rgba& c, uint32_t seed, bool stripe) {
    const int s = img.Width() / n, ox = (cell % n) * s, oy = (cell / n) * s;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float t = float(y) / s;
            Rgba k = Mix(Scale(c, 1.25f), Scale(c, 0.7f), t);
            k = Scale(k, 0.92f + 0.16f * tools::Noise(x / 2.0f, y / 12.0f, s / 2, s / 12 + 1, seed));
            if (stripe && y > s * 0.42f && y < s * 0.58f) k = Mix(k, Hex(0xffffff), 0.55f);
            img.Set(ox + x, oy + y, k);
        }
}

void GlowCell(Image& img, int n, int cell, const Rgba& c) {
    const int s = img.Width() / n, ox = (cell % n) * s, oy = (cell / n) * s;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float d = std::fabs(y + 0.5f - s / 2.0f) / (s / 2.0f);
            img.Set(ox + x, oy + y, Mix(Scale(c, 0.3f), Mix(c, Hex(0xffffff), 0.6f), std::pow(1 - d, 2.0f)));
        }
}

// Animated glow sheet: 4 x 4 frames, each a soft band across v that pulses.
Image GlowFrames(int size, const Rgba& a, const Rgba& b) {
    Image img(size, size);
    const int s = size / 4;
    for (int f = 0; f < 16; ++f) {
        const float pulse = 0.6f + 0.4f * std::sin(f / 16.0f * 2 * float(M_PI));
        const int ox = (f % 4) * s, oy = (f / 4) * s;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                const float u = (x + 0.5f) / s, v = std::fabs((y + 0.5f) / s - 0.5f) * 2;
                const Rgba c = u < 0.5f ? a : b;
                const float ripple = 0.75f + 0.25f * std::sin((v * 3 - f / 4.0f) * 2 * float(M_PI));
                img.Set(ox + x, oy + y, Rgba{c.r, c.g, c.b, std::pow(1 - v, 1.5f) * pulse * ripple});
            }
    }
    return img;
}

Image BallSkin() {
    // Left half: the normal ball (bright pearl with a blue band); right half:
    // the explosive ball (hot orange with dark veins).
    Image img(128, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const float v = (y + 0.5f) / 64;
            Rgba c;
            if (x < 64) {
                c = Mix(Hex(0xffffff), Hex(0xb8d8ff), v);
                if (std::fabs(v - 0.5f) < 0.06f) c = Hex(0x38a8ff);
            } else {
                const float n = tools::Fbm(x / 16.0f, y / 16.0f, 8, 4, 5, 4);
                c = Mix(Hex(0xffe070), Hex(0xff3a10), n);
                if (std::fabs(n - 0.5f) < 0.03f) c = Hex(0x401008);
            }
            img.Set(x, y, c);
        }
    return img;
}

Image BatSkin() {
    // Cells: 0 hull, 1 hull trim, 2 engine base, 3 vents (glowing),
    // 4 gun metal, 5 laser emitter, 6 cannon, 7 magnet coil, 8 attractor.
    Image img(256, 256, Hex(0x202020));
    MetalCell(img, 4, 0, Hex(0x2a7ae0), 1, true);
    MetalCell(img, 4, 1, Hex(0xe8eef6), 2, false);
    MetalCell(img, 4, 2, Hex(0x30343e), 3, false);
    GlowCell(img, 4, 3, Hex(0x40e0ff));
    MetalCell(img, 4, 4, Hex(0x8a8f9a), 4, false);
    GlowCell(img, 4, 5, Hex(0xff4060));
    MetalCell(img, 4, 6, Hex(0x505868), 6, true);
    MetalCell(img, 4, 7, Hex(0xc83030), 7, true);
    GlowCell(img, 4, 8, Hex(0xff60e0));
    return img;
}

Image BatShot() {
    Image img(128, 128);
    img.Glow(64, 64, 64, Rgba{0.2f, 0.5f, 1, 0.5f}, 2);
    img.RoundRect(14, 58, 100, 18, 9, Hex(0xe8eef6));
    img.RoundRect(18, 60, 92, 12, 6, Hex(0x2a7ae0));
    img.RoundRect(30, 74, 68, 12, 6, Hex(0x30343e));
    for (int k = 0; k < 3; ++k) img.Glow(46 + k * 18.0f, 88, 9, Hex(0x40e0ff), 1.5f);
    img.FillRect(20, 64, 88, 3, Rgba{1, 1, 1, 0.6f});
    return img;
}

Image Chrome(const Rgba& c) {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float v = (y + 0.5f) / 64;
            const float k = 0.55f + 0.45f * std::cos(v * 2 * float(M_PI) * 1.5f);
            img.Set(x, y, Mix(Scale(c, 0.4f), Mix(c, Hex(0xffffff), 0.5f), k));
        }
    return img;
}

Image Rock(uint32_t seed) {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float n = tools::Fbm(x / 16.0f, y / 16.0f, 4, 4, seed, 5);
            img.Set(x, y, Mix(Hex(0x3a2a20), Hex(0xc08050), n));
        }
    return img;
}

Image RobotSkin(const Rgba& body, const Rgba& eyes) {
    // Cells of a 2 x 2 grid: 0 body, 1 head (face in the middle), 2 limbs, 3 glow.
    Image img(128, 128);
    MetalCell(img, 2, 0, body, 11, true);
    MetalCell(img, 2, 1, Mix(body, Hex(0xffffff), 0.3f), 12, false);
    img.RoundRect(82, 22, 28, 16, 5, Hex(0x101018));
    img.Disc(89, 30, 4, eyes);
    img.Disc(103, 30, 4, eyes);
    MetalCell(img, 2, 2, Hex(0x4a4e58), 13, false);
    GlowCell(img, 2, 3, eyes);
    return img;
}

Image LaserFrames() {
    // 4 x 4 frames, played once per shot: a flash that thins out.
    Image img(256, 256);
    for (int f = 0; f < 16; ++f) {
        const float t = f / 15.0f;
        const int ox = (f % 4) * 64, oy = (f / 4) * 64;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float v = std::fabs((y + 0.5f) / 64 - 0.5f) * 2;
                const float w = 1.0f - 0.8f * t;
                const float k = std::max(0.0f, 1 - v / w);
                const Rgba c = Mix(Hex(0xff3050), Hex(0xffffff), k * k);
                img.Set(ox + x, oy + y, Rgba{c.r, c.g, c.b, k * (1 - t * 0.7f)});
            }
    }
    return img;
}

}  // namespace

void MakeModelSkins(Output& out) {
    out.Png("model/ball/ball.png", BallSkin(), tools::PngKind::Rgb);
    out.Png("model/ball/ball_.png", GlowFrames(256, Hex(0x40d0ff), Hex(0xff50d0)));
    out.Frames("model/ball/ball_.png", 4, 4);

    out.Png("model/bat/bat01.png", BatSkin(), tools::PngKind::Rgb);
    out.Png("model/bat/bat01_.png", GlowFrames(256, Hex(0x40e0ff), Hex(0xff60e0)));
    out.Frames("model/bat/bat01_.png", 4, 4);
    out.Png("model/bat/bat01_shot.png", BatShot());

    out.Png("model/bonus/bonus.png", Chrome(Hex(0xc8d4e8)), tools::PngKind::Rgb);
    out.Png("model/bonus/bonus_.png", GlowFrames(128, Hex(0xfff0a0), Hex(0xfff0a0)));
    out.Frames("model/bonus/bonus_.png", 4, 4);

    out.Png("model/break/break00.png", Chrome(Hex(0x9098a8)), tools::PngKind::Rgb);
    out.Png("model/break/break01.png", Chrome(Hex(0x6a707a)), tools::PngKind::Rgb);

    out.Png("model/shots/s300.png", Chrome(Hex(0xffb040)), tools::PngKind::Rgb);
    out.Png("model/shots/bomb.png", Chrome(Hex(0x404858)), tools::PngKind::Rgb);
    out.Png("model/shots/core.png", Chrome(Hex(0x8a8f9a)), tools::PngKind::Rgb);
    out.Png("model/shots/meteor.png", Rock(71), tools::PngKind::Rgb);
    out.Png("model/shots/laser.png", LaserFrames());
    out.Frames("model/shots/laser.png", 4, 4);

    const uint32_t bodies[] = {0x3a7ad0, 0x30b060, 0xd04030, 0xd0a020};
    const uint32_t eyes[] = {0xff4040, 0x60ffff, 0xffff40, 0x60ff60};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "rob0" + std::to_string(i + 1);
        out.Png("model/robots/" + name + ".png", RobotSkin(Hex(bodies[i]), Hex(eyes[i])),
                tools::PngKind::Rgb);
    }
}

}  // namespace texgen
