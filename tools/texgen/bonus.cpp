// Bonus capsule faces, also the icons of the in-game bonus list: a glossy
// plate coloured by the bonus' nature with a white pictogram.
#include <cmath>
#include <functional>
#include <string>

#include "tools/common/text.h"
#include "tools/common/util.h"
#include "tools/texgen/texgen.h"

namespace texgen {

using tools::Hex;
using tools::Image;
using tools::Rgba;

namespace {

// Pictograms are drawn in this white; a few add other colours for accents.
const Rgba kInk = Hex(0xffffff);
// Translucent black for the drop shadow under each pictogram.
const Rgba kShade = Rgba{0, 0, 0, 0.35f};
// Plate colours; each Kind picks one, so related bonuses share a colour.
const uint32_t kGood = 0x1fae4f, kBad = 0xd0283a, kWeapon = 0xf07a10, kScore = 0xd8a810, kBall = 0x2a74e0,
               kOdd = 0x8a3ad0, kGrey = 0x6a7080;

using Draw = std::function<void(Image&)>;

// A white disc with a pale blue highlight of 35 percent radius, shifted up and left by 30 percent
// of r.
void Ball(Image& i, float x, float y, float r) {
    i.Disc(x, y, r, kInk);
    i.Disc(x - r * 0.3f, y - r * 0.3f, r * 0.35f, Rgba{0.7f, 0.85f, 1, 1});
}
// Two 4 px strokes meet at (x, y + 3·dir); with dir 1 the tip lies below the arms, a downward V.
void Chevron(Image& i, float x, float y, float dir) {  // dir -1 up, +1 down
    i.Line(x - 8, y - 5 * dir, x, y + 3 * dir, 4, kInk);
    i.Line(x, y + 3 * dir, x + 8, y - 5 * dir, 4, kInk);
}
// A rounded bar 8 px tall and w wide, centred on (x, y).
void Bat(Image& i, float x, float y, float w) { i.RoundRect(x - w / 2, y - 4, w, 8, 4, kInk); }
void Brick(Image& i, float x, float y, const Rgba& c) { i.RoundRect(x - 9, y - 5, 18, 10, 2, c); }
// A rounded 22 by 18 px face with an antenna stalk and knob above it and two eyes in the given
// colour.
void Head(Image& i, float x, float y, const Rgba& eyes) {
    i.RoundRect(x - 11, y - 9, 22, 18, 4, kInk);
    i.FillRect(int(x - 1), int(y - 15), 2, 6, kInk);
    i.Disc(x, y - 15, 2.5f, kInk);
    i.Disc(x - 5, y - 1, 3, eyes);
    i.Disc(x + 5, y - 1, 3, eyes);
}
void Cross(Image& i, float x, float y, float s) {
    i.Line(x - s, y - s, x + s, y + s, 5, Hex(0xff3040));
    i.Line(x - s, y + s, x + s, y - s, 5, Hex(0xff3040));
}
// Draws at x 32 with y set to 32 + 0.36·px; for 40 px that is y 46.4.
void Text(Image& i, const char* t, int px) {
    tools::DrawText(i, t, 32, 32 + px * 0.36f, px, kInk, true, true);
}
void Bolt(Image& i, float x, float y) {
    // Polygon points are a flat x, y list; this one has six vertices.
    i.Polygon({x + 2, y - 16, x - 8, y + 2, x - 1, y + 2, x - 4, y + 16, x + 8, y - 3, x + 1, y - 3}, kInk);
}
// Ten vertices, 36 degrees apart, alternate between radius r and 0.45·r, starting straight up at
// −π/2, which gives a five-pointed star.
void Star(Image& i, float x, float y, float r) {
    std::vector<float> p;
    for (int k = 0; k < 10; ++k) {
        const float a = -float(M_PI) / 2 + k * float(M_PI) / 5, rr = k % 2 ? r * 0.45f : r;
        p.push_back(x + std::cos(a) * rr);
        p.push_back(y + std::sin(a) * rr);
    }
    i.Polygon(p, kInk);
}

// name becomes the file name suffix, plate the background colour, and draw paints the pictogram
// onto a separate image.
struct Kind {
    const char* name;
    uint32_t plate;
    Draw draw;
};

// Files are written in this list's order; each entry yields exactly one PNG.
std::vector<Kind> Kinds() {
    const Rgba dark = Hex(0x102040);
    return {
        {"speed_down", kBall,
         [](Image& i) {
             Ball(i, 32, 22, 9);
             Chevron(i, 32, 40, 1);
             Chevron(i, 32, 50, 1);
         }},
        {"magnet", kGood,
         [](Image& i) {
             // 25 discs at angles from π to 2π; since y grows downward, sin is negative there, so
             // they form an arch above y 30.
             for (int k = 0; k <= 24; ++k) {
                 const float a = float(M_PI) + k * float(M_PI) / 24;
                 i.Disc(32 + std::cos(a) * 13, 30 + std::sin(a) * 13, 4.5f, kInk);
             }
             i.FillRect(15, 29, 9, 16, kInk);
             i.FillRect(40, 29, 9, 16, kInk);
             // The red tips cover the bottom 6 px of each 16 px leg.
             i.FillRect(15, 40, 9, 6, Hex(0xff4050));
             i.FillRect(40, 40, 9, 6, Hex(0xff4050));
         }},
        {"triple", kBall,
         [](Image& i) {
             Ball(i, 22, 38, 7);
             Ball(i, 42, 38, 7);
             Ball(i, 32, 22, 7);
         }},
        {"enlarge_bat", kGood,
         [](Image& i) {
             Bat(i, 32, 36, 30);
             i.Polygon({4, 36, 14, 28, 14, 44}, kInk);
             i.Polygon({60, 36, 50, 28, 50, 44}, kInk);
         }},
        {"gun", kWeapon,
         [](Image& i) {
             for (float x : {22.0f, 42.0f}) {
                 i.RoundRect(x - 3, 14, 6, 18, 3, kInk);
                 i.RoundRect(x - 3, 36, 6, 8, 3, kInk);
             }
             Bat(i, 32, 50, 36);
         }},
        {"destroy_robots", kGood,
         [dark](Image& i) {
             Head(i, 32, 36, dark);
             Cross(i, 32, 36, 14);
         }},
        {"laser", kWeapon,
         [](Image& i) {
             i.Glow(32, 30, 20, Rgba{1, 0.4f, 0.4f, 1}, 2);
             i.FillRect(29, 8, 6, 36, kInk);
             Bat(i, 32, 50, 36);
         }},
        {"defence", kGood,
         [](Image& i) {
             i.Polygon({32, 10, 52, 18, 48, 40, 32, 54, 16, 40, 12, 18}, kInk);
             i.Polygon({32, 16, 46, 22, 43, 38, 32, 48}, Hex(0x1fae4f));
         }},
        {"big_ball", kBall, [](Image& i) { Ball(i, 32, 32, 17); }},
        {"score", kScore, [](Image& i) { Text(i, "$", 40); }},
        {"life", kGood,
         [](Image& i) {
             i.Disc(24, 27, 9, kInk);
             i.Disc(40, 27, 9, kInk);
             i.Polygon({15, 30, 49, 30, 32, 50}, kInk);
         }},
        {"robot_score", kScore,
         [](Image& i) {
             Head(i, 28, 38, Hex(0xd8a810));
             Star(i, 46, 18, 10);
         }},
        {"bricks", kScore,
         [](Image& i) {
             // Odd rows sit 4 px right of even rows (offsets −2 and +2), which staggers the
             // bricks.
             for (int r = 0; r < 3; ++r)
                 for (int c = 0; c < 2; ++c) Brick(i, 22 + c * 20 + (r % 2) * 4 - 2, 18 + r * 13, kInk);
         }},
        {"explosive_ball", kWeapon,
         [](Image& i) {
             for (int k = 0; k < 8; ++k) {
                 const float a = k * float(M_PI) / 4;
                 i.Line(32, 32, 32 + std::cos(a) * 22, 32 + std::sin(a) * 22, 4, Hex(0xffe060));
             }
             Ball(i, 32, 32, 11);
         }},
        {"reflector", kGood,
         [](Image& i) {
             i.Line(12, 44, 52, 20, 6, kInk);
             Ball(i, 20, 18, 6);
             i.Line(22, 24, 30, 36, 2, kInk);
         }},
        {"flamer", kWeapon,
         [](Image& i) {
             i.Polygon({32, 8, 46, 30, 44, 44, 32, 54, 20, 44, 18, 30}, kInk);
             i.Polygon({32, 26, 39, 38, 32, 48, 25, 38}, Hex(0xf07a10));
         }},
        {"bat_attraction", kGood,
         [](Image& i) {
             Bat(i, 32, 48, 30);
             Chevron(i, 32, 24, 1);
             Chevron(i, 32, 34, 1);
         }},
        {"cannon", kWeapon,
         [](Image& i) {
             i.RoundRect(26, 12, 12, 26, 4, kInk);
             i.Disc(32, 44, 11, kInk);
         }},
        {"speed_up", kBad,
         [](Image& i) {
             Ball(i, 32, 44, 9);
             Chevron(i, 32, 24, -1);
             Chevron(i, 32, 14, -1);
         }},
        {"evil_guard", kBad, [](Image& i) { Head(i, 32, 36, Hex(0xff2020)); }},
        {"small_ball", kBad,
         [](Image& i) {
             Ball(i, 32, 32, 6);
             i.Ring(32, 32, 18, 2, Rgba{1, 1, 1, 0.6f});
         }},
        {"repair_bricks", kBad,
         [](Image& i) {
             Brick(i, 30, 38, kInk);
             i.Line(36, 12, 50, 26, 6, kInk);
             i.Disc(36, 12, 6, kInk);
         }},
        {"bombing", kBad,
         [](Image& i) {
             i.Disc(30, 36, 14, kInk);
             i.FillRect(34, 16, 6, 8, kInk);
             i.Line(40, 16, 48, 9, 3, Hex(0xffe060));
         }},
        {"crazy_ball", kOdd,
         [](Image& i) {
             // Forty dots at 0.45 rad steps, with the radius growing from 4 to 23.5, form a
             // spiral.
             for (int k = 0; k < 40; ++k) {
                 const float a = k * 0.45f, r = 4 + k * 0.5f;
                 i.Disc(32 + std::cos(a) * r, 32 + std::sin(a) * r, 2.2f, kInk);
             }
         }},
        {"invisible_bricks", kOdd,
         [](Image& i) {
             // Short dashes trace the top, bottom and sides of an outline instead of a filled
             // shape.
             for (int x = 12; x < 52; x += 8) {
                 i.FillRect(x, 22, 5, 3, kInk);
                 i.FillRect(x, 40, 5, 3, kInk);
             }
             for (int y = 22; y < 43; y += 7) {
                 i.FillRect(11, y, 3, 4, kInk);
                 i.FillRect(50, y, 3, 4, kInk);
             }
         }},
        {"blink_ball", kOdd,
         [](Image& i) {
             for (int k = 0; k < 8; ++k) {
                 const float a = k * float(M_PI) / 4;
                 i.Disc(32 + std::cos(a) * 15, 32 + std::sin(a) * 15, 3, kInk);
             }
             Ball(i, 32, 32, 7);
         }},
        {"drunk_ball", kOdd,
         [](Image& i) {
             for (int k = 0; k < 30; ++k) {
                 const float x = 10 + k * 1.5f;
                 i.Disc(x, 40 + std::sin(k * 0.5f) * 8, 2, kInk);
             }
             Ball(i, 50, 20, 7);
         }},
        {"freeze_robots", kGood,
         [](Image& i) {
             // Three lines through the centre, 60 degrees apart, make six spokes.
             for (int k = 0; k < 3; ++k) {
                 const float a = k * float(M_PI) / 3;
                 i.Line(32 - std::cos(a) * 20, 32 - std::sin(a) * 20, 32 + std::cos(a) * 20,
                        32 + std::sin(a) * 20, 4, kInk);
             }
             i.Disc(32, 32, 5, kInk);
         }},
        {"brick_lightning", kGood,
         [](Image& i) {
             Brick(i, 32, 48, kInk);
             Bolt(i, 32, 24);
         }},
        {"meteor", kWeapon,
         [](Image& i) {
             i.Line(14, 14, 38, 38, 8, Rgba{1, 0.9f, 0.6f, 0.6f});
             i.Disc(40, 40, 10, kInk);
         }},
        {"help", kGood, [](Image& i) { Text(i, "?", 40); }},
        {"flaks_off", kGood,
         [](Image& i) {
             i.RoundRect(18, 34, 28, 14, 4, kInk);
             i.Line(32, 36, 44, 18, 6, kInk);
             Cross(i, 32, 32, 16);
         }},
        {"jumping_bricks", kBad,
         [](Image& i) {
             Brick(i, 32, 44, kInk);
             Chevron(i, 32, 24, -1);
         }},
        {"unknown", kGrey, [](Image& i) { Text(i, "?", 40); }},
    };
}

// The dark rim is drawn first; the inner 60 by 60 area is then blended over it with a vertical
// gradient from 1.3 to 0.75 times the colour.
Image Plate(uint32_t colour) {
    Image img(64, 64);
    const Rgba c = Hex(colour);
    img.RoundRect(0, 0, 64, 64, 12, Scale(c, 0.45f));
    for (int y = 2; y < 62; ++y)
        for (int x = 2; x < 62; ++x) {
            const float t = (y - 2) / 60.0f;
            const Rgba in = Mix(Scale(c, 1.3f), Scale(c, 0.75f), t);
            const float qx = std::fabs(x + 0.5f - 32) - 20, qy = std::fabs(y + 0.5f - 32) - 20;
            // Signed distance to a square of half size 20 rounded by 10 and centred on 32: at
            // pixel (2, 32), d is −0.5 and alpha is 1; at the corner (2, 2), d ≈ 3.4 and alpha is
            // 0, so the rim shows there.
            const float d =
                std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 10;
            // Clamping 0.5 − d to 0..1 gives about one pixel of antialiasing at the edge.
            img.Blend(x, y, in, std::min(1.0f, std::max(0.0f, 0.5f - d)));
        }
    // A translucent white rounded band across the top adds gloss.
    img.RoundRect(6, 4, 52, 22, 9, Rgba{1, 1, 1, 0.18f});
    return img;
}

// Sphere map for the capsule faces: a bright studio light and a horizon.
Image CapsuleReflection() {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // u and v run from −1 to 1 across the image.
            const float u = (x + 0.5f) / 32 - 1, v = (y + 0.5f) / 32 - 1;
            // The base grey is 0.08, brighter toward the top: at the top row v ≈ −1 adds about
            // 0.18.
            float k = 0.08f + (v < 0 ? 0.18f * -v : 0);
            // A spot of radius 0.3 centred at (−0.3, −0.5), up and to the left; squaring its
            // falloff tightens the highlight.
            const float spot = std::max(0.0f, 1 - std::hypot(u + 0.3f, v + 0.5f) / 0.3f);
            k += 0.8f * spot * spot;
            // Slightly bluish, with red and green at 90 and 95 percent of blue.
            img.Set(x, y, Rgba{k * 0.9f, k * 0.95f, k, 1});
        }
    return img;
}

}  // namespace

void MakeBonuses(Output& out) {
    for (const Kind& k : Kinds()) {
        Image img = Plate(k.plate);
        Image ink(64, 64);
        // Drawing into its own image lets its alpha serve as the shadow mask before the colours
        // are composited.
        k.draw(ink);
        // A soft drop shadow under the pictogram keeps it readable on any plate.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) img.Blend(x + 1, y + 2, kShade, ink.Get(x, y).a);
        // The pictogram itself goes on top of its shadow, so the shadow never covers ink.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) img.Blend(x, y, ink.Get(x, y));
        // Each face is saved as texture/bonus/bonus_<name>.png.
        out.Png(std::string("texture/bonus/bonus_") + k.name + ".png", img);
    }
    // The reflection map is written once, after all the faces, as RGB without alpha.
    out.Png("texture/bonus/bonus_reflection.png", CapsuleReflection(), tools::PngKind::Rgb);
}

}  // namespace texgen
