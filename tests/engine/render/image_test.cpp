// Image readers and writer, the texture manager without a device, frame grids.
#include "engine/render/image.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/texture.h"
#include "texture_fixture.h"

namespace vok::test {
namespace {

// Keeps the first n bytes; an n past the end leaves the bytes whole.
cBytes Truncate(cBytes b, size_t n) {
    b.resize(std::min(n, b.size()));
    return b;
}

// Fills n bytes from a fixed-seed linear congruential step, keeping the top byte of each state, so
// every run gets the same bytes.
cBytes Garbage(size_t n) {
    cBytes b(n);
    uint32_t seed = 12345;
    for (auto& c : b) c = static_cast<uint8_t>((seed = seed * 69069 + 1) >> 24);
    return b;
}

// A small RGBA PNG written through the engine.
cBytes SmallPng(const cTempDir& dir, unsigned w, unsigned h) {
    cImage image;
    // Kind 6 at w x h, filled with i x 7 (mod 256) so that neighbouring bytes differ.
    image.Create(1, 6, w, h);
    for (size_t i = 0; i < image.LevelSize(0); ++i) image.Data(0)[i] = static_cast<uint8_t>(i * 7);
    const std::string path = dir / "small_source.png";
    EXPECT_EQ(WritePNG(image, path), e_ImageOk);
    return ReadFileVector(path);
}

// One damaged file: expected is the code that both ReadImage and LoadTexture must return, and
// warns says whether a "Data Manager" log line is required.
struct sReaderCase {
    const char* name;  // file name; the extension picks the reader
    cBytes bytes;
    int expected;
    bool warns;
};

// Damaged and hostile files: every one gives its code, an empty image and
// (for damage the reader detects) a warning; none crashes.
TEST(ImageReaders, DamagedFilesGiveCodesAndNoImage) {
    cTempDir dir;
    const cBytes png = SmallPng(dir, 16, 16);
    const cBytes jpg = ReadFileVector(DataPath("texture/system/gui_console0.jpg"));
    const cBytes dds = ReadFileVector(DataPath("texture/splash/splash_flare.dds"));
    ASSERT_GT(jpg.size(), 1000u);
    ASSERT_GT(dds.size(), 1000u);
    cBytes bmp = MakeBmp(4, 4, 24, cBytes(48, 200), false);
    cBytes hugeBmp = bmp;
    // Offsets 18 and 22 are the BMP header's width and height; 0x40000000 each asks for far more
    // pixels than the 48 bytes that follow.
    Put32(hugeBmp, 18, 0x40000000);
    Put32(hugeBmp, 22, 0x40000000);
    cBytes wrapBmp = bmp;  // width x height x 4 wraps in 32 bits
    // 0x10000 x 0x10000 x 4 = 2^34, which is 0 modulo 2^32.
    Put32(wrapBmp, 18, 0x10000);
    Put32(wrapBmp, 22, 0x10000);
    cBytes bmp16 = bmp;
    // Offset 28 is the bit count; 16 and 48 bits are both refused as unknown, without a warning.
    Put16(bmp16, 28, 16);
    cBytes bmp48 = bmp;
    Put16(bmp48, 28, 48);
    cBytes hugeDds = MakeDdsHeader(0x7FFFFFFF, 0x7FFFFFFF, "DXT5");
    cBytes mipDds = MakeDdsHeader(64, 64, "DXT1", 0, 0, 0xFFFFFFFF);  // claims levels it doesn't hold
    // 8 x 16 x 16 = 2048 bytes is exactly one 64 x 64 DXT1 level (16 x 16 blocks of 8 bytes), so
    // only the first level is present.
    mipDds.resize(mipDds.size() + 8 * 16 * 16);
    cBytes cubeDds = MakeDdsHeader(4, 4, "DXT1", 0, 0, 0, 0x200);
    cBytes oddDds = MakeDdsHeader(4, 4, nullptr, 16, 0x8000);
    cBytes pngBadSize = png;  // IHDR width patched (its CRC then fails too)
    // Offset 16 is the IHDR width: 8 signature bytes, then the chunk's 4-byte length and its
    // 4-byte type.
    Put32(pngBadSize, 16, 0xFFFFFF7F);
    cBytes jpgHeaderOnly = Truncate(jpg, 200);

    // Garbage under .png, .bmp or .dds is expected as unknown, but garbage under .jpg, and an
    // empty .jpg, is a decode failure with a warning; PNG bytes named .tga are unknown.
    std::vector<sReaderCase> cases = {
        {"trunc_sig.png", Truncate(png, 5), e_ImageUnknown, true},
        {"trunc_head.png", Truncate(png, 30), e_ImageDecodeFailed, true},
        {"trunc_data.png", Truncate(png, png.size() - 20), e_ImageDecodeFailed, true},
        {"size.png", pngBadSize, e_ImageDecodeFailed, true},
        {"garbage.png", Garbage(500), e_ImageUnknown, true},
        {"empty.jpg", {}, e_ImageDecodeFailed, true},
        {"trunc_head.jpg", jpgHeaderOnly, e_ImageDecodeFailed, true},
        {"trunc_half.jpg", Truncate(jpg, jpg.size() / 2), e_ImageDecodeFailed, true},
        {"garbage.jpg", Garbage(500), e_ImageDecodeFailed, true},
        {"garbage.bmp", Garbage(500), e_ImageUnknown, false},
        {"trunc.bmp", Truncate(bmp, 54 + 20), e_ImageDecodeFailed, true},
        {"huge.bmp", hugeBmp, e_ImageDecodeFailed, true},
        {"wrap.bmp", wrapBmp, e_ImageDecodeFailed, true},
        {"16bit.bmp", bmp16, e_ImageUnknown, false},
        {"48bit.bmp", bmp48, e_ImageUnknown, false},
        {"garbage.dds", Garbage(500), e_ImageUnknown, false},
        {"trunc_head.dds", Truncate(dds, 60), e_ImageDecodeFailed, true},
        {"trunc_data.dds", Truncate(dds, dds.size() - 100), e_ImageDecodeFailed, true},
        {"huge.dds", hugeDds, e_ImageDecodeFailed, true},
        {"mips.dds", mipDds, e_ImageDecodeFailed, true},
        {"cube.dds", cubeDds, e_ImageUnsupported, false},
        {"rgb555.dds", oddDds, e_ImageUnsupported, false},
        {"picture.tga", png, e_ImageUnknown, false},
    };
    // Created here for LoadTexture, after the case bytes are built.
    CreateTextureManager();
    for (const sReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case goes to its own file, and the texture name checked below is the part of the
        // file name before the first dot.
        const std::string path = dir.Write(c.name, c.bytes);
        cImage image;
        cLogCapture log;
        EXPECT_EQ(ReadImage(path, &image), c.expected);
        EXPECT_TRUE(image.Empty());
        if (c.warns) {
            EXPECT_NE(log.Text().find("Data Manager"), std::string::npos);
        }
        // A failed load makes no texture: the name finds the default entry.
        const int before = GetTextures()->Size();
        EXPECT_EQ(LoadTexture(path), c.expected);
        // The count stays the same and the name resolves to the default texture, so a failed load
        // registers nothing.
        EXPECT_EQ(GetTextures()->Size(), before);
        const std::string base = std::string(c.name).substr(0, std::string(c.name).find('.'));
        EXPECT_EQ(GetTextures()->Get(base), GetTextures()->Default());
    }
    // With a null image the call returns a decode failure even though the file is missing; only
    // when an image is given does it report that the file cannot be opened.
    EXPECT_EQ(ReadImage(dir / "missing.png", nullptr), e_ImageDecodeFailed);
    cImage image;
    EXPECT_EQ(ReadImage(dir / "missing.png", &image), e_ImageCantOpen);
    DestroyTextureManager();
}

// The game's own files of each format read with their kinds and sizes.
TEST(ImageReaders, GeneratedDataFiles) {
    // Each game file must read with the kind and size listed; the JPEG and the BMP both read as
    // kind 4.
    struct sCase {
        const char* path;
        int kind;
        unsigned w, h;
    } cases[] = {
        {"texture/system/font_system.png", 6, 512, 512},
        {"texture/system/gui_console0.jpg", 4, 256, 256},
        {"texture/splash/splash_back.bmp", 4, 256, 256},
        {"texture/splash/splash_flare.dds", 9, 128, 128},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.path);
        cImage image;
        ASSERT_EQ(ReadImage(DataPath(c.path), &image), e_ImageOk);
        EXPECT_EQ(image.Kind().kind, c.kind);
        EXPECT_EQ(image.Width(), c.w);
        EXPECT_EQ(image.Height(), c.h);
    }
}

// Both BMP row orders give the same image, bottom row first like the others.
TEST(ImageReaders, BmpRowsBottomUpWhateverTheFileOrder) {
    cTempDir dir;
    // 2 x 2, top row red, green; bottom row blue, white (B, G, R in the file).
    const cBytes top = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
    // The same pixels are written bottom-up and top-down, and both files must read back the same.
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown);
        cImage image;
        ASSERT_EQ(ReadBMP(dir.Write("x.bmp", MakeBmp(2, 2, 24, top, topDown)), &image), e_ImageOk);
        // Bottom row first and in R, G, B order: blue, white, then red, green.
        const uint8_t expected[] = {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0};
        EXPECT_EQ(0, std::memcmp(image.Data(0), expected, sizeof expected));
    }
}

