// GUI skins: clean semi-transparent panels with a bright rim, buttons,
// boxes, sliders, cursors and message icons.
#include <cmath>

#include "tools/common/text.h"
#include "tools/common/util.h"
#include "tools/texgen/texgen.h"

namespace texgen {

using tools::Hex;
using tools::Image;
using tools::Rgba;

namespace {

const Rgba kRim = Hex(0x5ad2ff);

// Declared ahead because LevelCells draws it before its definition. The name is local to this
// file's anonymous namespace.
void Robot(Image& img, float ox, float oy);

// A glassy rounded panel filling (x, y, w, h) of img.
void Glass(Image& img, float x, float y, float w, float h, float radius, const Rgba& tint, float alpha,
           const Rgba& rim) {
    // The rim is painted as a full rounded rectangle. The inner body, inset by 2 px, then
    // overwrites it, so only a 2 px band of rim stays visible.
    img.RoundRect(x, y, w, h, radius, Rgba{rim.r, rim.g, rim.b, 0.95f});
    // The coverage mask for the inset body is drawn into a separate picture of the same size, and
    // its alpha serves as the per-pixel weight. The loop scans the whole image, not just the
    // rectangle.
    Image inner(img.Width(), img.Height());
    inner.RoundRect(x + 2, y + 2, w - 4, h - 4, radius - 2, Rgba{1, 1, 1, 1});
    for (int j = 0; j < img.Height(); ++j)
        for (int i = 0; i < img.Width(); ++i) {
            const float k = inner.Get(i, j).a;
            if (k <= 0) continue;
            // t runs from 0 at the panel's top to 1 at its bottom, shading the tint from 1.25 down
            // to 0.7 of its brightness.
            const float t = (j - y) / h;
            Rgba c = Mix(Scale(tint, 1.25f), Scale(tint, 0.7f), t);
            c.a = alpha;
            // Replace rather than blend so that the panel keeps its own alpha.
            const Rgba d = img.Get(i, j);
            img.Set(i, j, Mix(d, c, k));
        }
    // A faint highlight covers the upper 35% of the panel, inset so that the rim stays clear.
    img.RoundRect(x + 4, y + 3, w - 8, h * 0.35f, radius - 3, Rgba{1, 1, 1, 0.10f});
}

Image Panel() {
    Image img(128, 128);
    Glass(img, 0, 0, 128, 128, 14, Hex(0x0c1a38), 0.78f, kRim);
    return img;
}

Image Button() {
    Image img(256, 64);
    // The two states sit side by side in 128 x 64 halves. The right half is brighter and has a
    // white rim.
    Glass(img, 0, 0, 128, 64, 14, Hex(0x1a4a8a), 0.9f, kRim);
    Glass(img, 128, 0, 128, 64, 14, Hex(0x0a6ab0), 0.95f, Hex(0xffffff));
    return img;
}

Image CheckBox() {
    Image img(128, 64);
    Glass(img, 4, 4, 56, 56, 10, Hex(0x102448), 0.85f, kRim);
    // The boxes are identical; the tick is drawn only on the right one.
    Glass(img, 68, 4, 56, 56, 10, Hex(0x102448), 0.85f, kRim);
    img.Line(80, 32, 92, 46, 6, Hex(0x60ff90));
    img.Line(92, 46, 112, 16, 6, Hex(0x60ff90));
    return img;
}

Image SliderTrack() {
    Image img(128, 32);
    // The bar is 16 px tall and centred vertically in a 32 px picture.
    Glass(img, 0, 8, 128, 16, 8, Hex(0x0a1830), 0.85f, Hex(0x3a8ac0));
    return img;
}

Image SliderThumb() {
    Image img(32, 32);
    img.Disc(16, 16, 14, kRim);
    img.Disc(16, 16, 11, Hex(0x1a5a9a));
    img.Disc(13, 12, 5, Rgba{1, 1, 1, 0.45f});
    return img;
}

Image Field(const Rgba& tint, float alpha, const Rgba& rim) {
    Image img(128, 32);
    Glass(img, 0, 0, 128, 32, 8, tint, alpha, rim);
    return img;
}

Image ProgressFill() {
    Image img(128, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 128; ++x) {
            Rgba c = Mix(Hex(0x30e0ff), Hex(0x40ff90), x / 127.0f);
            // The top 6 rows are whitened, from 0.4 at y = 0 down to 0 at y = 6.
            c = Mix(c, Hex(0xffffff), y < 6 ? 0.4f * (1 - y / 6.0f) : 0);
            img.Set(x, y, c);
        }
    return img;
}

// Arrow pointer frames: a gentle shimmer running over the arrow.
Image Cursor(bool hand) {
    Image img(128, 64);
    for (int f = 0; f < 8; ++f) {
        // The 8 frames sit in a 4 x 2 grid of 32 px cells.
        const float ox = (f % 4) * 32.0f, oy = (f / 4) * 32.0f;
        const float shine = 0.5f + 0.5f * std::sin(f / 8.0f * 2 * float(M_PI));
        // shine goes through one sine period over the 8 frames. The fill is at most halfway to
        // white, at frame 2.
        const Rgba fill = Mix(Hex(0x40c8ff), Hex(0xffffff), shine * 0.5f);
        if (!hand) {
            // Seven points, stored as interleaved x, y pairs.
            const std::vector<float> arrow = {ox + 1,  oy + 1,  ox + 1,  oy + 24, ox + 7,  oy + 18, ox + 12,
                                              oy + 28, ox + 16, oy + 26, ox + 11, oy + 17, ox + 19, oy + 17};
            img.Polygon(arrow, Hex(0x08162c));
            std::vector<float> inner = arrow;
            // Each point is scaled by 0.8 towards the arrow's tip and then shifted by (1.2, 2.2),
            // so a dark border of the outline shows around the fill. For example, (ox + 1, oy +
            // 24) becomes (ox + 2.2, oy + 21.6).
            for (size_t i = 0; i < inner.size(); i += 2) {
                inner[i] = ox + 1 + (inner[i] - ox - 1) * 0.8f + 1.2f;
                inner[i + 1] = oy + 1 + (inner[i + 1] - oy - 1) * 0.8f + 2.2f;
            }
            img.Polygon(inner, fill);
        } else {
            // A pointing glove: palm, raised index finger, folded fingers.
            img.RoundRect(ox + 4, oy + 12, 18, 16, 5, Hex(0x08162c));
            img.RoundRect(ox + 3, oy + 1, 8, 18, 4, Hex(0x08162c));
            img.RoundRect(ox + 6, oy + 14, 14, 12, 4, fill);
            img.RoundRect(ox + 5, oy + 3, 4, 14, 2, fill);
            for (int k = 0; k < 3; ++k)
                img.Line(ox + 11 + k * 3.5f, oy + 15, ox + 11 + k * 3.5f, oy + 19, 1, Hex(0x08162c));
        }
    }
    return img;
}

Image Icon(const Rgba& c, const char* mark) {
    Image img(64, 64);
    img.Glow(32, 32, 32, Rgba{c.r, c.g, c.b, 0.6f}, 2);
    // A darker disc 3 px wider than the body disc gives the icon a shaded rim.
    img.Disc(32, 32, 26, Scale(c, 0.55f));
    img.Disc(32, 32, 23, c);
    img.Disc(26, 24, 10, Rgba{1, 1, 1, 0.25f});
    tools::DrawText(img, mark, 32, 45, 34, Hex(0xffffff), true, true);
    return img;
}

Image Warning() {
    Image img(64, 64);
    img.Polygon({32, 4, 61, 58, 3, 58}, Hex(0x6a4a00));
    img.Polygon({32, 10, 56, 55, 8, 55}, Hex(0xffc020));
    tools::DrawText(img, "!", 32, 51, 32, Hex(0x201000), true, true);
    return img;
}

Image Head() {
    Image img(256, 32);
    for (int x = 0; x < 256; ++x) {
        const float k = std::sin(x / 255.0f * float(M_PI));
        for (int y = 12; y < 20; ++y)
            img.Set(x, y, Rgba{kRim.r, kRim.g, kRim.b, k * (y == 15 || y == 16 ? 1.0f : 0.4f)});
    }
    img.Disc(128, 16, 6, Hex(0xffffff));
    img.Glow(128, 16, 16, kRim, 2);
    return img;
}

// Four level kinds side by side: standard, scroller, boss, (spare).
Image LevelCells() {
    Image img(256, 64);
    const uint32_t tints[] = {0x2a6acc, 0x20a070, 0xb03040, 0x606070};
    for (int i = 0; i < 4; ++i) {
        const float ox = i * 64.0f;
        // Only the first three cells get a symbol; the fourth gets just its panel.
        Glass(img, ox + 2, 2, 60, 60, 10, Hex(tints[i]), 0.92f, kRim);
        if (i == 0)
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    img.RoundRect(ox + 12 + c * 14, 14 + r * 9, 12, 7, 2, Hex(0xffd040));
        if (i == 1)
            for (int k = 0; k < 3; ++k)
                img.Polygon({ox + 20 + k * 10, 16, ox + 30 + k * 10, 26, ox + 20 + k * 10, 36},
                            Hex(0xc0ffe0));
        if (i == 2) Robot(img, ox, 0);
    }
    return img;
}

void Robot(Image& img, float ox, float oy) {
    img.RoundRect(ox + 18, oy + 24, 28, 22, 5, Hex(0xffe0e0));
    img.RoundRect(ox + 24, oy + 10, 16, 14, 4, Hex(0xffe0e0));
    img.Disc(ox + 29, oy + 17, 2, Hex(0xb03040));
    img.Disc(ox + 35, oy + 17, 2, Hex(0xb03040));
}

Image BonusProgress() {
    Image img(16, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 16; ++x) {
            const float v = 1 - y / 63.0f;  // v = 0 at the bottom
            Rgba c = Mix(Hex(0xff5040), Hex(0x50ff80), v);
            c = Mix(c, Hex(0xffffff), x < 6 ? 0.3f : 0);
            img.Set(x, y, c);
        }
    return img;
}

Image BonusFrame() {
    Image img(128, 64);
    img.RoundRect(0, 0, 128, 64, 10, Rgba{kRim.r, kRim.g, kRim.b, 1});
    Image hole(128, 64);
    hole.RoundRect(3, 3, 122, 58, 8, Rgba{1, 1, 1, 1});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const float k = hole.Get(x, y).a;
            Rgba c = img.Get(x, y);
            // The alpha is multiplied by one minus the hole's coverage, cutting the inside out of
            // the frame. This leaves a ring about 3 px wide.
            c.a *= 1 - k;
            img.Set(x, y, c);
        }
    // A divider at x = 64 splits the frame into two halves.
    img.FillRect(64, 6, 2, 52, Rgba{kRim.r, kRim.g, kRim.b, 0.7f});
    return img;
}

Image Lock() {
    Image img(64, 64);
    // The translucent black fill dims whatever the lock is drawn over.
    img.FillRect(0, 0, 64, 64, Rgba{0, 0, 0, 0.55f});
    img.Ring(32, 26, 10, 5, Hex(0xc8d0e0));
    img.RoundRect(16, 28, 32, 24, 4, Hex(0xffc030));
    img.Disc(32, 38, 3.5f, Hex(0x402000));
    img.FillRect(31, 38, 3, 8, Hex(0x402000));
    return img;
}

Image Life() {
    Image img(64, 64);
    img.Glow(32, 32, 30, Rgba{1, 0.3f, 0.5f, 0.8f}, 2);
    img.Disc(23, 26, 11, Hex(0xff3060));
    img.Disc(41, 26, 11, Hex(0xff3060));
    img.Polygon({13, 30, 51, 30, 32, 52}, Hex(0xff3060));
    img.Disc(21, 22, 4, Rgba{1, 1, 1, 0.6f});
    return img;
}

// 4 x 4 sparkle burst frames for the extra-life effect.
Image LifeEffect() {
    Image img(256, 256);
    for (int f = 0; f < 16; ++f) {
        // t runs from 0 at frame 0 to 1 at frame 15, so the last frame has all alphas at 0.
        const float ox = (f % 4) * 64.0f + 32, oy = (f / 4) * 64.0f + 32, t = f / 15.0f;
        const float r = 6 + 24 * t;
        for (int k = 0; k < 8; ++k) {
            // Eight sparks spaced 45 degrees apart move outwards from radius 6 to 30, turning by t
            // radians as they go.
            const float a = k * float(M_PI) / 4 + t;
            img.Glow(ox + std::cos(a) * r, oy + std::sin(a) * r, 6, Rgba{1, 0.8f, 0.9f, 1 - t}, 1.5f);
        }
        img.Glow(ox, oy, 20 * (1 - t) + 2, Rgba{1, 1, 1, 1 - t}, 2);
    }
    return img;
}

// The system sheet, loaded before the loading queue for the loading screen
// and the debug windows. Quarters of the picture (u, v from the top left):
// panel frame (0-0.5, 0-0.5); button normal and pushed (0.5-1, 0-0.25);
// edit field (0.5-1, 0.25-0.375); selection (0.5-1, 0.375-0.5); progress
// fill (0-0.5, 0.5-0.625); slider track (0-0.5, 0.625-0.75); check box off
// and on (0.5-1, 0.5-0.75); slider thumb (0.5-0.625, 0.75-0.875).
Image SystemSheet() {
    // The paste positions must match the UV layout above. Moving a piece breaks every reader of
    // that layout.
    Image img(256, 256);
    img.Paste(Panel(), 0, 0);
    // The 256 px button is squeezed into 128 px, so each state becomes 64 px wide.
    img.PasteScaled(Button(), 128, 0, 128, 64);
    img.PasteScaled(Field(Hex(0x050c1c), 0.85f, Hex(0x3a8ac0)), 128, 64, 128, 32);
    img.PasteScaled(Field(Hex(0x1a6ab0), 0.6f, Hex(0x9ae8ff)), 128, 96, 128, 32);
    // The 16 px fill is stretched to 32 px tall.
    img.PasteScaled(ProgressFill(), 0, 128, 128, 32);
    img.Paste(SliderTrack(), 0, 160);
    img.Paste(CheckBox(), 128, 128);
    img.Paste(SliderThumb(), 128, 192);
    return img;
}

}  // namespace

