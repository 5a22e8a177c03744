// Drawing a running level: the background layers, the level's stage (the
// camera "camera" and the lights of its scene), every brick with the mesh
// of its damage level and the material of its skin, the bat with its parts,
// the balls, the robots, the falling capsules and every projectile, the
// effect passes (brick rims, bat jets, ball glows, capsule glows, bullets),
// the particles (cLevelEffects: trails, tails, explosions, sparks), the
// floating letters of caught capsules and a small score and lives line.
//
// Bricks that stand still are not drawn every frame: a layer holds them
// (bricklayer.h) and is laid over the screen, with their depth, before the
// rest of the solid pass.
//
// The renderer only reads the level: it never changes an object, so the
// simulation steps the same with or without a screen. It keeps what belongs
// to the picture alone: the scene and background chosen for the level, the
// scroll offsets of the two background layers and the camera clock.
//
//   cLevelRender draw;
//   draw.SetBrickSets(&meshes, &materials);   // the game's resource index
//   draw.SetScene("field01");  draw.SetBackground("back02");
//   each tick:  draw.Tick(level);   each frame: draw.Update(level, dt);
//   inside the 3D pass:  draw.Render(level);
//
// Without a render device Render does nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/vmath.h"
#include "game/level/ballbatch.h"
#include "game/level/brickbatch.h"
#include "game/level/bricklayer.h"
#include "game/level/leveleffects.h"
#include "game/level/resources.h"

namespace vok {
class cMaterial;
class cCamera;
class cBreak;
class cMesh;
class cScene;
class cTextRenderer;
struct sTextVertex;
}  // namespace vok

class cLevel;
class cBall;
class cBonus;
class cBullets;
class cShellBase;
class cLaser;
class cMeshBreak;
class cBat;
class cBrick;
class cRobot;
class cBoss;

// The effect passes and the dust layer keep what is nearly transparent out
// of the picture and the depth test.
inline constexpr float kLevelAlphaReference = 0.05f;

// A brick's looks resolved against the managers: the mesh and material of
// its damage level and the set's effect mesh and material (0 = none).
struct sBrickLooks {
    int mesh = 0;
    int material = 0;
    int effectMesh = 0;
    int effectMaterial = 0;
};

// Damage level `damage` of a set: the entry floor(damage) of its list, the
// last entry past the end, 0 for an unknown set.
int PickDamageStep(const sBrickSets& sets, const std::string& name, float damage);
sBrickLooks ResolveBrickLooks(const sBrickSets& meshes, const sBrickSets& materials,
                              const std::string& meshSet, const std::string& skin, float damage);

// The parts of a level's picture, in drawing order; a renderer draws the
// layers of its mask (all by default). Leaving one out shows what it costs.
enum eLevelLayer : unsigned {
    e_LayerBackground = 1,  // the scrolling background picture
    e_LayerDust = 2,        // the dust layer over it
    e_LayerBricks = 4,      // bricks and walls
    e_LayerObjects = 8,     // bat, balls, robots, bosses, capsules, shells, debris
    e_LayerEffects = 16,    // rims, jets, glows, halos, bullets, beams, particles
    e_LayerText = 32,       // floating letters and the score line
    e_LayerAll = 63,
};

class cLevelRender {
public:
    cLevelRender();
    ~cLevelRender();
    cLevelRender(const cLevelRender&) = delete;
    cLevelRender& operator=(const cLevelRender&) = delete;

    // The brick sets of the game's resource index; they must outlive the
    // renderer. Without them bricks are not drawn.
    void SetBrickSets(const sBrickSets* meshes, const sBrickSets* materials);
    // The level's stage: scene index in the scene manager (0 when unknown);
    // its camera "camera" becomes current and is placed at the start of its
    // flight, which then runs with the level.
    int SetScene(const std::string& name);
    // Background layer by texture name; 0 (no layer) when unknown.
    int SetBackground(const std::string& name);
    void SetHud(bool on) { m_Hud = on; }
    // Bricks that stand still are drawn once into a layer (on by default);
    // off, every brick is drawn every frame.
    void SetBrickLayer(bool on) { m_UseBrickLayer = on; }
    const cBrickLayer& GetBrickLayer() const { return m_BrickLayer; }
    void SetLayers(unsigned mask) { m_Layers = mask; }

    // 30 Hz: scrolls the background layers while the level runs.
    void Tick(const cLevel& level);
    // Every frame: runs the camera flight while the level plays and moves
    // the particles with the level's objects.
    void Update(cLevel& level, float dt);
    // Draws the level; called inside the 3D pass.
    void Render(cLevel& level);

