/*
 * Draws a running level each frame on the shared render device. Render checks that the device
 * exists and the level is running, looks up the fixed meshes, materials and fonts once, and draws
 * the background layers. It then opens the level's scene and draws, in order, the sky, the solid
 * pass, the additive effect pass with ball halos and level effects, the letters, the debug view
 * and finally the 2D score line. Tick scrolls the layer pictures by fixed steps, and Update runs
 * the effect clock, the level effects and the scene's camera flight. m_EffectClock chooses
 * animation frames throughout, m_Layers masks whole passes, and m_Drawn counts the objects drawn
 * in the current frame.
 */
#include "game/level/levelrender.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render.h"
#include "engine/render/scene.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "game/level/level.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/boss.h"
#include "game/objects/brick.h"
#include "game/objects/bullets.h"
#include "game/objects/laser.h"
#include "game/objects/meshbreak.h"
#include "game/objects/projectile.h"
#include "game/objects/robot.h"
#include "game/rules/player.h"

namespace {

using vok::theRender;

// Frames of the animated effect sheets run at 30 a second.
constexpr float kEffectFps = 30;
// The effect pass's alpha test compares against this value; a pixel whose alpha is not greater
// than it is dropped.
constexpr float kAlphaReference = kLevelAlphaReference;
// Scroll steps of the background and overlay pictures per tick.
constexpr float kBackgroundStep = 0.0001f;
constexpr float kOverlayStep = 0.0006f;
// Radius of the glow around a ball of normal size.
constexpr float kHaloRadius = 3.5f;
constexpr uint32_t kHaloColour = 0xFFC0E0FF;

// Index 0 is what the Find helpers return for an unknown name or a missing manager, so MeshAt
// gives null there and every caller checks for null before drawing.
vok::cMesh* MeshAt(int index) {
    return index > 0 && vok::theMeshManager ? vok::theMeshManager->Get(index) : nullptr;
}

vok::cMaterial* MaterialAt(int index) {
    return index > 0 && vok::theMaterialManager ? vok::theMaterialManager->Get(index) : nullptr;
}

// With no manager these lookups return 0, which MeshAt and MaterialAt then turn into null.
int FindMesh(const std::string& name) { return vok::theMeshManager ? vok::theMeshManager->Find(name) : 0; }
int FindMaterial(const std::string& name) {
    return vok::theMaterialManager ? vok::theMaterialManager->Find(name) : 0;
}

// A material's sheet holds rows × columns frames, looped at kEffectFps. For example, a 4×4 sheet
// at a clock of 1.5 s gives 45 % 16 = frame 13. A sheet of one frame always gives frame 0.
int FrameOf(const vok::cMaterial& m, float clock) {
    const int frames = m.m_Rows * m.m_Columns;
    return frames > 1 ? static_cast<int>(clock * kEffectFps) % frames : 0;
}

// One surface with its placement for an animation frame (the first one
// by default; frames past the last show the last).
void DrawSurfaceAt(const vok::cSurface& s, const mat4& world, int frame = 0) {
    const int last = static_cast<int>(s.m_Frames.size()) - 1;
    // The surface's own frame matrix is combined with the object's world matrix, so animated
    // surfaces move within the object's placement.
    theRender->SetTransform(vok::e_TransformWorld,
                            s.m_Frames[static_cast<size_t>(std::clamp(frame, 0, last))] * world);
    vok::DrawSurface(s);
}

// A mesh without the named surface draws nothing for it, so optional parts such as a gun or a
// magnet may simply be absent from a mesh. With an animation, the frame is looked up by the
// surface's index.
void DrawNamedSurface(const vok::cMesh& mesh, const std::string& name, const mat4& world,
                      const vok::cAnimations* animation = nullptr) {
    const int i = mesh.FindSurface(name);
    if (i >= 0)
        DrawSurfaceAt(mesh.m_Surfaces[static_cast<size_t>(i)], world,
                      animation ? animation->GetSurfaceFrame(i) : 0);
}

// Additive blending with depth writes off lets glows add onto each other without hiding one
// another. The depth test that Render enabled still hides them behind solid objects.
void BeginEffects() {
    theRender->Disable(vok::e_DepthWrite);
    theRender->SetBlend(vok::e_BlendSrcAlpha, vok::e_BlendOne);
    theRender->SetColor(1, 1, 1, 1);
}

// Clears the blend and the alpha test that each effect draw set, and turns depth writes back on
// for the passes after it.
void EndEffects() {
    theRender->SetBlend(0, 0);
    theRender->SetAlphaTest(0, 0);
    theRender->Enable(vok::e_DepthWrite);
}

}  // namespace

