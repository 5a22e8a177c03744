// Drawing meshes on the offscreen device: lit models from the buffer
// manager's buffers, materials with alpha drawing both faces, and a level
// stage read from its scene file (the picture is written for a person to
// look at: build/mesh_scene.png).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/buffers.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/read3ds.h"
#include "engine/render/scene.h"
#include "engine/render/texture.h"
#include "mesh_files.h"
#include "render_fixture.h"

namespace vok::test {
namespace {

// Managers come up only when the device is there, and go down in the reverse order they were
// created.
class MeshRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        CreateBufferManager();
        CreateTextureManager();
        CreateMaterialManager();
        CreateMeshManager();
        CreateSceneManager();
    }
    void TearDown() override {
        DestroySceneManager();
        DestroyMeshManager();
        DestroyMaterialManager();
        DestroyTextureManager();
        DestroyBufferManager();
        RenderTest::TearDown();
    }

    // Mesh and material take the same name and are handed to the managers; the returned pointer
    // stays valid until TearDown destroys the mesh manager.
    cMesh* Load(const std::string& name, const std::string& path) {
        auto mesh = std::make_unique<cMesh>(name);
        auto material = std::make_unique<cMaterial>(name);
        EXPECT_EQ(ReadModel(path, mesh.get(), material.get()), 0) << path;
        cMesh* result = mesh.get();
        theMeshManager->Add(std::move(mesh), name);
        theMaterialManager->Add(std::move(material), name);
        return result;
    }

    // Each call here has an End3D counterpart, undone in reverse order; the mesh vertex format is
    // set last, after the scene is begun.
    void Begin3D(cScene& scene, float r = 0.05f, float g = 0.05f, float b = 0.1f) {
        BeginFrame(r, g, b);
        m_Render->BeginScenePass();
        m_Render->Enable(e_Lighting);
        BeginScene3D(scene);
        m_Render->SetVertexFormat(sVertexFormat::Mesh());
    }

    sShot End3D(cScene& scene) {
        EndScene3D(scene);
        m_Render->Disable(e_Lighting);
        m_Render->EndScenePass();
        return EndFrame();
    }

    // Screen position (from the top left) of a world point under the
    // current projection and view.
    void Project(const vec3& p, int* x, int* y) const {
        // Points are row vectors times view × projection, translation in m[12..14]; after the
        // divide by w, x in [-1,1] maps to [0,kWidth] and y is flipped so 0 is the top row.
        const mat4 m =
            m_Render->GetTransform(e_TransformView) * m_Render->GetTransform(e_TransformProjection);
        const float cx = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
        const float cy = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
        const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
        *x = static_cast<int>((cx / w * 0.5f + 0.5f) * kWidth);
        *y = static_cast<int>((0.5f - cy / w * 0.5f) * kHeight);
    }

    cScratchApp m_App;
};

int Brightness(const sRGB& c) { return c.r + c.g + c.b; }

// The light sits to the left at (-40,-30,10); the ball, scaled 3 and moved to x = 6, is sampled
// 2.4 units either side of its centre, and the left sample must be the brighter by over 60.
TEST_F(MeshRender, BallAndBrickAreDrawnLitFromTheLightsSide) {
    cMesh* ball = Load("ball", "{StaticPath}/model/ball/ball.3ds");
    cMesh* brick = Load("brick", "{StaticPath}/model/bricks/brick.3ds");
    ASSERT_NE(ball->m_Surfaces[0].m_VertexBuffer, nullptr);
    cScene scene("stage");
    scene.GetCamera().Set({0, -30, 6}, {0, 0, 0}, {0, 0, 1});
    sSceneLight light;
    light.m_Light = {{1, 1, 1}, {-40, -30, 10}, 1, 300};
    light.m_Enabled = true;
    scene.m_Lights.push_back(light);

    Begin3D(scene);
    const mat4 ballWorld = mat4::Scale({3, 3, 3}) * mat4::Translate({6, 0, 0});
    const std::vector<int> firstFrames = {0, 0};
    Apply(nullptr, 0);
    // Only "normal" (surface 1): draw it alone through its surface.
    m_Render->SetTransform(e_TransformWorld, ball->m_Surfaces[1].m_Frames[0] * ballWorld);
    DrawSurface(ball->m_Surfaces[1]);
    DrawMesh(brick->m_Surfaces, mat4::Translate({-6, 0, 0}), &firstFrames);
    int bx, by, lx, ly, rx, ry, kx, ky;
    Project({6, 0, 0}, &bx, &by);
    Project({3.6f, -1.5f, 0}, &lx, &ly);
    Project({8.4f, -1.5f, 0}, &rx, &ry);
    Project({-6, -1.5f, 0}, &kx, &ky);
    const sShot shot = End3D(scene);
    // Ending the 3D scene must leave no light enabled.
    EXPECT_EQ(m_Render->GetLightMask(), 0) << "EndScene3D switches the scene's lights off";

    const sRGB background = shot.At(5, 5), centre = shot.At(bx, by);
    EXPECT_LT(Brightness(background), 80);
    EXPECT_GT(Brightness(centre), 150) << "the ball is drawn and lit";
    EXPECT_GT(Brightness(shot.At(lx, ly)), Brightness(shot.At(rx, ry)) + 60)
        << "the side facing the light is brighter";
    EXPECT_GT(Brightness(shot.At(kx, ky)), 100) << "the brick is drawn";
}

