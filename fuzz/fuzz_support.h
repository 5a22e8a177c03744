// What the fuzz harnesses share: a private scratch folder, a file written
// into it, and the engine's path macros pointed at it, so that readers that
// take engine paths ({AppPath}/...) read the fuzzer's bytes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/paths.h"
#include "engine/base/hostenv.h"

namespace fuzz {

// A folder of this process; made on first use.
inline const std::string& Scratch() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string f = std::string(tmp && *tmp ? tmp : "/tmp") + "/vok-fuzz-" + std::to_string(getpid());
        vok::HostMakeFolders(f + "/app/conf");
        vok::HostMakeFolders(f + "/app/profile/plr001");
        vok::g_AppPath = f + "/app";
        vok::g_StaticPath = VOK_SOURCE_DIR "/data";
        return f;
    }();
    return folder;
}

// Writes the bytes to `path` (a host path); the path.
inline std::string WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

}  // namespace fuzz