// Uncompressed DDS rows come out bottom-up as RGB; DXT blocks are turned
// upside down, alpha rows included.
TEST(ImageReaders, DdsRowsAndBlocks) {
    cTempDir dir;
    // A 1 x 2 uncompressed DDS with 24 bits per pixel.
    cBytes rgb = MakeDdsHeader(1, 2, nullptr, 24);
    rgb.insert(rgb.end(), {1, 2, 3, 4, 5, 6});  // top pixel B,G,R = 1,2,3
    cImage image;
    ASSERT_EQ(ReadDDS(dir.Write("rgb.dds", rgb), &image), e_ImageOk);
    EXPECT_EQ(image.Kind().kind, 4);
    // The rows swap and each pixel's B, G, R becomes R, G, B, so the bottom pixel 4, 5, 6 comes
    // first as 6, 5, 4.
    const uint8_t expected[] = {6, 5, 4, 3, 2, 1};
    EXPECT_EQ(0, std::memcmp(image.Data(0), expected, 6));

    cBytes dxt5 = MakeDdsHeader(4, 4, "DXT5");
    // Alpha 255/0 with row indices 0,1,1,1 (3 bits each), colour rows 0,1,2,3.
    const uint64_t alphaBits = 0ull | 0x249ull << 12 | 0x249ull << 24 | 0x249ull << 36;
    cBytes block = {255, 0};
    for (int i = 0; i < 6; ++i) block.push_back(static_cast<uint8_t>(alphaBits >> (8 * i)));
    // Colour endpoints 0xFFFF and 0x0000, then one index byte per row, top row first.
    block.insert(block.end(), {0xFF, 0xFF, 0, 0, 0x00, 0x55, 0xAA, 0xFF});
    dxt5.insert(dxt5.end(), block.begin(), block.end());
    ASSERT_EQ(ReadDDS(dir.Write("a.dds", dxt5), &image), e_ImageOk);
    const uint8_t* b = image.Data(0);
    uint64_t bits = 0;
    // Bytes 2 to 7 of the output block hold the 48 alpha index bits, 12 per row.
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(b[2 + i]) << (8 * i);
    EXPECT_EQ(bits & 0xFFF, 0x249u);      // bottom row first now: index 1
    EXPECT_EQ((bits >> 36) & 0xFFF, 0u);  // the opaque top row last
    // The colour row bytes sit at 12 to 15: the old bottom row's 0xFF now comes first and the old
    // top row's 0x00 comes last.
    EXPECT_EQ(b[12], 0xFF);
    EXPECT_EQ(b[15], 0x00);
}

