// PNG through libpng. libpng reports errors by longjmp, so the code between
// setjmp and the end of decoding keeps no objects with destructors: the
// image's storage is made before the jump target and only filled after it.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/render/image.h"

namespace vok {

namespace {

const char* const kSender = "Data Manager";

// libpng read callback: the io pointer is the cFile set by png_set_read_fn. A short read calls
// png_error, which reaches ErrorPng and jumps back to Decode's setjmp, so this never returns with
// a partial buffer.
void ReadFromFile(png_structp png, png_bytep out, png_size_t size) {
    auto* file = static_cast<cFile*>(png_get_io_ptr(png));
    if (file->Read(size, 1, out) != size) png_error(png, "file ends too early");
}

// Write callback for the same cFile; note that Write takes its count arguments in the other order
// from Read.
void WriteToFile(png_structp png, png_bytep data, png_size_t size) {
    auto* file = static_cast<cFile*>(png_get_io_ptr(png));
    if (file->Write(1, data, size) != size) png_error(png, "write failed");
}

// libpng needs a flush callback; this one does nothing.
void FlushFile(png_structp) {}

void WarnPng(png_structp png, png_const_charp message) {
    // The error pointer is the path string passed to png_create_read_struct or
    // png_create_write_struct; a null pointer prints as an empty name.
    const char* path = static_cast<const char*>(png_get_error_ptr(png));
    LogWarning(kSender, "PNG file %s: %s\n", path ? path : "", message);
}

// libpng requires that the error handler not return, so after logging it jumps to the jmpbuf armed
// in Decode or Encode.
void ErrorPng(png_structp png, png_const_charp message) {
    WarnPng(png, message);
    png_longjmp(png, 1);
}

// Brings every image to 8 bits per channel as gray, gray with alpha, RGB or RGBA. For example, a
// palette image with a tRNS chunk comes out as RGBA. A file without gAMA is taken as 0.45455, the
// inverse of the 2.2 screen gamma passed alongside.
void SetTransforms(png_structp png, png_infop info) {
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE && depth <= 8) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    double gamma = 0;
    if (!png_get_gAMA(png, info, &gamma)) gamma = 0.45455;
    png_set_gamma(png, 2.2, gamma);
    png_set_interlace_handling(png);
    // Must come last: only after it do the colour type and row bytes that ReadHeader checks
    // reflect the transforms.
    png_read_update_info(png, info);
}

// Maps the colour type after the transforms; 0 for any other type, which ReadHeader's checks then
// refuse.
int KindOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 4;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 6;
        default:
            return 0;
    }
}

// Everything the decoder touches across a possible longjmp.
struct sPngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    cImage* image = nullptr;
    std::vector<png_bytep> rows;  // sized before the jump target
};

// Reads the header; false for sizes the engine refuses.
bool ReadHeader(sPngRead& r) {
    // ReadPNG has already consumed the 8 signature bytes, and libpng is told so before it reads
    // the chunks that follow.
    png_set_sig_bytes(r.png, 8);
    png_read_info(r.png, r.info);
    const png_uint_32 w = png_get_image_width(r.png, r.info), h = png_get_image_height(r.png, r.info);
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
    SetTransforms(r.png, r.info);
    const int kind = KindOf(png_get_color_type(r.png, r.info));
    r.image->Create(1, kind, w, h);
    // Row bytes must equal the image row size, so that png_read_image writes exactly one stored
    // row through each pointer.
    return !r.image->Empty() && png_get_rowbytes(r.png, r.info) == r.image->RowSize(0);
}

// The file's first row goes last: the image is stored bottom-up.
int Decode(sPngRead& r) {
    // The jump target lives in this frame, which stays active during every libpng call below;
    // returning from it first would leave the jump target invalid.
    if (setjmp(png_jmpbuf(r.png))) return e_ImageDecodeFailed;
    if (!ReadHeader(r)) return e_ImageDecodeFailed;
    const size_t height = r.image->Height(), rowSize = r.image->RowSize(0);
    // For example, with height 3, rows[0] points at stored row 2. The vector already holds
    // kMaxImageSide pointers and ReadHeader limits the height, so no allocation happens here.
    for (size_t i = 0; i < height; ++i) r.rows[i] = r.image->Data(0) + (height - 1 - i) * rowSize;
    png_read_image(r.png, r.rows.data());
    // Reads the chunks after the image data, so a file cut short after the pixels still fails.
    png_read_end(r.png, nullptr);
    return e_ImageOk;
}

}  // namespace

