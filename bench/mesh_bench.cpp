// A level's worth of meshes per frame at 800 x 600 on the offscreen GL
// driver: the stage of "field01" with its lights, 104 bricks read from the
// generated model (every brick one DrawMesh), a ball and a bat.
//
//   cd build/game && ../bench/mesh_bench      (needs the generated data)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench_device.h"
#include "engine/base/paths.h"
#include "engine/render/buffers.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/read3ds.h"
#include "engine/render/scene.h"
#include "engine/render/sdl_window.h"
#include "engine/render/texture.h"

namespace {

using namespace vok;

// Draws `bricks` copies of the brick mesh in rows of 13, 6 units apart across and 4 apart upward
// from (-36, 30); brick 27, for example, is column 1 of row 2 at (-30, 38). The skin is applied
// only for the bricks; the ball is drawn at (0, -10) after Apply(nullptr, 0).
void DrawField(const cMesh& brick, const cMesh& ball, const cMaterial& skin, int bricks) {
    Apply(&skin, 0);
    for (int i = 0; i < bricks; ++i)
        DrawMesh(brick.m_Surfaces, mat4::Translate({-36.f + (i % 13) * 6, 30.f + (i / 13) * 4.f, 0}));
    Apply(nullptr, 0);
    DrawMesh(ball.m_Surfaces, mat4::Translate({0, -10, 0}));
}

// Creates the texture, material and scene managers on an open device, reads the models and the
// scene, then times whole lit frames. The teardown after the branch runs whether or not the data
// was found.
void BM_LevelOfMeshes(benchmark::State& state) {
    cSdlWindow window;
    if (!OpenBenchDevice(window, state, "mesh bench")) return;
    CreateTextureManager();
    CreateMaterialManager();
    CreateSceneManager();
    char cache[] = "/tmp/vok_meshbench_XXXXXX";  // the model cache goes here
    // mkdtemp fills in the XXXXXX in place and returns null on failure, which leaves g_AppPath as
    // it was.
    if (mkdtemp(cache)) g_AppPath = cache;
    cMesh brick("brick"), ball("ball");
    cMaterial skin("amber");
    cScene* scene = cScene::Create("field01");
    // A nonzero return from any of the three readers marks the run skipped.
    if (ReadModel("{StaticPath}/model/bricks/brick.3ds", &brick, nullptr) != 0 ||
        ReadModel("{StaticPath}/model/ball/ball.3ds", &ball, nullptr) != 0 ||
        ReadScene(scene, "{StaticPath}/scene/field01.3ds") != 0) {
        state.SkipWithError("generated models missing: run from build/game");
    } else {
        scene->SetCamera("camera");
        LoadTexture("{StaticPath}/texture/bricks/amber");
        LoadTexture("{StaticPath}/texture/bricks/box_");
        skin.SetDiffuse("amber", 1, 1);
        skin.SetReflection("box_");
        const int bricks = static_cast<int>(state.range(0));
        for (auto _ : state) {
            // A frame whose Begin fails is skipped but still counts as an iteration.
            if (theRender->Begin() != e_RenderOk) continue;
            theRender->SetClearColor(0.05f, 0.05f, 0.1f, 1);
            theRender->Clear(e_ClearColor | e_ClearDepth);
            theRender->BeginScenePass();
            theRender->Enable(e_Lighting);
            BeginScene3D(*scene);
            theRender->SetVertexFormat(sVertexFormat::Mesh());
            DrawField(brick, ball, skin, bricks);
            EndScene3D(*scene);
            theRender->Disable(e_Lighting);
            theRender->EndScenePass();
            theRender->End();
            theRender->SwapBuffers();
        }
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        // Counts only the first surface of each brick, three indices a triangle; the ball and the
        // scene are left out.
        state.counters["triangles"] = static_cast<double>(bricks * brick.m_Surfaces[0].m_Indices.size() / 3);
    }
    Apply(nullptr, 0);
    // The managers go in the reverse order of their creation, before the buffer manager, the
    // device and the window.
    DestroySceneManager();
    DestroyMaterialManager();
    DestroyTextureManager();
    DestroyBufferManager();
    theRender->Free();
    DestroyRender();
    window.Destroy();
}
BENCHMARK(BM_LevelOfMeshes)->Arg(26)->Arg(104)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
