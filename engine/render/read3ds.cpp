/*
 * Reads 3ds files through the file layer, parses them into lib3ds structures, and hands their
 * meshes, materials, cameras and lights to engine objects one at a time. OpenFile3DS loads the
 * bytes, records their size and hash for the model cache, parses them, and indexes each object
 * list in the file's own order using the checked chunk layout. Each Read*3DS call then takes the
 * next entry from its list through a per-kind cursor, and returns End once the list is used up.
 * ReadScene repeats the camera and light readers until they stop returning Ok. The lib3ds file is
 * freed only through sClose3DS.
 */
#include "engine/render/read3ds.h"

#include <lib3ds/camera.h>
#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <algorithm>
#include <cstring>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/filesystem.h"
#include "engine/files/stream.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/read3ds_keys.h"
#include "engine/render/scene.h"

namespace vok {

namespace {

// This is the sender tag shown in every warning from these readers.
const char* const kSender = "cDataManagerMiddle";
constexpr float kFramesPerSecond = 30;
constexpr float kDegree = 0.017453292f;

// strnlen bounds the read by the field size, so a name that fills its fixed field without a
// terminator is still read correctly.
std::string Name(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

vec3 Vec(const Lib3dsVector v) { return {v[0], v[1], v[2]}; }

mat4 FromLib3ds(const Lib3dsMatrix m) {
    // Column-major with the translation in m[3]: our row-vector layout.
    mat4 r;
    std::memcpy(r.m, m, sizeof r.m);
    return r;
}

// The k-th entry of a lib3ds list with this name (lists are sorted by name,
// so equal names stay in file order).
template <class T>
T* ByName(T* list, const std::string& name, int k) {
    // Example: for k = 1 the first match only lowers k, and the second match is returned.
    for (T* p = list; p; p = p->next)
        if (Name(p->name, sizeof p->name) == name && k-- == 0) return p;
    return nullptr;
}

// Counts how many entries of this name are already taken, which is the index of the next one to
// take.
template <class T>
int Occurrence(const std::vector<T*>& taken, const std::string& name) {
    int k = 0;
    for (T* p : taken)
        if (Name(p->name, sizeof p->name) == name) ++k;
    return k;
}

}  // namespace

// Owns the lib3ds file and the ordered object lists built from it. The *Read counters are cursors
// into those lists; each counter only grows, so every object is handed out at most once per open
// file.
struct sFile3DS {
    std::string path;
    Lib3dsFile* file = nullptr;
    uint32_t sourceSize = 0, sourceHash = 0;
    std::vector<Lib3dsMesh*> meshes;
    std::vector<Lib3dsMaterial*> materials;
    std::vector<Lib3dsCamera*> cameras;
    std::vector<Lib3dsLight*> lights;  // spot lights first, then omni lights
    // This stays the same length as lights, because an entry is pushed only when a light was
    // actually taken.
    std::vector<bool> attenuate;       // per entry of `lights`
    size_t meshesRead = 0, materialsRead = 0, camerasRead = 0, lightsRead = 0;
};

namespace {

// Mixes in the bytes one at a time, xor then multiply, so a change of content or of order changes
// the result in most cases.
uint32_t Fnv1a(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

template <class T>
void Take(std::vector<T*>& out, T* list, const std::string& name) {
    // Equal names in the layout map to successive lib3ds entries. Example: two objects named "box"
    // take the first and then the second "box". A name lib3ds lacks adds nothing.
    if (T* p = ByName(list, name, Occurrence(out, name))) out.push_back(p);
}

// Fills the object lists in file order.
void Index(sFile3DS& f, const s3dsLayout& layout) {
    // Object kinds share one layout list, so each kind is filtered out in its own pass. This keeps
    // each kind in file order.
    for (const auto& o : layout.objects)
        if (o.kind == s3dsLayout::e_Mesh) Take(f.meshes, f.file->meshes, o.name);
    for (const auto& name : layout.materials) Take(f.materials, f.file->materials, name);
    for (const auto& o : layout.objects)
        if (o.kind == s3dsLayout::e_Camera) Take(f.cameras, f.file->cameras, o.name);
    // The outer loop over kinds puts every spot light before any omni light, whatever their order
    // in the file.
    for (auto kind : {s3dsLayout::e_Spot, s3dsLayout::e_Omni})
        for (const auto& o : layout.objects)
            if (o.kind == kind) {
                const size_t before = f.lights.size();
                Take(f.lights, f.file->lights, o.name);
                if (f.lights.size() > before) f.attenuate.push_back(o.attenuate);
            }
}

// A path inside an archive is not checked here; LoadStream then fails if it is missing.
bool Exists(const filename& path) { return !path.zip().empty() || cFileSystem().Exist(path); }

}  // namespace

void sClose3DS::operator()(sFile3DS* f) const {
    // Tolerates a null pointer or an unparsed file, so a partly built sFile3DS can be released.
    if (f && f->file) lib3ds_file_free(f->file);
    delete f;
}

tFile3DS OpenFile3DS(const filename& path) {
    cStream bytes;
    if (!Exists(path) || LoadStream(path, &bytes) != 0) {
        LogWarning(kSender, "[OpenFile3DS] File not found: %s\n", path.c_str());
        return nullptr;
    }
    s3dsLayout layout;
    std::string why;
    // The chunk layout is filled alongside the lib3ds file, and Index needs it for the file order.
    tLib3dsFile parsed = Parse3ds(bytes.GetData(), bytes.GetSize(), &layout, &why);
    if (!parsed) {
        LogWarning(kSender, "[OpenFile3DS] CreateDatabase3ds failed. File: %s (%s)\n", path.c_str(),
                   why.c_str());
        return nullptr;
    }
    tFile3DS f(new sFile3DS);
    f->path = path.path();
    // Ownership of the lib3ds file passes to sFile3DS, and sClose3DS frees it.
    f->file = parsed.release();
    f->sourceSize = static_cast<uint32_t>(bytes.GetSize());
    // The stamp covers the whole byte stream as loaded, so any change to the file invalidates the
    // model cache.
    f->sourceHash = Fnv1a(bytes.GetData(), bytes.GetSize());
    Index(*f, layout);
    return f;
}

void CloseFile3DS(tFile3DS& file) {
    // Closing an empty handle only warns.
    if (!file) {
        LogWarning(kSender, "[CloseFile3DS] Try to close uncreated 3ds-file\n");
        return;
    }
    file.reset();
}

// Size and hash of the file's bytes: the model cache's stamp of its source.
void SourceStamp(const sFile3DS* f, uint32_t* size, uint32_t* hash) {
    *size = f ? f->sourceSize : 0;
    *hash = f ? f->sourceHash : 0;
}

// --- meshes ---------------------------------------------------------------

namespace {

template <class K, class L>
void CopyTcb(K& key, const L* from) {
    // Copies the keyframe timing and shape, mapping the lib3ds field names onto ours.
    key.tcb.frame = from->tcb.frame;
    key.tcb.tension = from->tcb.tens;
    key.tcb.continuity = from->tcb.cont;
    key.tcb.bias = from->tcb.bias;
}

std::vector<sVecKey> VecKeys(const Lib3dsLin3Track& track) {
    std::vector<sVecKey> keys;
    for (const Lib3dsLin3Key* k = track.keyL; k; k = k->next) {
        sVecKey key;
        CopyTcb(key, k);
        key.value = Vec(k->value);
        keys.push_back(key);
    }
    return keys;
}

std::vector<sRotKey> RotKeys(const Lib3dsQuatTrack& track) {
    std::vector<sRotKey> keys;
    for (const Lib3dsQuatKey* k = track.keyL; k; k = k->next) {
        sRotKey key;
        CopyTcb(key, k);
        key.axis = Vec(k->axis);
        key.angle = k->angle;
        keys.push_back(key);
    }
    return keys;
}

std::vector<mat4> FrameMatrices(sFile3DS& f, Lib3dsMesh* mesh) {
    // Looks up the keyframer node that shares the mesh's name.
    Lib3dsNode* node = lib3ds_file_node_by_name(f.file, mesh->name, LIB3DS_OBJECT_NODE);
    if (!node) return {mat4()};  // not in the keyframer: drawn where its vertices are
    const Lib3dsObjectData& d = node->data.object;
    // The inverse of the mesh's own matrix, with the pivot subtracted from its translation, comes
    // first in every frame matrix built below.
    mat4 base = FromLib3ds(mesh->matrix).Inverse();
    base.SetTranslation(base.Translation() - Vec(d.pivot));
    sObjectTracks tracks{VecKeys(d.pos_track), RotKeys(d.rot_track), VecKeys(d.scl_track)};
    // The frame count comes from the latest key of any track and is never below 1. It is capped at
    // kMaxKeyFrames.
    int count = TrackFrameCount(tracks);
    if (count > kMaxKeyFrames) {
        LogWarning(kSender, "[ReadMesh3DS] %i frames in object %s of %s, using %i\n", count,
                   Name(mesh->name, sizeof mesh->name).c_str(), f.path.c_str(), kMaxKeyFrames);
        count = kMaxKeyFrames;
    }
    return MakeFrameMatrices(base, tracks, count);
}

// Faces that name a vertex the object does not have are dropped.
void CopyFaces(const sFile3DS& f, const Lib3dsMesh* m, cSurface& s) {
    int dropped = 0;
    // Example: with 4 points, a face (0, 1, 5) is dropped, while (0, 1, 3) becomes three indices.
    s.m_Indices.reserve(m->faces * 3);
    for (Lib3dsDword i = 0; i < m->faces; ++i) {
        const Lib3dsWord* p = m->faceL[i].points;
        if (p[0] >= m->points || p[1] >= m->points || p[2] >= m->points) {
            ++dropped;
            continue;
        }
        s.m_Indices.insert(s.m_Indices.end(), {p[0], p[1], p[2]});
    }
    if (dropped)
        LogWarning(kSender, "[ReadMesh3DS] %i faces of object %s in %s name missing vertices; dropped\n",
                   dropped, s.m_Name.c_str(), f.path.c_str());
}

cSurface ReadSurface(sFile3DS& f, Lib3dsMesh* m) {
    cSurface s;
    s.m_Name = Name(m->name, sizeof m->name);
    s.m_Kind = e_TriangleList;
    // Vertices past the texel count keep their default uv. Normals are left for ComputeNormals or
    // the model cache.
    s.m_Vertices.resize(m->points);
    for (Lib3dsDword i = 0; i < m->points; ++i) {
        s.m_Vertices[i].position = Vec(m->pointL[i].pos);
        if (i < m->texels) s.m_Vertices[i].uv = {m->texelL[i][0], m->texelL[i][1]};
    }
    CopyFaces(f, m, s);
    // An object without a keyframer node gets one identity frame, which keeps the at-least-one
    // rule of m_Frames.
    s.m_Frames = FrameMatrices(f, m);
    return s;
}

}  // namespace

int ReadMesh3DS(cMesh* mesh, sFile3DS* f) {
    if (!f) {
        LogWarning(kSender, "[ReadMesh3DS] File not found\n");
        return e_Read3dsNoFile;
    }
    // The empty-list check comes before the null check, so a file without meshes warns even when
    // no mesh was given.
    if (f->meshes.empty()) {
        LogWarning(kSender, "[ReadMesh3DS] Meshes not found in file %s\n", f->path.c_str());
        return e_Read3dsNoSection;
    }
    if (!mesh) return e_Read3dsNoSection;
    // One call appends every remaining object as a surface, so a second call on the same file
    // returns End.
    if (f->meshesRead >= f->meshes.size()) return e_Read3dsEnd;
    for (; f->meshesRead < f->meshes.size(); ++f->meshesRead)
        mesh->m_Surfaces.push_back(ReadSurface(*f, f->meshes[f->meshesRead]));
    return e_Read3dsOk;
}

// --- materials ------------------------------------------------------------

int ReadMaterial3DS(sFile3DS* f, cMaterial* material) {
    if (!f) {
        LogWarning(kSender, "[ReadMaterial3DS] File not found\n");
        return e_Read3dsNoFile;
    }
    if (f->materials.empty()) {
        LogWarning(kSender, "[ReadMaterial3DS] Materials not found in file %s\n", f->path.c_str());
        return e_Read3dsNoSection;
    }
    if (!material) return e_Read3dsNoSection;
    if (f->materialsRead >= f->materials.size()) return e_Read3dsEnd;
    // Takes one material per call. ReadModel calls this once, so a model gets its file's first
    // material.
    const Lib3dsMaterial* m = f->materials[f->materialsRead++];
    material->m_Name = Name(m->name, sizeof m->name);
    material->m_DiffuseName = Name(m->texture1_map.name, sizeof m->texture1_map.name);
    material->m_ReflectionName = Name(m->reflection_map.name, sizeof m->reflection_map.name);
    return e_Read3dsOk;
}

// --- cameras --------------------------------------------------------------

namespace {

void TrackFromKeys(cCameraTrack& track, const Lib3dsLin3Track* keys, const vec3& still) {
    // Any keys from an earlier read are cleared first.
    track.Clear();
    if (keys)
        for (const Lib3dsLin3Key* k = keys->keyL; k; k = k->next)
            track.AddKey(Vec(k->value), static_cast<float>(k->tcb.frame) / kFramesPerSecond);
    // An object with no keys still gets one key, holding its static value at time 0.
    if (track.Empty()) track.AddKey(still, 0);
}

void UpTrack(cCamera& camera, const Lib3dsLin1Track* roll) {
    // This needs the position and target tracks already built, because each roll key rotates the z
    // axis about the view direction at that key's time.
    camera.m_UpTrack.Clear();
    if (roll)
        for (const Lib3dsLin1Key* k = roll->keyL; k; k = k->next) {
            const float t = static_cast<float>(k->tcb.frame) / kFramesPerSecond;
            const vec3 dir = Normalize(camera.m_TargetTrack.Evaluate(t) - camera.m_PositionTrack.Evaluate(t));
            // The roll key's value is scaled by kDegree into the angle RotateAxis takes.
            camera.m_UpTrack.AddKey(RotateAxis({0, 0, 1}, dir, k->value * kDegree), t);
        }
    // An empty roll track falls back to the z axis as the up vector.
    if (camera.m_UpTrack.Empty()) camera.m_UpTrack.AddKey({0, 0, 1}, 0);
}

}  // namespace

int ReadCamera3DS(cCamera* camera, sFile3DS* f) {
    if (!f) {
        LogWarning(kSender, "[ReadCamera3DS] File not found\n");
        return e_Read3dsNoFile;
    }
    if (f->cameras.empty()) {
        LogWarning(kSender, "[ReadCamera3DS] Cameras not found in file %s\n", f->path.c_str());
        return e_Read3dsNoSection;
    }
    if (!camera) return e_Read3dsNoSection;
    if (f->camerasRead >= f->cameras.size()) return e_Read3dsEnd;
    const Lib3dsCamera* c = f->cameras[f->camerasRead++];
    camera->m_Name = Name(c->name, sizeof c->name);
    // The camera and its target are separate keyframer nodes that share the camera's name.
    const Lib3dsNode* node = lib3ds_file_node_by_name(f->file, c->name, LIB3DS_CAMERA_NODE);
    const Lib3dsNode* target = lib3ds_file_node_by_name(f->file, c->name, LIB3DS_TARGET_NODE);
    TrackFromKeys(camera->m_PositionTrack, node ? &node->data.camera.pos_track : nullptr, Vec(c->position));
    TrackFromKeys(camera->m_TargetTrack, target ? &target->data.target.pos_track : nullptr, Vec(c->target));
    UpTrack(*camera, node ? &node->data.camera.roll_track : nullptr);
    // Every camera gets the same field of view; the file's value is not read.
    camera->m_Fov = kPi / 4;
    // Stand where the tracks begin, so the camera frames its stage at once.
    camera->FollowTracks(0);
    return e_Read3dsOk;
}

// --- lights ---------------------------------------------------------------

int ReadLight3DS(sFile3DS* f, sSceneLight* light) {
    if (!f) {
        LogWarning(kSender, "[ReadLight3DS] File not found\n");
        return e_Read3dsNoFile;
    }
    if (f->lights.empty()) {
        LogWarning(kSender, "[ReadLight3DS] Omni lights not found in file %s\n", f->path.c_str());
        return e_Read3dsNoSection;
    }
    if (!light) return e_Read3dsNoSection;
    if (f->lightsRead >= f->lights.size()) return e_Read3dsEnd;
    // The index is kept, because attenuate is parallel to lights and must be read at the same
    // entry.
    const size_t i = f->lightsRead++;
    const Lib3dsLight* l = f->lights[i];
    light->m_Name = Name(l->name, sizeof l->name);
    light->m_Light.color = {l->color[0], l->color[1], l->color[2]};
    light->m_Light.position = Vec(l->position);
    light->m_Light.point = 1;
    // Only lights flagged in the layout use their outer range. The rest get an attenuation of 200.
    light->m_Light.attenuation = f->attenuate[i] ? l->outer_range : 200;
    return e_Read3dsOk;
}

// --- scenes ---------------------------------------------------------------

int ReadScene(cScene* scene, const filename& path) {
    tFile3DS f = OpenFile3DS(path);
    if (!f) return e_Read3dsNoFile;
    if (!scene) return e_Read3dsNoSection;
    // Each round starts from a fresh object, so no field carries over from the previous camera.
    // The loop stops at the first result other than Ok.
    for (cCamera camera; ReadCamera3DS(&camera, f.get()) == e_Read3dsOk; camera = cCamera())
        scene->AddCamera(camera);
    for (sSceneLight light; ReadLight3DS(f.get(), &light) == e_Read3dsOk; light = sSceneLight()) {
        // Every light read from a scene file starts enabled.
        light.m_Enabled = true;
        scene->m_Lights.push_back(light);
    }
    CloseFile3DS(f);
    return e_Read3dsOk;
}

}  // namespace vok
