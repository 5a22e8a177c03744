// Start-up helpers of the entry point: one running copy of the game per user
// session, and the command-line switch test.
#pragma once

#include <string>
#include <utility>

namespace vok {

// An exclusive lock on "$XDG_RUNTIME_DIR/<name>.lock" (else
// "/tmp/<name>-<uid>.lock"), the name being the game's (sIdentity::lockName),
// held until the object goes away. The kernel drops it when the process
// dies, so a crash leaves no stale lock.
class cInstanceLock {
public:
    explicit cInstanceLock(std::string name) : m_Name(std::move(name)) {}
    ~cInstanceLock();
    cInstanceLock(const cInstanceLock&) = delete;
    cInstanceLock& operator=(const cInstanceLock&) = delete;

    // False when another instance holds the lock or the lock file cannot be
    // opened.
    bool Acquire();
    static std::string LockPath(const std::string& name);

private:
    std::string m_Name;
    int m_Fd = -1;
};

// True when `word` occurs anywhere in the arguments after the program name,
// also inside a longer argument.
bool CommandLineContains(int argc, const char* const* argv, const char* word);

}  // namespace vok
