// The one way bytes of a 3D Studio (.3ds) file reach lib3ds, for the mesh,
// material, camera and light readers (engine/render) and the collision body
// reader (".phs", here): the chunk tree is checked first, then lib3ds parses
// the bytes from memory with a read budget.
//
//     s3dsLayout layout;
//     std::string why;
//     tLib3dsFile file = Parse3ds(data, size, &layout, &why);
//     if (!file) ... why names the first fault
//
// lib3ds trusts every count and length it reads: a chunk longer than its
// parent, an array longer than its chunk, a face naming a vertex that does not
// exist or a keyframer node that is its own ancestor make it read or write out
// of bounds or loop for ever. Nothing of that kind passes Check3dsChunks.
//
// lib3ds also indents a trace of the chunks it reads in one fixed 128-byte
// buffer for the whole process: each chunk started adds two characters, each
// chunk finished takes them off again, and a parse that fails half way
// leaves its open chunks behind. Some 64 failed parses would run past the
// buffer, so after each one Parse3ds finishes the chunks it left open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Lib3dsFile;

namespace vok {

// A frame count above this comes from a damaged file, not an animation.
constexpr int kMaxKeyFrames = 10000;

// What the chunk check learns about a file besides its soundness: the named
// objects and materials in file order (lib3ds sorts its lists by name).
struct s3dsLayout {
    enum eKind { e_Mesh, e_Camera, e_Omni, e_Spot, e_Other };
    struct sObject {
        std::string name;
        eKind kind = e_Other;
        bool attenuate = false;  // a light whose attenuation is switched on
    };
    std::vector<sObject> objects;
    std::vector<std::string> materials;
};

// Walks the chunks lib3ds will read and refuses what would make it read out
// of bounds, loop or allocate without end: chunks that do not fit in their
// parent, arrays longer than their chunk, faces and face material groups
// naming vertices or faces that do not exist, key counts beyond the keyframe
// limit, keyframer nodes whose parent does not come before them. `why`
// receives the first fault; `layout` may be null.
bool Check3dsChunks(const uint8_t* data, size_t size, s3dsLayout* layout, std::string* why);

struct sLib3dsFileFree {
    void operator()(Lib3dsFile* file) const;
};
using tLib3dsFile = std::unique_ptr<Lib3dsFile, sLib3dsFileFree>;

// Check3dsChunks, then lib3ds's parse of the bytes; null with `why` filled
// when either refuses them. One parse at a time (lib3ds keeps state of its
// own between parses).
tLib3dsFile Parse3ds(const uint8_t* data, size_t size, s3dsLayout* layout, std::string* why);

// The number of chunks lib3ds counts as open in its trace, -1 when it cannot
// be read; 0 between parses.
int Lib3dsOpenChunks();

}  // namespace vok
