// The byte buffer in which binary files (profiles, progress, highscores,
// the model cache) are built and parsed. Values are little-endian: short 2
// bytes, int and float 4 bytes; a string is a 16-bit length followed by its
// bytes. Writes append; reads advance a separate read position.
//
// Files are outside input, so reads never trust the data: a value or string
// that does not fit in the bytes left reads as 0 or "", moves the read
// position to the end (a loader reading "until IsEnd" always stops) and sets
// a sticky error flag that the loader may test with HasError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vok {

class cStream {
public:
    static constexpr size_t kMaxString = 32767;  // longer strings are cut on writing

    void Clear();

    void WriteByte(uint8_t value);
    void WriteShort(int16_t value);
    void WriteInt(int32_t value);
    void WriteFloat(float value);
    void WriteString(const std::string& text);
    void WriteData(const void* bytes, size_t count);

    uint8_t ReadByte();
    int16_t ReadShort();
    int32_t ReadInt();
    float ReadFloat();
    std::string ReadString();  // a length of 0 or below gives ""
    // All or nothing: false (and the buffer zeroed) when fewer bytes are left.
    bool ReadData(size_t count, void* buffer);

    bool IsEnd() const { return m_Read >= m_Data.size(); }
    bool HasError() const { return m_Error; }

    const uint8_t* GetData() const { return m_Data.data(); }
    size_t GetSize() const { return m_Data.size(); }
    void SetData(const void* bytes, size_t count);

private:
    bool Take(size_t count, const uint8_t** at);
    uint32_t ReadUnsigned(size_t bytes);
    void WriteUnsigned(uint32_t value, size_t bytes);

    std::vector<uint8_t> m_Data;
    size_t m_Read = 0;
    bool m_Error = false;
};

}  // namespace vok
