/*
 * Implements cStream's encoding: integers go through WriteUnsigned and ReadUnsigned as
 * little-endian bytes, and floats are copied bit for bit into a 32-bit integer first. Every read
 * takes its bytes through Take, which checks the bounds and on failure sets the error flag and
 * moves the read position to the end. Clear resets buffer, read position and error, and SetData is
 * Clear followed by a write, so a loaded stream reads from 0 with no error.
 */
#include "engine/files/stream.h"

#include <cstring>

#include "engine/base/log.h"

namespace vok {

void cStream::Clear() {
    m_Data.clear();
    m_Read = 0;
    m_Error = false;
}

void cStream::WriteUnsigned(uint32_t value, size_t bytes) {
    // Lowest byte first: WriteShort(-2) stores 0xFFFE as FE FF.
    for (size_t i = 0; i < bytes; ++i) m_Data.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void cStream::WriteByte(uint8_t value) { WriteUnsigned(value, 1); }
void cStream::WriteShort(int16_t value) { WriteUnsigned(static_cast<uint16_t>(value), 2); }
void cStream::WriteInt(int32_t value) { WriteUnsigned(static_cast<uint32_t>(value), 4); }

void cStream::WriteFloat(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteUnsigned(bits, 4);
}

void cStream::WriteString(const std::string& text) {
    size_t length = text.size();
    if (length > kMaxString) {
        LogWarning("Stream", "WriteString: string of %zu bytes cut to %zu\n", length, kMaxString);
        length = kMaxString;
    }
    // kMaxString fits a positive 16-bit length, so ReadString reads a written length back as
    // positive.
    WriteUnsigned(static_cast<uint32_t>(length), 2);
    WriteData(text.data(), length);
}

void cStream::WriteData(const void* bytes, size_t count) {
    // Returns before the pointer is touched, so a null pointer with a count of 0 does nothing.
    if (count == 0) return;
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    m_Data.insert(m_Data.end(), from, from + count);
}

// Hands out the next `count` bytes, or fails and runs the read position to
// the end so that the reader cannot loop on a truncated stream.
bool cStream::Take(size_t count, const uint8_t** at) {
    // Comparing count with the bytes left, instead of adding count to m_Read, cannot overflow for
    // a huge count. With 3 bytes left, ReadInt asks for 4 and fails.
    if (m_Read > m_Data.size() || count > m_Data.size() - m_Read) {
        m_Read = m_Data.size();
        m_Error = true;
        return false;
    }
    *at = m_Data.data() + m_Read;
    m_Read += count;
    return true;
}

uint32_t cStream::ReadUnsigned(size_t bytes) {
    const uint8_t* at = nullptr;
    if (!Take(bytes, &at)) return 0;
    uint32_t value = 0;
    // Bytes 01 02 read as 0x0201, that is 513.
    for (size_t i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return value;
}

uint8_t cStream::ReadByte() { return static_cast<uint8_t>(ReadUnsigned(1)); }
int16_t cStream::ReadShort() { return static_cast<int16_t>(ReadUnsigned(2)); }
int32_t cStream::ReadInt() { return static_cast<int32_t>(ReadUnsigned(4)); }

float cStream::ReadFloat() {
    const uint32_t bits = ReadUnsigned(4);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string cStream::ReadString() {
    const int16_t length = ReadShort();
    // A length with its top bit set is negative and gives "" after only the two length bytes are
    // consumed, without setting the error flag.
    if (length <= 0) return std::string();
    const uint8_t* at = nullptr;
    if (!Take(static_cast<size_t>(length), &at)) return std::string();
    return std::string(reinterpret_cast<const char*>(at), static_cast<size_t>(length));
}

bool cStream::ReadData(size_t count, void* buffer) {
    const uint8_t* at = nullptr;
    if (!Take(count, &at)) {
        if (buffer && count) std::memset(buffer, 0, count);
        return false;
    }
    if (count) std::memcpy(buffer, at, count);
    return true;
}

void cStream::SetData(const void* bytes, size_t count) {
    Clear();
    WriteData(bytes, count);
}

}  // namespace vok
