/*
 * Reads a 3DS-style chunk file and collects what the data checker needs: the names of objects that
 * hold triangle meshes, the texture and reflection map names of the first material, and a box
 * around every vertex in the file. Each chunk starts with a 16-bit id and a 32-bit length, both
 * little-endian, and the length covers the header. cChunks::Walk steps through the main and editor
 * chunks, while Each checks every length against its parent. Any bad length or unterminated name
 * makes the whole read fail. ReadModelNames resets the output before reading, so a failed read
 * leaves only what was gathered up to the fault.
 */
#include "tools/datacheck/model3ds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/chunks3ds.h"

namespace datacheck {
namespace {

using namespace vok::chunk3ds;
constexpr uint16_t kObject = kNamedObject, kTriangles = kTriObject;

class cChunks {
public:
    explicit cChunks(std::vector<uint8_t> data) : m_Data(std::move(data)) {}

    bool Read(sModelNames& out) { return Walk(0, m_Data.size(), out); }

private:
    // The value is little-endian: bytes 0x4D, 0x4D give 0x4D4D. U32 joins two such halves with the
    // low half first.
    uint16_t U16(size_t p) const { return uint16_t(m_Data[p] | m_Data[p + 1] << 8); }
    uint32_t U32(size_t p) const { return uint32_t(U16(p)) | uint32_t(U16(p + 2)) << 16; }

    // A zero-terminated name at p; p moves past it. False when unterminated.
    bool Name(size_t& p, size_t end, std::string& name) const {
        name.clear();
        while (p < end && m_Data[p]) name += char(m_Data[p++]);
        // When the terminator lies before end, p moves past it and the result is true. When the
        // name runs into end, the result is false.
        return p++ < end;
    }

    // Calls visit(id, body begin, chunk end) for every chunk in [begin, end).
    template <class F>
    bool Each(size_t begin, size_t end, F visit) const {
        // The loop stops when fewer bytes than a header remain, so trailing bytes are ignored.
        for (size_t p = begin; p + kHeaderSize <= end;) {
            const uint16_t id = U16(p);
            const uint32_t len = U32(p + 2);
            // A chunk must cover its own header and fit inside its parent. For example, a length
            // of 100 with 40 bytes left makes the whole read fail.
            if (len < kHeaderSize || len > end - p) return false;
            if (!visit(id, p + kHeaderSize, p + len)) return false;
            p += len;
        }
        return true;
    }

    float F32(size_t p) const {
        const uint32_t u = U32(p);
        float f;
        // memcpy copies the bits into a float, so the file's 4-byte IEEE values are read as they
        // are.
        std::memcpy(&f, &u, sizeof f);
        return f;
    }

    // A vertex list: a count, then x, y, z per vertex; grows the box.
    bool Points(size_t begin, size_t end, sModelNames& out) const {
        if (end - begin < 2) return false;
        const size_t n = U16(begin);
        // The count is 16-bit and each vertex takes 12 bytes, so 3 vertices need 38 bytes.
        if (end - begin < 2 + n * 12) return false;
        for (size_t v = 0; v < n; ++v)
            for (int k = 0; k < 3; ++k) {
                const float f = F32(begin + 2 + v * 12 + size_t(k) * 4);
                // The first vertex seeds the box. points turns true only after its z, so all three
                // axes of that vertex set both lo and hi.
                out.lo[k] = out.points ? std::min(out.lo[k], f) : f;
                out.hi[k] = out.points ? std::max(out.hi[k], f) : f;
                if (k == 2) out.points = true;
            }
        return true;
    }

    bool MapName(size_t begin, size_t end, std::string& name) const {
        return Each(begin, end,
                    [&](uint16_t id, size_t b, size_t e) { return id != kMapName || Name(b, e, name); });
    }

    bool Walk(size_t begin, size_t end, sModelNames& out) {
        return Each(begin, end, [&](uint16_t id, size_t b, size_t e) {
            switch (id) {
                case kMain:
                case kEditor:
                    return Walk(b, e, out);
                case kMaterial:
                    // m_Materials counts material chunks across the whole file, so every material
                    // after the first is skipped.
                    if (m_Materials++) return true;  // only the first material counts
                    return Each(b, e, [&](uint16_t mid, size_t mb, size_t me) {
                        if (mid == kTextureMap) return MapName(mb, me, out.texture);
                        if (mid == kReflectionMap) return MapName(mb, me, out.reflection);
                        return true;
                    });
                case kObject: {
                    std::string name;
                    // The object's name comes before its sub-chunks. Objects with no triangle
                    // chunk, such as cameras or lights, are read but not listed.
                    if (!Name(b, e, name)) return false;
                    bool mesh = false;
                    const bool ok = Each(b, e, [&](uint16_t oid, size_t ob, size_t oe) {
                        if (oid != kTriangles) return true;
                        mesh = true;
                        return Each(ob, oe, [&](uint16_t tid, size_t tb, size_t te) {
                            return tid != kPoints || Points(tb, te, out);
                        });
                    });
                    if (mesh) out.objects.push_back(name);
                    return ok;
                }
                default:
                    return true;
            }
        });
    }

    std::vector<uint8_t> m_Data;
    int m_Materials = 0;
};

}  // namespace

bool ReadModelNames(const std::string& path, sModelNames& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The whole file is read into memory, since the chunk offsets index it directly.
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out = sModelNames();
    if (data.size() < kHeaderSize) return false;
    return cChunks(std::move(data)).Read(out);
}

}  // namespace datacheck
