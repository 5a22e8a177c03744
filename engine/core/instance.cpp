/*
 * Keeps one running game per user: Acquire takes a non-blocking exclusive flock on a lock file
 * and, when a user folder is given, on that folder, and both descriptors stay open until
 * destruction. CommandLineContains tests the arguments for a switch.
 */
#include "engine/core/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/hostenv.h"

namespace vok {

// Uses $XDG_RUNTIME_DIR only when it is absolute. Otherwise the uid keeps users apart, so name
// "vok" and uid 1000 give "/tmp/vok-1000.lock".
std::string cInstanceLock::LockPath(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/" + name + ".lock";
    return "/tmp/" + name + "-" + std::to_string(getuid()) + ".lock";
}

namespace {

// An open descriptor holding the lock, or -1.
int LockedFd(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    // LOCK_NB makes a second instance fail at once instead of waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool cInstanceLock::Acquire() {
    if (m_Fd >= 0) return true;
    // Never follow a link someone else planted under the name.
    const int fd = LockedFd(LockPath(m_Name), O_CREAT | O_RDWR);
    if (fd < 0) return false;
    if (!m_Folder.empty()) {
        HostMakeFolders(m_Folder);
        m_FolderFd = LockedFd(m_Folder, O_RDONLY | O_DIRECTORY);
        if (m_FolderFd < 0) {
            close(fd);
            return false;
        }
    }
    m_Fd = fd;
    return true;
}

cInstanceLock::~cInstanceLock() {
    if (m_Fd >= 0) close(m_Fd);
    if (m_FolderFd >= 0) close(m_FolderFd);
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
