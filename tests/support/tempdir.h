// A private temporary folder for one test or fixture: made under the system's
// temporary folder when constructed, removed with everything in it when
// destroyed (entries the test made read-only included). And the two file
// helpers every fixture wants: a whole file's bytes in and out.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

class cTempDir {
public:
    // The folder is "<prefix>XXXXXX" in $TMPDIR, else /tmp.
    explicit cTempDir(const std::string& prefix = "vok") {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
        if (mkdtemp(pattern.data())) m_Path = pattern;
    }
    ~cTempDir() {
        if (m_Path.empty()) return;
        namespace fs = std::filesystem;
        std::error_code ec;
        // A test may have taken the owner's rights away to provoke a failure.
        fs::permissions(m_Path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(m_Path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(m_Path, ec);
    }
    cTempDir(const cTempDir&) = delete;
    cTempDir& operator=(const cTempDir&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }
    // Writes a file of the folder and gives its path.
    template <class tBytes>
    std::string Write(const std::string& name, const tBytes& bytes) const;

private:
    std::string m_Path;
};

// The whole file; empty when it cannot be read.
inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same as raw bytes.
inline std::vector<uint8_t> ReadFileVector(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

inline bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

template <class tBytes>
std::string cTempDir::Write(const std::string& name, const tBytes& bytes) const {
    const std::string path = *this / name;
    WriteFileBytes(path, bytes);
    return path;
}

}  // namespace testsupport