// Each name maps to a list ordered by damage step, and the whole part of the damage picks the
// entry, capped at the last one. With 3 entries, a damage of 2.7 picks the third, 5 also picks the
// third, and 0 or less picks the first. An unknown name or an empty list gives 0, which means
// "none" to MeshAt and MaterialAt.
int PickDamageStep(const sBrickSets& sets, const std::string& name, float damage) {
    const auto it = sets.numbered.find(name);
    if (it == sets.numbered.end() || it->second.empty()) return 0;
    const int last = static_cast<int>(it->second.size()) - 1;
    const int step = damage > 0 ? static_cast<int>(std::floor(damage)) : 0;
    return it->second[static_cast<size_t>(step < last ? step : last)];
}

// The mesh comes from the brick's mesh set and the material from its skin, both at the same damage
// step. The effect fields keep the values sBrickLooks starts with unless both effect entries are
// found.
sBrickLooks ResolveBrickLooks(const sBrickSets& meshes, const sBrickSets& materials,
                              const std::string& meshSet, const std::string& skin, float damage) {
    sBrickLooks looks;
    looks.mesh = PickDamageStep(meshes, meshSet, damage);
    looks.material = PickDamageStep(materials, skin, damage);
    const auto em = meshes.e.find(meshSet);
    const auto et = materials.e.find(skin);
    // A rim needs both halves: the set's effect mesh and the skin's effect material.
    if (em != meshes.e.end() && et != materials.e.end()) {
        looks.effectMesh = em->second;
        looks.effectMaterial = et->second;
    }
    return looks;
}

cLevelRender::cLevelRender() = default;
cLevelRender::~cLevelRender() = default;

// Only the pointers are kept, so the caller must keep both sets alive while the renderer uses
// them. The brick layer is reset so the next frame lays it out from the new looks.
void cLevelRender::SetBrickSets(const sBrickSets* meshes, const sBrickSets* materials) {
    m_BrickMeshes = meshes;
    m_BrickMaterials = materials;
    m_BrickLayer.Reset();
}

// Returns false and leaves the outputs untouched when there is no scene. Otherwise it copies the
// scene camera's position and axes.
bool cLevelRender::GetCamera(vec3* eye, vec3* view, vec3* up, vec3* right) const {
    vok::cScene* scene = vok::theSceneManager && m_Scene ? vok::theSceneManager->Get(m_Scene) : nullptr;
    if (!scene) return false;
    const vok::cCamera& camera = scene->GetCamera();
    *eye = camera.m_Position;
    *view = camera.m_Direction;
    *up = camera.m_Up;
    *right = camera.m_Right;
    return true;
}

// Returns the scene's index, which is 0 when the scene manager is missing or the name is unknown.
// The flight flag and the brick layer start over for the new scene, and the camera named "camera"
// starts on its tracks at time 0.
int cLevelRender::SetScene(const std::string& name) {
    m_Scene = vok::theSceneManager ? vok::theSceneManager->Find(name) : 0;
    m_CameraFlight = false;
    m_BrickLayer.Reset();
    vok::cScene* scene = vok::theSceneManager ? vok::theSceneManager->Get(m_Scene) : nullptr;
    if (!scene) return m_Scene;
    scene->SetCamera("camera");
    vok::cCamera& camera = scene->GetCamera();
    if (camera.HasTracks()) camera.FollowTracks(0);
    // A camera with keys flies in while the level starts; the clock stops
    // at the flight's last frame.
    if (scene->m_Clock.GetCount() > 1) {
        scene->m_Clock.SetMode(vok::cFrameCounter::e_Forward, true);
        m_CameraFlight = true;
    }
    return m_Scene;
}

// The overlay is always the texture "back00", whatever background is asked for. The return value
// is the background's index, or 0 when it is missing.
int cLevelRender::SetBackground(const std::string& name) {
    vok::cTextureManager* textures = vok::GetTextures();
    m_Background = textures ? textures->Find(name) : 0;
    m_Overlay = textures ? textures->Find("back00") : 0;
    return m_Background;
}

// The steps are fixed per tick, not scaled by time. fmod keeps each offset in [0, 1). A level in
// e_LevelNone does not scroll.
void cLevelRender::Tick(const cLevel& level) {
    if (level.GetState() == e_LevelNone) return;
    m_LayerOffsets[0] = std::fmod(m_LayerOffsets[0] + kBackgroundStep, 1.f);
    m_LayerOffsets[1] = std::fmod(m_LayerOffsets[1] + kOverlayStep, 1.f);
}

