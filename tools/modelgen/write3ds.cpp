// Writing models with lib3ds 1.3: one material, one mesh object and one
// keyframer object node per part (flat hierarchy), cameras with their
// camera and target nodes, and omni lights.
#include <lib3ds/camera.h>
#include <lib3ds/file.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <algorithm>
#include <cstring>

#include "tools/modelgen/geom.h"

namespace modelgen {

namespace {

// Copies at most size - 1 characters and always writes the terminator, so a name longer than the
// fixed lib3ds field is cut rather than overrun; e.g. size 4 and "brick" give "bri".
void CopyName(char* dst, size_t size, const std::string& src) {
    std::strncpy(dst, src.c_str(), size - 1);
    dst[size - 1] = 0;
}

void SetV(Lib3dsVector v, V3 a) {
    v[0] = a.x;
    v[1] = a.y;
    v[2] = a.z;
}

// Point and texel lists have the length and index order of p.pos, so each triangle index addresses
// both a position and its UV. Points are stored as given under an identity matrix, and MakeNode's
// node carries the pivot and motion.
Lib3dsMesh* MakeMesh(const Part& p, const std::string& material) {
    Lib3dsMesh* m = lib3ds_mesh_new(p.name.c_str());
    lib3ds_mesh_new_point_list(m, Lib3dsDword(p.pos.size()));
    lib3ds_mesh_new_texel_list(m, Lib3dsDword(p.pos.size()));
    lib3ds_mesh_new_face_list(m, Lib3dsDword(p.tri.size()));
    for (size_t i = 0; i < p.pos.size(); ++i) {
        SetV(m->pointL[i].pos, p.pos[i]);
        // A part with fewer UVs than points maps the remaining points to (0, 0).
        m->texelL[i][0] = i < p.uv.size() ? p.uv[i].u : 0;
        m->texelL[i][1] = i < p.uv.size() ? p.uv[i].v : 0;
    }
    for (size_t i = 0; i < p.tri.size(); ++i) {
        Lib3dsFace& f = m->faceL[i];
        CopyName(f.material, sizeof f.material, material);
        for (int k = 0; k < 3; ++k) f.points[k] = p.tri[i][k];
        // All three edges are visible and every face shares smoothing group 1, so the whole part
        // shades smooth. Every face names the model's single material, the one Write3ds inserts.
        f.flags = LIB3DS_FACE_FLAG_VIS_AB | LIB3DS_FACE_FLAG_VIS_BC | LIB3DS_FACE_FLAG_VIS_AC;
        f.smoothing = 1;
    }
    lib3ds_matrix_identity(m->matrix);
    return m;
}

// Each part becomes a root node with the caller's id. Its keys are copied in their own order, and
// rotation keys keep axis and angle unchanged, so any relative stepping must already be in them,
// as Swing and Ring write them.
Lib3dsNode* MakeNode(const Part& p, Lib3dsWord id) {
    Lib3dsNode* n = lib3ds_node_new_object();
    CopyName(n->name, sizeof n->name, p.name);
    n->node_id = id;
    n->parent_id = LIB3DS_NO_PARENT;
    Lib3dsObjectData& d = n->data.object;
    SetV(d.pivot, p.pivot);
    for (const PosKey& k : p.posKeys) {
        Lib3dsLin3Key* key = lib3ds_lin3_key_new();
        key->tcb.frame = k.frame;
        SetV(key->value, k.pos);
        lib3ds_lin3_track_insert(&d.pos_track, key);
    }
    for (const RotKey& k : p.rotKeys) {
        Lib3dsQuatKey* key = lib3ds_quat_key_new();
        key->tcb.frame = k.frame;
        SetV(key->axis, k.axis);
        key->angle = k.angle;
        lib3ds_quat_track_insert(&d.rot_track, key);
    }
    for (const SclKey& k : p.sclKeys) {
        Lib3dsLin3Key* key = lib3ds_lin3_key_new();
        key->tcb.frame = k.frame;
        SetV(key->value, k.scale);
        lib3ds_lin3_track_insert(&d.scl_track, key);
    }
    return n;
}

// The highest frame of any of the part's tracks, or 0 for a part with no keys.
int LastFrame(const Part& p) {
    int last = 0;
    for (const auto& k : p.posKeys) last = std::max(last, k.frame);
    for (const auto& k : p.rotKeys) last = std::max(last, k.frame);
    for (const auto& k : p.sclKeys) last = std::max(last, k.frame);
    return last;
}

// Adds the camera plus a camera node and a target node, each with a single key, and takes two ids
// from id, continuing after the part nodes. Field of view 45 and ranges 1..500 are fixed.
void AddCamera(Lib3dsFile* f, const Camera& c, Lib3dsWord& id) {
    Lib3dsCamera* cam = lib3ds_camera_new(c.name.c_str());
    SetV(cam->position, c.pos);
    SetV(cam->target, c.target);
    cam->roll = c.roll;
    cam->fov = 45;
    cam->near_range = 1;
    cam->far_range = 500;
    lib3ds_file_insert_camera(f, cam);

    Lib3dsNode* n = lib3ds_node_new_camera();
    CopyName(n->name, sizeof n->name, c.name);
    n->node_id = id++;
    n->parent_id = LIB3DS_NO_PARENT;
    Lib3dsLin3Key* pk = lib3ds_lin3_key_new();
    SetV(pk->value, c.pos);
    lib3ds_lin3_track_insert(&n->data.camera.pos_track, pk);
    Lib3dsLin1Key* rk = lib3ds_lin1_key_new();
    rk->value = c.roll;
    lib3ds_lin1_track_insert(&n->data.camera.roll_track, rk);
    Lib3dsLin1Key* fk = lib3ds_lin1_key_new();
    fk->value = 45;
    lib3ds_lin1_track_insert(&n->data.camera.fov_track, fk);
    lib3ds_file_insert_node(f, n);

    Lib3dsNode* t = lib3ds_node_new_target();
    CopyName(t->name, sizeof t->name, c.name);
    t->node_id = id++;
    t->parent_id = LIB3DS_NO_PARENT;
    Lib3dsLin3Key* tk = lib3ds_lin3_key_new();
    SetV(tk->value, c.target);
    lib3ds_lin3_track_insert(&t->data.target.pos_track, tk);
    lib3ds_file_insert_node(f, t);
}

// Lights get no node, so they cannot move; falloff starts at a quarter of the range, e.g. range
// 400 gives inner 100 and outer 400.
void AddLight(Lib3dsFile* f, const Light& l) {
    Lib3dsLight* light = lib3ds_light_new(l.name.c_str());
    light->color[0] = l.colour.x;
    light->color[1] = l.colour.y;
    light->color[2] = l.colour.z;
    SetV(light->position, l.pos);
    light->multiplier = 1;
    light->attenuation = 1;
    light->inner_range = l.range * 0.25f;
    light->outer_range = l.range;
    lib3ds_file_insert_light(f, light);
}

}  // namespace

// Returns whether lib3ds saved the file; the file object is freed either way. Map names are set
// only when the model names a texture or reflection.
bool Write3ds(const Model& model, const std::string& path) {
    Lib3dsFile* f = lib3ds_file_new();
    Lib3dsMaterial* mat = lib3ds_material_new();
    CopyName(mat->name, sizeof mat->name, model.material);
    mat->ambient[0] = mat->ambient[1] = mat->ambient[2] = 0.2f;
    mat->diffuse[0] = mat->diffuse[1] = mat->diffuse[2] = 1.0f;
    mat->specular[0] = mat->specular[1] = mat->specular[2] = 0.6f;
    mat->shininess = 0.5f;
    if (!model.texture.empty()) {
        CopyName(mat->texture1_map.name, sizeof mat->texture1_map.name, model.texture);
        mat->texture1_map.percent = 1;
    }
    if (!model.reflection.empty()) {
        CopyName(mat->reflection_map.name, sizeof mat->reflection_map.name, model.reflection);
        mat->reflection_map.percent = 1;
    }
    lib3ds_file_insert_material(f, mat);

    // At least one frame, so a model without keys still has a valid segment; ring keys at frame
    // 1200 make the menu hall 1200 frames long. Cameras and lights do not extend it.
    int frames = 1;
    Lib3dsWord id = 0;
    for (const Part& p : model.parts) {
        lib3ds_file_insert_mesh(f, MakeMesh(p, model.material));
        lib3ds_file_insert_node(f, MakeNode(p, id++));
        frames = std::max(frames, LastFrame(p));
    }
    for (const Camera& c : model.cameras) AddCamera(f, c, id);
    for (const Light& l : model.lights) AddLight(f, l);
    f->frames = frames;
    f->segment_from = 0;
    f->segment_to = frames;
    const bool ok = lib3ds_file_save(f, path.c_str()) != 0;
    lib3ds_file_free(f);
    return ok;
}

}  // namespace modelgen
