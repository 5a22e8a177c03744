// Start-up helpers of the entry point: one running copy of the game per user
// session, and the command-line switch test.
#pragma once

#include <string>

namespace vok {

// An exclusive lock on "$XDG_RUNTIME_DIR/Kolbax2Mutex.lock" (else
// "/tmp/Kolbax2Mutex-<uid>.lock"), held until the object goes away. The
// kernel drops it when the process dies, so a crash leaves no stale lock.
class cInstanceLock {
public:
    cInstanceLock() = default;
    ~cInstanceLock();
    cInstanceLock(const cInstanceLock&) = delete;
    cInstanceLock& operator=(const cInstanceLock&) = delete;

    // False when another instance holds the lock or the lock file cannot be
    // opened.
    bool Acquire();
    static std::string LockPath();

private:
    int m_Fd = -1;
};

// True when `word` occurs anywhere in the arguments after the program name,
// also inside a longer argument.
bool CommandLineContains(int argc, const char* const* argv, const char* word);

}  // namespace vok
