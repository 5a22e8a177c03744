// Reading collision bodies from ".phs" files, which are 3D Studio files: each
// mesh object becomes one bound named like the object. An object of exactly
// 26 vertices is a box given by its 8 corners (duplicates allowed); any other
// object of at least 8 vertices is a sphere around the mean of its vertices
// through its first vertex. Placements come from the object's keyframer, one
// per frame, so bounds can follow animations. Objects come in the order
// lib3ds keeps them (by name), which is file order for files it wrote.
#include <lib3ds/file.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <lib3ds/tracks.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/stream.h"
#include "engine/physics/body.h"
#include "engine/physics/file3ds.h"

namespace vok {

namespace {

constexpr float kRightAngle = 1.5707964f;

// One mesh object as the body reader needs it.
struct sSurface {
    std::string name;
    std::vector<vec3> positions;
    std::vector<mat4> frames;
};

mat4 FromLib3ds(const Lib3dsMatrix m) {
    // lib3ds keeps column vectors in m[column][row]; that is our row-vector
    // layout element for element.
    mat4 r;
    std::memcpy(r.m, m, sizeof r.m);
    return r;
}

int LastKeyFrame(const Lib3dsLin3Track& t) {
    int last = 0;
    for (const Lib3dsLin3Key* k = t.keyL; k; k = k->next) last = std::max(last, int(k->tcb.frame));
    return last;
}

int LastKeyFrame(const Lib3dsQuatTrack& t) {
    int last = 0;
    for (const Lib3dsQuatKey* k = t.keyL; k; k = k->next) last = std::max(last, int(k->tcb.frame));
    return last;
}

// The object's keyframed transform at frame f (position, rotation, scale).
mat4 NodeFrame(Lib3dsObjectData& d, int f) {
    Lib3dsVector pos, scl = {1, 1, 1};
    Lib3dsQuat rot;
    lib3ds_lin3_track_eval(&d.pos_track, pos, float(f));
    lib3ds_quat_track_eval(&d.rot_track, rot, float(f));
    if (d.scl_track.keyL) lib3ds_lin3_track_eval(&d.scl_track, scl, float(f));
    Lib3dsMatrix M;
    lib3ds_matrix_identity(M);
    lib3ds_matrix_translate(M, pos);
    lib3ds_matrix_rotate(M, rot);
    lib3ds_matrix_scale(M, scl);
    return FromLib3ds(M);
}

// The frame matrices take the stored vertices (in file space) back to the
// object's own frame, then through its keyframed transform.
std::vector<mat4> FrameMatrices(Lib3dsFile* file, Lib3dsMesh* mesh, const std::string& path) {
    Lib3dsNode* node = lib3ds_file_node_by_name(file, mesh->name, LIB3DS_OBJECT_NODE);
    if (!node) return {mat4()};  // no keyframer: the vertices stand where they are
    Lib3dsObjectData& d = node->data.object;
    mat4 base = FromLib3ds(mesh->matrix).Inverse();
    base.SetTranslation(base.Translation() - vec3(d.pivot[0], d.pivot[1], d.pivot[2]));
    int count = std::max({LastKeyFrame(d.pos_track), LastKeyFrame(d.rot_track), LastKeyFrame(d.scl_track), 1});
    if (count > kMaxKeyFrames) {
        LogWarning("cDataManagerKX", "ReadBody: %i frames in object %s of %s, using %i\n", count,
                   mesh->name, path.c_str(), kMaxKeyFrames);
        count = kMaxKeyFrames;
    }
    std::vector<mat4> frames;
    frames.reserve(count);
    for (int f = 0; f < count; ++f) frames.push_back(base * NodeFrame(d, f));
    return frames;
}

std::vector<sSurface> ReadSurfaces(Lib3dsFile* file, const std::string& path) {
    std::vector<sSurface> out;
    for (Lib3dsMesh* m = file->meshes; m; m = m->next) {
        sSurface s;
        s.name = std::string(m->name, strnlen(m->name, sizeof m->name));
        s.positions.reserve(m->points);
        for (Lib3dsDword i = 0; i < m->points; ++i)
            s.positions.push_back({m->pointL[i].pos[0], m->pointL[i].pos[1], m->pointL[i].pos[2]});
        s.frames = FrameMatrices(file, m, path);
        out.push_back(std::move(s));
    }
    return out;
}

bool Near(const vec3& a, const vec3& b, float tolerance) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance;
}

struct sBoxBasis {
    vec3 corner, o1, o2, o3;
};

// The corner P is the first position; its nearest neighbour gives the first
// edge, the last position perpendicular to it the second, the last position
// perpendicular to both the third. The edges are then ordered to make a
// right-handed triple.
bool FindBoxBasis(std::vector<vec3> p, sBoxBasis& out) {
    if (p.size() < 8) return false;
    const vec3 P = p.front();
    p.erase(p.begin());
    vec3 A = p.front();
    float best = (A - P).LengthSq();
    for (const vec3& q : p) {
        const float dq = (q - P).LengthSq();
        if (dq < best && q != A && q != P) {
            A = q;
            best = dq;
        }
    }
    const vec3 e1 = A - P;
    bool hasB = false;
    vec3 B;
    for (const vec3& q : p)
        if (std::fabs(Dot(e1, q - P)) < 0.001f && (!hasB || q != B) && q != A && q != P) {
            B = q;
            hasB = true;
        }
    if (!hasB) return false;
    const vec3 e2 = B - P;
    bool hasC = false;
    vec3 C;
    for (const vec3& q : p)
        if (std::fabs(Dot(e1, q - P)) < 0.001f && std::fabs(Dot(e2, q - P)) < 0.001f &&
            (!hasC || q != C) && q != B && q != A && q != P) {
            C = q;
            hasC = true;
        }
    if (!hasC) return false;
    const vec3 e3 = C - P;
    if (e1.Length() == 0 || e2.Length() == 0 || e3.Length() == 0) return false;
    const vec3 orders[6][3] = {{e1, e3, e2}, {e1, e2, e3}, {e2, e3, e1},
                               {e2, e1, e3}, {e3, e2, e1}, {e3, e1, e2}};
    for (const auto& o : orders) {
        const vec3 turned = RotateAxis(Normalize(o[0]), Normalize(o[2]), kRightAngle);
        if (Near(turned, Normalize(o[1]), 0.001f)) {
            out = {P, o[0], o[1], o[2]};
            return true;
        }
    }
    return false;
}

bool AddBox(cBody* body, const sSurface& s, int index) {
    sBoxBasis b;
    if (!FindBoxBasis(s.positions, b)) {
        LogWarning("cDataManagerKX", "ReadBody: no box basis found for surface(%i): %s\n", index,
                   body->GetName().c_str());
        return false;
    }
    const vec3 size(b.o1.Length(), b.o2.Length(), b.o3.Length());
    mat4 rot;
    const vec3 axes[3] = {b.o1 / size.x, b.o2 / size.y, b.o3 / size.z};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) rot.at(r, c) = axes[r][c];
    const mat4 frame = rot * mat4::Translate(b.corner + (b.o1 + b.o2 + b.o3) / 2);
    cBox* box = new cBox(s.name, body, size);
    std::vector<mat4> placements;
    for (const mat4& m : s.frames) placements.push_back(frame * m);
    box->SetPlacements(std::move(placements));
    return true;
}

