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

namespace scratch {

class cScratchDir {
public:
    cScratchDir() {
        char pattern[] = "/tmp/vokfiles_XXXXXX";
        m_Path = mkdtemp(pattern);
        // Open for the unprivileged child of RunUnprivileged.
        chmod(m_Path.c_str(), 0777);
    }
    ~cScratchDir() {
        std::system(("chmod -R u+rwx '" + m_Path + "' 2>/dev/null; rm -rf '" + m_Path + "'").c_str());
    }
    const std::string& path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

inline void WriteHostFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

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
