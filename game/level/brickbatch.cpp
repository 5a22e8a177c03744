/*
 * Gathers brick meshes into per-look batches that each go to the device as one draw. Begin decides
 * whether batching runs this frame and empties every batch while keeping its memory. Add finds or
 * makes a batch for the brick's material and frame, places each surface's vertices in world space
 * and appends them with 16-bit indices. DrawBatch sends one batch as a single indexed
 * triangle-list draw and empties it. Draw does that for every batch, then puts back the mesh
 * vertex format and a white colour.
 */
#include "game/level/brickbatch.h"

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render.h"

namespace {

// Indices are 16 bits wide.
constexpr size_t kMaxVertices = 65535;

// Packs a colour into opaque ARGB, clamping each channel to 0..1 and rounding: (1, 0.5, 0) gives
// 255.5, 128 and 0.5, so 0xFFFF8000.
uint32_t Argb(const vec3& c) {
    const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
    return 0xFF000000u | byte(c.x) << 16 | byte(c.y) << 8 | byte(c.z);
}

}  // namespace

void cBrickBatch::Begin(bool enabled) {
    // Without a render device, Add refuses every brick and Draw does nothing.
    m_Enabled = enabled && vok::theRender;
    for (sBatch& b : m_Batches) {
        b.vertices.clear();
        b.indices.clear();
    }
}

bool cBrickBatch::Add(const vok::cMesh& mesh, const vok::cMaterial* material, int frame, const mat4& world,
                      const std::vector<int>* surfaceFrames, const vec3& colour, sBox* box) {
    if (!m_Enabled) return false;
    // The whole mesh is checked before anything is appended, so a refused brick leaves every batch
    // untouched. A surface over kMaxVertices could not fit even into an emptied batch.
    for (const vok::cSurface& s : mesh.m_Surfaces)
        if (s.m_Kind != vok::e_TriangleList || s.m_Vertices.size() > kMaxVertices) return false;
    // A batch with the same material and frame comes first. Failing that, an emptied batch is
    // taken over, and only after that is a new one appended. So m_Batches grows only to the number
    // of looks gathered at once.
    auto it = std::find_if(m_Batches.begin(), m_Batches.end(),
                           [&](const sBatch& b) { return b.material == material && b.frame == frame; });
    if (it == m_Batches.end())
        it = std::find_if(m_Batches.begin(), m_Batches.end(),
                          [](const sBatch& b) { return b.vertices.empty(); });
    if (it == m_Batches.end()) it = m_Batches.insert(m_Batches.end(), sBatch());
    sBatch& batch = *it;
    batch.material = material;
    batch.frame = frame;
    const uint32_t argb = Argb(colour);
    // The box restarts empty, so it bounds only this brick's vertices.
    if (box) *box = sBox();
    for (size_t i = 0; i < mesh.m_Surfaces.size(); ++i) {
        const vok::cSurface& s = mesh.m_Surfaces[i];
        if (s.m_Frames.empty() || s.m_Vertices.empty()) continue;  // as DrawMesh and DrawSurface skip them
        // A surface's frame comes from surfaceFrames when that has an entry for it, else 0, and is
        // clamped to the surface's frames: with 3 frames, -1 gives 0 and 7 gives 2.
        int a = surfaceFrames && i < surfaceFrames->size() ? (*surfaceFrames)[i] : 0;
        a = std::clamp(a, 0, static_cast<int>(s.m_Frames.size()) - 1);
        const mat4 m = s.m_Frames[static_cast<size_t>(a)] * world;
        // The inverse transpose keeps normals perpendicular to their surface under non-uniform
        // scale.
        const mat4 normals = m.Inverse().Transposed();
        // When this surface would take the batch past kMaxVertices, what is gathered so far is
        // drawn and cleared first, so base and every index built from it fit in 16 bits.
        if (batch.vertices.size() + s.m_Vertices.size() > kMaxVertices) DrawBatch(batch);
        const auto base = static_cast<uint16_t>(batch.vertices.size());
        for (const vok::sMeshVertex& v : s.m_Vertices)
            batch.vertices.push_back(
                {TransformPoint(v.position, m), TransformVector(v.normal, normals), argb, v.uv.x, v.uv.y});
        if (box)
            for (size_t k = batch.vertices.size() - s.m_Vertices.size(); k < batch.vertices.size(); ++k)
                box->Grow(batch.vertices[k].position);
        // Unindexed surfaces take consecutive vertex triples, and vertices past the last whole
        // triple get no index: 7 vertices give indices base to base+5.
        if (s.m_Indices.empty()) {
            for (size_t k = 0; k + 2 < s.m_Vertices.size(); k += 3)
                for (size_t j = 0; j < 3; ++j) batch.indices.push_back(static_cast<uint16_t>(base + k + j));
        } else {
            // Only whole triangles are kept: 8 indices give 6.
            const size_t whole = s.m_Indices.size() / 3 * 3;
            for (size_t k = 0; k < whole; ++k)
                batch.indices.push_back(static_cast<uint16_t>(base + s.m_Indices[k]));
        }
    }
    return true;
}

void cBrickBatch::Draw() {
    if (!m_Enabled) return;
    for (sBatch& b : m_Batches) DrawBatch(b);
    // Puts back the state DrawBatch changed, for the drawing that follows.
    vok::theRender->SetVertexFormat(vok::sVertexFormat::Mesh());
    vok::theRender->SetColor(1, 1, 1, 1);
}

void cBrickBatch::DrawBatch(sBatch& batch) {
    // A batch with no indices draws nothing, but it is still emptied below.
    if (!batch.indices.empty()) {
        vok::cRender& r = *vok::theRender;
        vok::Apply(batch.material, batch.frame);
        // Lit drawing with a vertex colour: emission, ambient and specular
        // stay black, the colour is the diffuse colour.
        r.SetColor(1, 1, 1, 1);
        r.SetVertexFormat({true, true, true, 2});
        // The vertices are already in world space, so the world transform is the identity.
        r.SetTransform(vok::e_TransformWorld, mat4());
        const int count = static_cast<int>(batch.indices.size());
        r.DrawUserPrimitives(batch.vertices.data(), vok::e_TriangleList, count / 3,
                             static_cast<int>(batch.vertices.size()), batch.indices.data());
    }
    batch.vertices.clear();
    batch.indices.clear();
}
