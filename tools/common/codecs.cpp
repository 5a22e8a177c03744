// File writers and readers for the picture formats. libpng and libjpeg jump
// out of their error handlers, so the functions that call them keep only
// plain data in their frames.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

extern "C" {
#include <jpeglib.h>
}

#include "tools/common/image.h"

namespace tools {

namespace {

// Closes the file when the pointer leaves scope, so the early returns below never leak a handle.
struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Little-endian writers for the BMP and DDS headers: 0x1234 goes out as 34 12.
void PutLE16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void PutLE32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
    FilePtr f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    return std::fwrite(b.data(), 1, b.size(), f.get()) == b.size();
}

// Converts the canvas to the channel layout of a PNG colour type.
std::vector<uint8_t> Pack(const Image& img, int channels) {
    // Source pixels are always 4 bytes; the output takes channels bytes per pixel, with 4 or any
    // other value copying RGBA as is.
    const auto& px = img.Bytes();
    std::vector<uint8_t> out;
    out.reserve(px.size() / 4 * channels);
    for (size_t i = 0; i < px.size(); i += 4) {
        // Grey weights add up to 256, so shifting right by 8 divides by the total; the +128 rounds
        // to nearest.
        const uint8_t grey = uint8_t((px[i] * 77 + px[i + 1] * 150 + px[i + 2] * 29 + 128) >> 8);
        switch (channels) {
            case 1:
                out.push_back(grey);
                break;
            case 2:
                out.push_back(grey);
                out.push_back(px[i + 3]);
                break;
            case 3:
                out.insert(out.end(), &px[i], &px[i] + 3);
                break;
            default:
                out.insert(out.end(), &px[i], &px[i] + 4);
                break;
        }
    }
    return out;
}

// Writes 8-bit rows of w*channels bytes each from data, which must already match colorType.
bool PngEncode(FILE* f, int w, int h, int colorType, int channels, const uint8_t* data) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Errors raised inside libpng jump back to this setjmp, which frees both structures and
    // reports failure.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(data + size_t(y) * w * channels));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// Replaces libjpeg's default error exit with a jump back to the caller's setjmp; the cast works
// because mgr is the first member of JpegError.
void JpegFail(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

bool JpegEncode(FILE* f, int w, int h, int quality, const uint8_t* rgb) {
    jpeg_compress_struct c;
    JpegError err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    // Reached again after a libjpeg error, so the compressor is destroyed and false returned.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        return false;
    }
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // TRUE forces baseline-compatible quantisation tables, in line with the baseline JPEG the
    // format list promises.
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    // Feeds one packed RGB row of w*3 bytes at a time until libjpeg has taken all rows.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(c.next_scanline) * w * 3);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return true;
}

// Fills w, h and a packed RGB buffer of w*h*3 bytes; on failure their contents are not meaningful.
bool JpegDecode(FILE* f, int* w, int* h, std::vector<uint8_t>* rgb) {
    jpeg_decompress_struct d;
    JpegError err;
    d.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&d);
        return false;
    }
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    // Asks for RGB output after the header is read and before decompression starts, so every row
    // is 3 bytes per pixel.
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    *w = int(d.output_width);
    *h = int(d.output_height);
    rgb->assign(size_t(*w) * *h * 3, 0);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = rgb->data() + size_t(d.output_scanline) * *w * 3;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return true;
}

}  // namespace

// An empty picture is refused before any file is created.
bool WritePng(const Image& img, const std::string& path, PngKind kind) {
    if (img.Empty()) return false;
    // Defaults to RGBA; the switch narrows type and channel count together so that Pack and the
    // PNG header agree.
    int type = PNG_COLOR_TYPE_RGBA, ch = 4;
    switch (kind) {
        case PngKind::Rgb:
            type = PNG_COLOR_TYPE_RGB;
            ch = 3;
            break;
        case PngKind::GreyAlpha:
            type = PNG_COLOR_TYPE_GRAY_ALPHA;
            ch = 2;
            break;
        case PngKind::Grey:
            type = PNG_COLOR_TYPE_GRAY;
            ch = 1;
            break;
        case PngKind::Rgba:
            break;
    }
    // Packing happens before the file is opened, so the pixel work does not keep a half-written
    // file open.
    const std::vector<uint8_t> data = Pack(img, ch);
    FilePtr f(std::fopen(path.c_str(), "wb"));
    return f && PngEncode(f.get(), img.Width(), img.Height(), type, ch, data.data());
}

bool ReadPng(const std::string& path, Image& img) {
    png_image pi;
    std::memset(&pi, 0, sizeof pi);
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&pi, path.c_str())) return false;
    // RGBA output matches Image's 4-byte pixel layout, so libpng can decode straight into the
    // canvas bytes.
    pi.format = PNG_FORMAT_RGBA;
    img = Image(int(pi.width), int(pi.height));
    // Row stride 0 lets libpng use the packed width times 4.
    if (!png_image_finish_read(&pi, nullptr, img.Bytes().data(), 0, nullptr)) {
        png_image_free(&pi);
        return false;
    }
    return true;
}

