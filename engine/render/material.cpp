/*
 * Prepares the render device's texture stages for materials, remembering in file-level flags what
 * the last call changed so that the next one undoes only that. Apply resets stage 0, releases
 * stage 1 when the new material has no reflection, picks culling and alpha test from the diffuse
 * alpha, then binds the diffuse (with its frame matrix) on stage 0 and any reflection sphere map
 * on stage 1, or the reflection alone on stage 0. ApplySimple keeps a separate flag and touches
 * only the current stage. Texture ids are texture-manager indices with 0 meaning none.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/render.h"
#include "engine/render/texture.h"

namespace vok {

// Null until CreateMaterialManager; Apply and DumpMaterials do nothing without it.
cMaterialManager* theMaterialManager = nullptr;

namespace {

// What the previous Apply left behind on the device.
bool g_Stage0Changed = false;  // stage 0's coordinates or texture matrix
// Set by ReflectionOnStage1 and cleared by ReleaseStage1.
bool g_Stage1Used = false;
bool g_SimpleMatrix = false;  // ApplySimple set a frame matrix

mat4 SphereMapMatrix() {
    mat4 m;
    m[0] = 0.5f;
    m[5] = 0.5f;
    m[12] = 0.5f;
    m[13] = 0.5f;
    return m;
}

bool Animated(const cMaterial& m) { return m.m_Columns > 1 || m.m_Rows > 1; }

// Acts on the current stage, which is stage 0 here because every helper that changes the stage
// switches back to stage 0 before returning.
void ResetStage0() {
    if (!g_Stage0Changed) return;
    theRender->SetTexCoordIndex(e_TexCoordDefault);
    theRender->SetTransform(e_TransformTexture, mat4());
    g_Stage0Changed = false;
}

// Turns off both the colour and alpha ops of stage 1 and unbinds its texture, then returns to
// stage 0 so that later calls land there.
void ReleaseStage1() {
    theRender->SetTextureStage(1);
    theRender->SetTexCoordIndex(e_TexCoordDefault);
    theRender->SetTransform(e_TransformTexture, mat4());
    theRender->SetTextureOps(
        {e_TopDisable, e_TaTexture, e_TaCurrent, e_TopDisable, e_TaTexture, e_TaCurrent});
    theRender->SetTexture(nullptr);
    theRender->SetTextureStage(0);
    g_Stage1Used = false;
}

void SetCulling(const cMaterial& m, bool diffuseAlpha) {
    // A diffuse texture with alpha and no reflection is drawn two-sided with an alpha test greater
    // than 0.5; every other case uses culling and SetAlphaTest(0, 0).
    if (diffuseAlpha && !m.m_Reflection) {
        theRender->Disable(e_Culling);
        theRender->SetAlphaTest(e_CmpGreater, 0.5f);
    } else {
        theRender->Enable(e_Culling);
        theRender->SetAlphaTest(0, 0);
    }
}

void SphereMapOnCurrentStage(int texture) {
    theRender->SetTexCoordIndex(e_TexCoordCameraNormal);
    theRender->SetTransform(e_TransformTexture, SphereMapMatrix());
    BindMaterialTexture(texture);
}

void ReflectionOnStage1(const cMaterial& m, bool diffuseAlpha) {
    theRender->SetTextureStage(1);
    SphereMapOnCurrentStage(m.m_Reflection);
    // The colour op blends by the current alpha when the diffuse has alpha and adds otherwise;
    // alpha passes the current value through.
    const int op = diffuseAlpha ? e_TopBlendCurrentAlpha : e_TopAdd;
    theRender->SetTextureOps({op, e_TaCurrent, e_TaTexture, e_TopSelectArg1, e_TaCurrent, e_TaTexture});
    theRender->SetTextureStage(0);
    g_Stage1Used = true;
}

void DiffuseOnStage0(const cMaterial& m, int frame) {
    // Only animated materials set a matrix and the flag, so static ones keep the identity that
    // ResetStage0 left.
    if (Animated(m)) {
        theRender->SetTransform(e_TransformTexture, FrameMatrix(m.m_Rows, m.m_Columns, frame));
        g_Stage0Changed = true;
    }
    BindMaterialTexture(m.m_Diffuse);
}

}  // namespace

void cMaterial::SetDiffuse(const std::string& texture, int rows, int columns) {
    m_Diffuse = FindMaterialTexture(texture);
    // Clamped to at least 1 so that FrameMatrix never divides by zero; an unknown texture name
    // gives id 0.
    m_Rows = std::max(rows, 1);
    m_Columns = std::max(columns, 1);
}

void cMaterial::SetReflection(const std::string& texture) { m_Reflection = FindMaterialTexture(texture); }

void CreateMaterialManager() {
    if (theMaterialManager) {
        LogWarning("CreateMaterialManager", "Already exist\n");
        return;
    }
    // The first entry added is the texture-less "unnamed" material that Default returns for
    // Apply(nullptr, ...); a second call only warns and keeps the existing manager.
    theMaterialManager = new cMaterialManager(50, 1);
    theMaterialManager->Add(std::make_unique<cMaterial>("unnamed"), "unnamed", true);
    LogText("CreateMaterialManager", "Ok\n");
}

void DestroyMaterialManager() {
    delete theMaterialManager;
    theMaterialManager = nullptr;
}

// For example, with rows 2, columns 4 and frame 5: scale (0.25, 0.5), u = 1/4 = 0.25, v = 1 - 1/2
// - 0.5 = 0, the second cell of the lower row. Frame 0 gives u = 0 and v = 0.5, the top-left cell.
mat4 FrameMatrix(int rows, int columns, int frame) {
    rows = std::max(rows, 1);
    columns = std::max(columns, 1);
    mat4 m = mat4::Scale({1.f / columns, 1.f / rows, 1});
    const float u = static_cast<float>(frame % columns) / columns;
    const float v = 1 - static_cast<float>(frame / columns) / rows - 1.f / rows;
    m.SetTranslation({u, v, 0});
    return m;
}

void Apply(const cMaterial* material, int frame) {
    if (!theRender) return;
    if (!material) {
        if (!theMaterialManager) return;
        material = theMaterialManager->Default();
        frame = 0;
    }
    const cMaterial& m = *material;
    // Undone first so that a previous material's frame matrix or sphere-map coordinates never
    // linger on stage 0.
    ResetStage0();
    // Stage 1 is kept when the new material has a reflection, since ReflectionOnStage1 or the
    // reflection-only path sets it up again.
    if (g_Stage1Used && !m.m_Reflection) ReleaseStage1();
    const bool diffuseAlpha = m.m_Diffuse && MaterialTextureHasAlpha(m.m_Diffuse);
    SetCulling(m, diffuseAlpha);
    if (m.m_Diffuse) {
        DiffuseOnStage0(m, frame);
        if (m.m_Reflection) ReflectionOnStage1(m, diffuseAlpha);
    } else if (m.m_Reflection) {
        // With no diffuse texture, the reflection takes stage 0 and flags it for reset on the next
        // Apply.
        SphereMapOnCurrentStage(m.m_Reflection);
        g_Stage0Changed = true;
    } else {
        theRender->SetTexture(nullptr);
    }
}

void ApplySimple(const cMaterial& m, int frame) {
    if (!theRender) return;
    // Uses its own flag, so it resets the matrix only if it set one earlier; Apply's stage-0 flag
    // is untouched.
    if (Animated(m)) {
        theRender->SetTransform(e_TransformTexture, FrameMatrix(m.m_Rows, m.m_Columns, frame));
        g_SimpleMatrix = true;
    } else if (g_SimpleMatrix) {
        theRender->SetTransform(e_TransformTexture, mat4());
        g_SimpleMatrix = false;
    }
    // An id of 0 unbinds, so a material with neither texture draws untextured.
    BindMaterialTexture(m.m_Diffuse ? m.m_Diffuse : m.m_Reflection);
}

namespace {

std::string TextureColumn(const std::string& name, int id) {
    // For example, "rock" with a nonzero id gives "rock(1)"; with id 0 it gives "rock(0)".
    return name + "(" + std::to_string(id ? 1 : 0) + ")";
}

}  // namespace

void DumpMaterials() {
    if (!theMaterialManager) return;
    const char* rule = "  +----+-----------------+----------------------+----------------------+\n";
    LogPrint("Materials.\n");
    LogPrint("%s", rule);
    LogPrint("  |  # |            name |         diffuse(cnt) |      reflection(cnt) |\n");
    LogPrint("%s", rule);
    int count = 0;
    // Walks every index, including the default entry 0, skipping invalid slots; the global count
    // is always printed as 1.
    for (int i = 0; i < theMaterialManager->Size(); ++i) {
        if (!theMaterialManager->Valid(i)) continue;
        const cMaterial& m = *theMaterialManager->Get(i);
        LogPrint("  | %2i | %15s | %20s | %20s |\n", m.m_Number, m.m_Name.c_str(),
                 TextureColumn(m.m_DiffuseName, m.m_Diffuse).c_str(),
                 TextureColumn(m.m_ReflectionName, m.m_Reflection).c_str());
        ++count;
    }
    LogPrint("%s", rule);
    LogPrint("  Total count: %i. Global count: %i\n", count, 1);
}

// The texture lookup: texture ids are the texture manager's indices, and its
// entry 0 (the checkerboard every failed lookup gives) counts as none.
int FindMaterialTexture(const std::string& name) {
    const cTextureManager* textures = GetTextures();
    // Without a texture manager every name gives 0, that is, no texture.
    return textures ? textures->Find(name) : 0;
}

void BindMaterialTexture(int id) {
    const cTextureManager* textures = GetTextures();
    // Ids of 0 or below, invalid ids and a missing manager all unbind, so entry 0's checkerboard
    // is never bound through a material.
    if (id > 0 && textures && textures->Valid(id))
        textures->Get(id)->Bind();
    else
        theRender->SetTexture(nullptr);
}

bool MaterialTextureHasAlpha(int id) {
    const cTextureManager* textures = GetTextures();
    return id > 0 && textures && textures->Valid(id) && textures->Get(id)->IsAlpha();
}

}  // namespace vok
