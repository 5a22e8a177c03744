// Shared fixture of the game application tests: a private {AppPath} per
// test (a fresh temporary folder), the static data of the source tree, and
// the log captured where it writes without a log file: standard error.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/base/paths.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

namespace apptest {

namespace fs = std::filesystem;

using testsupport::cLogCapture;

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Little-endian pieces for hand-made files.
inline std::string Int(int32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}
inline std::string Str(const std::string& s) {
    const uint16_t n = static_cast<uint16_t>(s.size());
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)} + s;
}
inline std::string RawLength(uint16_t n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
}

class AppFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_SavedApp = vok::g_AppPath;
        m_SavedStatic = vok::g_StaticPath;
        vok::g_AppPath = m_App.string();
        const char* source = getenv("VOK_SOURCE_DIR");
        vok::g_StaticPath = source ? std::string(source) + "/data" : "data";
    }
    void TearDown() override {
        vok::g_AppPath = m_SavedApp;
        vok::g_StaticPath = m_SavedStatic;
    }

    fs::path Profile(const std::string& folder) const { return m_App / "profile" / folder; }

    testsupport::cTempDir m_Temp{"vokapp"};
    fs::path m_App = m_Temp.Path();
    std::string m_SavedApp, m_SavedStatic;
};

}  // namespace apptest