int ReadPNG(const filename& path, cImage* image) {
    if (!image) return e_ImageDecodeFailed;
    cFile file;
    if (file.Open(path, "rb") != 0) return e_ImageCantOpen;
    png_byte signature[8];
    if (file.Read(8, 1, signature) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        LogWarning(kSender, "Invalid PNG format: Unknown signature in file %s\n", path.c_str());
        return e_ImageUnknown;
    }
    sPngRead r;
    r.image = image;
    // Sized to the largest height ReadHeader accepts, before the jump target, so the region that
    // libpng may jump out of allocates nothing.
    r.rows.resize(kMaxImageSide);
    // The path's characters serve as the error pointer; the struct is destroyed before path goes
    // out of scope.
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(path.c_str()), ErrorPng, WarnPng);
    if (!r.png) {
        LogWarning(kSender, "Create 'png_struct' - failed\n");
        return e_ImageDecodeFailed;
    }
    r.info = png_create_info_struct(r.png);
    if (!r.info) {
        png_destroy_read_struct(&r.png, nullptr, nullptr);
        LogWarning(kSender, "Create 'png_info' - failed\n");
        return e_ImageDecodeFailed;
    }
    png_set_read_fn(r.png, &file, ReadFromFile);
    const int result = Decode(r);
    // Runs after a normal return and after a jump back alike, freeing both structs in either case.
    png_destroy_read_struct(&r.png, &r.info, nullptr);
    if (result != e_ImageOk) {
        image->Clear();
        LogWarning(kSender, "Damaged PNG file %s\n", path.c_str());
    }
    return result;
}

namespace {

// The inverse of KindOf; -1 for kinds that have no PNG colour type, which WritePNG refuses up
// front.
int ColorTypeOf(int kind) {
    switch (kind) {
        case 1:
            return PNG_COLOR_TYPE_GRAY;
        case 2:
            return PNG_COLOR_TYPE_GRAY_ALPHA;
        case 4:
            return PNG_COLOR_TYPE_RGB;
        case 6:
            return PNG_COLOR_TYPE_RGB_ALPHA;
        default:
            return -1;
    }
}

struct sPngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const cImage* image = nullptr;
    std::vector<png_bytep> rows;
};

int Encode(sPngWrite& w) {
    // The same jump-target rule as Decode; every image is written at 8 bits per channel without
    // interlacing.
    if (setjmp(png_jmpbuf(w.png))) return e_ImageDecodeFailed;
    const cImage& image = *w.image;
    png_set_IHDR(w.png, w.info, image.Width(), image.Height(), 8, ColorTypeOf(image.Kind().kind),
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    png_write_image(w.png, w.rows.data());
    png_write_end(w.png, nullptr);
    return e_ImageOk;
}

}  // namespace

// Returns e_ImageUnknown for an empty image or an unmappable kind, e_ImageUnsupported when the
// file cannot be opened, and e_ImageDecodeFailed when libpng fails.
int WritePNG(const cImage& image, const filename& path) {
    if (image.Empty() || image.Width() == 0 || image.Height() == 0 || ColorTypeOf(image.Kind().kind) < 0)
        return e_ImageUnknown;
    cFile file;
    if (file.Open(path, "wb") != 0) return e_ImageUnsupported;
    sPngWrite w;
    w.image = &image;
    // The last row of the bottom-up image is the top of the picture.
    const size_t height = image.Height(), rowSize = image.RowSize(0);
    w.rows.resize(height);
    // For example, with height 3, w.rows[0] is stored row 2, so the PNG starts with the top of the
    // picture.
    for (size_t i = 0; i < height; ++i)
        w.rows[i] = const_cast<png_bytep>(image.Data(0) + (height - 1 - i) * rowSize);
    w.png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(path.c_str()), ErrorPng, WarnPng);
    if (!w.png) {
        LogWarning(kSender, "Create 'png_struct' for writing- failed\n");
        return e_ImageDecodeFailed;
    }
    w.info = png_create_info_struct(w.png);
    if (!w.info) {
        png_destroy_write_struct(&w.png, nullptr);
        LogWarning(kSender, "Create 'png_info' for writing - failed\n");
        return e_ImageDecodeFailed;
    }
    png_set_write_fn(w.png, &file, WriteToFile, FlushFile);
    const int result = Encode(w);
    png_destroy_write_struct(&w.png, &w.info);
    return result;
}

}  // namespace vok