// The texture is 8×8 with every byte 255, alpha included, so it counts as having alpha and draws
// full white.
TEST_F(MeshRender, AMaterialWithAlphaDrawsBackFacesOthersCullThem) {
    const std::string path = m_App / "quad.3ds";
    WriteQuadModel(path);
    cMesh* quad = Load("quad", path);
    cImage white;
    white.Create(1, e_PixelARGB, 8, 8);
    for (size_t i = 0; i < white.LevelSize(0); ++i) white.Data(0)[i] = 255;
    cTexture::Create("glass", white, false);
    cMaterial glass("glass"), plain("plain");
    glass.SetDiffuse("glass", 1, 1);
    ASSERT_NE(glass.m_Diffuse, 0);
    ASSERT_TRUE(MaterialTextureHasAlpha(glass.m_Diffuse));

    cScene scene("stage");
    // Seen from below: the quad faces +z, so we look at its back.
    scene.GetCamera().Set({0.5f, 0.5f, -3}, {0.5f, 0.5f, 0}, {0, 1, 0});
    for (const cMaterial* m : {&plain, &glass}) {
        Begin3D(scene);
        m_Render->Disable(e_Lighting);
        m_Render->SetColor(1, 1, 1, 1);
        Apply(m, 0);
        DrawMesh(quad->m_Surfaces, mat4());
        const sShot shot = End3D(scene);
        const int seen = Brightness(shot.At(kWidth / 2, kHeight / 2));
        // Brightness tops out at 765; the glass quad must come out near white (over 600) while the
        // opaque one leaves the dark background.
        if (m == &plain)
            EXPECT_LT(seen, 80) << "an opaque material culls back faces";
        else
            EXPECT_GT(seen, 600) << "a material with alpha draws both faces";
    }
    // Applying the plain material last means the alpha material is not the one left applied when
    // the test ends.
    Apply(&plain, 0);
}

// Bricks fill 8 rows of 13, x from -36 to 36 in steps of 6 and y from 30 to 58 in steps of 4, so
// (-36,30) and (36,58) are the first and last brick and 104 are drawn.
TEST_F(MeshRender, ALevelStageFramesTheFieldWithLitBricks) {
    cScene* scene = cScene::Create("field01");
    ASSERT_EQ(ReadScene(scene, "{StaticPath}/scene/field01.3ds"), 0);
    scene->SetCamera("camera");
    cMesh* brick = Load("brick", "{StaticPath}/model/bricks/brick.3ds");
    cMesh* ball = Load("ball", "{StaticPath}/model/ball/ball.3ds");
    cMesh* bat = Load("bat01", "{StaticPath}/model/bat/bat01.3ds");
    // Two skins, one with the sphere-mapped reflection on the second stage
    // (untextured when the generated pictures are not there).
    for (const char* t : {"amber", "jade", "box_"})
        LoadTexture(std::string("{StaticPath}/texture/bricks/") + t);
    cMaterial amber("amber"), jade("jade");
    amber.SetDiffuse("amber", 1, 1);
    amber.SetReflection("box_");
    jade.SetDiffuse("jade", 1, 1);

    Begin3D(*scene);
    int drawn = 0;
    for (int row = 0; row < 8; ++row) {
        // Rows alternate materials: even rows amber, with its reflection stage, odd rows jade.
        Apply(row % 2 ? &jade : &amber, 0);
        for (int column = 0; column < 13; ++column, ++drawn)
            DrawMesh(brick->m_Surfaces, mat4::Translate({-36.f + column * 6, 30.f + row * 4.f, 0}));
    }
    Apply(nullptr, 0);
    DrawMesh({ball->m_Surfaces[1]}, mat4::Translate({4, -10, 0}));  // "normal" only
    const std::vector<int> parts = {0, 0};
    DrawMesh({bat->m_Surfaces[0], bat->m_Surfaces[1]}, mat4::Translate({0, -30, 0}), &parts);
    int lx, ly, rx, ry, bx, by;
    Project({-36, 30, 0}, &lx, &ly);
    Project({36, 58, 0}, &rx, &ry);
    Project({0, -30, 0}, &bx, &by);
    const sShot shot = End3D(*scene);
    EXPECT_EQ(drawn, 104);

    const char* dir = std::getenv("VOK_GAME_DIR");
    // The picture goes beside the game folder, or beside the working folder when VOK_GAME_DIR is
    // unset.
    WritePng(std::string(dir ? dir : ".") + "/../mesh_scene.png", shot);
    // The whole field is in view: its corners' bricks and the bat.
    for (auto [x, y] : {std::pair{lx, ly}, {rx, ry}, {bx, by}}) {
        ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight) << x << "," << y;
        EXPECT_GT(Brightness(shot.At(x, y)), 60) << "lit at " << x << "," << y;
    }
    int covered = 0;
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) covered += Brightness(shot.At(x, y)) > 60;
    // Every fourth pixel in both directions is sampled; over 200 × 150 / 20 = 1500 samples must be
    // brighter than 60.
    EXPECT_GT(covered, 200 * 150 / 20) << "the bricks cover their part of the picture";
}

}  // namespace
}  // namespace vok::test
