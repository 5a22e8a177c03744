// Vertex and index buffers of the render device, and drawing.
#include <algorithm>
#include <cstring>

#include "engine/base/log.h"
#include "engine/render/gl_common.h"
#include "engine/render/render.h"

namespace vok {

namespace {
const char* const kSender = "cRender";

// Every bind, upload, map and read-back uses the target chosen by the buffer's index flag, so each
// call reaches the same binding point that the matching Bind helper set.
GLenum Target(const cRenderBuffer* b) { return b->IsIndex() ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER; }
}  // namespace

// The cached name skips redundant binds. Array pointers set earlier stay tied to the buffer that
// was bound at the time they were set, so a new array buffer marks them for re-applying at the
// next draw.
void cRender::BindArrayBuffer(unsigned name) {
    if (name == m_BoundArray) return;
    glBindBuffer(GL_ARRAY_BUFFER, name);
    m_BoundArray = name;
    m_ArraysDirty = true;
    Count();
}

// The element binding does not enter the array pointers, so unlike BindArrayBuffer it leaves
// m_ArraysDirty alone.
void cRender::BindElementBuffer(unsigned name) {
    if (name == m_BoundElement) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    m_BoundElement = name;
    Count();
}

// Zero or negative sizes give null. The new buffer is owned through `list` until ReleaseBuffer
// deletes it.
cRenderBuffer* cRender::CreateBuffer(std::vector<cRenderBuffer*>& list, int size, bool index) {
    if (size <= 0) return nullptr;
    auto* b = new cRenderBuffer;
    b->m_Size = size;
    b->m_Index = index;
    // With a live device the GL object gets `size` bytes of uninitialised storage. Otherwise a
    // zero-filled memory copy stands in until RestoreBuffers uploads it.
    if (m_Created) {
        glGenBuffers(1, &b->m_Name);
        if (index) BindElementBuffer(b->m_Name);
        else BindArrayBuffer(b->m_Name);
        glBufferData(Target(b), size, nullptr, GL_STATIC_DRAW);
    } else {
        b->m_Copy.assign(static_cast<size_t>(size), 0);
        b->m_HasCopy = true;
    }
    list.push_back(b);
    return b;
}

cVertexBuffer* cRender::CreateVertexBuffer(int size) { return CreateBuffer(m_VertexBuffers, size, false); }

cIndexBuffer* cRender::CreateIndexBuffer(int size) { return CreateBuffer(m_IndexBuffers, size, true); }

// A null buffer, or one not held in this list, is ignored. This covers a second release, or a
// vertex buffer passed to the index list.
void cRender::ReleaseBuffer(std::vector<cRenderBuffer*>& list, cRenderBuffer* b) {
    const auto it = std::find(list.begin(), list.end(), b);
    if (!b || it == list.end()) return;
    list.erase(it);
    // The current selection is cleared so that later draws cannot reach the deleted object.
    if (m_VertexBuffer == b) m_VertexBuffer = nullptr;
    if (m_IndexBuffer == b) m_IndexBuffer = nullptr;
    if (m_Created && b->m_Name) {
        // GL falls back to binding 0 when a bound buffer is deleted. Zeroing the cache keeps it in
        // step, so the next bind of a reused name is not skipped.
        if (m_BoundArray == b->m_Name) m_BoundArray = 0;
        if (m_BoundElement == b->m_Name) m_BoundElement = 0;
        glDeleteBuffers(1, &b->m_Name);
    }
    delete b;
}

void cRender::ReleaseVertexBuffer(cVertexBuffer* buffer) { ReleaseBuffer(m_VertexBuffers, buffer); }

void cRender::ReleaseIndexBuffer(cIndexBuffer* buffer) { ReleaseBuffer(m_IndexBuffers, buffer); }

void* cRender::LockBuffer(cRenderBuffer* b, bool readOnly) {
    // Locks do not nest: a second lock returns null until UnlockBuffer. m_Mapped is both the
    // pointer and the lock mark.
    if (!b || b->m_Mapped) return nullptr;
    // A memory copy is handed out directly, and readOnly has no effect on it.
    if (b->m_HasCopy) return b->m_Mapped = b->m_Copy.data();
    if (!m_Created || !b->m_Name) return nullptr;
    if (b->IsIndex()) BindElementBuffer(b->m_Name);
    else BindArrayBuffer(b->m_Name);
    // If mapping fails, m_Mapped stays null, so the buffer does not count as locked.
    b->m_Mapped = glMapBuffer(Target(b), readOnly ? GL_READ_ONLY : GL_READ_WRITE);
    return b->m_Mapped;
}

void cRender::UnlockBuffer(cRenderBuffer* b) {
    if (!b || !b->m_Mapped) return;
    b->m_Mapped = nullptr;
    // Memory copies need no unmapping, and without a device there is no GL object to unmap.
    if (b->m_HasCopy || !m_Created) return;
    if (b->IsIndex()) BindElementBuffer(b->m_Name);
    else BindArrayBuffer(b->m_Name);
    glUnmapBuffer(Target(b));
}

// Free: the contents move into memory copies and the GL objects go.
void cRender::SaveBuffers() {
    // Buffers without a GL object are skipped: they already hold a copy or were never uploaded.
    for (auto* list : {&m_VertexBuffers, &m_IndexBuffers}) {
        for (cRenderBuffer* b : *list) {
            if (!b->m_Name || b->m_Size <= 0) continue;
            // GL refuses to read a mapped buffer, so any open lock is dropped first.
            if (b->m_Mapped) UnlockBuffer(b);
            b->m_Copy.assign(static_cast<size_t>(b->m_Size), 0);
            if (b->IsIndex()) BindElementBuffer(b->m_Name);
            else BindArrayBuffer(b->m_Name);
            glGetBufferSubData(Target(b), 0, b->m_Size, b->m_Copy.data());
            b->m_HasCopy = true;
            glDeleteBuffers(1, &b->m_Name);
            // A zero name makes DrawPrimitives refuse this buffer until RestoreBuffers runs.
            b->m_Name = 0;
        }
    }
    // Every deleted buffer's binding reverted to 0 in GL.
    m_BoundArray = m_BoundElement = 0;
}

// Init: every buffer with a memory copy gets its GL object back.
void cRender::RestoreBuffers() {
    for (auto* list : {&m_VertexBuffers, &m_IndexBuffers}) {
        for (cRenderBuffer* b : *list) {
            // This also uploads buffers created while there was no device.
            if (b->m_Size <= 0 || !b->m_HasCopy) continue;
            // Any pointer handed out by a lock points into the copy that is freed below.
            b->m_Mapped = nullptr;
            glGenBuffers(1, &b->m_Name);
            if (b->IsIndex()) BindElementBuffer(b->m_Name);
            else BindArrayBuffer(b->m_Name);
            glBufferData(Target(b), b->m_Size, b->m_Copy.data(), GL_STATIC_DRAW);
            b->m_Copy.clear();
            // clear() alone keeps the capacity, and shrink_to_fit gives the memory back.
            b->m_Copy.shrink_to_fit();
            b->m_HasCopy = false;
        }
    }
}

// Only the choice is recorded here. The binding happens in DrawPrimitives.
void cRender::SetVertexBuffer(cVertexBuffer* buffer) {
    if (buffer == m_VertexBuffer) return;
    m_VertexBuffer = buffer;
    m_ArraysDirty = true;
}

void cRender::SetIndexBuffer(cIndexBuffer* buffer, int baseVertex) {
    // The base vertex is cut to 16 bits, so 70000 becomes 4464.
    const auto base = static_cast<uint16_t>(baseVertex);
    if (buffer == m_IndexBuffer && base == m_BaseVertex) return;
    // The base vertex is applied by moving the array pointers by base times stride, so a new base
    // re-applies them.
    if (base != m_BaseVertex) m_ArraysDirty = true;
    m_IndexBuffer = buffer;
    m_BaseVertex = base;
}

// Points the enabled arrays at `base` with the current format's layout.
void cRender::ApplyArrays(const uint8_t* base) {
    // `base` is either a byte offset into the bound array buffer or a caller's memory address.
    // Position is 12 bytes, normal 12 and colour 4, and texture coordinates follow. For example,
    // position plus colour plus coordinates puts them at offsets 0, 12 and 16.
    const sVertexFormat& f = m_VertexFormat;
    const int stride = f.Stride();
    int offset = 0;
    if (f.position) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, base + offset);
        offset += 12;
    } else {
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    if (f.normal) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, base + offset);
        offset += 12;
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    if (f.color) {
        // 0xAARRGGBB in memory is B, G, R, A.
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + offset);
        offset += 4;
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    // The one coordinate set feeds every stage that reads set 0.
    for (int unit = 0; unit < 4; ++unit) {
        glClientActiveTexture(GL_TEXTURE0 + unit);
        const int source = m_Stages[unit].texCoord;
        // A unit takes the coordinate array only when its source is the default or has no bits
        // above the low 16. Units with other sources get no array.
        if (f.texSize > 0 && (source == e_TexCoordDefault || (source & ~0xFFFF) == 0)) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(f.texSize, GL_FLOAT, stride, base + offset);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    // Later client-state calls then reach unit 0 again.
    glClientActiveTexture(GL_TEXTURE0);
    Count(14);
}

