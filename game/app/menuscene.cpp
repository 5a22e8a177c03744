/*
 * Runs the menu background. Each tick advances the hall scene, its animation, the figures, the
 * bat's turn and any previewed level. Each Render draws the previews into a render texture, then
 * the hall, the shade and the projection plane that shows that texture. ShowBat and ShowLevel only
 * choose which preview is on. The bat is kept as a handle into the standard level, so every use
 * looks it up again through GetBat. Resource ids are found once, on the first Render, and 0 stands
 * for not found.
 */
#include "game/app/menuscene.h"

#include <utility>

#include "engine/base/tick.h"
#include "engine/core/game.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render.h"
#include "engine/render/scene.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "game/app/kolbax_level.h"
#include "game/level/level.h"
#include "game/objects/bat.h"
#include "game/rules/random.h"

namespace {

constexpr char kMusic[] = "music000";
constexpr float kMusicFade = 1;
// Figures cross between x = -100 and +100.
constexpr float kSide = 100;
// The bat on the projector turns once in this many seconds.
constexpr float kBatTurnSeconds = 12;
// The projector inside the bat preview: turned by pi, set under the bat.
const vec3 kStandPlace = {-27, -10, 13};
// Shade over the hall (ARGB): the whole picture a little, the middle more.
constexpr uint32_t kDim = 0x9C02040C;
constexpr uint32_t kShade = 0xB0000004;

// A missing manager gives 0, the id that callers treat as not found.
template <typename T>
int FindIn(const vok::cResourceList<T>* list, const std::string& name) {
    return list ? list->Find(name) : 0;
}

// Ids of 0 or below, or no mesh manager, draw nothing. The animation's surface frames are passed
// only when it has some; otherwise null is passed.
void DrawWholeMesh(int id, const mat4& world, const vok::cAnimations* animation = nullptr) {
    const vok::cMesh* mesh = id > 0 && vok::theMeshManager ? vok::theMeshManager->Get(id) : nullptr;
    if (!mesh) return;
    const std::vector<int>* frames = animation && !animation->GetSurfaceFrames().empty()
                                         ? &animation->GetSurfaceFrames()
                                         : nullptr;
    vok::DrawMesh(mesh->m_Surfaces, world, frames);
}

// Ids of 0 or below apply no material, the same call the draw methods use to reset the material
// after drawing.
void ApplyMaterial(int id) {
    vok::Apply(id > 0 && vok::theMaterialManager ? vok::theMaterialManager->Get(id) : nullptr, 0);
}

}  // namespace

cMenuWidget::cMenuWidget(sMenuCalls calls) : vok::cWidget("menu"), m_Calls(std::move(calls)) {}

cMenuWidget::~cMenuWidget() { m_Figures.Clear(); }

// ---------------------------------------------------------------------------
// Previews

cLevel* cMenuWidget::StandardLevel() const {
    cLevelSlot* slot = m_Calls.slot ? m_Calls.slot(false) : nullptr;
    return slot ? slot->GetLevel() : nullptr;
}

cBat* cMenuWidget::GetBat() const {
    cLevel* level = StandardLevel();
    // An m_Bat of 0 means no bat was spawned. The type check makes a handle that now names an
    // object of another type give null instead of a wrong cast.
    if (!level || m_Bat == 0) return nullptr;
    cObject* object = level->GetObject(m_Bat);
    return object && object->GetType() == e_TypeBat ? static_cast<cBat*>(object) : nullptr;
}

void cMenuWidget::ShowBat(const std::string& name) {
    cLevel* level = StandardLevel();
    // The old bat goes with the level's next flush; a bat the level has
    // already deleted (cleared under the preview) is only forgotten.
    if (level && m_Bat != 0 && level->IsObject(m_Bat)) level->ScheduleRemove(m_Bat);
    m_Bat = 0;
    m_BatPreview = false;
    m_BatScene = 0;
    if (name.empty()) return;
    // When the manager has no scene for this id, the preview still turns on, but DrawBatPreview
    // returns without drawing.
    m_BatScene = FindIn(vok::theSceneManager, name);
    if (vok::cScene* scene = vok::theSceneManager ? vok::theSceneManager->Get(m_BatScene) : nullptr) {
        scene->SetCamera("camera");
        scene->m_Clock.SetMode(vok::cFrameCounter::e_LoopForward, true);
    }
    // Without a standard level the scene is still prepared, but no bat is spawned and the preview
    // stays off.
    if (!level) return;
    cBat* bat = level->Spawn<cBat>();
    bat->SetBase(name, name);
    m_Bat = bat->GetHandle();
    // Each new bat starts its turn again from 0.
    m_BatTurn = 0;
    m_BatPreview = true;
}

