// The BMP and DDS readers: plain little-endian headers read by hand.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/render/image.h"

namespace vok {

namespace {

const char* const kSender = "Data Manager";

// Assembles four bytes as a little-endian value; the top byte is widened to uint32_t before the
// 24-bit shift so a byte of 0x80 or more cannot overflow a signed int. For example, bytes 28 00 00
// 00 give 40.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// True only when cFile reports the whole size as read, so a file that ends early gives false
// rather than a partly filled buffer.
bool ReadExactly(cFile& file, void* buffer, size_t size) { return file.Read(size, 1, buffer) == size; }

// Takes 64-bit values so that signed BMP sizes and unsigned DDS sizes compare without wrapping:
// zero, negative or larger than kMaxImageSide on either side is refused.
bool SaneSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// Logs the reason and returns e_ImageDecodeFailed, so a reader can return its result directly.
int Damaged(const filename& path, const char* what) {
    LogWarning(kSender, "Invalid image file %s: %s\n", path.c_str(), what);
    return e_ImageDecodeFailed;
}

// Swaps the first and third byte of every pixel of a row.
void SwapRow(uint8_t* row, size_t pixels, size_t bytes) {
    // Swaps bytes 0 and 2 of each pixel, turning the file's BGR order into RGB. With bytes = 4,
    // the fourth byte stays where it is.
    for (size_t i = 0; i < pixels; ++i) std::swap(row[i * bytes], row[i * bytes + 2]);
}

}  // namespace

int ReadBMP(const filename& path, cImage* image) {
    if (!image) return e_ImageDecodeFailed;
    cFile file;
    if (file.Open(path, "rb") != 0) return e_ImageCantOpen;
    // The 54 bytes are BMP's 14-byte file header followed by the 40-byte info header; the fields
    // below are read at their standard offsets.
    uint8_t header[54];
    if (!ReadExactly(file, header, sizeof header) || header[0] != 'B' || header[1] != 'M')
        return e_ImageUnknown;
    const int32_t width = static_cast<int32_t>(U32(header + 18));
    const int32_t height = static_cast<int32_t>(U32(header + 22));
    const int bits = U16(header + 28);
    // Only the 40-byte info header, one plane, 24 or 32 bits and compression 0 are taken; anything
    // else counts as an unknown format, not a damaged file.
    if (U32(header + 14) != 40 || U16(header + 26) != 1 || (bits != 24 && bits != 32) ||
        U32(header + 30) != 0)
        return e_ImageUnknown;
    // Negated in 64 bits so that even the most negative int32 height cannot overflow. For example,
    // height -100 gives 100 rows stored top-down.
    const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    if (!SaneSize(width, rows)) return Damaged(path, "picture size out of range");
    // One level, kind 6 for 32-bit pixels and 4 for 24-bit, sized only after the range check so no
    // oversized storage is requested.
    image->Create(1, bits == 32 ? 6 : 4, static_cast<unsigned>(width), static_cast<unsigned>(rows));
    // Rows follow the headers without padding. The image keeps the bottom
    // row first: a top-down file (negative height) fills it from the end.
    const size_t rowSize = image->RowSize(0);
    for (int64_t r = 0; r < rows; ++r) {
        // For example, rows = 3 and height = -3 send file row 0 to image row 2; a positive height
        // keeps rows in place.
        const int64_t target = height < 0 ? rows - 1 - r : r;
        uint8_t* row = image->Data(0) + static_cast<size_t>(target) * rowSize;
        if (!ReadExactly(file, row, rowSize)) {
            // Clearing drops the half-filled picture so the caller never sees partial pixels.
            image->Clear();
            return Damaged(path, "file ends inside the pixels");
        }
        SwapRow(row, static_cast<size_t>(width), static_cast<size_t>(bits / 8));
    }
    return e_ImageOk;
}

namespace {

// Fields of the 124-byte DDS header (offsets after the "DDS " magic).
struct sDdsHeader {
    uint32_t flags, height, width, mipmaps;
    uint32_t pfFlags, fourCC, bits, alphaMask;
    uint32_t caps2;
};

// A set caps2 bit marks a cube map; these are refused as unsupported before any storage is made.
constexpr uint32_t kDdsCubeMap = 0x200;

// Each field is a little-endian 32-bit value at its offset in the header block, so h must point to
// at least 112 readable bytes.
sDdsHeader ParseDds(const uint8_t* h) {
    sDdsHeader d;
    d.flags = U32(h + 4);
    d.height = U32(h + 8);
    d.width = U32(h + 12);
    d.mipmaps = U32(h + 24);
    d.pfFlags = U32(h + 76);
    d.fourCC = U32(h + 80);
    d.bits = U32(h + 84);
    d.alphaMask = U32(h + 100);
    d.caps2 = U32(h + 108);
    return d;
}

// Packs the first character into the lowest byte, matching how U32 reads four header bytes, so
// FourCC('D','X','T','1') equals U32 of the bytes "DXT1".
constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b) << 8 | static_cast<uint32_t>(c) << 16 |
           static_cast<uint32_t>(d) << 24;
}

