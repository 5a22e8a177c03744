/*
 * Packs mesh vertex and index data into large device buffers through one global manager. Alloc
 * takes the first pool of the right kind with enough free bytes, or makes a new device buffer. It
 * copies the data at the pool's used offset, then advances that offset, so each allocation's first
 * element follows from the offset. The destructor releases every pool's buffer through theRender
 * when it still exists.
 */
#include "engine/render/buffers.h"

#include <cstring>

#include "engine/base/log.h"

namespace vok {

cBufferManager* theBufferManager = nullptr;

void CreateBufferManager() {
    if (theBufferManager)
        LogWarning("CreateBufferManager", "Manager already exists\n");
    else
        theBufferManager = new cBufferManager;
}

// Calling this without a manager is harmless, since deleting null does nothing.
void DestroyBufferManager() {
    delete theBufferManager;
    theBufferManager = nullptr;
}

cBufferManager::~cBufferManager() {
    // Once the render device is gone, the buffers are not released here.
    if (!theRender) return;
    for (sPool& p : m_Vertex) theRender->ReleaseVertexBuffer(p.buffer);
    for (sPool& p : m_Index) theRender->ReleaseIndexBuffer(p.buffer);
}

cRenderBuffer* cBufferManager::Alloc(std::vector<sPool>& pools, bool index, int elementSize, int poolElements,
                                     int n, const void* data, int* first) {
    // Set to 0 first, so every early return leaves a defined value.
    if (first) *first = 0;
    if (n <= 0 || !theRender) return nullptr;
    const int bytes = n * elementSize;
    sPool* pool = nullptr;
    // First fit: earlier pools fill up first, and a small request can still land in an old pool
    // after larger ones moved on.
    for (sPool& p : pools) {
        if (p.capacity - p.used >= bytes) {
            pool = &p;
            break;
        }
    }
    if (!pool) {
        // A request larger than a pool gets a buffer of exactly its size
        // rather than overrunning a shared one.
        const int capacity = n > poolElements ? bytes : poolElements * elementSize;
        cRenderBuffer* b = index ? theRender->CreateIndexBuffer(capacity) : theRender->CreateVertexBuffer(capacity);
        if (!b) return nullptr;
        pools.push_back({b, elementSize, capacity, 0});
        pool = &pools.back();
    }
    if (data) {
        auto* dst = static_cast<uint8_t*>(theRender->LockBuffer(pool->buffer, false));
        if (dst) std::memcpy(dst + pool->used, data, static_cast<size_t>(bytes));
        theRender->UnlockBuffer(pool->buffer);
    }
    // For example, a vertex pool with 320 bytes used gives first vertex 320 / 32 = 10.
    if (first) *first = pool->used / elementSize;
    pool->used += bytes;
    return pool->buffer;
}

cVertexBuffer* cBufferManager::AllocVertices(int n, const void* data, int* first) {
    return Alloc(m_Vertex, false, kVertexSize, kVertexPool, n, data, first);
}

cIndexBuffer* cBufferManager::AllocIndices(int n, const uint16_t* data, int* first) {
    // Each index is 2 bytes, matching uint16_t.
    return Alloc(m_Index, true, 2, kIndexPool, n, data, first);
}

namespace {
// Sizes print in whole kilobytes by integer division, so a pool under 1 kb shows 0 and the total
// can fall below the real sum.
void DumpPools(const char* title, const std::vector<cBufferManager::sPool>& pools) {
    static const char* const kRule = "  +-----+-----------+---------+----------+-------+------------+\n";
    LogPrint("%s", title);
    LogPrint("%s", kRule);
    LogPrint("  |  N  |   address |   usage | size(kb) | vf(b) | offset(kb) |\n");
    LogPrint("%s", kRule);
    int n = 0, total = 0;
    for (const cBufferManager::sPool& p : pools) {
        LogPrint("  | %3i | 0x%X | %7s | %8i | %5i | %10i |\n", ++n, p.buffer ? p.buffer->Id() : 0u, "static",
                 p.capacity / 1024, p.elementSize, p.used / 1024);
        total += p.capacity / 1024;
    }
    LogPrint("%s", kRule);
    LogPrint("  Total size: %i kb\n", total);
}
}  // namespace

void cBufferManager::DumpBuffers() const {
    DumpPools("Vertex Buffer Objects.\n", m_Vertex);
    DumpPools("Index Buffer Objects.\n", m_Index);
}

}  // namespace vok