// The effect clock and the level effects advance in every state. The scene clock advances only
// during a camera flight, and not while the level is in e_LevelNone or e_LevelFinish.
void cLevelRender::Update(cLevel& level, float dt) {
    m_EffectClock += dt;
    m_Effects.Update(level, dt);
    const eLevelState st = level.GetState();
    if (st == e_LevelNone || st == e_LevelFinish || !m_CameraFlight || !vok::theSceneManager) return;
    vok::theSceneManager->Get(m_Scene)->m_Clock.Advance(dt);
}

// Runs at most once per renderer, and only after both the mesh and material managers exist.
// m_Found is set first, so names that are not found are not searched again. The HUD font texture
// falls back to "font_system".
void cLevelRender::FindFixedResources() {
    if (m_Found || !vok::theMeshManager || !vok::theMaterialManager) return;
    m_Found = true;
    m_BallMesh = FindMesh("ball");
    m_BallEffectMesh = FindMesh("ball_");
    m_BallMaterial = FindMaterial("ball");
    m_BallEffectMaterial = FindMaterial("ball_");
    m_Balls.Prepare(MeshAt(m_BallMesh));
    vok::cTextureManager* textures = vok::GetTextures();
    m_Halo = textures ? textures->Find("part_tail") : 0;
    m_HudFont = textures ? textures->Find("gui_font1") : 0;
    if (!m_HudFont && textures) m_HudFont = textures->Find("font_system");
    m_HudFontId = vok::GetFonts() ? vok::GetFonts()->Find("game32x32a") : 0;
}

// m_Drawn restarts at 0 each frame. The background layers are drawn even when there is no scene,
// but everything else needs one.
void cLevelRender::Render(cLevel& level) {
    m_Drawn = 0;
    if (!theRender || !theRender->IsCreated() || level.GetState() == e_LevelNone) return;
    FindFixedResources();
    DrawLayers();
    vok::cScene* scene = vok::theSceneManager ? vok::theSceneManager->Get(m_Scene) : nullptr;
    if (!scene) return;
    theRender->Enable(vok::e_Lighting | vok::e_DepthTest | vok::e_DepthWrite);
    vok::BeginScene3D(*scene);
    PlaceDebugCamera(level, scene->GetCamera());
    // The scroller's sky: far behind everything solid, part of the backdrop.
    if (m_Layers & e_LayerBackground) m_Effects.GetSky().Draw();
    theRender->SetVertexFormat(vok::sVertexFormat::Mesh());
    if (m_Layers & (e_LayerBricks | e_LayerObjects)) DrawObjects(level);
    if (m_Layers & e_LayerEffects) {
        DrawEffects(level);
        DrawHalos(level, scene->GetCamera());
        m_Effects.Render();
    }
    if (m_Layers & e_LayerText) DrawLetters(level);
    if (level.IsRenderDebug()) DrawDebug(level);
    // Puts the mesh vertex format back after the effect, text and debug passes, whichever of them
    // ran.
    theRender->SetVertexFormat(vok::sVertexFormat::Mesh());
    vok::EndScene3D(*scene);
    // Clears the bound material before the 2D score line is drawn.
    vok::Apply(nullptr, 0);
    if (m_Hud && (m_Layers & e_LayerText)) DrawHud(level);
    if (level.IsRenderDebug()) DrawDebugOverlay(level);
}

// ---------------------------------------------------------------------------
// Solid pass

