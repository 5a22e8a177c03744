// texgen <data folder>: writes every generated picture of the game.
// texgen --icons <folder>: writes the program's icons (hicolor/NxN/apps/).
#include <cstdio>
#include <cstring>

#include "tools/common/util.h"
#include "tools/texgen/texgen.h"

namespace texgen {

// Creates the folders above `path`; when that fails it reports through Done(false, ...), so the
// count is not raised, the run is marked failed and the caller skips the write.
bool Output::Prepare(const std::string& path) {
    if (tools::MakeParentDirs(path)) return true;
    Done(false, path);
    return false;
}

// The counter holds only files that were written. A failure clears m_Ok but does not stop the run,
// so every later file is still attempted and main turns m_Ok into the exit status.
void Output::Done(bool ok, const std::string& path) {
    if (ok) {
        ++m_Count;
    } else {
        m_Ok = false;
        tools::Fail("texgen", "cannot write " + path);
    }
}

void Output::Png(const std::string& rel, const tools::Image& img, tools::PngKind kind) {
    const std::string path = tools::JoinPath(m_Root, rel);
    if (Prepare(path)) Done(tools::WritePng(img, path, kind), path);
}

void Output::Jpeg(const std::string& rel, const tools::Image& img, int quality) {
    const std::string path = tools::JoinPath(m_Root, rel);
    if (Prepare(path)) Done(tools::WriteJpeg(img, path, quality), path);
}

void Output::Bmp(const std::string& rel, const tools::Image& img, bool alpha) {
    const std::string path = tools::JoinPath(m_Root, rel);
    if (Prepare(path)) Done(tools::WriteBmp(img, path, alpha), path);
}

void Output::Dds(const std::string& rel, const tools::Image& img, tools::DdsKind kind) {
    const std::string path = tools::JoinPath(m_Root, rel);
    if (Prepare(path)) Done(tools::WriteDds(img, path, kind), path);
}

// Writes a small text file beside an animated texture, named like it with the extension replaced:
// "model/ball/ball_.png" with 4, 4 becomes "model/ball/ball_.txt" holding "4 4". With no dot,
// find_last_of gives npos and the whole name is kept before ".txt".
void Output::Frames(const std::string& relTexture, int rows, int columns) {
    const size_t dot = relTexture.find_last_of('.');
    const std::string path = tools::JoinPath(m_Root, relTexture.substr(0, dot) + ".txt");
    char text[32];
    // Two ints, a space and a newline need at most 24 characters, so 32 bytes always hold the
    // text.
    std::snprintf(text, sizeof text, "%d %d\n", rows, columns);
    Done(tools::WriteText(path, text), path);
}

}  // namespace texgen

int main(int argc, char** argv) {
    // Icon mode is chosen only for exactly three arguments with "--icons" first; every other form
    // falls through to the data-folder check below.
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) {
        texgen::Output out(argv[2]);
        texgen::MakeIcons(out, "kolbax2");
        std::printf("texgen: %d icons\n", out.Count());
        return out.Ok() ? 0 : 1;
    }
    // Exit code 2 marks bad usage, kept apart from 1, which means some file could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: texgen <data folder> | texgen --icons <folder>\n");
        return 2;
    }
    // All generators share this one Output, so the final count and success flag cover every file
    // from every Make function.
    texgen::Output out(argv[1]);
    texgen::MakeSystem(out);
    texgen::MakeBackgrounds(out);
    texgen::MakeBricks(out);
    texgen::MakeEffects(out);
    texgen::MakeGui(out);
    texgen::MakeBonuses(out);
    texgen::MakeModelSkins(out);
    texgen::MakeThemes(out);
    std::printf("texgen: %d files\n", out.Count());
    return out.Ok() ? 0 : 1;
}
