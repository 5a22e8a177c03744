// The chunk check of .3ds files and lib3ds's parse behind it. A chunk is a
// 2-byte id and a 4-byte length that counts its own 6-byte header;
// containers hold further chunks, some after a fixed or string prefix.
#include "engine/physics/file3ds.h"

#include <lib3ds/chunk.h>
#include <lib3ds/file.h>
#include <lib3ds/io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/base/chunks3ds.h"

namespace vok {

namespace {

using namespace chunk3ds;

constexpr size_t kMaxName = 64;  // lib3ds keeps names in 64-byte fields

class cChecker {
public:
    cChecker(const uint8_t* data, size_t size, s3dsLayout* layout)
        : m_Data(data), m_Size(size), m_Layout(layout) {}

    bool Run(std::string* why) {
        const bool ok = CheckFile();
        if (!ok && why) *why = m_Why;
        return ok;
    }

private:
    struct sChunk {
        uint16_t id = 0;
        size_t begin = 0, end = 0;  // the whole chunk, header included
        size_t Payload() const { return begin + kHeaderSize; }
        size_t PayloadSize() const { return end - begin - kHeaderSize; }
    };

    bool Fail(const std::string& why) {
        if (m_Why.empty()) m_Why = why;
        return false;
    }

    uint16_t Word(size_t at) const { return static_cast<uint16_t>(m_Data[at] | m_Data[at + 1] << 8); }
    uint32_t Dword(size_t at) const { return Word(at) | static_cast<uint32_t>(Word(at + 2)) << 16; }

    // The chunk at `at` that must end by `end`.
    bool ReadChunk(size_t at, size_t end, sChunk* c) {
        if (end - at < kHeaderSize) return Fail("truncated chunk header");
        c->id = Word(at);
        const uint32_t length = Dword(at + 2);
        if (length < kHeaderSize || length > end - at) return Fail("chunk length out of its parent");
        c->begin = at;
        c->end = at + length;
        return true;
    }

    // A zero-terminated name at `at`; `next` receives the position after it.
    bool Name(size_t at, size_t end, std::string* name, size_t* next) {
        const size_t limit = std::min(end, at + kMaxName);
        for (size_t i = at; i < limit; ++i)
            if (m_Data[i] == 0) {
                if (name) name->assign(reinterpret_cast<const char*>(m_Data + at), i - at);
                *next = i + 1;
                return true;
            }
        return Fail("name not terminated within 64 bytes");
    }

    template <class F>
    bool Children(size_t from, const sChunk& parent, F&& visit) {
        for (size_t at = from; at < parent.end;) {
            sChunk c;
            if (!ReadChunk(at, parent.end, &c) || !visit(c)) return false;
            at = c.end;
        }
        return true;
    }

    bool CheckFile() {
        sChunk main;
        if (!ReadChunk(0, m_Size, &main)) return false;
        if (main.id != kMain && main.id != kEditor && main.id != kProject) return Fail("not a 3ds file");
        if (main.id == kEditor) return Editor(main);
        return Children(main.Payload(), main, [&](const sChunk& c) {
            if (c.id == kEditor) return Editor(c);
            if (c.id == kKeyframer) return Keyframer(c);
            return true;
        });
    }

    bool Editor(const sChunk& editor) {
        return Children(editor.Payload(), editor, [&](const sChunk& c) {
            if (c.id == kNamedObject) return NamedObject(c);
            if (c.id == kMaterial) return Material(c);
            return true;
        });
    }

    bool NamedObject(const sChunk& object) {
        s3dsLayout::sObject entry;
        size_t at = 0;
        if (!Name(object.Payload(), object.end, &entry.name, &at)) return false;
        const bool ok = Children(at, object, [&](const sChunk& c) {
            if (c.id == kTriObject) entry.kind = s3dsLayout::e_Mesh;
            if (c.id == kCamera) entry.kind = s3dsLayout::e_Camera;
            if (c.id == kTriObject) return TriObject(c);
            if (c.id == kLight) return Light(c, &entry);
            if (c.id == kCamera) return Fixed(c, 32);
            return true;
        });
        if (ok && m_Layout) m_Layout->objects.push_back(entry);
        return ok;
    }

    bool Fixed(const sChunk& c, size_t size) {
        return c.PayloadSize() >= size || Fail("chunk shorter than its data");
    }

    // A count word followed by count items of `item` bytes.
    bool Array(const sChunk& c, size_t item, size_t* count) {
        if (c.PayloadSize() < 2) return Fail("array without count");
        *count = Word(c.Payload());
        return 2 + *count * item <= c.PayloadSize() || Fail("array longer than its chunk");
    }

    bool TriObject(const sChunk& tri) {
        size_t points = 0;
        return Children(tri.Payload(), tri, [&](const sChunk& c) {
            size_t n = 0;
            switch (c.id) {
                case kPoints:
                    return Array(c, 12, &points);
                case kPointFlags:
                    return Array(c, 2, &n);
                case kTexels:
                    return Array(c, 8, &n);
                case kMeshMatrix:
                    return Fixed(c, 48);
                case kFaces:
                    return Faces(c, points);
                default:
                    return true;
            }
        });
    }

