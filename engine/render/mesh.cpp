/*
 * Keeps the mesh resource list and turns surface data into drawable, bounded geometry. Per
 * surface, ComputeNormals and ComputeBounds fill normals and box and sphere; ComputeMeshBounds
 * then merges the surface bounds already computed into the mesh's. UploadSurface copies vertices
 * and indices into shared buffers; DrawSurface draws from those buffers when present and from the
 * surface's own arrays otherwise. DrawMesh sets each surface's chosen frame matrix before drawing,
 * and DumpMeshes prints per-mesh and per-surface counts.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/render/buffers.h"

namespace vok {

cMeshManager* theMeshManager = nullptr;

// Linear search: the index of the first surface with that name, or -1.
int cMesh::FindSurface(const std::string& name) const {
    for (size_t i = 0; i < m_Surfaces.size(); ++i)
        if (m_Surfaces[i].m_Name == name) return static_cast<int>(i);
    return -1;
}

void CreateMeshManager() {
    if (theMeshManager) {
        LogWarning("CreateMeshManager", "Already exist\n");
        return;
    }
    // The placeholder "unnamed" mesh is added first; a second call only warns and keeps the
    // existing manager.
    theMeshManager = new cMeshManager(50, 1);
    theMeshManager->Add(std::make_unique<cMesh>("unnamed"), "unnamed", true);
    LogText("CreateMeshManager", "Ok\n");
}

const cMesh* FindRegisteredMesh(const std::string& name) {
    if (!theMeshManager) return nullptr;
    const int index = theMeshManager->Find(name);
    // Index 0 is the placeholder entry and gives nullptr, so asking for "unnamed" itself also
    // gives nullptr.
    return index == 0 ? nullptr : theMeshManager->Get(index);
}

void DestroyMeshManager() {
    delete theMeshManager;
    theMeshManager = nullptr;
}

// Only triangle lists get normals. Each face adds its unnormalised cross product, whose length is
// twice the face's area, to its three corners, so larger faces weigh more; trailing indices short
// of a full triangle are ignored.
void ComputeNormals(cSurface& s) {
    if (s.m_Kind != e_TriangleList) return;
    std::vector<vec3> sum(s.m_Vertices.size());
    const size_t count = s.m_Vertices.size();
    for (size_t i = 0; i + 2 < s.m_Indices.size(); i += 3) {
        const uint16_t a = s.m_Indices[i], b = s.m_Indices[i + 1], c = s.m_Indices[i + 2];
        if (a >= count || b >= count || c >= count) continue;  // the reader drops such faces
        const vec3& pa = s.m_Vertices[a].position;
        const vec3 n = Cross(s.m_Vertices[b].position - pa, s.m_Vertices[c].position - pa);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (size_t i = 0; i < count; ++i) s.m_Vertices[i].normal = Normalize(sum[i]);
}

// The box is the exact min and max of the positions; the sphere centres on the box midpoint and
// reaches the farthest vertex. For example, (0,0,0) and (2,0,0) give centre (1,0,0) and radius 1.
// No vertices gives all zeros.
void ComputeBounds(cSurface& s) {
    if (s.m_Vertices.empty()) {
        s.m_Min = s.m_Max = s.m_Centre = vec3();
        s.m_Radius = 0;
        return;
    }
    vec3 lo = s.m_Vertices[0].position, hi = lo;
    for (const sMeshVertex& v : s.m_Vertices)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v.position[k]);
            hi[k] = std::max(hi[k], v.position[k]);
        }
    s.m_Min = lo;
    s.m_Max = hi;
    s.m_Centre = (lo + hi) * 0.5f;
    float best = 0;
    for (const sMeshVertex& v : s.m_Vertices) best = std::max(best, (v.position - s.m_Centre).LengthSq());
    s.m_Radius = std::sqrt(best);
}

// Reads bounds already stored on the surfaces, so ComputeBounds must run on each surface first.
// The box is the union of the surface boxes, and the sphere starts as the first surface's.
void ComputeMeshBounds(cMesh& mesh) {
    if (mesh.m_Surfaces.empty()) {
        mesh.m_Min = mesh.m_Max = mesh.m_Centre = vec3();
        mesh.m_Radius = 0;
        return;
    }
    const cSurface& first = mesh.m_Surfaces[0];
    mesh.m_Min = first.m_Min;
    mesh.m_Max = first.m_Max;
    mesh.m_Centre = first.m_Centre;
    mesh.m_Radius = first.m_Radius;
    for (size_t i = 1; i < mesh.m_Surfaces.size(); ++i) {
        const cSurface& s = mesh.m_Surfaces[i];
        for (int k = 0; k < 3; ++k) {
            mesh.m_Min[k] = std::min(mesh.m_Min[k], s.m_Min[k]);
            mesh.m_Max[k] = std::max(mesh.m_Max[k], s.m_Max[k]);
        }
        // The sphere only grows towards a surface sphere lying apart from it.
        const float d = Distance(mesh.m_Centre, s.m_Centre), r = mesh.m_Radius;
        if (r + s.m_Radius < d) {
            mesh.m_Centre += (s.m_Centre - mesh.m_Centre) * (0.5f * (1 - r / (d + s.m_Radius)));
            mesh.m_Radius = r + (d + s.m_Radius - r) * 0.5f;
        }
    }
}

void UploadSurface(cSurface& s) {
    // Without a buffer manager or vertices nothing is allocated, and DrawSurface falls back to the
    // surface's own arrays.
    if (!theBufferManager || s.m_Vertices.empty()) return;
    int firstVertex = 0, firstIndex = 0;
    s.m_VertexBuffer = theBufferManager->AllocVertices(static_cast<int>(s.m_Vertices.size()),
                                                       s.m_Vertices.data(), &firstVertex);
    s.m_FirstVertex = static_cast<uint16_t>(firstVertex);
    // A surface without indices gets no index buffer and keeps its first index at 0.
    s.m_IndexBuffer = s.m_Indices.empty()
                          ? nullptr
                          : theBufferManager->AllocIndices(static_cast<int>(s.m_Indices.size()),
                                                           s.m_Indices.data(), &firstIndex);
    s.m_FirstIndex = firstIndex;
}

// n is the index count: for example, 7 in a triangle list gives 2, 5 in a strip gives 3, and 1 in
// a line strip gives 0.
int PrimitiveCount(int kind, int n) {
    switch (kind) {
        case e_PointList:
            return n;
        case e_LineList:
            return n / 2;
        case e_LineStrip:
            return n < 2 ? 0 : n - 1;
        case e_TriangleList:
            return n / 3;
        case e_TriangleStrip:
        case e_TriangleFan:
            return n < 3 ? 0 : n - 2;
        default:
            return 0;
    }
}

void DrawSurface(const cSurface& s) {
    if (!theRender) return;
    const int vertices = static_cast<int>(s.m_Vertices.size());
    // Counting primitives from indices means a surface without indices draws nothing, whatever its
    // kind.
    const int primitives = PrimitiveCount(s.m_Kind, static_cast<int>(s.m_Indices.size()));
    if (vertices == 0 || primitives == 0) return;
    // Either buffer selects the buffered path, which uses the offsets UploadSurface stored.
    if (s.m_VertexBuffer || s.m_IndexBuffer) {
        theRender->SetVertexBuffer(s.m_VertexBuffer);
        theRender->SetIndexBuffer(s.m_IndexBuffer, s.m_FirstVertex);
        theRender->DrawPrimitives(s.m_Kind, s.m_FirstIndex, vertices, primitives);
        return;
    }
    theRender->DrawUserPrimitives(s.m_Vertices.data(), s.m_Kind, primitives, vertices, s.m_Indices.data());
}

void DrawMesh(const std::vector<cSurface>& surfaces, const mat4& world, const std::vector<int>* frames) {
    if (!theRender) return;
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const cSurface& s = surfaces[i];
        // Surfaces without frames are skipped. The requested frame is clamped into range: with 3
        // frames, 7 becomes 2 and -1 becomes 0; with no list every surface uses frame 0.
        if (s.m_Frames.empty()) continue;
        int a = frames && i < frames->size() ? (*frames)[i] : 0;
        a = std::clamp(a, 0, static_cast<int>(s.m_Frames.size()) - 1);
        theRender->SetTransform(e_TransformWorld, s.m_Frames[a] * world);
        DrawSurface(s);
    }
}

namespace {

const char* const kMeshRule =
    "  +----+--------------------------+-------+-------+------+----------+-----------+-----------+\n";

// Counts 32 bytes per vertex and 2 per index, rounded down. For example, 100 vertices and 300
// indices give (3200 + 600) / 1024 = 3.
int SizeKb(long vertices, long indices) { return static_cast<int>((vertices * 32 + indices * 2) / 1024); }

// A surface without a buffer shows id 0.
unsigned BufferId(const cRenderBuffer* b) { return b ? b->Id() : 0; }

// One mesh's block; adds its vertex and index counts to the totals.
void DumpMesh(int index, const cMesh& mesh, long& allVertices, long& allIndices) {
    LogPrint("%s", kMeshRule);
    LogPrint("  | %2i | %20s(%2i) | verts | faces | mats | size(kb) |           |           |\n", index,
             mesh.m_Name.c_str(), static_cast<int>(mesh.m_Surfaces.size()));
    LogPrint("%s", kMeshRule);
    long vertices = 0, indices = 0;
    int frames = 0;
    for (size_t i = 0; i < mesh.m_Surfaces.size(); ++i) {
        const cSurface& s = mesh.m_Surfaces[i];
        const long v = static_cast<long>(s.m_Vertices.size()), n = static_cast<long>(s.m_Indices.size());
        // Faces are indices / 3 whatever the kind, and the mats column shows the surface's frame
        // count.
        LogPrint("  |    | %2i. %20s | %5li | %5li | %4i | %8i | 0x%7X | 0x%7X |\n", static_cast<int>(i),
                 s.m_Name.c_str(), v, n / 3, static_cast<int>(s.m_Frames.size()), SizeKb(v, n),
                 BufferId(s.m_VertexBuffer), BufferId(s.m_IndexBuffer));
        vertices += v;
        indices += n;
        // The totals line shows the largest frame count of any surface, not the sum.
        frames = std::max(frames, static_cast<int>(s.m_Frames.size()));
    }
    LogPrint(
        "  |    |                          +-------+-------+------+----------+-----------+-----------+\n");
    LogPrint("  |    | -->                      | %5li | %5li | %4i | %8i |           |           |\n",
             vertices, indices / 3, frames, SizeKb(vertices, indices));
    allVertices += vertices;
    allIndices += indices;
}

}  // namespace

void DumpMeshes() {
    if (!theMeshManager) return;
    LogPrint("Meshes.\n");
    LogPrint("  +----+------------------------------------------------------------+\n");
    int count = 0;
    // Index 0, the placeholder, is left out of both the count and the listing.
    for (int i = 1; i < theMeshManager->Size(); ++i) count += theMeshManager->Valid(i);
    LogPrint("  |  N |                                                 count: %3i |\n", count);
    long vertices = 0, indices = 0;
    for (int i = 1; i < theMeshManager->Size(); ++i)
        if (theMeshManager->Valid(i)) DumpMesh(i, *theMeshManager->Get(i), vertices, indices);
    LogPrint("%s", kMeshRule);
    LogPrint("  Total Size: %i kb\n", SizeKb(vertices, indices));
}

}  // namespace vok