void cMenuWidget::ShowLevel(const std::string& theme, int index) {
    // Both are cleared first, so every early return below leaves the level preview off.
    m_LevelPreview = false;
    m_PreviewSlot = nullptr;
    if (theme.empty()) return;
    const cLevelRecord* record = m_Calls.findLevel ? m_Calls.findLevel(theme, index) : nullptr;
    if (!record) return;
    cLevelSlot* slot = m_Calls.slot ? m_Calls.slot(record->scroller != 0) : nullptr;
    // A scroller level needs the scroller's widget; the standard one cannot
    // play it.
    if (!slot || (record->scroller && slot == m_Calls.slot(false))) return;
    slot->Preview(*record, m_Calls.background ? m_Calls.background(theme, index) : std::string("back"));
    // The preview rebuilt the level: a bat shown in it has gone with it.
    if (slot == m_Calls.slot(false) && m_BatPreview && !GetBat()) ShowBat("");
    m_PreviewSlot = slot;
    m_LevelPreview = true;
}

// ---------------------------------------------------------------------------
// Time

void cMenuWidget::Tick() {
    // Tick runs on the fixed tick length; Update carries the real seconds.
    const float dt = vok::kTickTime;
    if (vok::cScene* scene = vok::theSceneManager && m_BatScene ? vok::theSceneManager->Get(m_BatScene) : nullptr)
        scene->m_Clock.Advance(dt);
    if (m_LevelPreview && m_PreviewSlot && m_PreviewSlot->GetLevel()) m_PreviewSlot->GetLevel()->Tick();
    if (vok::cScene* scene = vok::theSceneManager && m_Scene ? vok::theSceneManager->Get(m_Scene) : nullptr)
        scene->m_Clock.Advance(dt);
    m_Animation.Update(dt);
    m_Figures.Step();
    // Worked number: each tick adds dt·2π/12, so twelve seconds of ticks add 2π, one full turn.
    // The angle keeps growing and is only used through RotationZ.
    m_BatTurn += dt * 2 * vok::kPi / kBatTurnSeconds;
    m_FigureTimer -= dt;
    if (m_FigureTimer < 0) LaunchFigure();
}

void cMenuWidget::LaunchFigure() {
    const auto r = [] { return static_cast<float>(RandomBits()) / 32768.f; };
    // For r() between 0 and 1: the next wait is 5 to 7 s, the size 2 to 3 and the speed 0.02 to
    // 0.04.
    m_FigureTimer = 5 + 2 * r();
    const int kind = RandomBits() % 4;
    const float size = 2 + r();
    // The figure starts on one side at x = ±100 and ends on the other at -side, with its own
    // random height (20 to 30) and depth (-20 to 20) at each end.
    const float side = RandomBits() % 21 < 10 ? kSide : -kSide;
    const float y1 = 20 + 10 * r(), y2 = 20 + 10 * r();
    const float z1 = -20 + 40 * r(), z2 = -20 + 40 * r();
    const float speed = 0.02f + 0.02f * r();
    m_Figures.AddFigure(kind, size, {side, y1, z1}, {-side, y2, z2}, speed);
}

void cMenuWidget::Update(float seconds) {
    if (m_LevelPreview && m_PreviewSlot && m_PreviewSlot->GetLevel()) m_PreviewSlot->GetLevel()->Update(seconds);
    m_Figures.Update(seconds);
}

void cMenuWidget::OnFocus() {
    if (m_Calls.fadeMusic) m_Calls.fadeMusic(kMusic, true, kMusicFade);
}

void cMenuWidget::OnFocusLost() {
    if (m_Calls.fadeMusic) m_Calls.fadeMusic(kMusic, false, kMusicFade);
}

// ---------------------------------------------------------------------------
// Drawing