    // lib3ds works out each face's normal from its corners while it reads,
    // so a corner past the point list must never reach it.
    bool Faces(const sChunk& faces, size_t points) {
        size_t count = 0;
        if (!Array(faces, 8, &count)) return false;
        for (size_t f = 0; f < count; ++f)
            for (size_t k = 0; k < 3; ++k)
                if (Word(faces.Payload() + 2 + f * 8 + k * 2) >= points)
                    return Fail("a face names a vertex that does not exist");
        return Children(faces.Payload() + 2 + count * 8, faces, [&](const sChunk& c) {
            if (c.id == kSmoothing) return Fixed(c, count * 4);
            if (c.id == kFaceMaterial) return FaceMaterial(c, count);
            return true;
        });
    }

    // lib3ds writes the group's material into each listed face unchecked.
    bool FaceMaterial(const sChunk& c, size_t faces) {
        size_t at = 0;
        if (!Name(c.Payload(), c.end, nullptr, &at)) return false;
        if (c.end - at < 2) return Fail("face group without count");
        const size_t n = Word(at);
        if (2 + n * 2 > c.end - at) return Fail("face group longer than its chunk");
        for (size_t i = 0; i < n; ++i)
            if (Word(at + 2 + i * 2) >= faces) return Fail("face group names a face that does not exist");
        return true;
    }

    bool Light(const sChunk& light, s3dsLayout::sObject* entry) {
        entry->kind = s3dsLayout::e_Omni;
        if (!Fixed(light, 12)) return false;
        return Children(light.Payload() + 12, light, [&](const sChunk& c) {
            if (c.id == kSpot) {
                entry->kind = s3dsLayout::e_Spot;
                return Fixed(c, 20);
            }
            if (c.id == kAttenuate) entry->attenuate = true;
            return true;
        });
    }

    bool Material(const sChunk& material) {
        std::string name;
        const bool ok = Children(material.Payload(), material, [&](const sChunk& c) {
            size_t at = 0;
            if (c.id == kMaterialName) return Name(c.Payload(), c.end, &name, &at);
            if (c.id == kTextureMap || c.id == kReflectionMap) return Map(c);
            return true;
        });
        if (ok && m_Layout) m_Layout->materials.push_back(name);
        return ok;
    }

    bool Map(const sChunk& map) {
        return Children(map.Payload(), map, [&](const sChunk& c) {
            size_t at = 0;
            return c.id != kMapName || Name(c.Payload(), c.end, nullptr, &at);
        });
    }

    // lib3ds links each node to its parent by id as it reads them and
    // recurses without end through a node that is its own ancestor: a node's
    // parent must come before it, and ids are unique.
    bool Keyframer(const sChunk& kf) {
        std::vector<uint16_t> seen;
        return Children(kf.Payload(), kf, [&](const sChunk& c) {
            if (c.id < kFirstNode || c.id > kLastNode) return true;
            uint16_t id = 0, parent = 0;  // what lib3ds keeps when the chunks are missing
            const bool ok = Children(c.Payload(), c, [&](const sChunk& t) {
                size_t at = 0;
                if (t.id == kNodeId) {
                    if (!Fixed(t, 2)) return false;
                    id = Word(t.Payload());
                }
                if (t.id == kNodeHeader) {
                    if (!Name(t.Payload(), t.end, nullptr, &at) || !Fixed(t, at - t.Payload() + 6))
                        return false;
                    parent = Word(at + 4);
                }
                if (t.id >= kFirstTrack && t.id <= kLastTrack) return Track(t);
                return true;
            });
            if (!ok) return false;
            if (std::count(seen.begin(), seen.end(), id) != 0) return Fail("two keyframer nodes share an id");
            if (parent != kNoParent && std::count(seen.begin(), seen.end(), parent) == 0)
                return Fail("a keyframer node's parent does not come before it");
            seen.push_back(id);
            return true;
        });
    }

    static size_t KeyValueSize(uint16_t track) {
        switch (track) {
            case kPositionTrack:
            case kScaleTrack:
            case kColorTrack:
                return 12;  // position, scale, colour
            case kRotTrack:
                return 16;  // angle and axis
            case kHideTrack:
                return 0;
            default:
                return 4;  // fov, roll, hot spot, fall off
        }
    }

    // Track header: flags, 8 unused bytes, key count; each key: frame,
    // flags, one float per flag bit of the five spline values, the value.
    bool Track(const sChunk& t) {
        if (t.PayloadSize() < 14) return Fail("track header cut");
        const uint32_t keys = Dword(t.Payload() + 10);
        if (keys > static_cast<uint32_t>(kMaxKeyFrames)) return Fail("too many keys in a track");
        size_t at = t.Payload() + 14;
        for (uint32_t k = 0; k < keys; ++k) {
            if (t.end - at < 6) return Fail("track key cut");
            const uint16_t flags = Word(at + 4);
            at += 6;
            for (int bit = 0; bit < 5; ++bit) at += (flags >> bit & 1) ? 4 : 0;
            if (t.id == kMorphTrack) {
                if (at >= t.end || !Name(at, t.end, nullptr, &at)) return Fail("track key cut");
                continue;
            }
            at += KeyValueSize(t.id);
            if (at > t.end) return Fail("track key cut");
        }
        return true;
    }