void cLevelRender::DrawObjects(cLevel& level) {
    // Lit bricks and balls are gathered by look and drawn a batch per look
    // at the end.
    const bool lit = theRender->GetLightMask() != 0;
    // m_Bricks collects lit bricks and balls by look; it is begun even when only one of the brick
    // and object layers is on, so it must always be drawn at the end.
    m_Bricks.Begin(lit);
    if (m_Layers & e_LayerBricks) DrawBricks(level, lit);
    // With the object layer off, only the bricks gathered by DrawBricks are drawn.
    if (!(m_Layers & e_LayerObjects)) {
        m_Bricks.Draw();
        return;
    }
    // Bricks are skipped here because DrawBricks has already placed them. Bats, balls, debris and
    // bonuses match by exact type, while bosses, robots and shells match through IsType.
    for (cObject* o : level) {
        const uint32_t type = o->GetType();
        if (type & e_FamilyBrick) {
            continue;
        } else if (type == e_TypeBat) {
            DrawBat(level, static_cast<const cBat&>(*o));
        } else if (type == e_TypeBall) {
            DrawBall(level, static_cast<const cBall&>(*o));
        } else if (o->IsType(e_TypeBoss)) {
            DrawBoss(static_cast<const cBoss&>(*o));
        } else if (o->IsType(e_TypeRobot)) {
            DrawRobot(static_cast<const cRobot&>(*o));
        } else if (type == e_TypeMeshBreak) {
            DrawMeshBreak(static_cast<const cMeshBreak&>(*o));
        } else if (type == e_TypeBonus) {
            DrawBonus(static_cast<const cBonus&>(*o));
        } else if (o->IsType(e_TypeShellBase)) {
            DrawShell(static_cast<const cShellBase&>(*o));
        }
    }
    m_Bricks.Draw();
}

// Every piece still flying, in the break's material and tint.
void cLevelRender::DrawMeshBreak(const cMeshBreak& debris) {
    // A break for which IsPieceActive(-1) is false draws nothing. The tint applies to every piece
    // of the break and is reset to white afterwards, so it does not colour the next object.
    const vok::cMesh* mesh = MeshAt(FindMesh(debris.GetMeshName()));
    if (!mesh || !debris.GetPieces().IsPieceActive(-1)) return;
    vok::Apply(MaterialAt(FindMaterial(debris.GetMaterialName())), 0);
    const vec3 tint = debris.GetTint();
    theRender->SetColor(tint.x, tint.y, tint.z, 1);
    for (size_t i = 0; i < mesh->m_Surfaces.size(); ++i) {
        if (!debris.GetPieces().IsPieceActive(static_cast<int>(i))) continue;
        theRender->SetTransform(vok::e_TransformWorld,
                                debris.GetPieces().GetPiece(static_cast<int>(i)) * debris.GetWorld());
        vok::DrawSurface(mesh->m_Surfaces[i]);
    }
    theRender->SetColor(1, 1, 1, 1);
    ++m_Drawn;
}

// The parts still standing, each from its surface of the robot's mesh.
void cLevelRender::DrawRobot(const cRobot& robot) {
    // A dying robot draws none of its standing parts, only the pieces flying off, but it still
    // counts as drawn.
    const vok::cMesh* mesh = MeshAt(FindMesh(robot.GetBaseName()));
    if (!mesh) return;
    vok::Apply(MaterialAt(FindMaterial(robot.GetBaseName())), 0);
    theRender->SetColor(1, 1, 1, 1);
    if (!robot.IsIn(eRobotState::Dying))
        for (int part = 0; part < cRobot::e_PartCount; ++part)
            if (robot.HasPart(part))
                DrawNamedSurface(*mesh, cRobot::kPartNames[part], robot.GetRenderMatrix(),
                                 &robot.GetBodyAnimation());
    // The parts that broke off fly about their own centres.
    DrawBrokenPieces(*mesh, robot.GetBreaker());
    ++m_Drawn;
}

// Each surface of the mesh that broke off, turned about its own centre.
void cLevelRender::DrawBrokenPieces(const vok::cMesh& mesh, const vok::cBreak& pieces) {
    // Each surface is first moved so that its centre sits at the origin, and the piece matrix then
    // turns and places it.
    if (!pieces.IsPieceActive(-1)) return;
    for (size_t i = 0; i < mesh.m_Surfaces.size(); ++i) {
        if (!pieces.IsPieceActive(static_cast<int>(i))) continue;
        const vok::cSurface& s = mesh.m_Surfaces[i];
        theRender->SetTransform(vok::e_TransformWorld,
                                mat4::Translate(-s.m_Centre) * pieces.GetPiece(static_cast<int>(i)));
        vok::DrawSurface(s);
    }
}

// The parts still standing (the hands turned while they grab), then the
// parts that broke off.
void cLevelRender::DrawBoss(const cBoss& boss) {
    const vok::cMesh* mesh = MeshAt(FindMesh(boss.GetBaseName()));
    if (!mesh) return;
    vok::Apply(MaterialAt(FindMaterial(boss.GetBaseName())), 0);
    theRender->SetColor(1, 1, 1, 1);
    // While throwing a brick, each hand gets its own hand matrix before the body placement; the
    // other parts use only the body placement.
    const bool grabbing = boss.IsIn(eBossState::ThrowBrick);
    for (int part = 0; part < cBoss::e_BossPartCount; ++part) {
        if (!boss.HasBossPart(part)) continue;
        const bool hand = part == cBoss::e_BossLeftHand || part == cBoss::e_BossRightHand;
        const mat4 world =
            grabbing && hand ? boss.GetHandMatrix(part) * boss.GetRenderMatrix() : boss.GetRenderMatrix();
        DrawNamedSurface(*mesh, cBoss::PartName(part), world, &boss.GetBodyAnimation());
    }
    DrawBrokenPieces(*mesh, boss.GetBreaker());
    ++m_Drawn;
}

