/*
 * Implements the RGBA canvas: pixels are stored as bytes in m_Px, four per pixel in rows from the
 * top, and most access goes through Get and Set. Those two convert to and from floats in 0..1,
 * clamp on write, and ignore or return transparent black outside the canvas. Blend and Add are
 * built on Get/Set. Each shape routine scans a padded bounding box and works out a coverage for
 * every pixel, from a signed distance or from supersampling, which it passes to Blend. Resized
 * chooses a box filter or bilinear sampling from the scale factors, and Paste copies raw bytes
 * without blending.
 */
#include "tools/common/image.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

// Clamps to 0..1 and rounds to nearest, so 0.5 becomes 128 and values outside the range saturate
// instead of wrapping.
uint8_t ToByte(float v) {
    const float c = std::min(1.0f, std::max(0.0f, v));
    return static_cast<uint8_t>(std::lround(c * 255.0f));
}

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Coverage of a pixel by a shape whose signed distance (negative inside) is d.
float Coverage(float d) { return Clamp01(0.5f - d); }

}  // namespace

Rgba Mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Scale(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Rgba Hex(uint32_t rgb, float a) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// Allocates w*h*4 bytes and writes every pixel through Set, so the fill colour is clamped like any
// other write; the default fill is transparent black.
Image::Image(int w, int h, const Rgba& fill) : m_W(w), m_H(h), m_Px(size_t(w) * h * 4) { Fill(fill); }

Rgba Image::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_W || y >= m_H) return {0, 0, 0, 0};
    const uint8_t* p = &m_Px[(size_t(y) * m_W + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Rgba Image::GetWrapped(int x, int y) const {
    // C++ % keeps the sign of x, so negatives are shifted up by one period: x = -1 with width 8
    // gives -1 % 8 = -1, then 7.
    x %= m_W;
    y %= m_H;
    return Get(x < 0 ? x + m_W : x, y < 0 ? y + m_H : y);
}

void Image::Set(int x, int y, const Rgba& c) {
    if (x < 0 || y < 0 || x >= m_W || y >= m_H) return;
    uint8_t* p = &m_Px[(size_t(y) * m_W + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

// Source-over on straight (not premultiplied) colour: the weighted colours are summed and divided
// by the result alpha oa to return to straight form. Example: c at alpha 0.5 over an opaque pixel
// gives oa = 0.5 + 1*0.5 = 1 and an even mix of the two colours.
void Image::Blend(int x, int y, const Rgba& c, float k) {
    if (x < 0 || y < 0 || x >= m_W || y >= m_H) return;
    const float a = Clamp01(c.a * k);
    if (a <= 0) return;
    const Rgba d = Get(x, y);
    const float oa = a + d.a * (1 - a);
    Rgba o{0, 0, 0, oa};
    // A fully transparent result keeps black colour rather than dividing by zero.
    if (oa > 0) {
        o.r = (c.r * a + d.r * d.a * (1 - a)) / oa;
        o.g = (c.g * a + d.g * d.a * (1 - a)) / oa;
        o.b = (c.b * a + d.b * d.a * (1 - a)) / oa;
    }
    Set(x, y, o);
}

// Brightens by colour times alpha without darkening the destination; colour is clamped by Set, and
// alpha only rises to the larger of the two.
void Image::Add(int x, int y, const Rgba& c, float k) {
    if (x < 0 || y < 0 || x >= m_W || y >= m_H) return;
    const float a = Clamp01(c.a * k);
    const Rgba d = Get(x, y);
    Set(x, y, {d.r + c.r * a, d.g + c.g * a, d.b + c.b * a, std::max(d.a, a)});
}

void Image::Fill(const Rgba& c) {
    for (int y = 0; y < m_H; ++y)
        for (int x = 0; x < m_W; ++x) Set(x, y, c);
}

// Loops are clipped to the canvas first, and each pixel is blended rather than overwritten, so a
// translucent c tints what is already there.
void Image::FillRect(int x, int y, int w, int h, const Rgba& c) {
    for (int j = std::max(0, y); j < std::min(m_H, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(m_W, x + w); ++i) Blend(i, j, c);
}

void Image::Paste(const Image& src, int x, int y) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i) {
            const int dx = x + i, dy = y + j;
            if (dx < 0 || dy < 0 || dx >= m_W || dy >= m_H) continue;
            // Copies all four bytes, alpha included, so transparent source pixels punch through;
            // callers wanting a composite blend first.
            std::copy_n(&src.m_Px[(size_t(j) * src.m_W + i) * 4], 4, &m_Px[(size_t(dy) * m_W + dx) * 4]);
        }
}

void Image::PasteScaled(const Image& src, int x, int y, int w, int h) { Paste(src.Resized(w, h), x, y); }

// Source pixels outside the canvas come back from Get as transparent black, so a crop that runs
// past the edge is padded with transparency.
Image Image::Crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.Set(i, j, Get(x + i, y + j));
    return out;
}

Image Image::Resized(int w, int h) const {
    Image out(w, h);
    // An empty source gives a transparent w by h picture rather than sampling nothing.
    if (Empty()) return out;
    // Box filter when shrinking, bilinear when growing.
    const float sx = float(m_W) / w, sy = float(m_H) / h;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            Rgba acc{0, 0, 0, 0};
            // The box path runs only when both axes shrink or stay the same; any growth on either
            // axis uses bilinear for the whole picture.
            if (sx >= 1 && sy >= 1) {
                const int x0 = int(i * sx), x1 = std::max(x0 + 1, int((i + 1) * sx));
                const int y0 = int(j * sy), y1 = std::max(y0 + 1, int((j + 1) * sy));
                float n = 0;
                for (int yy = y0; yy < y1; ++yy)
                    for (int xx = x0; xx < x1; ++xx) {
                        const Rgba c = Get(xx, yy);
                        // Colour is weighted by alpha so that the colour of fully transparent
                        // pixels does not bleed in; alpha itself is a plain average over the n
                        // source pixels. Example: shrinking 4 pixels to 2, output 0 averages
                        // source 0 and 1.
                        acc.r += c.r * c.a;
                        acc.g += c.g * c.a;
                        acc.b += c.b * c.a;
                        acc.a += c.a;
                        n += 1;
                    }
                if (acc.a > 0) {
                    acc.r /= acc.a;
                    acc.g /= acc.a;
                    acc.b /= acc.a;
                }
                acc.a /= n;
            } else {
                // Samples at pixel centres: when growing 2 to 4, sx = 0.5 and output 0 maps to fx
                // = -0.25, so ix = -1, which the clamp in at() pulls back to column 0.
                const float fx = (i + 0.5f) * sx - 0.5f, fy = (j + 0.5f) * sy - 0.5f;
                const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
                const float tx = fx - ix, ty = fy - iy;
                auto at = [&](int a, int b) {
                    return Get(std::min(m_W - 1, std::max(0, a)), std::min(m_H - 1, std::max(0, b)));
                };
                acc =
                    Mix(Mix(at(ix, iy), at(ix + 1, iy), tx), Mix(at(ix, iy + 1), at(ix + 1, iy + 1), tx), ty);
            }
            out.Set(i, j, acc);
        }
    return out;
}

void Image::Disc(float cx, float cy, float r, const Rgba& c) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            // d is the distance from the pixel centre to the circle edge, negative inside, so
            // coverage falls from 1 to 0 across one pixel at the rim.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
            Blend(x, y, c, Coverage(d));
        }
}

