// Readers of 3D Studio (.3ds) files: meshes, materials, cameras and lights,
// and the two loaders built on them, ReadModel (a mesh and its material, with
// the model cache) and ReadScene (a scene's cameras and lights).
//
// Files are read whole through the file layer (so they may lie in archives),
// their chunk structure is checked before lib3ds parses them, and lib3ds is
// used for parsing only: keyframes are interpolated by read3ds_keys.h.
// Objects come in file order.
//
// Results: 0 success, 1 nothing more to read, 2 the file is not open or
// cannot be opened, 4 the file has no section of that kind (or no object
// was given).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/filename.h"
#include "engine/physics/file3ds.h"

namespace vok {

class cMesh;
class cMaterial;
class cCamera;
class cScene;
struct sSceneLight;

enum : int { e_Read3dsOk = 0, e_Read3dsEnd = 1, e_Read3dsNoFile = 2, e_Read3dsNoSection = 4 };

struct sFile3DS;
struct sClose3DS {
    void operator()(sFile3DS* file) const;
};
using tFile3DS = std::unique_ptr<sFile3DS, sClose3DS>;

// Null when the file is missing or damaged (with a warning).
tFile3DS OpenFile3DS(const filename& path);
void CloseFile3DS(tFile3DS& file);

// Size and a hash of the file's bytes, which stamp the model cache.
void SourceStamp(const sFile3DS* file, uint32_t* size, uint32_t* hash);

int ReadMesh3DS(cMesh* mesh, sFile3DS* file);
int ReadMaterial3DS(sFile3DS* file, cMaterial* material);
int ReadCamera3DS(cCamera* camera, sFile3DS* file);
int ReadLight3DS(sFile3DS* file, sSceneLight* light);

// 2 when the file cannot be opened; otherwise 0.
int ReadModel(const filename& path, cMesh* mesh, cMaterial* material);
int ReadScene(cScene* scene, const filename& path);

}  // namespace vok
