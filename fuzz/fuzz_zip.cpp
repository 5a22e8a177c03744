// ZIP archives: the directory walk and an entry read through the file layer
// as the game reads data packed in archives.
#include <cstdint>
#include <string>

#include "engine/files/file.h"
#include "engine/files/stream.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string zip = fuzz::WriteFile(fuzz::Scratch() + "/pack.zip", data, size);
    for (const char* entry : {"/readme.txt", "/model/ball/ball.3ds", "/conf/system.lua"}) {
        vok::cStream stream;
        vok::LoadStream(vok::filename(zip + entry), &stream);
        std::string text;
        vok::LoadText(vok::filename(zip + entry), &text);
    }
    return 0;
}
