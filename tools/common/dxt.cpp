// A small DXT block compressor: end points from the block's colour range
// along its main diagonal, then each pixel takes the nearest palette entry.
// Quality is modest but good enough for soft effect pictures.
#include <algorithm>
#include <cstring>

#include "tools/common/image.h"

namespace tools {

namespace {

// Rounds each channel to 5, 6 and 5 bits: r = 255 gives (7905 + 127) / 255 = 31.
uint16_t To565(int r, int g, int b) {
    return uint16_t(((r * 31 + 127) / 255) << 11 | ((g * 63 + 127) / 255) << 5 | ((b * 31 + 127) / 255));
}

// Expands back to 8 bits by repeating the top bits in the low ones, so 31 becomes 248 | 7 = 255
// and 0 stays 0.
void From565(uint16_t c, int rgb[3]) {
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 2) | (g >> 4);
    rgb[2] = (b << 3) | (b >> 2);
}

// Squared distance with green weighted most and blue least, so errors in green count more toward
// choosing a palette entry.
int Dist2(const int a[3], const uint8_t* p) {
    const int dr = a[0] - p[0], dg = a[1] - p[1], db = a[2] - p[2];
    return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

// Colour part shared by DXT1 and DXT5 (always four-colour mode).
void EncodeColour(const uint8_t px[64], uint8_t out[8]) {
    // lo and hi start at opposite extremes so the first pixel sets both; they give the corners of
    // the block's colour box.
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], int(px[i * 4 + c]));
            hi[c] = std::max(hi[c], int(px[i * 4 + c]));
        }
    // Pull the ends in slightly: the box corners usually overshoot.
    for (int c = 0; c < 3; ++c) {
        // Example: a channel ranging 0..160 has inset 10 and becomes 10..150.
        const int inset = (hi[c] - lo[c]) / 16;
        lo[c] += inset;
        hi[c] -= inset;
    }
    uint16_t c0 = To565(hi[0], hi[1], hi[2]), c1 = To565(lo[0], lo[1], lo[2]);
    // Keeping c0 >= c1 selects the four-colour mode in readers; when they are equal, every index
    // is left at 0, which still decodes as the opaque colour c0.
    if (c0 < c1) std::swap(c0, c1);
    out[0] = uint8_t(c0);
    out[1] = uint8_t(c0 >> 8);
    out[2] = uint8_t(c1);
    out[3] = uint8_t(c1 >> 8);
    int pal[4][3];
    From565(c0, pal[0]);
    From565(c1, pal[1]);
    for (int c = 0; c < 3; ++c) {
        pal[2][c] = (2 * pal[0][c] + pal[1][c]) / 3;
        pal[3][c] = (pal[0][c] + 2 * pal[1][c]) / 3;
    }
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0;
        if (c0 != c1) {
            int bestD = Dist2(pal[0], px + i * 4);
            for (int k = 1; k < 4; ++k) {
                const int d = Dist2(pal[k], px + i * 4);
                if (d < bestD) {
                    bestD = d;
                    best = k;
                }
            }
        }
        // Two bits per pixel, pixel 0 in the lowest bits; the 32 bits are stored little-endian in
        // bytes 4..7.
        bits |= uint32_t(best) << (2 * i);
    }
    for (int k = 0; k < 4; ++k) out[4 + k] = uint8_t(bits >> (8 * k));
}

}  // namespace

void EncodeDxt1Block(const uint8_t px[64], uint8_t out[8]) { EncodeColour(px, out); }

void EncodeDxt5Block(const uint8_t px[64], uint8_t out[16]) {
    int lo = 255, hi = 0;
    for (int i = 0; i < 16; ++i) {
        lo = std::min(lo, int(px[i * 4 + 3]));
        hi = std::max(hi, int(px[i * 4 + 3]));
    }
    out[0] = uint8_t(hi);
    out[1] = uint8_t(lo);
    // hi is stored first so that hi > lo selects the eight-value alpha mode; pal holds the two
    // ends and six steps between them, so with hi = 255 and lo = 0, pal[2] = 6*255/7 = 218.
    int pal[8] = {hi, lo};
    for (int k = 1; k < 7; ++k) pal[k + 1] = ((7 - k) * hi + k * lo) / 7;
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0, bestD = 1 << 30;
        // A block with a single alpha value skips the search and leaves every index at 0, which
        // gives hi.
        for (int k = 0; k < 8 && hi != lo; ++k) {
            const int d = std::abs(pal[k] - int(px[i * 4 + 3]));
            if (d < bestD) {
                bestD = d;
                best = k;
            }
        }
        // Three bits per pixel make 48 bits, stored little-endian in bytes 2..7.
        bits |= uint64_t(best) << (3 * i);
    }
    for (int k = 0; k < 6; ++k) out[2 + k] = uint8_t(bits >> (8 * k));
    // The colour half comes after the 8 alpha bytes and always uses four-colour mode.
    EncodeColour(px, out + 8);
}

void DecodeDxt1Block(const uint8_t in[8], uint8_t px[64]) {
    const uint16_t c0 = uint16_t(in[0] | in[1] << 8), c1 = uint16_t(in[2] | in[3] << 8);
    int pal[4][3];
    From565(c0, pal[0]);
    From565(c1, pal[1]);
    for (int c = 0; c < 3; ++c) {
        // Unlike the encoder, the decoder handles both modes: c0 <= c1 means three colours plus
        // index 3 as transparent black.
        if (c0 > c1) {
            pal[2][c] = (2 * pal[0][c] + pal[1][c]) / 3;
            pal[3][c] = (pal[0][c] + 2 * pal[1][c]) / 3;
        } else {
            pal[2][c] = (pal[0][c] + pal[1][c]) / 2;
            pal[3][c] = 0;
        }
    }
    const uint32_t bits = uint32_t(in[4] | in[5] << 8 | in[6] << 16 | uint32_t(in[7]) << 24);
    for (int i = 0; i < 16; ++i) {
        const int k = (bits >> (2 * i)) & 3;
        for (int c = 0; c < 3; ++c) px[i * 4 + c] = uint8_t(pal[k][c]);
        px[i * 4 + 3] = (c0 <= c1 && k == 3) ? 0 : 255;
    }
}

}  // namespace tools
