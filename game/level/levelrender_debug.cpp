// cLevelRender's debug side, for the people who make levels: the free
// camera of the cheat mode, the objects' own debug drawing (bounds where the
// contact pass sees them, state names, damage) and the level's overlay text.
#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "engine/render/material.h"
#include "engine/render/render.h"
#include "engine/render/scene.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "game/level/level.h"
#include "game/level/levelrender.h"

using vok::theRender;

namespace {

constexpr float kDegrees = 3.14159265f / 180;
// The overlay's screen, whatever the window's size.
constexpr float kOverlayWidth = 800, kOverlayHeight = 600, kOverlayX = 160;
// The system glyphs are narrow in their square cells.
constexpr float kOverlayAspect = 0.75f;

vec3 Rotate(const vec3& v, const vec3& axis, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c));
}

}  // namespace

void cLevelRender::SkipCameraFlight() {
    vok::cScene* scene = vok::theSceneManager ? vok::theSceneManager->Get(m_Scene) : nullptr;
    if (!scene || !m_CameraFlight) return;
    scene->m_Clock.SetFrame(std::max(0, scene->m_Clock.GetCount() - 1));
}

void cLevelRender::PlaceDebugCamera(const cLevel& level, const vok::cCamera& camera) {
    const sDebugCamera& debug = level.GetDebugCamera();
    if (!level.IsCheatMode() || !debug.IsMoved()) return;
    // A copy: the scene's own camera is what the game sees (meteors, robots).
    vok::cCamera moved = camera;
    moved.m_Position += debug.moved;
    moved.m_Direction = Rotate(moved.m_Direction, camera.m_Up, -debug.yaw * kDegrees);
    moved.m_Right = Rotate(moved.m_Right, camera.m_Up, -debug.yaw * kDegrees);
    moved.m_Direction = Rotate(moved.m_Direction, moved.m_Right, -debug.pitch * kDegrees);
    moved.m_Up = Cross(moved.m_Right, moved.m_Direction);
    vok::SetCameraTransforms(moved);
}

void cLevelRender::DrawDebug(cLevel& level) {
    // Bounds show through everything: a brick's box lies on its own faces.
    theRender->Disable(vok::e_Lighting | vok::e_DepthTest);
    theRender->SetTexture(nullptr);
    theRender->SetColor(1, 1, 1, 1);
    level.RenderObjectsDebug();
    theRender->SetColor(1, 1, 1, 1);
    theRender->SetBlend(0, 0);
    theRender->Enable(vok::e_Lighting | vok::e_DepthTest | vok::e_DepthWrite);
}

void cLevelRender::DrawDebugOverlay(cLevel& level) {
    const std::vector<sDebugLine> lines = level.GetDebugLines();
    vok::cTextureManager* textures = vok::GetTextures();
    const int font = textures ? textures->Find("font_system") : 0;
    if (lines.empty() || !font) return;
    vok::cTextRenderer* text = GetTextRenderer();
    theRender->Disable(vok::e_Lighting | vok::e_DepthTest | vok::e_Culling);
    theRender->SetTransform(vok::e_TransformProjection,
                            mat4::Ortho(0, kOverlayWidth, 0, kOverlayHeight, -1, 1));
    theRender->SetTransform(vok::e_TransformView, mat4());
    theRender->SetTransform(vok::e_TransformWorld, mat4());
    theRender->SetVertexFormat(vok::sVertexFormat::Overlay());
    theRender->SetBlend(vok::e_BlendSrcAlpha, vok::e_BlendInvSrcAlpha);
    text->Reset();
    for (const sDebugLine& line : lines)
        text->DrawText(font, 0xFFFFFF80, line.text, kOverlayX, line.y, line.size * kOverlayAspect, line.size,
                       0, 0);
    text->Flush();
    text->Reset();
    theRender->SetBlend(0, 0);
    theRender->SetColor(1, 1, 1, 1);
    theRender->SetVertexFormat(vok::sVertexFormat::Mesh());
    theRender->Enable(vok::e_Lighting | vok::e_DepthTest | vok::e_Culling);
}
