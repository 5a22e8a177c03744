// Pictures: PNG, JPEG, BMP and DDS files, the reader chosen by the name's
// ending as the game chooses it; the first byte picks the ending.
#include <cstdint>
#include <string>

#include "engine/render/image.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const kEndings[] = {".png", ".jpg", ".bmp", ".dds"};
    const std::string path =
        fuzz::WriteFile(fuzz::Scratch() + "/x" + kEndings[data[0] % 4], data + 1, size - 1);
    vok::cImage image;
    vok::ReadImage(path, &image);
    return 0;
}