    int GetSceneIndex() const { return m_Scene; }
    // The current scene's camera: position, view direction, up and right.
    // False without a scene.
    bool GetCamera(vec3* eye, vec3* view, vec3* up, vec3* right) const;
    int GetBackgroundTexture() const { return m_Background; }
    float GetLayerOffset(int layer) const { return m_LayerOffsets[layer & 1]; }
    // Objects drawn by the last Render (bricks, bats, balls).
    int GetDrawnCount() const { return m_Drawn; }
    cLevelEffects& GetEffects() { return m_Effects; }
    // Cheat mode: the scene's camera flight jumps to its last frame.
    void SkipCameraFlight();

private:
    // The background (levelrender_back.cpp).
    void DrawLayers();
    void DrawLayer(int texture, float v0, float range);
    bool CopyBackground();
    bool PrepareBackCache(int width, int height);
    void ScanDust();
    void DrawDust();
    void DrawObjects(cLevel& level);
    void DrawEffects(cLevel& level);
    void DrawBricks(cLevel& level, bool lit);
    bool PlaceBrick(const cBrick& brick, cBrickLayer::sBrick* placed) const;
    void DrawBrick(const cBrickLayer::sBrick& brick);
    void DrawBrickEffect(const cBrick& brick);
    void DrawBat(const cLevel& level, const cBat& bat);
    void DrawBatEffect(const cLevel& level, const cBat& bat);
    void DrawBall(const cLevel& level, const cBall& ball);
    void DrawBallEffect(const cLevel& level, const cBall& ball);
    void DrawLaser(const cLaser& laser);
    void DrawMeshBreak(const cMeshBreak& debris);
    void DrawRobot(const cRobot& robot);
    void DrawBoss(const cBoss& boss);
    void DrawBrokenPieces(const vok::cMesh& mesh, const vok::cBreak& pieces);
    // The game's text batch, or the renderer's own without a game.
    vok::cTextRenderer* GetTextRenderer();
    void DrawBonus(const cBonus& bonus);
    void DrawBonusGlow(const cBonus& bonus);
    void DrawShell(const cShellBase& shell);
    void DrawBullets(const cBullets& bullets);
    void DrawLetters(const cLevel& level);
    void DrawHalos(cLevel& level, const vok::cCamera& camera);
    void DrawHud(const cLevel& level);
    // The debug view (levelrender_debug.cpp): the free camera of the cheat
    // mode, every object's bounds and state texts, the overlay lines.
    void PlaceDebugCamera(const cLevel& level, const vok::cCamera& camera);
    void DrawDebug(cLevel& level);
    void DrawDebugOverlay(cLevel& level);
    bool BallHidden(const cLevel& level, const cBall& ball) const;
    mat4 BatMatrix(const cBat& bat) const;
    mat4 BallMatrix(const cBall& ball) const;
    void FindFixedResources();

    const sBrickSets* m_BrickMeshes = nullptr;
    const sBrickSets* m_BrickMaterials = nullptr;
    int m_Scene = 0;
    bool m_CameraFlight = false;
    int m_Background = 0;
    int m_Overlay = 0;
    float m_LayerOffsets[2] = {0, 0};
    // The background picture drawn once over one turn of its scroll plus a
    // screen: the render target, the picture it holds, the target's device
    // texture count when drawn, and the rows a turn takes.
    int m_BackCache = 0;
    int m_BackCachePicture = 0;
    int m_BackCacheContexts = -1;
    float m_BackCachePeriod = 0;
    // The dust texture's cells that hold a visible texel (u0, v0, u1, v1
    // each), found once per texture, and the frame's quads over them.
    int m_DustScanned = 0;
    std::vector<float> m_DustCells;
    std::vector<vok::sTextVertex> m_DustQuads;
    cBrickBatch m_Bricks;
    cBrickLayer m_BrickLayer;
    bool m_UseBrickLayer = true;
    // The balls' surfaces, their coarse forms and the frame's glows; the
    // coarse forms are drawn while the balls are a crowd (kCrowdedBalls).
    cBallBatch m_Balls;
    bool m_Hud = true;
    unsigned m_Layers = e_LayerAll;
    int m_Drawn = 0;
    float m_EffectClock = 0;
    // Looked up once the managers hold the loaded data.
    bool m_Found = false;
    int m_BallMesh = 0, m_BallEffectMesh = 0, m_BallMaterial = 0, m_BallEffectMaterial = 0;
    int m_Halo = 0;
    int m_HudFont = 0, m_HudFontId = 0;
    std::unique_ptr<vok::cTextRenderer> m_OwnText;
    // The face of each capsule kind: its picture under the capsules' shine.
    std::map<int, std::unique_ptr<vok::cMaterial>> m_BonusFaces;
    cLevelEffects m_Effects;
};