// PNG written and read back keeps kind, size and every byte.
TEST(ImageWriter, PngRoundTripAndRefusals) {
    cTempDir dir;
    // Kinds 1, 2, 4 and 6 at an odd 13 x 7 size, with a byte pattern that mixes the kind into each
    // byte.
    for (const int kind : {1, 2, 4, 6}) {
        SCOPED_TRACE(kind);
        cImage image;
        image.Create(1, kind, 13, 7);
        for (size_t i = 0; i < image.LevelSize(0); ++i)
            image.Data(0)[i] = static_cast<uint8_t>(i * 31 + kind);
        const std::string path = dir / ("rt" + std::to_string(kind) + ".png");
        ASSERT_EQ(WritePNG(image, path), e_ImageOk);
        cImage back;
        ASSERT_EQ(ReadPNG(path, &back), e_ImageOk);
        EXPECT_EQ(back.Kind().kind, kind);
        ASSERT_EQ(back.LevelSize(0), image.LevelSize(0));
        EXPECT_EQ(0, std::memcmp(back.Data(0), image.Data(0), image.LevelSize(0)));
    }
    cImage rgbx;
    rgbx.Create(1, 5, 4, 4);
    // Kind 5 and an empty image are refused as unknown; a folder that does not exist gives
    // unsupported.
    EXPECT_EQ(WritePNG(rgbx, dir / "x.png"), e_ImageUnknown);
    EXPECT_EQ(WritePNG(cImage(), dir / "y.png"), e_ImageUnknown);
    cImage grey;
    grey.Create(1, 1, 4, 4);
    EXPECT_EQ(WritePNG(grey, dir / "no/such/folder/z.png"), e_ImageUnsupported);
}