// The bricks that stand still come from the layer, laid over the screen
// before anything else solid is drawn (it puts back their depth); the rest
// join the frame's batch.
void cLevelRender::DrawBricks(cLevel& level, bool lit) {
    // The layer is used only for a lit frame with m_UseBrickLayer on. Every brick that is placed
    // is offered to the layer and counted, and Lay returns the bricks that still have to be drawn
    // this frame.
    m_BrickLayer.Begin(m_EffectClock, lit && m_UseBrickLayer);
    cBrickLayer::sBrick placed;
    for (cObject* o : level)
        if ((o->GetType() & e_FamilyBrick) && PlaceBrick(static_cast<const cBrick&>(*o), &placed)) {
            ++m_Drawn;
            m_BrickLayer.Offer(placed);
        }
    for (const cBrickLayer::sBrick& b : m_BrickLayer.Lay()) DrawBrick(b);
}

// The brick as this frame draws it; false for one not drawn.
bool cLevelRender::PlaceBrick(const cBrick& brick, cBrickLayer::sBrick* placed) const {
    // False when the sets are not given, when the brick is hidden or destroyed, or when its damage
    // step names no mesh or material.
    if (!m_BrickMeshes || !m_BrickMaterials || !brick.IsVisible() || brick.IsIn(eBrickState::Destroyed))
        return false;
    const sBrickLooks looks = ResolveBrickLooks(*m_BrickMeshes, *m_BrickMaterials, brick.GetMeshSetName(),
                                                brick.GetSkin(), brick.GetDamage());
    placed->mesh = MeshAt(looks.mesh);
    placed->material = MaterialAt(looks.material);
    if (!placed->mesh || !placed->material) return false;
    // The brick's handle is its key in the layer.
    placed->key = brick.GetHandle();
    placed->frame = FrameOf(*placed->material, m_EffectClock);
    placed->world = brick.GetWorld();
    placed->surfaceFrames = brick.GetSurfaceFrames();
    placed->colour = brick.GetColour();
    return true;
}

void cLevelRender::DrawBrick(const cBrickLayer::sBrick& b) {
    // Add returns true when the batch takes the brick. Otherwise the brick is drawn at once with
    // its material frame and colour.
    if (m_Bricks.Add(*b.mesh, b.material, b.frame, b.world, b.surfaceFrames, b.colour)) return;
    vok::Apply(b.material, b.frame);
    theRender->SetColor(b.colour.x, b.colour.y, b.colour.z, 1);
    vok::DrawMesh(b.mesh->m_Surfaces, b.world, b.surfaceFrames);
}

mat4 cLevelRender::BatMatrix(const cBat& bat) const {
    // The bat is tilted about y and lowered by its dip. A wobble clock w ≥ 0 adds an x turn of
    // sin(8w) × 0.1 × (1 − w), which falls to 0 at w = 1; at w = 0.5 it is sin(4) × 0.05 ≈ −0.038
    // rad. A leaving bat uses its world matrix alone.
    mat4 local = mat4::RotationY(bat.GetTilt()) * mat4::Translate({0, -bat.GetDip(), 0});
    const float wobble = bat.GetWobbleClock();
    if (wobble >= 0) local = mat4::RotationX(std::sin(8 * wobble) * 0.1f * (1 - wobble)) * local;
    return bat.IsLeaving() ? bat.GetWorld() : local * bat.GetWorld();
}

