// lib3ds behind the chunk check: files it refuses, however many, leave it
// as it was for the next file.
#include "engine/physics/file3ds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace {

// The smallest file lib3ds reads: an empty main chunk.
const std::vector<uint8_t> kEmptyFile = {0x4d, 0x4d, 6, 0, 0, 0};

// An input the fuzzer found: it passes the chunk check, lib3ds gives up half
// way through and leaves chunks open in its trace. Some 64 of them in one
// process used to overrun lib3ds's trace buffer.
TEST(File3dsTest, ManyFilesLib3dsRefusesLeaveItAsItWas) {
    const char* source = std::getenv("VOK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::vector<uint8_t> bytes =
        testsupport::ReadFileVector(std::string(source) + "/fuzz/regress/3ds/lib3ds-trace-overflow");
    ASSERT_FALSE(bytes.empty());
    std::string why;
    ASSERT_TRUE(vok::Check3dsChunks(bytes.data(), bytes.size(), nullptr, &why)) << why;
    EXPECT_EQ(vok::Lib3dsOpenChunks(), 0);
    for (int i = 0; i < 300; ++i) {
        why.clear();
        EXPECT_EQ(vok::Parse3ds(bytes.data(), bytes.size(), nullptr, &why), nullptr);
        EXPECT_EQ(why, "lib3ds could not read it");
        ASSERT_EQ(vok::Lib3dsOpenChunks(), 0) << "after " << i + 1 << " refused files";
    }
    // Files it reads still read, and leave nothing open either.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(vok::Parse3ds(kEmptyFile.data(), kEmptyFile.size(), nullptr, &why), nullptr);
        EXPECT_EQ(vok::Lib3dsOpenChunks(), 0);
    }
}

}  // namespace
