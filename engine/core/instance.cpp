#include "engine/core/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace vok {

std::string cInstanceLock::LockPath(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/" + name + ".lock";
    return "/tmp/" + name + "-" + std::to_string(getuid()) + ".lock";
}

bool cInstanceLock::Acquire() {
    if (m_Fd >= 0) return true;
    // Never follow a link someone else planted under the name.
    const int fd = open(LockPath(m_Name).c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    m_Fd = fd;
    return true;
}

cInstanceLock::~cInstanceLock() {
    if (m_Fd >= 0) close(m_Fd);
}

bool CommandLineContains(int argc, const char* const* argv, const char* word) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line.find(word) != std::string::npos;
}

}  // namespace vok
