/*
 * Checks the byte layout of cStream and how it behaves on bad input. Writes append little-endian
 * values at the end of one buffer, and reads take them from a separate read position that starts
 * at 0. A string is written as a 2-byte signed length followed by its bytes. A read that does not
 * fit returns 0 or "", moves the stream to its end and, in most cases, sets HasError. Clear and
 * SetData reset both the contents and the error.
 */
#include "engine/files/stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vok::cStream;

// Copies every written byte, whatever the read position is.
std::vector<uint8_t> Bytes(const cStream& s) {
    return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetSize());
}

TEST(StreamTest, WritesLittleEndianAndReadsBack) {
    cStream s;
    // 16909060 is 0x01020304, so the little-endian bytes are 4, 3, 2, 1.
    s.WriteInt(16909060);
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{4, 3, 2, 1}));
    s.WriteByte(0xFE);
    s.WriteShort(-2);
    s.WriteInt(-123456789);
    s.WriteFloat(1.5f);
    s.WriteString("Kx");
    s.WriteString("");
    s.WriteData("\0\1", 2);
    // "Kx" takes 2 length bytes plus 2 characters, "" takes only its 2 length bytes, and the raw
    // data adds 2 more, for 23 bytes in all.
    EXPECT_EQ(s.GetSize(), 4u + 1 + 2 + 4 + 4 + 4 + 2 + 2);
    const std::vector<uint8_t> all = Bytes(s);
    // Offsets 4 to 14 hold the byte, the short, the int and the float (1 + 2 + 4 + 4 = 11 bytes).
    const std::vector<uint8_t> middle(all.begin() + 4, all.begin() + 15);
    // byte FE, short -2, int -123456789 (0xF8A432EB), float 1.5 (0x3FC00000)
    EXPECT_EQ(middle, (std::vector<uint8_t>{0xFE, 0xFE, 0xFF, 0xEB, 0x32, 0xA4, 0xF8, 0, 0, 0xC0, 0x3F}));

    // Reading starts at offset 0 even though every write went to the end, because the read
    // position is kept apart from the write position.
    EXPECT_EQ(s.ReadInt(), 16909060);
    EXPECT_EQ(s.ReadByte(), 0xFE);
    EXPECT_EQ(s.ReadShort(), -2);
    EXPECT_EQ(s.ReadInt(), -123456789);
    EXPECT_EQ(s.ReadFloat(), 1.5f);
    EXPECT_EQ(s.ReadString(), "Kx");
    EXPECT_EQ(s.ReadString(), "");
    char raw[2] = {9, 9};
    EXPECT_TRUE(s.ReadData(2, raw));
    EXPECT_EQ(raw[1], 1);
    EXPECT_TRUE(s.IsEnd());
    EXPECT_FALSE(s.HasError());

    // Reading at the end gives zero and stays at the end.
    EXPECT_EQ(s.ReadInt(), 0);
    EXPECT_TRUE(s.IsEnd());
    EXPECT_TRUE(s.HasError());
    // Clear empties the buffer and clears the error flag.
    s.Clear();
    EXPECT_EQ(s.GetSize(), 0u);
    EXPECT_FALSE(s.HasError());
    EXPECT_EQ(s.ReadInt(), 0);
}