// A palette picture with a transparency chunk reads as colour with alpha.
TEST(ImageReaders, PaletteWithTransparencyBecomesRgba) {
    cTempDir dir;
    const std::string path = dir / "pal.png";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    // A 2 x 1 picture with 8-bit palette indices: pixel 0 uses palette entry 0, red, and pixel 1
    // uses entry 1, blue.
    png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
    png_set_PLTE(png, info, palette, 2);
    png_byte alpha[1] = {0};
    // The one tRNS entry covers palette index 0 only; PNG treats entries past the list as opaque,
    // so blue keeps alpha 255.
    png_set_tRNS(png, info, alpha, 1, nullptr);
    png_write_info(png, info);
    png_byte row[2] = {0, 1};
    png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    cImage image;
    ASSERT_EQ(ReadPNG(path, &image), e_ImageOk);
    // Four bytes per pixel: byte 3 is red's alpha, and bytes 6 and 7 are blue's blue channel and
    // alpha.
    EXPECT_EQ(image.Kind().kind, 6);
    EXPECT_EQ(image.Data(0)[3], 0);    // transparent red
    EXPECT_EQ(image.Data(0)[7], 255);  // opaque blue
    EXPECT_EQ(image.Data(0)[6], 255);
}

// Each test gets a fresh manager and its own temporary folder; m_Dir is a member, so it is
// destroyed after TearDown has run.
class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override { CreateTextureManager(); }
    void TearDown() override { DestroyTextureManager(); }
    cTempDir m_Dir;
};

TEST_F(TextureManagerTest, DefaultIsTheCheckerboardAndSecondCreateWarns) {
    cTexture* def = GetTextures()->Default();
    ASSERT_TRUE(def);
    EXPECT_EQ(def->GetName(), "unnamed");
    const cImage* image = def->GetImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 64u);
    // Rows run 64 pixels wide; the checker cells are 8 pixels, so column 8 and row 8 each cross a
    // cell edge.
    auto pixel = [&](int row, int col) { return image->Data(0) + (row * 64 + col) * image->Kind().bytes; };
    EXPECT_EQ(pixel(0, 0)[1], 255);  // white
    EXPECT_EQ(pixel(0, 8)[1], 0);    // red
    EXPECT_EQ(pixel(8, 8)[1], 255);
    // An id that no texture has also resolves to the default.
    EXPECT_EQ(GetTextures()->Get(999), def);
    cLogCapture log;
    CreateTextureManager();
    EXPECT_NE(log.Text().find("CreateTextureManager: Already exist"), std::string::npos);
    // The second create only warns, and the existing manager and its default stay.
    EXPECT_EQ(GetTextures()->Default(), def);
}

