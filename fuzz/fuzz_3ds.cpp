// 3D Studio files: the chunk check and lib3ds's parse behind it, then the
// readers built on them: a model (mesh and material), a scene (cameras and
// lights) and a collision body (.phs).
#include <cstdint>
#include <string>

#include "engine/physics/body.h"
#include "engine/physics/file3ds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/read3ds.h"
#include "engine/render/scene.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vok::s3dsLayout layout;
    std::string why;
    if (!vok::Parse3ds(data, size, &layout, &why)) return 0;
    const std::string path = fuzz::WriteFile(fuzz::Scratch() + "/x.3ds", data, size);
    vok::cMesh mesh("x");
    vok::cMaterial material;
    vok::ReadModel(path, &mesh, &material);
    vok::cScene scene("x");
    vok::ReadScene(&scene, path);
    vok::cBody body;
    vok::ReadBody(&body, path);
    return 0;
}