// Truncated or damaged bytes: every read stays inside the data, yields 0 or
// "", and ends the stream so that a loader reading "until IsEnd" stops.
TEST(StreamTest, TruncatedReadsFailSafely) {
    // Each case sets a byte sequence, then makes one read that should fail or return empty.
    enum eRead { e_Byte, e_Short, e_Int, e_Float, e_String, e_Data };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        eRead read;
        bool error;
    } cases[] = {
        {"int from 3 bytes", {1, 2, 3}, e_Int, true},
        {"short from 1 byte", {7}, e_Short, true},
        {"float from 2 bytes", {1, 2}, e_Float, true},
        {"byte from nothing", {}, e_Byte, true},
        {"string longer than the data", {10, 0, 'a', 'b'}, e_String, true},
        {"string length cut in half", {5}, e_String, true},
        {"huge string length", {0xFF, 0x7F, 'a'}, e_String, true},
        {"negative length", {0xFF, 0xFF}, e_String, false},
        {"zero length", {0, 0}, e_String, false},
        {"data beyond the end", {1, 2, 3}, e_Data, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cStream s;
        s.SetData(c.bytes.data(), c.bytes.size());
        char data[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        switch (c.read) {
            case e_Byte:
                EXPECT_EQ(s.ReadByte(), 0);
                break;
            case e_Short:
                EXPECT_EQ(s.ReadShort(), 0);
                break;
            case e_Int:
                EXPECT_EQ(s.ReadInt(), 0);
                break;
            case e_Float:
                EXPECT_EQ(s.ReadFloat(), 0.0f);
                break;
            case e_String:
                EXPECT_EQ(s.ReadString(), "");
                break;
            case e_Data:
                EXPECT_FALSE(s.ReadData(sizeof data, data));
                // The failed ReadData also sets the first byte of the destination to 0, although
                // it held 1 before.
                EXPECT_EQ(data[0], 0);
                break;
        }
        // Every failed read leaves the stream at its end, so a loop that runs until IsEnd stops.
        EXPECT_TRUE(s.IsEnd());
        EXPECT_EQ(s.HasError(), c.error);
    }
}

TEST(StreamTest, LoaderOverTruncatedRecordsTerminates) {
    cStream full;
    // Each record is a 2-byte length, five characters "nameN" and a 4-byte int: 11 bytes, 33 in
    // all.
    for (int i = 0; i < 3; ++i) {
        full.WriteString("name" + std::to_string(i));
        full.WriteInt(i * 100);
    }
    // The loop tries every cut length from 0 to 33. The rows < 100 guard turns a loop that never
    // ends into a failed count rather than a hang.
    for (size_t cut = 0; cut <= full.GetSize(); ++cut) {
        cStream s;
        s.SetData(full.GetData(), cut);
        int rows = 0;
        while (!s.IsEnd() && rows < 100) {
            s.ReadString();
            s.ReadInt();
            ++rows;
        }
        EXPECT_LE(rows, 3) << "cut at " << cut;
        const size_t record = 2 + 5 + 4;
        // A cut at 11 reads one whole record and ends without an error. A cut at 12 leaves only
        // one byte for the second string's length, so the read fails. A cut at 0 never enters the
        // loop.
        EXPECT_EQ(s.HasError(), cut % record != 0) << "cut at " << cut;
    }
}

TEST(StreamTest, OverlongStringsAreCutToWhatReadsBack) {
    cStream s;
    s.WriteString(std::string(40000, 'x'));
    s.WriteInt(42);
    // WriteString stores at most kMaxString characters, so the int after the string still lines up
    // and reads back as 42.
    EXPECT_EQ(s.GetSize(), 2u + cStream::kMaxString + 4);
    EXPECT_EQ(s.ReadString().size(), cStream::kMaxString);
    EXPECT_EQ(s.ReadInt(), 42);
    EXPECT_FALSE(s.HasError());
}

TEST(StreamTest, SetDataReplacesContentsAndRewinds) {
    cStream s;
    s.WriteInt(1);
    s.ReadInt();
    const uint8_t bytes[] = {2, 0};
    // SetData replaces the contents and rewinds the read position to 0, so {2, 0} reads back as
    // the short 2.
    s.SetData(bytes, 2);
    EXPECT_EQ(s.GetSize(), 2u);
    EXPECT_FALSE(s.IsEnd());
    EXPECT_EQ(s.ReadShort(), 2);
    s.WriteByte(5);  // writes append after the new contents
    EXPECT_EQ(s.ReadByte(), 5);
}

}  // namespace
