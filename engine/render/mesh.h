// Meshes: everything the game draws in 3D. A mesh is a list of surfaces (the
// mesh objects of a model file, in file order); each surface keeps its
// vertices and indices in memory (bodies, breaking and ray tests read them),
// a copy in the buffer manager's shared device buffers for drawing, its
// bounds, and one placement matrix per animation frame.
//
// The mesh manager is a named resource list whose entry 0, "unnamed", is an
// empty mesh; unknown names give it, and drawing it draws nothing.
//
//   cMesh* ball = theMeshManager->Get("ball");
//   theRender->SetVertexFormat(sVertexFormat::Mesh());
//   Apply(material, 0);
//   DrawMesh(ball->m_Surfaces, world, &animation.frames);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/reslist.h"
#include "engine/base/vmath.h"
#include "engine/render/render.h"

namespace vok {

// The 32-byte mesh vertex (sVertexFormat::Mesh).
struct sMeshVertex {
    vec3 position;
    vec3 normal;
    vec2 uv;
};
static_assert(sizeof(sMeshVertex) == 32, "mesh vertices are 32 bytes");

class cSurface {
public:
    std::string m_Name;
    std::vector<mat4> m_Frames{mat4()};  // one placement per animation frame, at least one
    std::vector<sMeshVertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
    int m_Kind = e_TriangleList;
    cVertexBuffer* m_VertexBuffer = nullptr;
    cIndexBuffer* m_IndexBuffer = nullptr;
    uint16_t m_FirstVertex = 0;
    int m_FirstIndex = 0;
    vec3 m_Min, m_Max, m_Centre;
    float m_Radius = 0;
};

class cMesh {
public:
    explicit cMesh(std::string name = "unnamed") : m_Name(std::move(name)) {}

    std::string m_Name;
    std::vector<cSurface> m_Surfaces;
    vec3 m_Min, m_Max, m_Centre;
    float m_Radius = 0;

    // Index of the first surface with exactly this name, or -1.
    int FindSurface(const std::string& name) const;
};

using cMeshManager = cResourceList<cMesh>;
extern cMeshManager* theMeshManager;
// The registered mesh of that name; null without a manager or such a mesh.
const cMesh* FindRegisteredMesh(const std::string& name);

void CreateMeshManager();
void DestroyMeshManager();

// Area-weighted smooth vertex normals of a triangle list; other kinds are
// left as they are.
void ComputeNormals(cSurface& surface);
// Box, centre (its midpoint) and radius over the vertex positions.
void ComputeBounds(cSurface& surface);
// The mesh's box and sphere grown over its surfaces' bounds.
void ComputeMeshBounds(cMesh& mesh);
// Copies the vertices and indices into the buffer manager's shared buffers
// (nothing without a buffer manager: the surface then draws from memory).
void UploadSurface(cSurface& surface);

// Primitives for n indices of a kind (n for points, n / 3 for triangles...).
int PrimitiveCount(int kind, int indexCount);
// The caller sets the mesh vertex format and the material first.
void DrawSurface(const cSurface& surface);
// Each surface i is drawn with its frame matrix frames[i] (0 when no list or
// a short one; past the last frame the last) applied before `world`.
void DrawMesh(const std::vector<cSurface>& surfaces, const mat4& world,
              const std::vector<int>* frames = nullptr);

void DumpMeshes();

}  // namespace vok