void cLevelRender::DrawBat(const cLevel& level, const cBat& bat) {
    const vok::cMesh* mesh = MeshAt(FindMesh(bat.GetMeshName()));
    if (!mesh) return;
    vok::Apply(MaterialAt(FindMaterial(bat.GetMeshName())), 0);
    theRender->SetColor(1, 1, 1, 1);
    const mat4 m = BatMatrix(bat);
    DrawNamedSurface(*mesh, "base", m);
    // Only the "bat" surface stretches with the width factor; the base keeps its size.
    DrawNamedSurface(*mesh, "bat", mat4::Scale({bat.GetWidthFactor(), 1, 1}) * m);
    const cPlayer& player = level.GetPlayer();
    char part[32];
    if (bat.GetGunAmmo() > 0) {
        // The ammo upgrade picks the gun surface: level 0 draws "gun01" and level 1 draws "gun02".
        // The laser surface is picked the same way by the power upgrade.
        std::snprintf(part, sizeof part, "gun0%i", 1 + player.GetUpgrade(e_UpgradeAmmo));
        DrawNamedSurface(*mesh, part, m);
    }
    if (bat.GetCannonAmmo() > 0) DrawNamedSurface(*mesh, "cannon", m);
    if (bat.GetLaserAmmo() > 0) {
        std::snprintf(part, sizeof part, "laser0%i", 1 + player.GetUpgrade(e_UpgradePower));
        DrawNamedSurface(*mesh, part, m);
    }
    ++m_Drawn;
}

bool cLevelRender::BallHidden(const cLevel& level, const cBall& ball) const {
    // The ball is hidden during the part of its blink before the blink clock passes
    // fTimeBlinkBallDelta, and only while it flies.
    return ball.IsBlinking() && ball.IsIn(eBallState::Flying) &&
           ball.GetBlinkClock() <= level.GetBalance().fTimeBlinkBallDelta;
}

mat4 cLevelRender::BallMatrix(const cBall& ball) const {
    mat4 m = ball.GetWorld();
    const float size = ball.GetSizeFactor();
    // A ball is scaled only when its size factor differs from 1.
    if (size != 1) m = mat4::Scale({size, size, size}) * m;
    // A ball spins only while flying and only about a non-zero axis; the angle is its spin angle
    // times its speed.
    if (ball.IsIn(eBallState::Flying) && vok::Dot(ball.GetSpinAxis(), ball.GetSpinAxis()) > vok::kEpsilon)
        m = mat4::RotationAxis(vok::Normalize(ball.GetSpinAxis()), ball.GetSpinAngle() * ball.GetSpeed()) * m;
    return m;
}

void cLevelRender::DrawBall(const cLevel& level, const cBall& ball) {
    const vok::cMesh* mesh = MeshAt(m_BallMesh);
    if (!mesh || BallHidden(level, ball)) return;
    // The ball is counted before it is drawn, whether it goes into the batch or is drawn directly.
    ++m_Drawn;
    // Lit balls join the frame's batch of their look, drawn with the bricks.
    const char* surface = ball.IsExplosive() ? "explos" : "normal";
    // The second argument tells m_Balls whether more than kCrowdedBalls balls are out.
    const vok::cMesh* own = m_Balls.GetMesh(surface, m_Effects.GetBallCount() > kCrowdedBalls);
    const mat4 world = BallMatrix(ball);
    if (own && m_Bricks.Add(*own, MaterialAt(m_BallMaterial), 0, world, nullptr, {1, 1, 1})) return;
    // Drawn directly when no batch mesh is found or the batch refuses the ball.
    vok::Apply(MaterialAt(m_BallMaterial), 0);
    theRender->SetColor(1, 1, 1, 1);
    DrawNamedSurface(*mesh, surface, world);
}

// ---------------------------------------------------------------------------
// Effect pass: additive, alpha-tested, behind the solid objects' depth.

void cLevelRender::DrawEffects(cLevel& level) {
    BeginEffects();
    for (cObject* o : level) {
        const uint32_t type = o->GetType();
        if (type & e_FamilyBrick) {
            DrawBrickEffect(static_cast<const cBrick&>(*o));
        } else if (type == e_TypeBat) {
            DrawBatEffect(level, static_cast<const cBat&>(*o));
        } else if (type == e_TypeBall) {
            DrawBallEffect(level, static_cast<const cBall&>(*o));
        } else if (type == e_TypeLaser) {
            DrawLaser(static_cast<const cLaser&>(*o));
        } else if (type == e_TypeBonus) {
            DrawBonusGlow(static_cast<const cBonus&>(*o));
        } else if (type == e_TypeBullets) {
            DrawBullets(static_cast<const cBullets&>(*o));
        }
    }
    EndEffects();
}

