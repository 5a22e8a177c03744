// Images: the pixel kind table, level layout and the in-place conversions.
#include "engine/render/image.h"

#include <algorithm>
#include <utility>

#include "engine/files/filename.h"

namespace vok {

const sPixelKind& GetPixelKind(int kind) {
    // The fields are kind, flags, bytes, channels and alpha; DXT1 counts 8 bytes per 4 x 4 block,
    // and DXT3 and DXT5 count 16.
    static const sPixelKind kTable[] = {
        {0, 0, 0, 0, 0},
        {1, 0, 1, 1, 0},
        {2, 0, 2, 2, 1},
        {3, 0, 2, 3, 0},
        {4, 0, 3, 3, 0},
        {5, 0, 4, 4, 0},
        {6, 0, 4, 4, 1},
        {7, e_PixelFlagCompressed, 8, 3, 0},
        {8, e_PixelFlagCompressed, 16, 4, 1},
        {9, e_PixelFlagCompressed, 16, 4, 1},
    };
    return kind >= 0 && kind <= 9 ? kTable[kind] : kTable[0];
}

namespace {

int FullChain(unsigned width, unsigned height) {
    int levels = 1;
    // This counts levels down to 1 x 1 along the longer side: 256 x 64 halves 256 eight times,
    // giving 9 levels.
    for (unsigned s = std::max(width, height); s > 1; s >>= 1) ++levels;
    return levels;
}

}  // namespace

void cImage::Create(int levels, int kind, unsigned width, unsigned height) {
    Clear();
    m_Kind = GetPixelKind(kind);
    m_Width = width;
    m_Height = height;
    // A zero side keeps the kind and size but allocates no level arrays.
    if (width == 0 || height == 0) return;
    if (levels <= 0) levels = 1;
    levels = std::min(levels, FullChain(width, height));
    m_Data.resize(static_cast<size_t>(levels));
    for (int i = 0; i < levels; ++i) m_Data[static_cast<size_t>(i)].assign(LevelSize(i), 0);
}

void cImage::Clear() {
    m_Data.clear();
    m_Kind = GetPixelKind(0);
    m_Width = m_Height = 0;
}

// The shift can reach 0, so each side is held at 1 or more: a 256 x 64 image has a level 7 of 2 x
// 1.
unsigned cImage::LevelWidth(int level) const { return std::max(1u, m_Width >> level); }
unsigned cImage::LevelHeight(int level) const { return std::max(1u, m_Height >> level); }
// Compressed levels hold exactly their 4 x 4 blocks.
size_t cImage::RowSize(int level) const {
    const unsigned w = LevelWidth(level);
    // Example: DXT5 at width 10 takes (10 + 3) / 4 = 3 blocks of 16 bytes, a row of 48 bytes.
    return static_cast<size_t>(m_Kind.bytes) * (Compressed() ? (w + 3) / 4 : w);
}
size_t cImage::LevelSize(int level) const {
    const unsigned h = LevelHeight(level);
    return RowSize(level) * (Compressed() ? (h + 3) / 4 : h);
}

void cImage::SwapRedBlue() {
    if (m_Kind.kind < 4 || m_Kind.kind > 6) return;
    const size_t step = static_cast<size_t>(m_Kind.bytes);
    // The step is one whole pixel, 3 bytes for kind 4 and 4 for kinds 5 and 6; the i + 2 bound
    // keeps the swap inside the level.
    for (auto& level : m_Data)
        for (size_t i = 0; i + 2 < level.size(); i += step) std::swap(level[i], level[i + 2]);
}

void cImage::ExpandToFourBytes() {
    if (m_Kind.kind != 4) return;
    for (auto& level : m_Data) {
        std::vector<uint8_t> out(level.size() / 3 * 4);
        for (size_t p = 0, q = 0; p + 2 < level.size(); p += 3, q += 4) {
            out[q] = level[p];
            out[q + 1] = level[p + 1];
            out[q + 2] = level[p + 2];
            out[q + 3] = 255;
        }
        level.swap(out);
    }
    m_Kind = GetPixelKind(5);
}

namespace {

// The four rows of 2-bit colour indices (the last 4 bytes of a colour block).
void FlipColorRows(uint8_t* b) {
    // A DXT1 colour block holds two 16-bit end-point colours, then one index byte per row;
    // swapping rows 0 with 3 and 1 with 2 turns the block upside down.
    std::swap(b[4], b[7]);
    std::swap(b[5], b[6]);
}

// DXT3: four rows of 16-bit explicit alpha.
void FlipExplicitAlpha(uint8_t* b) {
    // Each alpha row is two bytes, so bytes 0-1 trade places with 6-7 and 2-3 with 4-5.
    std::swap(b[0], b[6]);
    std::swap(b[1], b[7]);
    std::swap(b[2], b[4]);
    std::swap(b[3], b[5]);
}

// DXT5: two reference alphas, then 48 bits of 3-bit indices, 12 bits a row.
void FlipInterpolatedAlpha(uint8_t* b) {
    uint64_t bits = 0;
    // Bytes 2 to 7 are read little-endian into 48 bits; row r's 12 bits move to row 3 - r, and the
    // reference alphas in bytes 0 and 1 stay put.
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(b[2 + i]) << (8 * i);
    uint64_t flipped = 0;
    for (int row = 0; row < 4; ++row) flipped |= ((bits >> (12 * row)) & 0xFFF) << (12 * (3 - row));
    for (int i = 0; i < 6; ++i) b[2 + i] = static_cast<uint8_t>(flipped >> (8 * i));
}

}  // namespace

void cImage::FlipBlocks() {
    if (!Compressed()) return;
    for (int level = 0; level < Levels(); ++level) {
        const size_t blocks = LevelSize(level) / static_cast<size_t>(m_Kind.bytes);
        uint8_t* data = Data(level);
        for (size_t i = 0; i < blocks; ++i) {
            uint8_t* b = data + i * static_cast<size_t>(m_Kind.bytes);
            // DXT1 blocks are colour only; DXT3 and DXT5 hold 8 alpha bytes before their colour
            // half.
            if (m_Kind.kind == 7) {
                FlipColorRows(b);
                continue;
            }
            if (m_Kind.kind == 8)
                FlipExplicitAlpha(b);
            else
                FlipInterpolatedAlpha(b);
            FlipColorRows(b + 8);
        }
    }
}

namespace {

// One level from the one above it: each pixel the average of up to 2 x 2.
void Downsample(const uint8_t* src, unsigned sw, unsigned sh, uint8_t* dst, unsigned dw, unsigned dh,
                int bytes) {
    for (unsigned y = 0; y < dh; ++y)
        for (unsigned x = 0; x < dw; ++x)
            for (int c = 0; c < bytes; ++c) {
                // Indices clamp to the last column and row, so a 1-pixel-wide source uses its
                // single column twice.
                const unsigned x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
                const unsigned y0 = std::min(2 * y, sh - 1), y1 = std::min(2 * y + 1, sh - 1);
                auto at = [&](unsigned px, unsigned py) {
                    return src[(static_cast<size_t>(py) * sw + px) * bytes + c];
                };
                const unsigned sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                // This is a rounded average: 1, 2, 2 and 2 sum to 7 and give (7 + 2) / 4 = 2.
                dst[(static_cast<size_t>(y) * dw + x) * bytes + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
}

}  // namespace

void cImage::CompleteChain() {
    const int full = FullChain(m_Width, m_Height);
    // A single level needs no chain, and a full one has nothing left to add.
    if (Levels() <= 1 || Levels() >= full) return;
    if (Compressed()) {
        // Compressed blocks are not averaged here, so the partial chain is cut back to level 0.
        m_Data.resize(1);
        return;
    }
    for (int level = Levels(); level < full; ++level) {
        // Each new level is sized and then filled from the one just above it, so levels must be
        // made in increasing order.
        m_Data.emplace_back(LevelSize(level));
        Downsample(Data(level - 1), LevelWidth(level - 1), LevelHeight(level - 1), Data(level),
                   LevelWidth(level), LevelHeight(level), m_Kind.bytes);
    }
}

int ReadImage(const filename& path, cImage* image) {
    // A null image fails before the path is looked at; any other extension gives e_ImageUnknown.
    if (!image) return e_ImageDecodeFailed;
    const std::string& ext = path.ext();
    if (ext == "png") return ReadPNG(path, image);
    if (ext == "jpg") return ReadJPEG(path, image);
    if (ext == "bmp") return ReadBMP(path, image);
    if (ext == "dds") return ReadDDS(path, image);
    return e_ImageUnknown;
}

}  // namespace vok
