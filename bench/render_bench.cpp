// Frames per second of the render device at 800 x 600 on the offscreen GL
// driver: N textured, lit meshes (tori of 2048 triangles) from the buffer
// manager's shared buffers, one light, depth test and culling on.
//
//   build/bench/render_bench                  (SDL_VIDEODRIVER=offscreen is the default)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench_device.h"
#include "engine/render/buffers.h"
#include "engine/render/render.h"
#include "engine/render/sdl_window.h"

namespace {

using namespace vok;

// Position, normal and texture coordinate: eight floats a vertex.
struct sVertex {
    float x, y, z, nx, ny, nz, u, v;
};

// Where one mesh sits in the buffer manager's shared buffers: the buffers it got and the offsets
// of its first vertex and first index.
struct sMesh {
    cVertexBuffer* vb = nullptr;
    cIndexBuffer* ib = nullptr;
    int firstVertex = 0, firstIndex = 0, vertices = 0, triangles = 0;
};

// Builds (rings + 1) x (sides + 1) vertices, repeating the seam so texture coordinates reach 4
// around the ring and 1 around the tube, and two triangles per grid cell; 32 x 32 gives 1089
// vertices and 2048 triangles. Indices are 16-bit, so the vertex count must stay at or below
// 65536.
sMesh MakeTorus(int rings, int sides, float major, float minor) {
    std::vector<sVertex> v;
    for (int i = 0; i <= rings; ++i) {
        const float a = 2 * kPi * i / rings;
        for (int j = 0; j <= sides; ++j) {
            const float b = 2 * kPi * j / sides;
            // n is the tube's unit normal at angles a and b; the point is the ring centre at
            // radius major, pushed out by minor along n.
            const vec3 n(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b));
            const vec3 p = vec3(std::cos(a), std::sin(a), 0) * major + n * minor;
            v.push_back({p.x, p.y, p.z, n.x, n.y, n.z, 4.f * i / rings, 1.f * j / sides});
        }
    }
    std::vector<uint16_t> idx;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            // a is vertex j of ring i and b the same vertex of ring i + 1; the cell a, b, b + 1, a
            // + 1 is split into the triangles a, b, b + 1 and a, b + 1, a + 1.
            const auto a = static_cast<uint16_t>(i * (sides + 1) + j), b = static_cast<uint16_t>(a + sides + 1);
            idx.insert(idx.end(), {a, b, static_cast<uint16_t>(b + 1), a, static_cast<uint16_t>(b + 1),
                                   static_cast<uint16_t>(a + 1)});
        }
    sMesh m;
    m.vertices = static_cast<int>(v.size());
    m.triangles = static_cast<int>(idx.size() / 3);
    // Each allocation returns the buffer and writes where the data landed; the draw passes these
    // offsets back.
    m.vb = theBufferManager->AllocVertices(m.vertices, v.data(), &m.firstVertex);
    m.ib = theBufferManager->AllocIndices(static_cast<int>(idx.size()), idx.data(), &m.firstIndex);
    return m;
}

cDeviceTexture* MakeChecker() {
    const int size = 256;
    std::vector<uint8_t> pixels(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &pixels[(y * size + x) * 4];
            // The 32-pixel squares alternate by the parity of their column plus row: pixel (40,
            // 10) is in square (1, 0), sum 1, so it takes the first colour.
            const bool on = ((x / 32) + (y / 32)) % 2;
            p[0] = on ? 40 : 220;
            p[1] = on ? 120 : 200;
            p[2] = on ? 230 : 60;
            p[3] = 255;
        }
    sTextureDesc desc;
    desc.width = desc.height = size;
    desc.kind = e_PixelARGB;
    desc.filter = e_FilterBilinear;
    cDeviceTexture* t = theRender->CreateTexture(desc);
    // Pixels are uploaded only when creation succeeded; a null texture is returned as it is.
    if (t) theRender->SetTextureLevel(t, 0, pixels.data());
    return t;
}

void BM_TexturedLitMeshes(benchmark::State& state) {
    cSdlWindow window;
    if (!OpenBenchDevice(window, state, "render bench")) return;
    const int count = static_cast<int>(state.range(0));
    const sMesh torus = MakeTorus(32, 32, 1.0f, 0.35f);
    cDeviceTexture* texture = MakeChecker();
    // The meshes fill a square grid: 10 meshes need 4 columns, 40 need 7.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    float t = 0;
    for (auto _ : state) {
        if (theRender->Begin() != e_RenderOk) continue;
        theRender->SetClearColor(0.1f, 0.1f, 0.15f, 1);
        theRender->Clear(e_ClearColor | e_ClearDepth);
        theRender->BeginScenePass();
        theRender->SetTransform(e_TransformProjection, mat4::Perspective(kPi / 3, 800.f / 600.f, 1, 500));
        // Camera and light distance grow with the column count; with 7 columns the eye is at z =
        // 21.
        theRender->SetTransform(e_TransformView, mat4::LookAt({0, 0, 3.0f * columns}, {0, 0, 0}, {0, 1, 0}));
        theRender->Enable(e_Lighting);
        sLight light;
        light.color = {1, 1, 1};
        light.position = {0, 5, 3.0f * columns};
        light.attenuation = 10.0f * columns;
        theRender->SetLight(0, light);
        theRender->SetTexture(texture);
        theRender->SetVertexFormat(sVertexFormat::Mesh());
        for (int i = 0; i < count; ++i) {
            // Centres the grid on the origin with a pitch of 2.8: with 4 columns, mesh 5 sits at x
            // = (1 - 1.5) * 2.8 = -1.4 and y = -1.4.
            const float x = (i % columns - (columns - 1) * 0.5f) * 2.8f;
            const float y = (i / columns - (columns - 1) * 0.5f) * 2.8f;
            theRender->SetTransform(e_TransformWorld, mat4::RotationX(t + i) * mat4::RotationY(t * 0.7f) *
                                                          mat4::Translate({x, y, 0}));
            theRender->SetColor(1, 1, 1, 1);
            theRender->SetVertexBuffer(torus.vb);
            theRender->SetIndexBuffer(torus.ib, torus.firstVertex);
            theRender->DrawPrimitives(e_TriangleList, torus.firstIndex, torus.vertices, torus.triangles);
        }
        theRender->SetLight(0, sLight{});
        theRender->Disable(e_Lighting);
        theRender->EndScenePass();
        theRender->End();
        theRender->SwapBuffers();
        // t grows per frame, not per second, so the spin follows the frame count.
        t += 0.02f;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The triangles of one frame: 2048 per torus times the count.
    state.counters["triangles"] = count * torus.triangles;
    // The texture is unbound before it is released, and the buffer manager goes before the device.
    theRender->SetTexture(nullptr);
    theRender->ReleaseTexture(texture);
    DestroyBufferManager();
    theRender->Free();
    DestroyRender();
    window.Destroy();
}
BENCHMARK(BM_TexturedLitMeshes)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
