// musicgen <folder>: writes every game song as <folder>/<name>.mod.
// musicgen --list: prints the names, one a line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/musicgen/song.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: musicgen <output folder> | --list\n");
        return 2;
    }
    const std::vector<music::sSong> songs = music::GameSongs();
    if (std::strcmp(argv[1], "--list") == 0) {
        for (const music::sSong& s : songs) std::printf("%s\n", s.file.c_str());
        return 0;
    }
    std::error_code ec;
    // The error code is not checked, so a folder that cannot be made shows up as a write failure
    // on the first song.
    std::filesystem::create_directories(argv[1], ec);
    for (const music::sSong& s : songs) {
        mod::sModule m;
        std::string error;
        if (!music::Compose(s, m, error)) {
            std::fprintf(stderr, "musicgen: %s\n", error.c_str());
            return 1;
        }
        const std::vector<uint8_t> bytes = mod::Serialise(m);
        const std::string path = std::string(argv[1]) + "/" + s.file + ".mod";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "musicgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