void cMenuWidget::FindResources() {
    // Runs only once, so ids not found on the first Render stay 0 for the widget's life.
    if (m_Found) return;
    m_Found = true;
    m_Target = FindIn(vok::GetTextures(), "rt_menu");
    m_Scene = FindIn(vok::theSceneManager, "gui00");
    if (vok::cScene* scene = vok::theSceneManager ? vok::theSceneManager->Get(m_Scene) : nullptr) {
        scene->SetCamera("camera");
        scene->m_Clock.SetMode(vok::cFrameCounter::e_LoopForward, true);
    }
    m_HallMaterial = FindIn(vok::theMaterialManager, "gui00");
    m_ScreenMaterial = FindIn(vok::theMaterialManager, "gui02");
    m_Hall = FindIn(vok::theMeshManager, "gui00");
    m_Plane = FindIn(vok::theMeshManager, "gui01");
    m_Projector = FindIn(vok::theMeshManager, "gui02");
    // The hall's animation is copied only when its mesh exists, and its clip "base" loops only
    // when that node exists.
    if (m_Hall > 0) {
        m_Animation = vok::CopyAnimations("gui00");
        if (m_Animation.HasNode("base")) m_Animation.Play("base", vok::cFrameCounter::e_LoopForward, true);
    }
}

bool cMenuWidget::BeginPreview() {
    vok::cTexture* target = vok::TextureAt(m_Target);
    // Returns false without a usable render target. Callers then skip both their drawing and
    // EndPreview.
    if (!target || !target->IsRenderTarget() || !target->GetDeviceTexture()) return false;
    vok::theRender->SetRenderTarget(target->GetDeviceTexture());
    if (!vok::theRender->IsRenderingToTexture()) return false;
    // Clear to transparent: the plane shows only what the preview drew.
    vok::theRender->SetClearColor(0, 0, 0, 0);
    vok::theRender->Clear(vok::e_ClearColor | vok::e_ClearDepth);
    return true;
}

void cMenuWidget::EndPreview() { vok::theRender->SetRenderTarget(nullptr); }

void cMenuWidget::DrawBatPreview() {
    vok::cScene* scene = vok::theSceneManager ? vok::theSceneManager->Get(m_BatScene) : nullptr;
    const cBat* bat = GetBat();
    // The scene is checked, not the bat. With the scene but no bat (already deleted), the target
    // is still cleared and the projector drawn.
    if (!scene || !BeginPreview()) return;
    vok::cRender* r = vok::theRender;
    r->Enable(vok::e_Lighting | vok::e_DepthTest | vok::e_DepthWrite);
    vok::BeginScene3D(*scene);
    r->SetVertexFormat(vok::sVertexFormat::Mesh());
    if (bat) {
        const int mesh = FindIn(vok::theMeshManager, bat->GetMeshName());
        const vok::cMesh* m = mesh > 0 ? vok::theMeshManager->Get(mesh) : nullptr;
        if (m) {
            ApplyMaterial(FindIn(vok::theMaterialManager, bat->GetMeshName()));
            r->SetColor(1, 1, 1, 1);
            const mat4 world = mat4::RotationZ(m_BatTurn) * bat->GetWorld();
            // Only the surfaces "base" and "bat" are drawn, each placed by its first frame and
            // then by the turned world matrix. A surface the mesh lacks is skipped.
            for (const char* part : {"base", "bat"}) {
                const int s = m->FindSurface(part);
                if (s < 0) continue;
                r->SetTransform(vok::e_TransformWorld, m->m_Surfaces[static_cast<size_t>(s)].m_Frames[0] * world);
                vok::DrawSurface(m->m_Surfaces[static_cast<size_t>(s)]);
            }
        }
    }
    vok::Apply(nullptr, 0);
    vok::EndScene3D(*scene);
    ApplyMaterial(m_ScreenMaterial);
    // The projector model is drawn into the preview after the bat scene has ended, moved to
    // kStandPlace and turned half a turn about Z.
    DrawWholeMesh(m_Projector, mat4::Translate(kStandPlace) * mat4::RotationZ(vok::kPi));
    vok::Apply(nullptr, 0);
    EndPreview();
}

void cMenuWidget::DrawLevelPreview() {
    cLevel* level = m_PreviewSlot ? m_PreviewSlot->GetLevel() : nullptr;
    // Without a level neither the clear nor the draw happens.
    if (!level || !BeginPreview()) return;
    level->Render();
    vok::Apply(nullptr, 0);
    EndPreview();
}

void cMenuWidget::DrawHall() {
    vok::cRender* r = vok::theRender;
    vok::cScene* scene = vok::theSceneManager ? vok::theSceneManager->Get(m_Scene) : nullptr;
    // The screen is cleared even when the hall scene is missing, so a missing scene still gives a
    // dark frame.
    r->SetClearColor(0.02f, 0.03f, 0.07f, 1);
    r->Clear(vok::e_ClearColor | vok::e_ClearDepth);
    if (!scene) return;
    r->Enable(vok::e_Lighting | vok::e_DepthTest | vok::e_DepthWrite);
    vok::BeginScene3D(*scene);
    r->SetVertexFormat(vok::sVertexFormat::Mesh());
    r->SetColor(1, 1, 1, 1);
    ApplyMaterial(m_HallMaterial);
    DrawWholeMesh(m_Hall, mat4(), &m_Animation);
    vok::Apply(nullptr, 0);
    vok::EndScene3D(*scene);
}

