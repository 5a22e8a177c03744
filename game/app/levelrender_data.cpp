/*
 * Loads every file that drawing a level needs by calling each load item's Load at once, without a
 * queue, and counts the calls in data->loaded. The file lists come from the data folders, so new
 * files are picked up without code changes. Brick names added during this call are sliced from the
 * shared name lists and indexed into the mesh and material brick sets.
 */
#include "game/app/levelrender_data.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/base/paths.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/app/loading.h"

namespace {

namespace fs = std::filesystem;

// Base names of the files in a data folder with the extension, sorted so
// that every set's steps come in order ("block", "block_1", ...).
std::vector<std::string> FilesIn(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    std::error_code error;
    // Passing an error code means a missing folder gives an empty list instead of throwing.
    for (const fs::directory_entry& e : fs::directory_iterator(vok::g_StaticPath + "/" + folder, error))
        if (e.path().extension() == extension) names.push_back(e.path().stem().string());
    // Plain string order puts "block" before "block_1", so every set's steps stay in order.
    std::sort(names.begin(), names.end());
    return names;
}

template <typename T>
void Load(const std::string& path, int* count) {
    // The count grows for each file attempted, whether or not the item's Load found anything to
    // read.
    T item("{StaticPath}/" + path);
    item.Load();
    ++*count;
}

int FindMesh(const std::string& n) { return vok::theMeshManager ? vok::theMeshManager->Find(n) : 0; }
int FindMaterial(const std::string& n) {
    return vok::theMaterialManager ? vok::theMaterialManager->Find(n) : 0;
}

}  // namespace

bool LoadDrawingData(const std::string& bat, sDrawingData* data) {
    // These sizes mark where this call's names begin in the shared lists, which may already hold
    // names from earlier loads.
    const size_t firstMesh = BrickMeshNames().size(), firstSkin = BrickMaterialNames().size();
    const std::vector<std::string> bricks = FilesIn("model/bricks", ".3ds");
    for (const std::string& n : bricks) Load<cLoadBrickMesh>("model/bricks/" + n + ".3ds", &data->loaded);
    for (const std::string& n : FilesIn("texture/bricks", ".png")) {
        // Reflection pictures ("<skin>_") ride with their skin.
        if (n.empty() || n.back() == '_') continue;
        Load<cLoadBrickMaterial>("texture/bricks/" + n, &data->loaded);
    }
    for (const char* n : {"ball/ball", "ball/ball_"})
        Load<cLoadMesh>(std::string("model/") + n + ".3ds", &data->loaded);
    // Both the named bat's model and its "_" companion model are loaded.
    for (const std::string& n : {bat, bat + "_"}) Load<cLoadMesh>("model/bat/" + n + ".3ds", &data->loaded);
    for (const std::string& n : FilesIn("model/robots", ".3ds"))
        Load<cLoadMesh>("model/robots/" + n + ".3ds", &data->loaded);
    for (const std::string& n : FilesIn("model/boss", ".3ds"))
        Load<cLoadMesh>("model/boss/" + n + ".3ds", &data->loaded);
    for (const std::string& n : FilesIn("model/break", ".3ds"))
        Load<cLoadMesh>("model/break/" + n + ".3ds", &data->loaded);
    for (const std::string& n : FilesIn("model/shots", ".3ds"))
        Load<cLoadMesh>("model/shots/" + n + ".3ds", &data->loaded);
    for (const std::string& n : FilesIn("scene", ".3ds"))
        Load<cLoadScene>("scene/" + n + ".3ds", &data->loaded);
    for (const std::string& n : FilesIn("texture/back", ".jpg"))
        Load<cLoadTexture>("texture/back/" + n, &data->loaded);
    // Loaded after the folder's pictures; cLoadTexture skips a name that is already present.
    Load<cLoadTexture>("texture/back/back00", &data->loaded);
    for (const char* n : {"bonus/bonus", "bonus/bonus_"})
        Load<cLoadMesh>(std::string("model/") + n + ".3ds", &data->loaded);
    for (const char* folder : {"texture/bonus", "texture/effect"})
        for (const std::string& n : FilesIn(folder, ".png"))
            Load<cLoadTexture>(std::string(folder) + "/" + n, &data->loaded);
    Load<cLoadTexture>("texture/gui/gui_font1", &data->loaded);
    // Only the names added above are indexed. Example: with 3 names already listed and 5 bricks
    // loaded, entries 3 to 7 are indexed.
    const std::vector<std::string> meshNames(BrickMeshNames().begin() + firstMesh, BrickMeshNames().end());
    const std::vector<std::string> skinNames(BrickMaterialNames().begin() + firstSkin,
                                             BrickMaterialNames().end());
    IndexBrickSets(meshNames, FindMesh, &data->meshes);
    IndexBrickSets(skinNames, FindMaterial, &data->materials);
    // The result reflects only whether brick models were found; the other folders may still be
    // empty.
    return !bricks.empty();
}