bool WriteJpeg(const Image& img, const std::string& path, int quality) {
    if (img.Empty()) return false;
    // JPEG has no alpha, so alpha is dropped and colour kept as stored.
    const std::vector<uint8_t> rgb = Pack(img, 3);
    FilePtr f(std::fopen(path.c_str(), "wb"));
    return f && JpegEncode(f.get(), img.Width(), img.Height(), quality, rgb.data());
}

bool ReadJpeg(const std::string& path, Image& img) {
    FilePtr f(std::fopen(path.c_str(), "rb"));
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    // A file that will not open and a decode error both return false, leaving img untouched.
    if (!f || !JpegDecode(f.get(), &w, &h, &rgb)) return false;
    img = Image(w, h);
    // Widens each 3-byte RGB pixel to RGBA with alpha 255, since JPEG pictures are always opaque.
    for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
        std::memcpy(&img.Bytes()[i * 4], &rgb[i * 3], 3);
        img.Bytes()[i * 4 + 3] = 255;
    }
    return true;
}

// Uncompressed BMP, bottom-up rows. The game's reader takes rows without
// padding, so only widths whose rows are a multiple of 4 bytes are written.
bool WriteBmp(const Image& img, const std::string& path, bool alpha) {
    const int bpp = alpha ? 4 : 3;
    // With alpha every width passes; without it the width must be a multiple of 4, so width 3 (9
    // bytes per row) is refused.
    if (img.Empty() || (img.Width() * bpp) % 4 != 0) return false;
    // 54 is the 14-byte file header plus the 40-byte info header written below, which is where the
    // pixel data starts.
    const uint32_t dataSize = uint32_t(img.Width()) * img.Height() * bpp;
    std::vector<uint8_t> b = {'B', 'M'};
    PutLE32(b, 54 + dataSize);
    PutLE32(b, 0);
    PutLE32(b, 54);
    PutLE32(b, 40);
    PutLE32(b, uint32_t(img.Width()));
    PutLE32(b, uint32_t(img.Height()));
    PutLE16(b, 1);
    // 24 or 32 bits per pixel.
    PutLE16(b, uint32_t(bpp * 8));
    PutLE32(b, 0);  // no compression
    PutLE32(b, dataSize);
    PutLE32(b, 2835);
    PutLE32(b, 2835);
    PutLE32(b, 0);
    PutLE32(b, 0);
    const auto& px = img.Bytes();
    // Bottom-up order: the last canvas row is written first, and each pixel's channels are written
    // as B, G, R (then A).
    for (int y = img.Height() - 1; y >= 0; --y)
        for (int x = 0; x < img.Width(); ++x) {
            const uint8_t* p = &px[(size_t(y) * img.Width() + x) * 4];
            b.push_back(p[2]);
            b.push_back(p[1]);
            b.push_back(p[0]);
            if (alpha) b.push_back(p[3]);
        }
    return WriteBytes(path, b);
}

bool WriteDds(const Image& img, const std::string& path, DdsKind kind) {
    // Only sizes made of whole 4x4 blocks are accepted; for example 30 wide is refused.
    if (img.Empty() || img.Width() % 4 || img.Height() % 4) return false;
    const int blockBytes = kind == DdsKind::Dxt1 ? 8 : 16;
    // Size of the block data: a 64x64 DXT1 picture has 16x16 blocks of 8 bytes, 2048 bytes in all.
    const uint32_t linear = uint32_t(img.Width() / 4) * (img.Height() / 4) * blockBytes;
    std::vector<uint8_t> b = {'D', 'D', 'S', ' '};
    // 124 is the size of the header that follows the magic, matching the fields written down to
    // the end of the caps.
    PutLE32(b, 124);
    PutLE32(b, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);  // caps, height, width, pixel format, linear size
    PutLE32(b, uint32_t(img.Height()));
    PutLE32(b, uint32_t(img.Width()));
    PutLE32(b, linear);
    PutLE32(b, 0);  // depth
    PutLE32(b, 0);  // mipmap count
    for (int i = 0; i < 11; ++i) PutLE32(b, 0);
    PutLE32(b, 32);   // pixel format size
    PutLE32(b, 0x4);  // four-character code present
    const char* fourcc = kind == DdsKind::Dxt1 ? "DXT1" : "DXT5";
    b.insert(b.end(), fourcc, fourcc + 4);
    for (int i = 0; i < 5; ++i) PutLE32(b, 0);  // bit count and masks
    PutLE32(b, 0x1000);                         // texture
    for (int i = 0; i < 4; ++i) PutLE32(b, 0);
    uint8_t block[64], out[16];
    // Blocks go left to right, then top to bottom, which is the order a reader expects.
    for (int by = 0; by < img.Height(); by += 4)
        for (int bx = 0; bx < img.Width(); bx += 4) {
            // Each copy takes one row of 4 pixels (16 bytes) from the canvas into the 64-byte
            // block.
            for (int j = 0; j < 4; ++j)
                std::memcpy(block + j * 16, &img.Bytes()[(size_t(by + j) * img.Width() + bx) * 4], 16);
            if (kind == DdsKind::Dxt1)
                EncodeDxt1Block(block, out);
            else
                EncodeDxt5Block(block, out);
            // DXT1 blocks are 8 bytes; DXT5 blocks are 16: 8 of alpha followed by 8 of colour.
            b.insert(b.end(), out, out + blockBytes);
        }
    return WriteBytes(path, b);
}

}  // namespace tools