// In front of the shade: the previews on the plane (only what they drew
// shows, unlit), the projector and the figures.
void cMenuWidget::DrawProjection() {
    vok::cRender* r = vok::theRender;
    vok::cScene* scene = vok::theSceneManager ? vok::theSceneManager->Get(m_Scene) : nullptr;
    if (!scene) return;
    r->Enable(vok::e_DepthTest | vok::e_DepthWrite);
    vok::BeginScene3D(*scene);
    r->SetVertexFormat(vok::sVertexFormat::Mesh());
    r->Disable(vok::e_Lighting);
    r->SetColor(1, 1, 1, 1);
    // The plane shows the render target unlit, with texels of alpha 0.05 or below dropped. The
    // transparent clear from BeginPreview therefore lets the hall show through.
    if (m_BatPreview || m_LevelPreview) {
        r->SetAlphaTest(vok::e_CmpGreater, 0.05f);
        ApplyMaterial(m_ScreenMaterial);
        DrawWholeMesh(m_Plane, mat4());
        r->SetAlphaTest(0, 0);
    }
    r->Enable(vok::e_Lighting);
    ApplyMaterial(m_ScreenMaterial);
    DrawWholeMesh(m_Projector, mat4());
    vok::Apply(nullptr, 0);
    m_Figures.Draw();
    vok::EndScene3D(*scene);
    // Resets alpha test, blend, world transform and vertex format so that drawing after this
    // starts from these defaults.
    r->SetAlphaTest(0, 0);
    r->SetBlend(0, 0);
    r->SetTransform(vok::e_TransformWorld, mat4());
    r->SetVertexFormat(vok::sVertexFormat::Mesh());
}

// A soft dark pool in the middle of the screen under the menu windows.
void cMenuWidget::DrawShade() {
    vok::cTextRenderer* text = vok::g_Game ? vok::g_Game->m_TextRenderer : nullptr;
    if (!text) return;
    // The texture is looked up on every call. Without it, or without a text renderer, no shade is
    // drawn.
    const int blob = FindIn(vok::GetTextures(), "part_smoke");
    const vok::sFrameHooks& hooks = vok::g_Game->m_Hooks;
    if (blob <= 0) return;
    if (hooks.beginOverlay) hooks.beginOverlay(800, 600);
    vok::theRender->SetBlend(vok::e_BlendSrcAlpha, vok::e_BlendInvSrcAlpha);
    text->Reset();
    // The picture's opaque centre gives an even veil; the whole of it a soft
    // pool.
    text->AddQuad(blob, {0.5f, 0.5f, 0.001f, 0.001f}, kDim, {0, 0, 800, 600});
    // Worked number: this quad spans x 40 to 760 and y -60 to 660, so its centre is (400, 300),
    // the middle of the 800 by 600 overlay.
    text->AddQuad(blob, {0, 0, 1, 1}, kShade, {40, -60, 720, 720});
    text->Flush();
    vok::theRender->SetBlend(0, 0);
    if (hooks.endOverlay) hooks.endOverlay();
}

void cMenuWidget::Render() {
    if (!vok::theRender || !vok::theRender->IsCreated()) return;
    FindResources();
    // Previews render into the target before the hall and the projection, whose materials show
    // that target in the same frame.
    if (m_BatPreview) DrawBatPreview();
    if (m_LevelPreview) DrawLevelPreview();
    // Worked case: while a preview is on, this flag is false. On the first Render after both
    // previews go off, BeginPreview clears the target and the flag turns true, so later frames
    // skip the clear.
    m_TargetBlank = m_TargetBlank && !m_BatPreview && !m_LevelPreview;
    // Without a preview the projector shows an empty (dark) picture, not
    // the last preview's.
    if (!m_BatPreview && !m_LevelPreview && !m_TargetBlank && BeginPreview()) {
        EndPreview();
        m_TargetBlank = true;
    }
    // The shade goes over the hall and under the projection, so previews and figures stay bright.
    DrawHall();
    DrawShade();
    DrawProjection();
}
