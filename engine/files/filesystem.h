// Tests, creates, deletes and lists files and folders on disk (archives are
// not looked into). Folder listings come sorted by name without regard to
// case, so the first entry found is the same on every machine.
#pragma once

#include <string>
#include <vector>

#include "engine/files/filename.h"

namespace vok {

class cFileSystem {
public:
    // Something on disk matches; the file name may hold "*" and "?".
    // A path ending in a separator matches nothing.
    bool Exist(const filename& name) const;
    bool IsFolder(const filename& name) const;
    // Creates every missing folder on the way; true only when the last one
    // was created here (false when it already existed).
    bool CreateFolder(const filename& name) const;
    // Deletes the folder and everything in it. Symbolic links are removed,
    // never followed. Stops with false at the first entry it cannot remove.
    bool DeleteFolder(const filename& name) const;
    bool Remove(const filename& name) const;  // one file

    // The entries of a folder one by one (an empty filename at the end).
    filename GetFirst(const filename& folder);
    filename GetNext();

private:
    filename m_Folder;
    std::vector<std::string> m_Entries;  // windows-1251 names, sorted
    size_t m_Next = 0;
};

}  // namespace vok