// Pixel kind of the header; 0 for a variant the engine does not take.
int DdsKind(const sDdsHeader& d) {
    // The fourCC wins over the bit count. Uncompressed 16-bit data needs alpha mask 0xFF00 or is
    // refused, and 32-bit data gives 6 with mask 0xFF000000 and 5 otherwise.
    if (d.fourCC == FourCC('D', 'X', 'T', '1')) return 7;
    if (d.fourCC == FourCC('D', 'X', 'T', '3')) return 8;
    if (d.fourCC == FourCC('D', 'X', 'T', '5')) return 9;
    switch (d.bits) {
        case 8:
            return 1;
        case 16:
            return d.alphaMask == 0xFF00 ? 2 : 0;
        case 24:
            return 4;
        case 32:
            return d.alphaMask == 0xFF000000u ? 6 : 5;
        default:
            return 0;
    }
}

// Rows (block rows for compressed kinds) come top-down in the file and are
// stored bottom-up.
bool ReadDdsLevel(cFile& file, cImage& image, int level) {
    const size_t rowSize = image.RowSize(level);
    // For compressed kinds this counts block rows, since RowSize then covers a row of blocks.
    const size_t rows = image.LevelSize(level) / rowSize;
    const int bytes = image.Kind().bytes;
    for (size_t r = 0; r < rows; ++r) {
        uint8_t* row = image.Data(level) + (rows - 1 - r) * rowSize;
        if (!ReadExactly(file, row, rowSize)) return false;
        // Only uncompressed 3- and 4-byte pixels are reordered; 1- and 2-byte pixels and
        // compressed blocks are copied as they are.
        if (!image.Compressed() && (bytes == 3 || bytes == 4)) SwapRow(row, image.LevelWidth(level), bytes);
    }
    return true;
}

}  // namespace

int ReadDDS(const filename& path, cImage* image) {
    if (!image) return e_ImageDecodeFailed;
    cFile file;
    if (file.Open(path, "rb") != 0) return e_ImageCantOpen;
    uint8_t magic[4];
    if (!ReadExactly(file, magic, 4) || std::memcmp(magic, "DDS ", 4) != 0) return e_ImageUnknown;
    uint8_t header[124];
    if (!ReadExactly(file, header, sizeof header)) return Damaged(path, "short header");
    const sDdsHeader d = ParseDds(header);
    if (d.caps2 & kDdsCubeMap) return e_ImageUnsupported;
    const int kind = DdsKind(d);
    if (kind == 0) return e_ImageUnsupported;
    if (!SaneSize(d.width, d.height)) return Damaged(path, "picture size out of range");
    // A mipmap count of 0 still means one level, and counts above 32 are cut to 32; for example,
    // 40 gives 32 levels.
    image->Create(d.mipmaps == 0 ? 1 : static_cast<int>(std::min<uint32_t>(d.mipmaps, 32)), kind, d.width,
                  d.height);
    // Levels follow each other in the file from the largest down, so they are read in order; any
    // short level clears the whole image.
    for (int level = 0; level < image->Levels(); ++level)
        if (!ReadDdsLevel(file, *image, level)) {
            image->Clear();
            return Damaged(path, "file ends inside the pixels");
        }
    // Runs once, after every level is in place, and only on success.
    image->FlipBlocks();
    return e_ImageOk;
}

}  // namespace vok
