// Pictures in memory and the image files they come from.
//
// An image is a pixel kind, a size and one byte array per mipmap level. Rows
// are stored bottom-up (row 0 is the bottom of the picture, as textures
// sample it), whatever the file's own order. Compressed kinds
// (DXT1/3/5) keep 4 x 4 blocks, block row 0 at the bottom, each block turned
// upside down; a level holds exactly its blocks (RowSize is a block row).
//
// The readers open their files through cFile, so entries of ZIP archives read
// like files on disk. They take untrusted bytes: a damaged, short or absurdly
// sized file gives a result code and a warning, never a crash.
//
//   cImage image;
//   if (ReadImage("{StaticPath}/texture/gui/frame.png", &image) == e_ImageOk) ...
//   WritePNG(image, "{AppPath}/shot/vok00.png");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/filename.h"

namespace vok {

// One entry of the pixel kind table (kinds as the render device numbers
// them: 0 none, 1 L8, 2 L8A8, 3 R5G6B5, 4 RGB, 5 RGBX, 6 RGBA, 7-9 DXT1/3/5).
struct sPixelKind {
    int kind = 0;
    int flags = 0;  // e_PixelFlagCompressed
    int bytes = 0;  // per pixel, or per 4 x 4 block for the compressed kinds
    int channels = 0;
    int alpha = 0;  // 0 or 1
};
enum : int { e_PixelFlagCompressed = 1 };

// The table entry of a kind; kinds outside 0..9 read as kind 0.
const sPixelKind& GetPixelKind(int kind);

// Results of the readers, ReadImage and WritePNG.
enum : int {
    e_ImageOk = 0,
    e_ImageCantOpen = 2,      // the file cannot be opened (WritePNG: wrong image)
    e_ImageUnknown = 3,       // unknown format or signature, or an image WritePNG can't store
    e_ImageDecodeFailed = 4,  // decoder failure, damaged or short file, no image given
    e_ImageUnsupported = 5,   // unsupported variant (WritePNG: the file can't be created)
};

// Largest side the readers accept; bigger headers are damaged files.
constexpr unsigned kMaxImageSide = 16384;

class cImage {
public:
    // Level count 0 means 1; more than 1 is capped at the full chain. A zero
    // side gives an image without levels.
    void Create(int levels, int kind, unsigned width, unsigned height);
    void Clear();

    // Swaps the first and third byte of every pixel (kinds 4 to 6 only).
    void SwapRedBlue();
    // Kind 4 becomes kind 5 with 255 in the fourth byte.
    void ExpandToFourBytes();
    // Turns every compressed block upside down in place (the reader's
    // bottom-up order); applying it twice restores the blocks.
    void FlipBlocks();
    // A chain of more than one level that stops before 1 x 1 is completed
    // (uncompressed: 2 x 2 averages) or, for compressed kinds, cut to its
    // first level, so that a mipmapped texture never samples empty levels.
    void CompleteChain();

    const sPixelKind& Kind() const { return m_Kind; }
    unsigned Width() const { return m_Width; }
    unsigned Height() const { return m_Height; }
    int Levels() const { return static_cast<int>(m_Data.size()); }
    bool Compressed() const { return (m_Kind.flags & e_PixelFlagCompressed) != 0; }
    unsigned LevelWidth(int level) const;
    unsigned LevelHeight(int level) const;
    size_t RowSize(int level) const;
    size_t LevelSize(int level) const;
    uint8_t* Data(int level) { return m_Data[static_cast<size_t>(level)].data(); }
    const uint8_t* Data(int level) const { return m_Data[static_cast<size_t>(level)].data(); }
    bool Empty() const { return m_Data.empty(); }

private:
    sPixelKind m_Kind;
    unsigned m_Width = 0, m_Height = 0;
    std::vector<std::vector<uint8_t>> m_Data;
};

// Picks the reader by the path's extension (png, jpg, bmp, dds).
int ReadImage(const filename& path, cImage* image);
int ReadPNG(const filename& path, cImage* image);
int ReadJPEG(const filename& path, cImage* image);
int ReadBMP(const filename& path, cImage* image);
int ReadDDS(const filename& path, cImage* image);

// Writes level 0 of a kind 1, 2, 4 or 6 image as a top-down PNG file.
int WritePNG(const cImage& image, const filename& path);

}  // namespace vok
