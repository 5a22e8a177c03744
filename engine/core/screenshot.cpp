/*
 * Saves the current frame as a PNG. FreeShotName picks the lowest unused numbered name in the shot
 * folder, the renderer supplies RGB pixels and their size, and WriteShotPng writes them through
 * libpng with the top row first. Failures are logged as warnings and never returned.
 */
#include "engine/core/screenshot.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/files/filename.h"
#include "engine/files/filesystem.h"
#include "engine/files/hostpath.h"
#include "engine/render/render.h"

namespace vok {

namespace {

const char* const kSender = "COM";
// Two digits in the name allow at most 100 shots.
constexpr int kMaxShots = 100;

// Rows arrive bottom-up; the file stores the top row first. 0 on success.
int WriteShotPng(const std::string& path, const uint8_t* rgb, int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by a longjmp to this setjmp, which frees the structs and closes the
    // file before returning 1. A failed create leaves info null and takes the same path.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return 1;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t pitch = static_cast<size_t>(width) * 3;
    // Walks the rows from last to first. At width 640 the pitch is 1920 bytes, so the first row
    // written starts at (height-1)*1920.
    for (int y = height - 1; y >= 0; --y) png_write_row(png, rgb + static_cast<size_t>(y) * pitch);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 ? 0 : 1;
}

// The lowest free "vokNN.png" in the folder; false when all are taken.
bool FreeShotName(const filename& folder, std::string& name) {
    const cFileSystem fs;
    name = "vok00.png";
    // digits is the index of the first '0', which is 3. For n = 42 the loop writes '4' and '2'
    // there, giving "vok42.png".
    const size_t digits = name.find('0');
    for (int n = 0; n < kMaxShots; ++n) {
        name[digits] = static_cast<char>('0' + n / 10);
        name[digits + 1] = static_cast<char>('0' + n % 10);
        if (!fs.Exist(combine(folder, name))) return true;
    }
    return false;
}

}  // namespace

bool Shot() {
    const filename folder("{AppPath}/shot/");
    std::string name;
    if (!FreeShotName(folder, name)) {
        LogWarning(kSender, "Destination folder (%s) is full. Erase it.\n", folder.c_str());
        return true;
    }
    sViewport rect;
    const std::unique_ptr<uint8_t[]> rgb = theRender ? theRender->ReadFrontBuffer(&rect) : nullptr;
    if (!rgb) {
        LogWarning(kSender, "Creating Screen Shot %s failed! Can't get buffer data.\n", name.c_str());
        return true;
    }
    const std::string path = ToHostPath(combine(folder, name).path());
    if (WriteShotPng(path, rgb.get(), rect.width, rect.height) != 0)
        LogWarning(kSender, "Creating Screen Shot %s failed! Error writing in file.\n", name.c_str());
    else
        LogText(kSender, "Creating Screen Shot %s... Ok\n", name.c_str());
    return true;
}

}  // namespace vok