void AddSphere(cBody* body, const sSurface& s) {
    vec3 c;
    for (const vec3& p : s.positions) c += p;
    c = c / float(s.positions.size());
    cSphere* sphere = new cSphere(s.name, body, (s.positions.front() - c).Length());
    std::vector<mat4> placements = s.frames;
    for (mat4& m : placements) m.SetTranslation(m.Translation() + c);
    sphere->SetPlacements(std::move(placements));
}

tLib3dsFile OpenFile3DS(const std::string& path) {
    cStream bytes;
    if (LoadStream(filename(path), &bytes) != 0) {
        LogWarning("cDataManagerMiddle", "[OpenFile3DS] File not found: %s\n", path.c_str());
        return nullptr;
    }
    // The same checks as for meshes: a damaged body never reaches lib3ds.
    std::string why;
    tLib3dsFile file =
        Parse3ds(bytes.GetData(), bytes.GetSize(), nullptr, &why);
    if (!file)
        LogWarning("cDataManagerMiddle", "[OpenFile3DS] CreateDatabase3ds failed. File: %s (%s)\n",
                   path.c_str(), why.c_str());
    return file;
}

}  // namespace

int ReadBody(cBody* body, const std::string& path) {
    if (!body) return e_ReadBodyNoData;
    tLib3dsFile file = OpenFile3DS(path);
    if (!file) return e_ReadBodyNoFile;
    if (!file->meshes) {
        LogWarning("cDataManagerMiddle", "[ReadMesh3DS] Meshes not found in file %s\n", path.c_str());
        LogWarning("cDataManagerKX", "ReadMesh3DS: loading bound mesh %s\n", body->GetName().c_str());
        return e_ReadBodyNoData;
    }
    const std::vector<sSurface> surfaces = ReadSurfaces(file.get(), path);
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const sSurface& s = surfaces[i];
        if (s.frames.empty() || s.positions.size() < 8) continue;
        if (s.positions.size() == 26)
            AddBox(body, s, int(i));
        else
            AddSphere(body, s);
    }
    return e_ReadBodyOk;
}

}  // namespace vok
