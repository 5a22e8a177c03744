// The buffer manager: mesh vertices and indices sub-allocated from shared
// device buffers of the render device (render.h). Made after the render device
// and destroyed before it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/render.h"

namespace vok {

// The buffer manager: mesh vertices (32 bytes each) and 16-bit indices are
// sub-allocated from shared 1 MiB device buffers, so that switching meshes
// usually keeps the same buffers bound. Space is never given back; the pools
// live until the manager is destroyed (before the device).
class cBufferManager {
public:
    static constexpr int kVertexSize = 32;
    static constexpr int kVertexPool = 32768;
    static constexpr int kIndexPool = 524288;

    ~cBufferManager();
    // `first` receives the first vertex (index) of the allocation in the
    // returned buffer. A request larger than a pool gets a buffer of its own
    // size. Null when n <= 0 or the buffer cannot be made.
    cVertexBuffer* AllocVertices(int n, const void* data, int* first);
    cIndexBuffer* AllocIndices(int n, const uint16_t* data, int* first);
    void DumpBuffers() const;

    struct sPool {
        cRenderBuffer* buffer = nullptr;
        int elementSize = 0;
        int capacity = 0;  // bytes
        int used = 0;      // bytes
    };
    const std::vector<sPool>& VertexPools() const { return m_Vertex; }
    const std::vector<sPool>& IndexPools() const { return m_Index; }

private:
    cRenderBuffer* Alloc(std::vector<sPool>& pools, bool index, int elementSize, int poolElements, int n,
                         const void* data, int* first);
    std::vector<sPool> m_Vertex, m_Index;
};

extern cBufferManager* theBufferManager;

void CreateBufferManager();
void DestroyBufferManager();

}  // namespace vok
