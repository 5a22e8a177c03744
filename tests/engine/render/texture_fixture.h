// Helpers of the texture, image and text tests: a private temporary folder,
// byte-level file makers, and the log captured from standard error (where the
// log writes while no log file exists).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/logcapture.h"
#include "support/tempdir.h"

namespace vok::test {

using cBytes = std::vector<uint8_t>;

using testsupport::cLogCapture;

using testsupport::cTempDir;

using testsupport::ReadFileVector;

inline void Put32(cBytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Put16(cBytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A BMP without row padding; pixels given top row first as B, G, R(, A).
inline cBytes MakeBmp(int width, int height, int bits, const cBytes& pixelsTopFirst, bool topDown) {
    cBytes b(54, 0);
    b[0] = 'B', b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(54 + pixelsTopFirst.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(topDown ? -height : height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint16_t>(bits));
    const size_t row = static_cast<size_t>(width) * bits / 8;
    for (int r = 0; r < height; ++r) {
        const int src = topDown ? r : height - 1 - r;
        b.insert(b.end(), pixelsTopFirst.begin() + src * row, pixelsTopFirst.begin() + (src + 1) * row);
    }
    return b;
}

// A DDS header for a picture of the given size; fourCC or bit count.
inline cBytes MakeDdsHeader(uint32_t width, uint32_t height, const char* fourCC, uint32_t bits = 0,
                            uint32_t alphaMask = 0, uint32_t mipmaps = 0, uint32_t caps2 = 0) {
    cBytes b(128, 0);
    b[0] = 'D', b[1] = 'D', b[2] = 'S', b[3] = ' ';
    Put32(b, 4, 124);
    Put32(b, 12, height);
    Put32(b, 16, width);
    Put32(b, 28, mipmaps);
    Put32(b, 76, 32);
    if (fourCC) {
        Put32(b, 80, 4);
        for (int i = 0; i < 4; ++i) b[84 + i] = static_cast<uint8_t>(fourCC[i]);
    } else {
        Put32(b, 88, bits);
        Put32(b, 104, alphaMask);
    }
    Put32(b, 112, caps2);
    return b;
}

// A DXT1 block: colour 0 and 1 (5-6-5) and four rows of 2-bit indices, the
// top row first as in the file.
inline cBytes Dxt1Block(uint16_t c0, uint16_t c1, const uint8_t rowsTopFirst[4]) {
    cBytes b(8, 0);
    Put16(b, 0, c0);
    Put16(b, 2, c1);
    for (int r = 0; r < 4; ++r) b[4 + r] = rowsTopFirst[r];
    return b;
}

inline std::string DataPath(const std::string& rel) { return "data/" + rel; }

}  // namespace vok::test