void Image::Ring(float cx, float cy, float r, float width, const Rgba& c) {
    for (int y = int(cy - r - width - 1); y <= int(cy + r + width + 1); ++y)
        for (int x = int(cx - r - width - 1); x <= int(cx + r + width + 1); ++x) {
            // Distance to the circle of radius r, minus half the width, gives a band width pixels
            // wide centred on r.
            const float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r) - width * 0.5f;
            Blend(x, y, c, Coverage(d));
        }
}

void Image::Line(float x0, float y0, float x1, float y1, float width, const Rgba& c) {
    const float minx = std::min(x0, x1) - width - 1, maxx = std::max(x0, x1) + width + 1;
    const float miny = std::min(y0, y1) - width - 1, maxy = std::max(y0, y1) + width + 1;
    // len2 is kept above zero so that a zero-length line becomes a round dot of diameter width
    // instead of a division by zero.
    const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-6f, dx * dx + dy * dy);
    for (int y = int(miny); y <= int(maxy); ++y)
        for (int x = int(minx); x <= int(maxx); ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // t is the projection of the pixel onto the segment, clamped to its ends, so the ends
            // are rounded caps.
            const float t = Clamp01((px * dx + py * dy) / len2);
            const float d = std::hypot(px - t * dx, py - t * dy) - width * 0.5f;
            Blend(x, y, c, Coverage(d));
        }
}

