// A frame read back from the render device, and writing it as a PNG file for
// a person to look at.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace testsupport {

struct sRGB {
    int r = 0, g = 0, b = 0;
};

// Rows bottom-up as the device gives them.
struct sShot {
    int width = 0, height = 0;
    std::unique_ptr<uint8_t[]> rgb;
    // (x, y) from the top-left corner of the client area.
    sRGB At(int x, int y) const {
        const uint8_t* p = rgb.get() + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

// Writes a bottom-up RGB picture as a normal (top row first) PNG file.
inline bool WritePng(const std::string& path, const sShot& shot) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, shot.width, shot.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = shot.height - 1; y >= 0; --y)
        png_write_row(png, shot.rgb.get() + static_cast<size_t>(y) * shot.width * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace testsupport
