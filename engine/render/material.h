// Materials: how a mesh's surfaces are textured. A material has a diffuse
// texture (optionally a grid of animation frames, rows x columns, frame 0 the
// top-left cell, frames running along the rows) and a reflection texture
// drawn as a sphere map on top of it: added, or blended by the diffuse
// alpha when the diffuse texture has alpha.
//
// The material manager is a named resource list whose entry 0, "unnamed",
// has no textures.
//
//   Apply(theMaterialManager->Get("stone"), frame);   // sets up stages 0 and 1
//   DrawMesh(...);
#pragma once

#include <memory>
#include <string>

#include "engine/base/reslist.h"
#include "engine/base/vmath.h"

namespace vok {

class cMaterial {
public:
    explicit cMaterial(std::string name = "unnamed") : m_Name(std::move(name)) {}

    // The named texture (none when the texture manager does not know it);
    // rows and columns are at least 1.
    void SetDiffuse(const std::string& texture, int rows = 1, int columns = 1);
    void SetReflection(const std::string& texture);

    std::string m_Name;
    int m_Number = 0;
    int m_Diffuse = 0;     // texture id, 0 = none
    int m_Reflection = 0;  // texture id, 0 = none
    int m_Rows = 1, m_Columns = 1;
    std::string m_DiffuseName, m_ReflectionName;  // as read from the model file
};

using cMaterialManager = cResourceList<cMaterial>;
extern cMaterialManager* theMaterialManager;

void CreateMaterialManager();
void DestroyMaterialManager();

// Prepares the render device's texture stages for drawing with the material
// at an animation frame; none means the manager's entry 0 at frame 0.
void Apply(const cMaterial* material, int frame);
// Only the current stage: the frame's texture matrix and the diffuse (or
// else the reflection) texture.
void ApplySimple(const cMaterial& material, int frame);
// The texture matrix that shows one cell of the frame grid.
mat4 FrameMatrix(int rows, int columns, int frame);

void DumpMaterials();

// Textures as the materials see them: a texture name gives a texture id (the
// texture manager's index; 0 = none), which can be bound and asked for alpha.
int FindMaterialTexture(const std::string& name);
void BindMaterialTexture(int id);
bool MaterialTextureHasAlpha(int id);

}  // namespace vok
