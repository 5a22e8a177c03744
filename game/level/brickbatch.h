// The bricks of a frame gathered by look: every lit brick's surfaces are
// placed in the world on the CPU and appended, with the brick's colour on
// each vertex, to the batch of its material and animation frame; each
// batch is then one draw. A software rasteriser pays dearly for every draw
// call and state change, and a level has a hundred bricks of a handful of
// looks, so a frame takes a few draws for its bricks instead of a hundred.
//
// The picture stays as it was: positions and normals are placed with the
// same matrices the device would use (normals with the inverse transpose and
// not renormalised, as the device does not renormalise them), and the vertex
// colour stands for the diffuse colour SetColor would give a lit surface.
// Unlit drawing (no lights) gives its colour another way, so Begin(false)
// leaves every brick to the caller.
//
//   batch.Begin(lit);
//   for each brick: if (!batch.Add(mesh, material, frame, world, frames, colour)) draw it alone;
//   batch.Draw();                      // inside the 3D pass, lights set
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/vmath.h"

namespace vok {
class cMaterial;
class cMesh;
}  // namespace vok

class cBrickBatch {
public:
    // An axis-aligned box, empty until it grows over a point.
    struct sBox {
        vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        bool Empty() const { return lo.x > hi.x; }
        void Grow(const vec3& p) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    };

    void Begin(bool enabled);
    // False when the brick cannot join a batch (batching off, a surface
    // that is not an indexed or plain triangle list); the caller draws it.
    // With `box`, the world-space box of the brick's placed vertices.
    bool Add(const vok::cMesh& mesh, const vok::cMaterial* material, int frame, const mat4& world,
             const std::vector<int>* surfaceFrames, const vec3& colour, sBox* box = nullptr);
    // Draws and empties every batch.
    void Draw();

    struct sVertex {  // the device format {position, normal, colour, 2 coordinates}
        vec3 position;
        vec3 normal;
        uint32_t colour;  // ARGB
        float u, v;
    };

private:
    struct sBatch {
        const vok::cMaterial* material = nullptr;
        int frame = 0;
        std::vector<sVertex> vertices;
        std::vector<uint16_t> indices;
    };
    void DrawBatch(sBatch& batch);

    bool m_Enabled = false;
    std::vector<sBatch> m_Batches;  // kept between frames for their memory
};

static_assert(sizeof(cBrickBatch::sVertex) == 36, "the device's vertex layout");
