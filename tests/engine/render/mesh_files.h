// Test helpers for the model readers: a scratch {AppPath}, small .3ds files
// written with lib3ds, and byte surgery on them (chunks found by walking).
#pragma once

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/paths.h"
#include "support/tempdir.h"

namespace vok::test {

// A private application folder for the model cache while it lives.
class cScratchApp : public testsupport::cTempDir {
public:
    cScratchApp() : cTempDir("vokmesh_"), m_Saved(g_AppPath) { g_AppPath = Path(); }
    ~cScratchApp() { g_AppPath = m_Saved; }

private:
    std::string m_Saved;
};

using tBytes = std::vector<uint8_t>;

using testsupport::ReadFileVector;

using testsupport::WriteFileBytes;

// A model of two triangles (a unit quad in the xy plane) with a material,
// a keyframer node per object and `lastFrame` as its last position key.
inline void WriteQuadModel(const std::string& path, int lastFrame = 0, const char* name = "quad") {
    Lib3dsFile* f = lib3ds_file_new();
    Lib3dsMaterial* mat = lib3ds_material_new();
    std::strcpy(mat->name, "paint");
    std::strcpy(mat->texture1_map.name, "paint");
    lib3ds_file_insert_material(f, mat);
    Lib3dsMesh* m = lib3ds_mesh_new(name);
    lib3ds_mesh_new_point_list(m, 4);
    lib3ds_mesh_new_texel_list(m, 4);
    lib3ds_mesh_new_face_list(m, 2);
    const float p[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        m->pointL[i].pos[0] = p[i][0];
        m->pointL[i].pos[1] = p[i][1];
        m->pointL[i].pos[2] = 0;
        m->texelL[i][0] = p[i][0];
        m->texelL[i][1] = p[i][1];
    }
    const Lib3dsWord faces[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int i = 0; i < 2; ++i) {
        std::memcpy(m->faceL[i].points, faces[i], sizeof faces[i]);
        std::strcpy(m->faceL[i].material, "paint");
    }
    lib3ds_matrix_identity(m->matrix);
    lib3ds_file_insert_mesh(f, m);
    Lib3dsNode* n = lib3ds_node_new_object();
    std::strcpy(n->name, name);
    n->node_id = 0;
    n->parent_id = LIB3DS_NO_PARENT;
    Lib3dsLin3Key* k = lib3ds_lin3_key_new();
    k->tcb.frame = lastFrame;
    lib3ds_lin3_track_insert(&n->data.object.pos_track, k);
    Lib3dsQuatKey* q = lib3ds_quat_key_new();
    q->axis[2] = 1;
    lib3ds_quat_track_insert(&n->data.object.rot_track, q);
    Lib3dsLin3Key* s = lib3ds_lin3_key_new();
    s->value[0] = s->value[1] = s->value[2] = 1;
    lib3ds_lin3_track_insert(&n->data.object.scl_track, s);
    lib3ds_file_insert_node(f, n);
    lib3ds_file_save(f, path.c_str());
    lib3ds_file_free(f);
}

inline uint16_t Word(const tBytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
inline uint32_t Dword(const tBytes& b, size_t at) {
    return Word(b, at) | static_cast<uint32_t>(Word(b, at + 2)) << 16;
}
inline void PutWord(tBytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PutDword(tBytes& b, size_t at, uint32_t v) {
    PutWord(b, at, static_cast<uint16_t>(v));
    PutWord(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// Offset of the first chunk with this id, searching the containers a model
// file uses; npos when there is none.
inline size_t FindChunk(const tBytes& b, uint16_t id, size_t from = 0, size_t end = std::string::npos) {
    if (end == std::string::npos) end = b.size();
    for (size_t at = from; at + 6 <= end;) {
        const uint16_t c = Word(b, at);
        const size_t len = Dword(b, at + 2);
        if (len < 6 || at + len > end) return std::string::npos;
        if (c == id) return at;
        size_t inner = std::string::npos;
        if (c == 0x4D4D || c == 0x3D3D || c == 0x4100 || c == 0xB000 || c == 0xB002 || c == 0xAFFF)
            inner = at + 6;
        if (c == 0x4000) inner = at + 6 + std::strlen(reinterpret_cast<const char*>(&b[at + 6])) + 1;
        if (inner != std::string::npos) {
            const size_t found = FindChunk(b, id, inner, at + len);
            if (found != std::string::npos) return found;
        }
        at += len;
    }
    return std::string::npos;
}

}  // namespace vok::test
