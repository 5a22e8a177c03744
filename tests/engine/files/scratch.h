// Test helpers: a private scratch folder per test, small file utilities and
// a way to run a check without root's power to ignore permissions.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/tempdir.h"

namespace scratch {

// Open to everyone, so that the unprivileged child of RunUnprivileged can
// write into it.
class cScratchDir : public testsupport::cTempDir {
public:
    cScratchDir() : cTempDir("vokfiles_") { chmod(Path().c_str(), 0777); }
    const std::string& path() const { return Path(); }
};

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

inline bool HostExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Runs `check` in a child process; when the tests run as root the child
// becomes "nobody" first, so that permission bits really apply. A file size
// limit (bytes, 0 for none) simulates a full disk. True when `check` held.
inline bool RunUnprivileged(const std::function<bool()>& check, rlim_t fileSizeLimit = 0) {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        if (fileSizeLimit) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace scratch