TEST_F(TextureManagerTest, LoadPrefersPngAndWarnsOnNpot) {
    cImage image;
    image.Create(1, 4, 100, 64);
    ASSERT_EQ(WritePNG(image, m_Dir / "back01.png"), e_ImageOk);
    std::filesystem::copy_file(DataPath("texture/system/gui_console0.jpg"), m_Dir / "back01.jpg");
    cLogCapture log;
    // back01.png and back01.jpg both exist; the width of 100, where the JPEG is 256, shows that
    // the PNG was loaded, and 100 is no power of two, which brings the warning.
    EXPECT_EQ(LoadTexture(m_Dir / "back01"), e_ImageOk);
    EXPECT_NE(log.Text().find("Constructor 'back01'. NPOT texture width"), std::string::npos);
    const cTexture* t = GetTextures()->Get("back01");
    ASSERT_NE(t, GetTextures()->Default());
    EXPECT_EQ(t->GetImage()->Width(), 100u);
    EXPECT_EQ(LoadTexture(m_Dir / "nothing"), e_ImageCantOpen);
}

// Entries of ZIP archives load like files.
TEST_F(TextureManagerTest, LoadsFromArchive) {
    std::filesystem::copy_file(DataPath("texture/system/gui_console0.jpg"), m_Dir / "inzip.jpg");
    const std::string cmd = "cd " + m_Dir.Path() + "/ && zip -q pack.zip inzip.jpg";
    // The archive is built with the zip tool through the shell; without the tool, the test is
    // skipped.
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "no zip tool";
    // The archive path is used like a folder: pack.zip/inzip names the entry inzip.jpg.
    EXPECT_EQ(LoadTexture(m_Dir / "pack.zip/inzip"), e_ImageOk);
    EXPECT_NE(GetTextures()->Get("inzip"), GetTextures()->Default());
}

TEST_F(TextureManagerTest, DumpEndsWithTotal) {
    cImage image;
    image.Create(1, 6, 32, 32);
    cTexture::Create("dumped", image, false);
    cLogCapture log;
    DumpTextures();
    const std::string text = log.Text();
    // Rows show index, right-aligned name, type and width x height x bits; the default is index 0,
    // so the created texture is 1, and the total counts both.
    EXPECT_NE(text.find("|   0 |                  unnamed | 2D |"), std::string::npos) << text;
    EXPECT_NE(text.find("|   1 |                   dumped | 2D |   32x  32x 32 |"), std::string::npos)
        << text;
    EXPECT_NE(text.find("   Total Count: 2. Total Size: 0 kb.\n"), std::string::npos) << text;
}

TEST(FrameGrid, LayoutFileCases) {
    cTempDir dir;
    struct sCase {
        const char* text;
        int rows, columns;
    } cases[] = {{"2 4\n", 2, 4},   {"3", 1, 1},    {"", 1, 1},
                 {"99999 2", 1, 1}, {"-1 4", 1, 1}, {"4 4 9", 4, 4}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The grid for anim.png is read from anim.txt, which is rewritten for each case.
        dir.Write("anim.txt", cBytes(c.text, c.text + std::strlen(c.text)));
        const sFrameGrid grid = ReadFrameGrid(dir / "anim.png");
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(grid.columns, c.columns);
    }
    const sFrameGrid none = ReadFrameGrid(dir / "other.png");
    EXPECT_EQ(none.Count(), 1);
    // Frame 5 of 2 rows x 4 columns: second row (the lower half), second cell.
    const sTexRect r = FrameRect({2, 4}, 5);
    EXPECT_FLOAT_EQ(r.u, 0.25f);
    EXPECT_FLOAT_EQ(r.v, 0.f);
    EXPECT_FLOAT_EQ(r.width, 0.25f);
    EXPECT_FLOAT_EQ(r.height, 0.5f);
    cAnimatedTexture anim;
    anim.Setup(0, {2, 2}, 10.f, cFrameCounter::e_LoopForward);
    // At 10 per unit of time, 0.25 is 2.5 frames, so the frame is 2, the first cell of the lower
    // row, whose v is 0.
    anim.Advance(0.25f);
    EXPECT_EQ(anim.GetFrame(), 2);
    EXPECT_FLOAT_EQ(anim.GetRect().v, 0.f);
}

}  // namespace
}  // namespace vok::test
