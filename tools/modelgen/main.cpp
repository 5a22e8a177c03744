// modelgen <data folder>: writes every model, body, scene and model script.
#include <cstdio>

#include "tools/common/util.h"
#include "tools/modelgen/models.h"

namespace modelgen {

// Each Output writer reports here: success adds to the count printed at the end, and failure
// clears the flag that decides the exit code.
void Output::Done(bool ok, const std::string& path) {
    if (ok) {
        ++m_Count;
    } else {
        m_Ok = false;
        tools::Fail("modelgen", "cannot write " + path);
    }
}

void Output::Model3ds(const std::string& rel, Model m) {
    const std::string path = tools::JoinPath(m_Root, rel + ".3ds");
    // m is taken by value, so Static fills default keys in this copy only.
    for (Part& p : m.parts) p.Static();
    // Parent folders are made first; && skips Write3ds if that fails.
    Done(tools::MakeParentDirs(path) && Write3ds(m, path), path);
}

void Output::Body(const std::string& rel, std::vector<Part> bounds) {
    const std::string path = tools::JoinPath(m_Root, rel + ".phs");
    Model m;
    // Body files use the same 3ds writer, saved with a .phs extension under the single material
    // "bound".
    m.material = "bound";
    m.parts = std::move(bounds);
    for (Part& p : m.parts) p.Static();
    Done(tools::MakeParentDirs(path) && Write3ds(m, path), path);
}

void Output::Picture(const std::string& rel, const tools::Image& image) {
    const std::string path = tools::JoinPath(m_Root, rel);
    Done(tools::MakeParentDirs(path) && tools::WritePng(image, path, tools::PngKind::Rgb), path);
}

void Output::Script(const std::string& rel, const std::string& lua) {
    const std::string path = tools::JoinPath(m_Root, rel + ".lua");
    Done(tools::WriteText(path, lua), path);
}

}  // namespace modelgen

// Exits with 2 on a wrong argument count, 1 if any write failed and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: modelgen <data folder>\n");
        return 2;
    }
    modelgen::Output out(argv[1]);
    modelgen::MakeBricks(out);
    modelgen::MakeSpecialBricks(out);
    modelgen::MakeReefBricks(out);
    modelgen::MakeBall(out);
    modelgen::MakeBat(out);
    modelgen::MakeMoreBats(out);
    modelgen::MakeBonus(out);
    modelgen::MakeDebris(out);
    modelgen::MakeShots(out);
    modelgen::MakeRobots(out);
    modelgen::MakeScenes(out);
    modelgen::MakeBosses(out);
    modelgen::MakeMenu(out);
    // The count covers only files whose write succeeded.
    std::printf("modelgen: %d files\n", out.Count());
    return out.Ok() ? 0 : 1;
}