bool cRender::PrepareDraw(int vertexCount, int primitiveCount) {
    if (vertexCount <= 0 || primitiveCount <= 0) {
        LogWarning(kSender, "Trying to draw empty primitive.\n");
        return false;
    }
    // The device not being created, or an empty vertex format, cancels the draw without a warning.
    return m_Created && !m_VertexFormat.IsEmpty();
}

void cRender::CountDraw(int vertexCount, int primitiveCount) {
    m_Frame.vertices += vertexCount;
    m_Frame.primitives += primitiveCount;
    ++m_Frame.drawCalls;
#ifndef NDEBUG
    // In debug builds every draw polls glGetError and logs a pending code.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) LogWarning(kSender, "DrawPrimitives. DIP return code: 0x%08X\n", error);
#endif
}

void cRender::DrawPrimitives(int kind, int first, int vertexCount, int primitiveCount) {
    if (!PrepareDraw(vertexCount, primitiveCount)) return;
    // A buffer without a GL object, for example after SaveBuffers, is reported with the
    // GL_INVALID_OPERATION code.
    if (!m_VertexBuffer || !m_VertexBuffer->m_Name) {
        LogWarning(kSender, "DrawPrimitives. DIP return code: 0x%08X\n", static_cast<unsigned>(GL_INVALID_OPERATION));
        return;
    }
    BindArrayBuffer(m_VertexBuffer->m_Name);
    const bool indexed = m_IndexBuffer && m_IndexBuffer->m_Name;
    // Only indexed draws use the base vertex. A base of 10 with a 24-byte stride moves the arrays
    // by 240 bytes.
    const size_t base = indexed ? static_cast<size_t>(m_BaseVertex) * m_VertexFormat.Stride() : 0;
    // Arrays are re-sent only when something marked them dirty or the offset moved.
    if (m_ArraysDirty || base != m_AppliedBase) {
        ApplyArrays(reinterpret_cast<const uint8_t*>(base));
        m_AppliedBase = base;
        m_ArraysDirty = false;
    }
    const GLenum mode = gl::Primitive(kind);
    const int count = gl::ElementCount(kind, primitiveCount);
    if (indexed) {
        BindElementBuffer(m_IndexBuffer->m_Name);
        // `first` counts 16-bit indices, so first 6 is byte offset 12 into the index buffer.
        glDrawElements(mode, count, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(uint16_t)));
    } else {
        glDrawArrays(mode, first, count);
    }
    CountDraw(vertexCount, primitiveCount);
}

void cRender::DrawUserPrimitives(const void* vertices, int kind, int primitiveCount, int vertexCount,
                                 const uint16_t* indices) {
    if (!PrepareDraw(vertexCount, primitiveCount) || !vertices) return;
    // With binding 0, the array and index pointers are read as client memory addresses.
    BindArrayBuffer(0);
    BindElementBuffer(0);
    ApplyArrays(static_cast<const uint8_t*>(vertices));
    const GLenum mode = gl::Primitive(kind);
    const int count = gl::ElementCount(kind, primitiveCount);
    if (indices) glDrawElements(mode, count, GL_UNSIGNED_SHORT, indices);
    else glDrawArrays(mode, 0, count);
    // The arrays point into the caller's memory: forget the buffers.
    m_VertexBuffer = nullptr;
    // Clearing the selection forces DrawPrimitives to rebind and re-apply the arrays.
    m_IndexBuffer = nullptr;
    m_BaseVertex = 0;
    m_ArraysDirty = true;
    CountDraw(vertexCount, primitiveCount);
}

}  // namespace vok