// The beam mesh runs along +x over its own length; it is stretched to the
// shot's length and turned along its direction, and its "fire" clip swells
// and thins it.
void cLevelRender::DrawLaser(const cLaser& laser) {
    if (!laser.IsFiring()) return;
    const vok::cMesh* mesh = MeshAt(FindMesh("laser"));
    if (!mesh) return;
    const float meshLength = mesh->m_Max.x - mesh->m_Min.x;
    // A mesh with no length along x cannot be stretched, so it is skipped. Otherwise a mesh 2
    // units long and a shot 30 units long give an x scale of 15.
    if (meshLength <= 0) return;
    vok::Apply(MaterialAt(FindMaterial("laser")), 0);
    theRender->SetColor(1, 1, 1, 1);
    const vec3 d = laser.GetDirection();
    const float w = laser.GetWidthScale();
    const mat4 m = mat4::Scale({laser.GetLength() / meshLength, w, w}) *
                   mat4::RotationZ(std::atan2(d.y, d.x)) * mat4::Translate(laser.GetPosition());
    vok::DrawMesh(mesh->m_Surfaces, m, &laser.GetAnimation().GetSurfaceFrames());
    ++m_Drawn;
}

void cLevelRender::DrawBrickEffect(const cBrick& brick) {
    // The same visibility rules as PlaceBrick, so a rim is drawn only for a brick that is drawn
    // solid. No rim is drawn unless both effect halves were found.
    if (!m_BrickMeshes || !m_BrickMaterials || !brick.IsVisible() || brick.IsIn(eBrickState::Destroyed))
        return;
    const sBrickLooks looks = ResolveBrickLooks(*m_BrickMeshes, *m_BrickMaterials, brick.GetMeshSetName(),
                                                brick.GetSkin(), brick.GetDamage());
    const vok::cMesh* mesh = MeshAt(looks.effectMesh);
    const vok::cMaterial* material = MaterialAt(looks.effectMaterial);
    if (!mesh || !material) return;
    vok::Apply(material, FrameOf(*material, m_EffectClock));
    theRender->SetAlphaTest(vok::e_CmpGreater, kAlphaReference);
    vok::DrawMesh(mesh->m_Surfaces, brick.GetWorld());
}

void cLevelRender::DrawBatEffect(const cLevel& level, const cBat& bat) {
    // A bat's effect mesh and material are named after its mesh with "_" appended; without either
    // one, the bat gets no glow.
    const vok::cMesh* mesh = MeshAt(FindMesh(bat.GetMeshName() + "_"));
    const vok::cMaterial* material = MaterialAt(FindMaterial(bat.GetMeshName() + "_"));
    if (!mesh || !material) return;
    vok::Apply(material, FrameOf(*material, m_EffectClock));
    theRender->SetAlphaTest(vok::e_CmpGreater, kAlphaReference);
    const mat4 m = BatMatrix(bat);
    const mat4 wide = mat4::Scale({bat.GetWidthFactor(), 1, 1}) * m;
    DrawNamedSurface(*mesh, "base", m);
    // The magnet and attractor glows stretch with the bat's width and show only while their bonus
    // runs.
    if (level.IsBonusRunning(e_BonusMagnet)) DrawNamedSurface(*mesh, "magnet", wide);
    if (level.IsBonusRunning(e_BonusBatAttraction)) DrawNamedSurface(*mesh, "attractor", wide);
}

void cLevelRender::DrawBallEffect(const cLevel& level, const cBall& ball) {
    // Only crazy or defence balls glow, and a hidden ball hides its glow as well.
    if (!ball.IsCrazy() && !ball.IsDefence()) return;
    if (BallHidden(level, ball)) return;
    const vok::cMaterial* material = MaterialAt(m_BallEffectMaterial);
    // The effect material is applied even when it is missing, with frame 0.
    vok::Apply(material, material ? FrameOf(*material, m_EffectClock) : 0);
    theRender->SetAlphaTest(vok::e_CmpGreater, kAlphaReference);
    const mat4 m = BallMatrix(ball);
    // A glow found in the effect mesh wins over one in the ball mesh.
    for (const char* name : {"crazy", "defence"}) {
        // Skips the name whose state the ball does not have; a ball that is both crazy and defence
        // draws both glows.
        if (std::string(name) == "crazy" ? !ball.IsCrazy() : !ball.IsDefence()) continue;
        const vok::cMesh* effect = MeshAt(m_BallEffectMesh);
        const vok::cMesh* solid = MeshAt(m_BallMesh);
        if (effect && effect->FindSurface(name) >= 0)
            DrawNamedSurface(*effect, name, m);
        else if (solid)
            DrawNamedSurface(*solid, name, m);
    }
}

