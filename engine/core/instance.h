// Start-up helpers of the entry point: one running copy of the game per user
// session, and the command-line switch test.
#pragma once

#include <string>
#include <utility>

namespace vok {

// An exclusive lock on "$XDG_RUNTIME_DIR/<name>.lock" (else
// "/tmp/<name>-<uid>.lock"), the name being the game's (sIdentity::lockName),
// and on the user folder itself when one is given, held until the object
// goes away: two copies started with different runtime folders still share
// the user folder, and only one may write it. The kernel drops the locks
// when the process dies, so a crash leaves no stale lock.
class cInstanceLock {
public:
    explicit cInstanceLock(std::string name, std::string userFolder = std::string())
        : m_Name(std::move(name)), m_Folder(std::move(userFolder)) {}
    ~cInstanceLock();
    cInstanceLock(const cInstanceLock&) = delete;
    cInstanceLock& operator=(const cInstanceLock&) = delete;

    // False when another instance holds the lock or the lock file cannot be
    // opened.
    bool Acquire();
    static std::string LockPath(const std::string& name);

private:
    std::string m_Name;
    std::string m_Folder;
    int m_Fd = -1;
    int m_FolderFd = -1;
};

// True when `word` occurs anywhere in the arguments after the program name,
// also inside a longer argument.
bool CommandLineContains(int argc, const char* const* argv, const char* word);

}  // namespace vok
