// Reading collision bodies from ".phs" files, which are 3D Studio files: each
// mesh object becomes one bound named like the object. An object of exactly
// 26 vertices is a box given by its 8 corners (duplicates allowed); any other
// object of at least 8 vertices is a sphere around the mean of its vertices
// through its first vertex. Placements come from the object's keyframer, one
// per frame, so bounds can follow animations. Objects come in the order
// lib3ds keeps them (by name), which is file order for files it wrote.
#include <lib3ds/file.h>
#include <lib3ds/io.h>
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

#include "engine/base/chunks3ds.h"
#include "engine/base/log.h"
#include "engine/files/hostpath.h"
#include "engine/physics/body.h"

namespace vok {

namespace {

// A frame count above this comes from a damaged file, not from an animation.
constexpr int kMaxFrames = 10000;
constexpr float kRightAngle = 1.5707964f;

struct sFileCloser {
    void operator()(Lib3dsFile* f) const { lib3ds_file_free(f); }
};
using tFilePtr = std::unique_ptr<Lib3dsFile, sFileCloser>;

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
    if (count > kMaxFrames) {
        LogWarning("cDataManagerKX", "ReadBody: %i frames in object %s of %s, using %i\n", count,
                   mesh->name, path.c_str(), kMaxFrames);
        count = kMaxFrames;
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

bool MainChunkFits(const std::string& bytes) {
    if (bytes.size() < 6) return false;
    const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned long length = h[2] | h[3] << 8 | h[4] << 16 | static_cast<unsigned long>(h[5]) << 24;
    return length >= 6 && length <= bytes.size();
}

// Walks the chunks that fill bytes [begin, end); false when one does not fit.
template <class F>
bool ForEachChunk(const std::string& b, size_t begin, size_t end, F&& fn) {
    const auto* u = reinterpret_cast<const unsigned char*>(b.data());
    while (begin < end) {
        if (end - begin < 6) return false;
        const unsigned id = u[begin] | u[begin + 1] << 8;
        const size_t length = u[begin + 2] | u[begin + 3] << 8 | u[begin + 4] << 16 |
                              static_cast<size_t>(u[begin + 5]) << 24;
        if (length < 6 || length > end - begin) return false;
        if (!fn(id, begin + 6, begin + length)) return false;
        begin += length;
    }
    return true;
}

unsigned Word(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// lib3ds links keyframer nodes to their parents by id as it reads them and
// recurses without end on a node that is its own ancestor. Only nodes whose
// parent came before them (or that have none) are let through.
bool KeyframerIsSound(const std::string& b) {
    std::vector<unsigned> seen;
    auto node = [&](unsigned, size_t from, size_t to) {
        // lib3ds leaves both at 0 when the chunks are missing.
        unsigned id = 0, parent = 0;
        const bool fits = ForEachChunk(b, from, to, [&](unsigned sub, size_t f, size_t t) {
            if (sub == chunk3ds::kNodeId && t - f >= 2) id = Word(b, f);
            if (sub == chunk3ds::kNodeHeader) {
                const size_t zero = b.find('\0', f);
                if (zero == std::string::npos || zero + 7 > t) return false;
                parent = Word(b, zero + 5);
            }
            return true;
        });
        if (!fits || std::count(seen.begin(), seen.end(), id) != 0) return false;
        const bool parentSeen = std::count(seen.begin(), seen.end(), parent) != 0;
        if (parent != chunk3ds::kNoParent && (parent == id || !parentSeen)) return false;
        seen.push_back(id);
        return true;
    };
    auto keyframer = [&](unsigned id, size_t from, size_t to) {
        if (id != chunk3ds::kKeyframer) return true;
        return ForEachChunk(b, from, to, [&](unsigned sub, size_t f, size_t t) {
            return sub >= chunk3ds::kFirstNode && sub <= chunk3ds::kLastNode ? node(sub, f, t) : true;
        });
    };
    const size_t end = Word(b, 2) | static_cast<size_t>(Word(b, 4)) << 16;
    return ForEachChunk(b, 6, end, keyframer);
}

// The file's bytes as lib3ds reads them, with a budget: lib3ds loops for
// ever on a chunk that claims no length, and reads key lists of any claimed
// size. A sound file needs fewer reads and seeks than it has bytes; past the
// budget every read fails, which ends lib3ds's loops.
struct sMemoryFile {
    const std::string& bytes;
    long pos = 0;
    long budget;
    bool failed = false;

    explicit sMemoryFile(const std::string& b) : bytes(b), budget(4 * static_cast<long>(b.size()) + 4096) {}
    bool Spend() {
        if (--budget < 0) failed = true;
        return !failed;
    }
    static Lib3dsBool Error(void* self) { return static_cast<sMemoryFile*>(self)->failed; }
    static long Seek(void* self, long offset, Lib3dsIoSeek origin) {
        auto* f = static_cast<sMemoryFile*>(self);
        if (!f->Spend()) return -1;
        const long size = static_cast<long>(f->bytes.size());
        const long base = origin == LIB3DS_SEEK_SET ? 0 : origin == LIB3DS_SEEK_CUR ? f->pos : size;
        if (offset > size - base || offset < -base) {
            f->failed = true;
            return -1;
        }
        f->pos = base + offset;
        return 0;
    }
    static long Tell(void* self) { return static_cast<sMemoryFile*>(self)->pos; }
    static size_t Read(void* self, void* buffer, size_t size) {
        auto* f = static_cast<sMemoryFile*>(self);
        if (!f->Spend()) return 0;
        const size_t left = f->bytes.size() - static_cast<size_t>(f->pos);
        const size_t n = std::min(size, left);
        std::memcpy(buffer, f->bytes.data() + f->pos, n);
        f->pos += static_cast<long>(n);
        if (n < size) f->failed = true;
        return n;
    }
    static size_t Write(void*, const void*, size_t) { return 0; }
};

bool ReadAll(const std::string& host, std::string& bytes) {
    std::FILE* f = std::fopen(host.c_str(), "rb");
    if (!f) return false;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    std::fclose(f);
    return true;
}

tFilePtr OpenFile3DS(const std::string& path) {
    std::string bytes;
    if (!ReadAll(ToHostPath(path), bytes)) {
        LogWarning("cDataManagerMiddle", "[OpenFile3DS] File not found: %s\n", path.c_str());
        return nullptr;
    }
    // A cut file is refused before lib3ds sees it (lib3ds reads what it can
    // of one without complaint), and so is a keyframer it would choke on.
    if (!MainChunkFits(bytes) || !KeyframerIsSound(bytes)) {
        LogWarning("cDataManagerMiddle", "[OpenFile3DS] InitDatabase3ds failed. File: %s\n", path.c_str());
        return nullptr;
    }
    sMemoryFile mem(bytes);
    Lib3dsIo* io = lib3ds_io_new(&mem, sMemoryFile::Error, sMemoryFile::Seek, sMemoryFile::Tell,
                                 sMemoryFile::Read, sMemoryFile::Write);
    tFilePtr file(io ? lib3ds_file_new() : nullptr);
    const bool ok = file && lib3ds_file_read(file.get(), io) && !mem.failed;
    if (io) lib3ds_io_free(io);
    if (!ok) {
        LogWarning("cDataManagerMiddle", "[OpenFile3DS] CreateDatabase3ds failed. File: %s\n", path.c_str());
        return nullptr;
    }
    return file;
}

}  // namespace

int ReadBody(cBody* body, const std::string& path) {
    if (!body) return e_ReadBodyNoData;
    tFilePtr file = OpenFile3DS(path);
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
