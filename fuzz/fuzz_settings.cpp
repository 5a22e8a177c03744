// The user's settings file ({AppPath}/conf/settings.lua): run within its
// instruction budget after the game's own configuration script, then read
// by that script's loaders.
#include <cstdint>
#include <string>

#include "engine/script/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteFile(fuzz::Scratch() + "/app/conf/settings.lua", data, size);
    vok::CreateScript();
    vok::cScript* script = vok::GetScript();
    script->LoadFile(VOK_SOURCE_DIR "/data/conf/system.lua");
    script->RunString("function display() end function sound() end");
    script->LoadUserFile(path);
    script->RunString("LoadHardwareSettings()");
    vok::DestroyScript();
    return 0;
}
