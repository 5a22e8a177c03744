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

// The colours of one bat: hull, trim, engine block, engine glow, laser
// glow, cannon and magnet metal, attractor glow; and the two tints of its
// animated effect sheet.
struct BatColours {
    uint32_t hull, trim, engine, vents, laser, cannon, magnet, attractor, fxA, fxB;
};

const BatColours kBats[] = {
    {0x2a7ae0, 0xe8eef6, 0x30343e, 0x40e0ff, 0xff4060, 0x505868, 0xc83030, 0xff60e0, 0x40e0ff, 0xff60e0},
    {0x2c2f36, 0xff7a18, 0x3a3e48, 0xffb040, 0xffe040, 0x4a4e58, 0xd04020, 0xffa030, 0xffa030, 0xff4010},
    {0xe8f0e8, 0x20c070, 0x2a3a34, 0x60ffa0, 0x40ff80, 0x4a5a54, 0x208a50, 0xa0ff60, 0x60ffa0, 0xc0ff40},
    {0x5a2a9a, 0xf0c040, 0x2a2040, 0xd080ff, 0xff50c0, 0x40345a, 0xa03080, 0xf0c040, 0xd080ff, 0xf0c040},
};

Image BatSkin(const BatColours& k) {
    // Cells: 0 hull, 1 hull trim, 2 engine base, 3 vents (glowing),
    // 4 gun metal, 5 laser emitter, 6 cannon, 7 magnet coil, 8 attractor.
    Image img(256, 256, Hex(0x202020));
    MetalCell(img, 4, 0, Hex(k.hull), 1, true);
    MetalCell(img, 4, 1, Hex(k.trim), 2, false);
    MetalCell(img, 4, 2, Hex(k.engine), 3, false);
    GlowCell(img, 4, 3, Hex(k.vents));
    MetalCell(img, 4, 4, Hex(0x8a8f9a), 4, false);
    GlowCell(img, 4, 5, Hex(k.laser));
    MetalCell(img, 4, 6, Hex(k.cannon), 6, true);
    MetalCell(img, 4, 7, Hex(k.magnet), 7, true);
    GlowCell(img, 4, 8, Hex(k.attractor));
    return img;
}

// The picture for the upgrade screen: the bat seen from the front, drawn
// in the shape its model has.
Image BatShot(int bat, const BatColours& k) {
    Image img(128, 128);
    img.Glow(64, 64, 64, Rgba{Hex(k.vents).r * 0.5f, Hex(k.vents).g * 0.5f, Hex(k.vents).b * 0.5f, 0.5f}, 2);
    switch (bat) {
        case 0:
            img.RoundRect(14, 58, 100, 18, 9, Hex(k.trim));
            img.RoundRect(18, 60, 92, 12, 6, Hex(k.hull));
            img.RoundRect(30, 74, 68, 12, 6, Hex(k.engine));
            for (int e = 0; e < 3; ++e) img.Glow(46 + e * 18.0f, 88, 9, Hex(k.vents), 1.5f);
            img.FillRect(20, 64, 88, 3, Rgba{1, 1, 1, 0.6f});
            break;
        case 1:  // a slim deck between two round pods
            img.RoundRect(30, 60, 68, 12, 5, Hex(k.hull));
            img.RoundRect(8, 56, 34, 20, 10, Hex(k.trim));
            img.RoundRect(86, 56, 34, 20, 10, Hex(k.trim));
            img.RoundRect(52, 54, 24, 8, 4, Hex(k.laser));
            img.RoundRect(38, 72, 52, 10, 5, Hex(k.engine));
            for (int e = 0; e < 2; ++e) img.Glow(50 + e * 28.0f, 86, 10, Hex(k.vents), 1.5f);
            break;
        case 2:  // five segments on a shallow arc
            for (int i = -2; i <= 2; ++i) {
                const float t = i / 2.0f;
                img.RoundRect(50 + i * 21.0f, 56 - 7 * t * t, 28, 18, 8, Hex(i == 0 ? k.trim : k.hull));
            }
            img.RoundRect(44, 74, 40, 12, 6, Hex(k.engine));
            img.Glow(64, 90, 14, Hex(k.vents), 1.5f);
            break;
        default:  // a wedge with a raised ridge and swept fins
            img.RoundRect(14, 58, 100, 16, 4, Hex(k.hull));
            img.RoundRect(30, 54, 68, 8, 3, Hex(k.trim));
            img.Line(10, 70, 20, 52, 6, Hex(k.trim));
            img.Line(118, 70, 108, 52, 6, Hex(k.trim));
            img.RoundRect(30, 74, 68, 10, 5, Hex(k.engine));
            for (int e = 0; e < 4; ++e) img.Glow(37 + e * 18.0f, 86, 7, Hex(k.vents), 1.5f);
            break;
    }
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

    for (int i = 0; i < 4; ++i) {
        const BatColours& k = kBats[i];
        const std::string bat = "model/bat/bat0" + std::to_string(i + 1);
        out.Png(bat + ".png", BatSkin(k), tools::PngKind::Rgb);
        out.Png(bat + "_.png", GlowFrames(256, Hex(k.fxA), Hex(k.fxB)));
        out.Frames(bat + "_.png", 4, 4);
        out.Png(bat + "_shot.png", BatShot(i, k));
    }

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
        // The glow layer: visor on the left half, hover ring on the right.
        out.Png("model/robots/_" + name + ".png",
                GlowFrames(128, Hex(eyes[i]), Mix(Hex(eyes[i]), Hex(0xffffff), 0.4f)));
        out.Frames("model/robots/_" + name + ".png", 4, 4);
    }
}

}  // namespace texgen
