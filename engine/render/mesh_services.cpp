/*
 * Creates the material, mesh and scene managers in that order, and destroys them in the reverse
 * order.
 */
#include "engine/render/mesh_services.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/scene.h"

namespace vok {

void RegisterMeshServices() {
    CreateMaterialManager();
    CreateMeshManager();
    CreateSceneManager();
}

void UnregisterMeshServices() {
    DestroySceneManager();
    DestroyMeshManager();
    DestroyMaterialManager();
}

}  // namespace vok
