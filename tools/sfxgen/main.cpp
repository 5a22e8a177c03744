// sfxgen <folder>: writes every game sound as <folder>/<name>.wav.
// sfxgen --list: prints the names, one a line.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/sfxgen/synth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen <output folder> | --list\n");
        return 2;
    }
    const std::vector<sfx::sSound> sounds = sfx::GameSounds();
    if (std::strcmp(argv[1], "--list") == 0) {
        for (const sfx::sSound& s : sounds) std::printf("%s\n", s.name.c_str());
        return 0;
    }
    std::error_code ec;
    // The error_code overload does not throw; a folder that cannot be made is not reported here
    // and shows up instead as a write failure for each sound below.
    std::filesystem::create_directories(argv[1], ec);
    int failed = 0;
    for (const sfx::sSound& s : sounds) {
        const std::string path = std::string(argv[1]) + "/" + s.name + ".wav";
        if (!sfx::WriteWav(s, path)) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    // Every sound is attempted even after a failure; exit code 1 means at least one file failed,
    // while 2 is kept for usage errors.
    return failed ? 1 : 0;
}