void Image::RoundRect(float x, float y, float w, float h, float radius, const Rgba& c) {
    // hx and hy are the half sizes of the inner box whose rounded outline at distance radius makes
    // the rectangle; d is the usual signed distance to a rounded box.
    const float cx = x + w * 0.5f, cy = y + h * 0.5f, hx = w * 0.5f - radius, hy = h * 0.5f - radius;
    for (int j = int(y) - 1; j <= int(y + h) + 1; ++j)
        for (int i = int(x) - 1; i <= int(x + w) + 1; ++i) {
            const float qx = std::fabs(i + 0.5f - cx) - hx, qy = std::fabs(j + 0.5f - cy) - hy;
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            Blend(i, j, c, Coverage(d));
        }
}

void Image::Polygon(const std::vector<float>& xy, const Rgba& c) {
    const size_t n = xy.size() / 2;
    // Fewer than three points enclose no area, and a trailing odd value in xy is ignored.
    if (n < 3) return;
    float minx = xy[0], maxx = xy[0], miny = xy[1], maxy = xy[1];
    for (size_t k = 0; k < n; ++k) {
        minx = std::min(minx, xy[2 * k]);
        maxx = std::max(maxx, xy[2 * k]);
        miny = std::min(miny, xy[2 * k + 1]);
        maxy = std::max(maxy, xy[2 * k + 1]);
    }
    // 4x4 supersampling of an even-odd fill.
    for (int y = int(miny) - 1; y <= int(maxy) + 1; ++y)
        for (int x = int(minx) - 1; x <= int(maxx) + 1; ++x) {
            int hits = 0;
            for (int s = 0; s < 16; ++s) {
                const float px = x + (s % 4 + 0.5f) / 4, py = y + (s / 4 + 0.5f) / 4;
                bool in = false;
                for (size_t a = 0, b = n - 1; a < n; b = a++) {
                    const float ax = xy[2 * a], ay = xy[2 * a + 1], bx = xy[2 * b], by = xy[2 * b + 1];
                    // Crossing test: each edge that spans the sample's y and lies to its right
                    // toggles in, so overlapping parts of a self-crossing polygon cancel out.
                    if ((ay > py) != (by > py) && px < (bx - ax) * (py - ay) / (by - ay) + ax) in = !in;
                }
                hits += in;
            }
            // hits/16 is the coverage; for example, 8 of 16 samples inside blends c at half
            // strength.
            if (hits) Blend(x, y, c, hits / 16.0f);
        }
}

void Image::Glow(float cx, float cy, float r, const Rgba& c, float power) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            // t runs from 1 at the centre to 0 at distance r; only pixels inside r are touched,
            // each added with weight t^power.
            const float t = 1 - std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (t > 0) Add(x, y, c, std::pow(t, power));
        }
}

}  // namespace tools
