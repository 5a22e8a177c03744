// The level renderer's falling capsules, projectiles, bullets, beams and
// floating letters (the rest of the renderer is levelrender.cpp).
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render.h"
#include "engine/render/texture.h"
#include "game/level/level.h"
#include "game/level/levelrender.h"
#include "game/objects/bonus.h"
#include "game/objects/bullets.h"
#include "game/objects/projectile.h"

namespace {

using vok::theRender;

constexpr float kEffectFps = 30;
constexpr float kAlphaReference = kLevelAlphaReference;

vok::cMesh* FindMeshNamed(const std::string& name) {
    if (!vok::theMeshManager) return nullptr;
    const int i = vok::theMeshManager->Find(name);
    return i > 0 ? vok::theMeshManager->Get(i) : nullptr;
}

vok::cMaterial* FindMaterialNamed(const std::string& name) {
    if (!vok::theMaterialManager) return nullptr;
    const int i = vok::theMaterialManager->Find(name);
    return i > 0 ? vok::theMaterialManager->Get(i) : nullptr;
}

void DrawSurfaceNamed(const vok::cMesh& mesh, const char* name, const mat4& world) {
    const int i = mesh.FindSurface(name);
    if (i < 0) return;
    const vok::cSurface& s = mesh.m_Surfaces[static_cast<size_t>(i)];
    theRender->SetTransform(vok::e_TransformWorld, s.m_Frames.front() * world);
    vok::DrawSurface(s);
}

}  // namespace

// The capsule: its face shows the kind's picture, the rim the capsules'
// common material; it spins about its own vertical axis in front of the field.
void cLevelRender::DrawBonus(const cBonus& bonus) {
    if (bonus.GetState() != 1) return;
    const vok::cMesh* mesh = FindMeshNamed("bonus");
    if (!mesh) return;
    std::unique_ptr<vok::cMaterial>& face = m_BonusFaces[bonus.GetKind()];
    if (!face) {
        face = std::make_unique<vok::cMaterial>(GetBonusName(bonus.GetKind()));
        face->SetDiffuse(GetBonusName(bonus.GetKind()));
        face->SetReflection("bonus_reflection");
    }
    theRender->SetColor(1, 1, 1, 1);
    vok::Apply(face.get(), 0);
    DrawSurfaceNamed(*mesh, "base", bonus.GetRenderMatrix());
    vok::Apply(FindMaterialNamed("bonus"), 0);
    DrawSurfaceNamed(*mesh, "border", bonus.GetRenderMatrix());
    ++m_Drawn;
}

void cLevelRender::DrawBonusGlow(const cBonus& bonus) {
    if (bonus.GetState() != 1) return;
    const vok::cMesh* mesh = FindMeshNamed("bonus_");
    if (!mesh) return;
    const vok::cMaterial* material = FindMaterialNamed("bonus_");
    int frame = 0;
    if (material && material->m_Rows * material->m_Columns > 1)
        frame = static_cast<int>(m_EffectClock * kEffectFps) % (material->m_Rows * material->m_Columns);
    vok::Apply(material, frame);
    theRender->SetAlphaTest(vok::e_CmpGreater, kAlphaReference);
    vok::DrawMesh(mesh->m_Surfaces, bonus.GetRenderMatrix());
}

// Shells turn along their flight, meteors tumble, bombs and cannon balls
// are drawn where they are.
void cLevelRender::DrawShell(const cShellBase& shell) {
    if (shell.GetState() < 0 || shell.GetState() == 2) return;
    const vok::cMesh* mesh = FindMeshNamed(shell.GetBaseName());
    if (!mesh) return;
    mat4 m = shell.GetWorld();
    if (shell.GetType() == e_TypeShell)
        m = static_cast<const cShell&>(shell).GetRenderMatrix();
    else if (shell.GetType() == e_TypeMeteor)
        m = static_cast<const cMeteor&>(shell).GetRenderMatrix();
    vok::Apply(FindMaterialNamed(shell.GetMaterialName()), 0);
    theRender->SetColor(1, 1, 1, 1);
    vok::DrawMesh(mesh->m_Surfaces, m);
    ++m_Drawn;
}

// Every bullet is a bright streak (its quad in the bullets' own array);
// free quads are collapsed and show nothing.
void cLevelRender::DrawBullets(const cBullets& bullets) {
    const auto& v = bullets.GetVertices();
    if (bullets.GetBullets().empty() || v.size() < 6) return;
    static_assert(sizeof(cBullets::sVertex) == 32, "mesh vertex layout");
    vok::cTextureManager* textures = vok::GetTextures();
    vok::Apply(nullptr, 0);
    vok::BindMaterialTexture(textures ? textures->Find("part_bullet") : 0);
    theRender->Disable(vok::e_Lighting | vok::e_Culling);
    theRender->SetAlphaTest(vok::e_CmpGreater, kAlphaReference);
    theRender->SetTransform(vok::e_TransformWorld, mat4());
    const int vertices = static_cast<int>(v.size() / 6 * 6);
    theRender->DrawUserPrimitives(v.data(), vok::e_TriangleList, vertices / 3, vertices, nullptr);
    theRender->Enable(vok::e_Lighting | vok::e_Culling);
    ++m_Drawn;
}

// The beams (lightning, pull, aiming lines, reflector rays) and then the
// letters of caught capsules, over everything else of the scene.
void cLevelRender::DrawLetters(const cLevel& level) {
    const cLetterBatch& letters = level.GetLetters();
    int used = letters.GetUsedCount();
    for (int k = 0; k < kBeamKinds; ++k) used += m_Effects.GetBeams(static_cast<eBeams>(k)).GetUsedCount();
    if (used == 0) return;
    theRender->SetTransform(vok::e_TransformWorld, mat4());
    theRender->Disable(vok::e_Culling | vok::e_DepthWrite | vok::e_Lighting);
    theRender->SetColor(1, 1, 1, 1);
    theRender->SetVertexFormat({true, false, false, 2});
    theRender->SetBlend(vok::e_BlendSrcAlpha, vok::e_BlendInvSrcAlpha);
    for (int k = 0; k < kBeamKinds; ++k) m_Effects.GetBeams(static_cast<eBeams>(k)).Draw();
    letters.Draw();
    theRender->SetBlend(0, 0);
    theRender->SetVertexFormat(vok::sVertexFormat());
    theRender->Enable(vok::e_Culling | vok::e_DepthWrite | vok::e_Lighting);
    theRender->SetTexture(nullptr);
}
