// The program's icon for desktop menus, in the usual hicolor sizes: a rounded
// night-blue tile with three rows of bricks, a glowing ball on its way up and
// the bat below. Every size is drawn on its own (not shrunk from the largest),
// with the shapes placed on whole pixels, so that even 16 x 16 stays sharp.
// Not game data: the build writes the icons beside the packaging files.
#include <cmath>
#include <string>

#include "tools/texgen/texgen.h"

namespace texgen {

using tools::Hex;
using tools::Image;
using tools::Rgba;

namespace {

// Units of a 32-unit grid to pixels, snapped for the edges of flat shapes.
float Snap(float units, int size) { return std::round(units * size / 32.0f); }

Image DrawIcon(int size) {
    Image img(size, size);
    const float s = float(size);
    // The tile: a vertical gradient inside a rounded square.
    Image tile(size, size);
    tile.RoundRect(0, 0, s, s, s * 0.18f, Rgba{1, 1, 1, 1});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float a = tile.Get(x, y).a;
            if (a <= 0) continue;
            Rgba c = Mix(Hex(0x1a2f6b), Hex(0x070b1e), float(y) / s);
            c.a = a;
            img.Set(x, y, c);
        }

    // Bricks: three rows of four, each row its own colour.
    const Rgba rows[3] = {Hex(0xff5a4a), Hex(0xffc23a), Hex(0x3adf8a)};
    for (int r = 0; r < 3; ++r)
        for (int b = 0; b < 4; ++b) {
            const float x0 = Snap(4 + b * 6.25f, size), x1 = Snap(4 + b * 6.25f + 5.5f, size);
            const float y0 = Snap(5 + r * 3.5f, size), y1 = Snap(5 + r * 3.5f + 2.75f, size);
            if (r == 2 && b == 1) continue;  // a brick already broken
            img.FillRect(int(x0), int(y0), std::max(1, int(x1 - x0)), std::max(1, int(y1 - y0)), rows[r]);
            if (size >= 32) {  // light top edge, dark bottom edge
                const int w = int(x1 - x0);
                img.FillRect(int(x0), int(y0), w, std::max(1, size / 64), Scale(rows[r], 1.35f));
                img.FillRect(int(x0), int(y1) - std::max(1, size / 64), w, std::max(1, size / 64),
                             Scale(rows[r], 0.6f));
            }
        }

    // The ball with its glow and a fading trail towards the lower left.
    const float bx = s * 0.60f, by = s * 0.60f, br = std::max(1.2f, s * 0.075f);
    if (size >= 24)
        for (int i = 4; i >= 1; --i)
            img.Disc(bx - i * br * 0.9f, by + i * br * 0.55f, br * (1 - i * 0.15f),
                     Rgba{0.5f, 0.8f, 1, 0.5f - i * 0.1f});
    img.Glow(bx, by, br * 3.0f, Rgba{0.4f, 0.75f, 1, 0.8f}, 2.0f);
    img.Disc(bx, by, br, Hex(0xf4f8ff));

    // The bat: a rounded bar with a bright top.
    const float batX = Snap(8, size), batW = Snap(24, size) - batX;
    const float batY = Snap(25, size), batH = std::max(2.0f, Snap(28, size) - batY);
    img.RoundRect(batX, batY, batW, batH, batH * 0.5f, Hex(0x9fb4d8));
    if (size >= 32) img.RoundRect(batX + 1, batY + 1, batW - 2, batH * 0.4f, batH * 0.2f, Hex(0xe6eeff));
    return img;
}

}  // namespace

void MakeIcons(Output& out, const std::string& name) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        out.Png("hicolor/" + dim + "/apps/" + name + ".png", DrawIcon(size));
    }
}

}  // namespace texgen