// A soft glow around every ball keeps the small ball easy to follow: a
// quad facing the camera with the additive tail picture, all in one draw.
// In a crowd of balls the glows shrink, as the tails do.
void cLevelRender::DrawHalos(cLevel& level, const vok::cCamera& camera) {
    // Without the tail texture no halos are drawn. Hidden and lost balls get no halo.
    if (!m_Halo) return;
    m_Balls.BeginGlows(camera.m_Right, camera.m_Up);
    const float radius = kHaloRadius * CrowdScale(m_Effects.GetBallCount());
    for (cObject* o : level) {
        if (o->GetType() != e_TypeBall) continue;
        const auto& ball = static_cast<const cBall&>(*o);
        if (BallHidden(level, ball) || ball.IsIn(eBallState::Lost)) continue;
        // Each halo also grows and shrinks with its ball's size factor.
        m_Balls.AddGlow(ball.GetPosition(), radius * ball.GetSizeFactor(), kHaloColour);
    }
    vok::Apply(nullptr, 0);
    theRender->Disable(vok::e_Lighting | vok::e_DepthWrite);
    theRender->SetBlend(vok::e_BlendSrcAlpha, vok::e_BlendOne);
    // The quads are built at the balls' positions facing the camera, so the world transform is the
    // identity. Lighting and depth writes are turned back on after the draw.
    theRender->SetTransform(vok::e_TransformWorld, mat4());
    theRender->SetVertexFormat(vok::sVertexFormat::Overlay());
    m_Balls.DrawGlows(m_Halo);
    theRender->SetBlend(0, 0);
    theRender->Enable(vok::e_Lighting | vok::e_DepthWrite);
    theRender->SetVertexFormat(vok::sVertexFormat::Mesh());
}

// ---------------------------------------------------------------------------
// Score and lives

vok::cTextRenderer* cLevelRender::GetTextRenderer() {
    // The game's text renderer is used when there is one. Otherwise one is made on first use and
    // kept for the renderer's life.
    if (vok::g_Game && vok::g_Game->m_TextRenderer) return vok::g_Game->m_TextRenderer;
    if (!m_OwnText) m_OwnText = std::make_unique<vok::cTextRenderer>();
    return m_OwnText.get();
}

void cLevelRender::DrawHud(const cLevel& level) {
    vok::cTextRenderer* text = GetTextRenderer();
    if (!m_HudFont) return;
    const vok::sViewport& vp = theRender->GetViewport();
    // A viewport with no size is treated as 800 × 600.
    const float w = vp.width > 0 ? static_cast<float>(vp.width) : 800.f;
    const float h = vp.height > 0 ? static_cast<float>(vp.height) : 600.f;
    // Text is laid out y up from the bottom-left corner.
    theRender->Disable(vok::e_Lighting | vok::e_DepthTest | vok::e_Culling);
    theRender->SetTransform(vok::e_TransformProjection, mat4::Ortho(0, w, 0, h, -10, 10));
    theRender->SetTransform(vok::e_TransformView, mat4());
    theRender->SetTransform(vok::e_TransformWorld, mat4());
    theRender->SetVertexFormat(vok::sVertexFormat::Overlay());
    theRender->SetBlend(vok::e_BlendSrcAlpha, vok::e_BlendInvSrcAlpha);
    char line[64];
    // The letters are one thirtieth of the height tall: at a height of 600 a cell is 20 pixels and
    // the line sits at y = 560. The score starts one cell from the left edge.
    const float cell = h / 30;
    text->Reset();
    std::snprintf(line, sizeof line, "SCORE %i", level.GetScore());
    const float top = h - 2 * cell;
    text->DrawText(m_HudFont, 0xFFFFFFFF, line, cell, top, cell, cell, 0, m_HudFontId);
    std::snprintf(line, sizeof line, "LIVES %i", level.GetLives());
    // The lives are measured so that they end one cell from the right edge.
    const vok::sTextSize size = text->MeasureText(m_HudFontId, line, cell, cell, 0);
    text->DrawText(m_HudFont, 0xFFFFFFFF, line, w - cell - size.width, top, cell, cell, 0, m_HudFontId);
    text->Flush();
    text->Reset();
    // The blend, the vertex format and the 3D states are put back for whatever draws after the
    // score line.
    theRender->SetBlend(0, 0);
    theRender->SetVertexFormat(vok::sVertexFormat::Mesh());
    theRender->Enable(vok::e_Lighting | vok::e_DepthTest | vok::e_Culling);
}
