/*
 * Saves and restores each model surface's bounds and vertex normals, so they are computed only
 * when no fitting cache exists. ReadModel opens the 3ds file and reads the material; ReadMesh then
 * fills the surfaces, stamps them with the source file's size and hash, and tries ApplyModelCache
 * on the stored bytes. On any mismatch it computes normals and bounds and writes a fresh cache.
 * Mesh bounds and the upload to device buffers follow on both paths. Records come first and the
 * 16-byte stamp last, so size and stamp are checked before any record is parsed.
 */
#include "engine/render/modelcache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/filesystem.h"
#include "engine/files/stream.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/read3ds.h"

namespace vok {

namespace {

const char* const kSender = "cDataManagerMiddle";
constexpr uint32_t kMagic = 0x434D4B56;  // "VKMC"
constexpr uint32_t kVersion = 1;
// The stamp is four 32-bit words. A record without its normals is ten floats (min, max, centre,
// radius), which is 40 bytes.
constexpr size_t kStampSize = 16;
constexpr size_t kRecordSize = 40;

// A little reader over the cache bytes that never runs past them.
class cCacheReader {
public:
    // Reading starts at byte 0. Float fails when fewer than four bytes remain or the value is NaN
    // or infinite, so a damaged record is refused rather than applied.
    explicit cCacheReader(const cStream& s) : m_Data(s.GetData()), m_Size(s.GetSize()) {}
    bool Float(float* out) {
        if (m_Size - m_Pos < 4) return false;
        std::memcpy(out, m_Data + m_Pos, 4);
        m_Pos += 4;
        return std::isfinite(*out);
    }
    bool Vec(vec3* v) { return Float(&v->x) && Float(&v->y) && Float(&v->z); }
    // Word reads at an absolute offset with no bounds check. ApplyModelCache calls it only after
    // the total size matched, so the stamp words lie inside the bytes.
    uint32_t Word(size_t at) const {
        uint32_t v;
        std::memcpy(&v, m_Data + at, 4);
        return v;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Pos = 0;
};

// One surface's parsed record is held apart from the mesh, so nothing reaches the mesh until every
// record has passed.
struct sCachedSurface {
    vec3 min, max, centre;
    float radius = 0;
    std::vector<vec3> normals;
};

// Values that the computation can give: a box in order, a centre inside it,
// a radius that reaches the box, unit or zero normals.
bool Plausible(const sCachedSurface& c) {
    // The centre may lie up to 1e-3 outside the box, to allow for rounding.
    for (int k = 0; k < 3; ++k)
        if (c.min[k] > c.max[k] || c.centre[k] < c.min[k] - 1e-3f || c.centre[k] > c.max[k] + 1e-3f)
            return false;
    const vec3 extent = c.max - c.min;
    // Example: a box from (0,0,0) to (2,2,2) has an extent length of about 3.464, a tolerance of
    // about 0.0045 and a widest half of 1, so the radius must lie between about 0.9955 and 1.7365.
    const float tolerance = 1e-3f * (1 + extent.Length());
    const float widest = 0.5f * std::max({extent.x, extent.y, extent.z});
    if (c.radius < widest - tolerance || c.radius > 0.5f * extent.Length() + tolerance) return false;
    for (const vec3& n : c.normals) {
        const float len = n.Length();
        // A zero normal passes. Any other normal must be within 1e-3 of unit length.
        if (len != 0 && std::fabs(len - 1) > 1e-3f) return false;
    }
    return true;
}

bool ReadRecord(cCacheReader& r, size_t vertices, sCachedSurface* c) {
    if (!r.Vec(&c->min) || !r.Vec(&c->max) || !r.Vec(&c->centre) || !r.Float(&c->radius)) return false;
    // The record holds exactly the surface's current vertex count of normals, so the expected
    // layout follows the mesh just read, not the file.
    c->normals.resize(vertices);
    for (vec3& n : c->normals)
        if (!r.Vec(&n)) return false;
    return Plausible(*c);
}

void WriteVec(cStream* out, const vec3& v) {
    out->WriteFloat(v.x);
    out->WriteFloat(v.y);
    out->WriteFloat(v.z);
}

}  // namespace

filename ModelCachePath(const filename& model) { return filename("{AppPath}/cache/" + model.file_ext()); }

size_t ModelCacheSize(const cMesh& mesh) {
    size_t size = kStampSize;
    // Example: surfaces of 100 and 50 vertices give 16 + (40 + 1200) + (40 + 600) = 1896 bytes.
    for (const cSurface& s : mesh.m_Surfaces) size += kRecordSize + 12 * s.m_Vertices.size();
    return size;
}

void WriteModelCache(const cMesh& mesh, const sCacheStamp& stamp, cStream* out) {
    // The write order must match ApplyModelCache's reads: records in surface order, then the
    // stamp.
    for (const cSurface& s : mesh.m_Surfaces) {
        WriteVec(out, s.m_Min);
        WriteVec(out, s.m_Max);
        WriteVec(out, s.m_Centre);
        out->WriteFloat(s.m_Radius);
        for (const sMeshVertex& v : s.m_Vertices) WriteVec(out, v.normal);
    }
    // The casts keep the bit patterns. The reader compares the same four words as unsigned values.
    out->WriteInt(static_cast<int32_t>(kMagic));
    out->WriteInt(static_cast<int32_t>(kVersion));
    out->WriteInt(static_cast<int32_t>(stamp.sourceSize));
    out->WriteInt(static_cast<int32_t>(stamp.sourceHash));
}

bool ApplyModelCache(const cStream& cache, const sCacheStamp& stamp, cMesh* mesh, std::string* why) {
    const size_t size = ModelCacheSize(*mesh);
    // Checking the size first guarantees that every later Float and Word read lies inside the
    // bytes.
    if (cache.GetSize() != size) {
        *why = "size";
        return false;
    }
    cCacheReader r(cache);
    const size_t at = size - kStampSize;
    if (r.Word(at) != kMagic || r.Word(at + 4) != kVersion || r.Word(at + 8) != stamp.sourceSize ||
        r.Word(at + 12) != stamp.sourceHash) {
        *why = "stamp";
        return false;
    }
    // Every record is parsed before any is applied, so a failure at any surface leaves the mesh
    // unchanged.
    std::vector<sCachedSurface> records(mesh->m_Surfaces.size());
    for (size_t i = 0; i < records.size(); ++i)
        if (!ReadRecord(r, mesh->m_Surfaces[i].m_Vertices.size(), &records[i])) {
            *why = "values";
            return false;
        }
    for (size_t i = 0; i < records.size(); ++i) {
        cSurface& s = mesh->m_Surfaces[i];
        s.m_Min = records[i].min;
        s.m_Max = records[i].max;
        s.m_Centre = records[i].centre;
        s.m_Radius = records[i].radius;
        for (size_t v = 0; v < s.m_Vertices.size(); ++v) s.m_Vertices[v].normal = records[i].normals[v];
    }
    return true;
}

namespace {

bool LoadCache(const filename& path, cStream* cache) {
    // A missing file counts as no cache and is not warned about.
    if (!cFileSystem().Exist(path)) return false;
    return LoadStream(path, cache) == 0;
}

void SaveCache(const filename& path, const cMesh& mesh, const sCacheStamp& stamp) {
    cStream out;
    WriteModelCache(mesh, stamp, &out);
    // The cache folder is made before saving, since the first save may find none.
    cFileSystem().CreateFolder(filename("{AppPath}/cache"));
    if (SaveStream(&out, path) != 0) LogWarning(kSender, "ReadModel. Cache not written: %s\n", path.c_str());
}

void ComputeSurfaces(cMesh& mesh) {
    for (cSurface& s : mesh.m_Surfaces) {
        ComputeNormals(s);
        ComputeBounds(s);
    }
}

void ReadMesh(sFile3DS* file, const filename& path, cMesh* mesh) {
    // When the surfaces could not be read, nothing is computed, cached or uploaded.
    if (ReadMesh3DS(mesh, file) != e_Read3dsOk) return;
    sCacheStamp stamp;
    SourceStamp(file, &stamp.sourceSize, &stamp.sourceHash);
    const filename cachePath = ModelCachePath(path);
    cStream cache;
    // An empty cache file is treated as no cache, so no mismatch warning is logged.
    const bool haveCache = LoadCache(cachePath, &cache) && cache.GetSize() > 0;
    std::string why;
    if (!haveCache || !ApplyModelCache(cache, stamp, mesh, &why)) {
        // Warnings are logged only when a cache existed but did not fit; a first start rebuilds
        // quietly.
        if (haveCache && why == "size")
            LogWarning(kSender, "ReadModel. Unexpected size of cache: %s\n", path.c_str());
        else if (haveCache)
            LogWarning(kSender, "ReadModel. Cache does not fit the model (%s): %s\n", why.c_str(),
                       path.c_str());
        // The freshly computed values are saved, and the next start reads them instead.
        ComputeSurfaces(*mesh);
        SaveCache(cachePath, *mesh, stamp);
    }
    // This must come after the surface bounds are set. The upload must come after the normals are
    // in place, because UploadSurface copies the vertices.
    ComputeMeshBounds(*mesh);
    for (cSurface& s : mesh->m_Surfaces) UploadSurface(s);
}

}  // namespace

int ReadModel(const filename& path, cMesh* mesh, cMaterial* material) {
    tFile3DS file = OpenFile3DS(path);
    if (!file) return e_Read3dsNoFile;
    // Materials and meshes have separate cursors in the file, so reading one does not move the
    // other. The result is Ok even when the mesh could not be read.
    if (material) ReadMaterial3DS(file.get(), material);
    if (mesh) ReadMesh(file.get(), path, mesh);
    CloseFile3DS(file);
    return e_Read3dsOk;
}

}  // namespace vok