void MakeGui(Output& out) {
    // The system sheet is written first under its own directory. Most of its pieces are also
    // written separately below.
    out.Png("texture/system/gui_system.png", SystemSheet());
    const std::string dir = "texture/gui/";
    out.Png(dir + "cursor_pointer.png", Cursor(false));
    out.Png(dir + "cursor_hand.png", Cursor(true));
    out.Png(dir + "icon_error.png", Icon(Hex(0xe03040), "x"));
    out.Png(dir + "icon_warning.png", Warning());
    out.Png(dir + "icon_info.png", Icon(Hex(0x2a8cff), "i"));
    out.Png(dir + "icon_kx2.png", Icon(Hex(0xa040ff), "K"));
    out.Png(dir + "icon_head.png", Head());
    out.Png(dir + "ilist_levels.png", LevelCells());
    // Written as plain RGB because every pixel of this gradient is drawn from opaque colours.
    out.Png(dir + "blist_progress.png", BonusProgress(), tools::PngKind::Rgb);
    out.Png(dir + "blist_frame.png", BonusFrame());
    out.Png(dir + "gui_panel.png", Panel());
    out.Png(dir + "gui_button.png", Button());
    out.Png(dir + "gui_checkbox.png", CheckBox());
    out.Png(dir + "gui_slider.png", SliderTrack());
    out.Png(dir + "gui_slider_thumb.png", SliderThumb());
    out.Png(dir + "gui_edit.png", Field(Hex(0x050c1c), 0.85f, Hex(0x3a8ac0)));
    out.Png(dir + "gui_selection.png", Field(Hex(0x1a6ab0), 0.6f, Hex(0x9ae8ff)));
    out.Png(dir + "gui_progress.png", ProgressFill(), tools::PngKind::Rgb);
    out.Png(dir + "gui_lock.png", Lock());
    out.Png(dir + "gui_life.png", Life());
    out.Png(dir + "gui_life_effect.png", LifeEffect());
    // Tells the output that the life-effect sheet is a 4 x 4 grid, matching the frame layout of
    // LifeEffect.
    out.Frames(dir + "gui_life_effect.png", 4, 4);
}

}  // namespace texgen
