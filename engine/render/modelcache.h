// The model cache: vertex normals and bounds of each model's surfaces,
// computed once and kept under {AppPath}/cache/ in a file named like the
// model ("bat01.3ds"), so that later starts only read them.
//
// Layout (little-endian): one record per surface in surface order, each the
// box min (3 floats), box max (3 floats), centre (3 floats), radius (float)
// and a normal (3 floats) per vertex; then a 16-byte stamp: "VKMC", the
// layout version, and the size and a hash of the model file it was made
// from. A cache that does not fit the model exactly (size, stamp, values
// that no computation yields) is rebuilt, never trusted.
#pragma once

#include <cstdint>
#include <string>

#include "engine/files/filename.h"

namespace vok {

class cMesh;
class cStream;

struct sCacheStamp {
    uint32_t sourceSize = 0;
    uint32_t sourceHash = 0;
};

// "{AppPath}/cache/" + the model's file name with its extension.
filename ModelCachePath(const filename& model);
// Bytes the cache of this mesh must have.
size_t ModelCacheSize(const cMesh& mesh);
// Writes the surfaces' bounds and normals.
void WriteModelCache(const cMesh& mesh, const sCacheStamp& stamp, cStream* out);
// Takes bounds and normals from the cache when it fits the mesh; false (mesh
// unchanged) otherwise, with `why` telling what did not fit.
bool ApplyModelCache(const cStream& cache, const sCacheStamp& stamp, cMesh* mesh, std::string* why);

}  // namespace vok