    const uint8_t* m_Data;
    size_t m_Size;
    s3dsLayout* m_Layout;
    std::string m_Why;
};

}  // namespace

bool Check3dsChunks(const uint8_t* data, size_t size, s3dsLayout* layout, std::string* why) {
    if (layout) *layout = s3dsLayout();
    if (!data) {
        if (why) *why = "no data";
        return false;
    }
    return cChecker(data, size, layout).Run(why);
}

namespace {

// lib3ds reads through this: a memory buffer that reads zeros past its end
// and, once far more bytes were read than the file holds (a chunk loop that
// does not advance), only zeros, which ends every chunk loop.
struct sMemoryIo {
    const uint8_t* data = nullptr;
    long size = 0;
    long pos = 0;
    size_t budget = 0;
    bool exhausted = false;

    static Lib3dsBool Error(void*) { return LIB3DS_FALSE; }
    static long Seek(void* self, long offset, Lib3dsIoSeek origin) {
        auto* io = static_cast<sMemoryIo*>(self);
        const long base = origin == LIB3DS_SEEK_SET ? 0 : origin == LIB3DS_SEEK_CUR ? io->pos : io->size;
        io->pos = std::clamp(base + offset, 0L, io->size);
        return 0;
    }
    static long Tell(void* self) { return static_cast<sMemoryIo*>(self)->pos; }
    static size_t Read(void* self, void* buffer, size_t size) {
        auto* io = static_cast<sMemoryIo*>(self);
        std::memset(buffer, 0, size);
        if (size > io->budget) io->exhausted = true;
        if (io->exhausted) return size;
        io->budget -= size;
        const size_t n = std::min(size, static_cast<size_t>(io->size - io->pos));
        std::memcpy(buffer, io->data + io->pos, n);
        io->pos += static_cast<long>(n);
        return size;
    }
    static size_t Write(void*, const void*, size_t) { return 0; }
};

std::mutex g_Lib3dsLock;

// lib3ds shows its trace's indentation only in the lines of its chunk dump,
// which it prints to stdout: one line is printed into memory instead.
int OpenChunks() {
    char* text = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&text, &size);
    if (!memory) return -1;
    std::fflush(stdout);
    FILE* const out = stdout;
    stdout = memory;
    lib3ds_chunk_enable_dump(LIB3DS_TRUE, LIB3DS_FALSE);
    lib3ds_chunk_dump_info("|");
    lib3ds_chunk_enable_dump(LIB3DS_FALSE, LIB3DS_FALSE);
    stdout = out;
    std::fclose(memory);
    size_t spaces = 0;
    while (spaces < size && text[spaces] == ' ') ++spaces;
    const bool read = spaces < size && text[spaces] == '|' && spaces % 2 == 0;
    std::free(text);
    return read ? static_cast<int>(spaces / 2) : -1;
}

// Finishes the chunks a failed parse left open in lib3ds's trace (finishing
// a chunk also moves the reader, which is done with by then).
void CloseOpenChunks(Lib3dsIo* io) {
    Lib3dsChunk chunk{};
    for (int open = OpenChunks(); open > 0; --open) lib3ds_chunk_read_end(&chunk, io);
}

}  // namespace

void sLib3dsFileFree::operator()(Lib3dsFile* file) const {
    if (file) lib3ds_file_free(file);
}

int Lib3dsOpenChunks() {
    std::lock_guard<std::mutex> lock(g_Lib3dsLock);
    return OpenChunks();
}

tLib3dsFile Parse3ds(const uint8_t* data, size_t size, s3dsLayout* layout, std::string* why) {
    if (!Check3dsChunks(data, size, layout, why)) return nullptr;
    std::lock_guard<std::mutex> lock(g_Lib3dsLock);
    sMemoryIo memory;
    memory.data = data;
    memory.size = static_cast<long>(size);
    memory.budget = size * 16 + (1 << 20);
    Lib3dsIo* io = lib3ds_io_new(&memory, sMemoryIo::Error, sMemoryIo::Seek, sMemoryIo::Tell, sMemoryIo::Read,
                                 sMemoryIo::Write);
    tLib3dsFile file(io ? lib3ds_file_new() : nullptr);
    const bool ok = file && lib3ds_file_read(file.get(), io) && !memory.exhausted;
    if (io && !ok) CloseOpenChunks(io);
    if (io) lib3ds_io_free(io);
    if (!ok) {
        if (why) *why = "lib3ds could not read it";
        return nullptr;
    }
    return file;
}

}  // namespace vok
