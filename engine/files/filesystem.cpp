/*
 * Implements cFileSystem on POSIX calls, turning every engine path into a host path with
 * ToHostPath before touching the disk. Names are windows-1251 inside the engine and UTF-8 on the
 * host, and are converted where they cross: the pattern in Exist, the listed names in GetFirst and
 * names in log messages. GetFirst fills and sorts m_Entries and resets m_Next, and GetNext walks
 * that list, so a walk starts with GetFirst and a new GetFirst restarts it. Folder deletion
 * recurses through DeleteHostFolder and RemoveHostEntry, which call each other.
 */
#include "engine/files/filesystem.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "engine/base/cp1251.h"
#include "engine/base/log.h"
#include "engine/files/hostpath.h"

namespace vok {
namespace {

const char kSender[] = "FileSystem";

unsigned char Upper(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// Ordinal order on upper-cased bytes; names equal that way fall back to
// their bytes so that the order never depends on the directory.
bool NameBefore(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (Upper(a[i]) != Upper(b[i])) return Upper(a[i]) < Upper(b[i]);
    if (a.size() != b.size()) return a.size() < b.size();
    // Names differing only by case are ordered by their bytes: "ABC" comes before "abc" because
    // 'A' is below 'a'.
    return a < b;
}

bool HasPattern(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// "[" is an ordinary character in our patterns.
std::string EscapeBrackets(const std::string& pattern) {
    std::string out;
    for (char c : pattern) {
        // fnmatch reads a backslash before "[" as a literal "[", so "a[1]*.txt" becomes
        // "a\[1]*.txt" and matches the name "a[1]x.txt".
        if (c == '[') out += '\\';
        out += c;
    }
    return out;
}

std::string JoinHost(const std::string& folder, const std::string& name) {
    return (!folder.empty() && folder.back() == '/') ? folder + name : folder + "/" + name;
}

bool IsRealFolder(const std::string& host) {
    struct stat st;
    // lstat does not follow links, so a link to a folder is not a real folder here:
    // RemoveHostEntry unlinks the link itself rather than emptying its target.
    return lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Declared ahead because RemoveHostEntry and DeleteHostFolder call each other.
bool DeleteHostFolder(const std::string& host);

bool RemoveHostEntry(const std::string& host) {
    const bool ok = IsRealFolder(host) ? DeleteHostFolder(host) : unlink(host.c_str()) == 0;
    if (!ok) LogWarning(kSender, "DeleteFolder: couldn't remove %s\n", Cp1251FromUtf8(host).c_str());
    return ok;
}

// Works on host names as listed, so entries whose names differ only by case
// are each removed exactly once.
bool DeleteHostFolder(const std::string& host) {
    if (!IsRealFolder(host)) return false;
    // An empty folder goes at once, without listing it.
    if (rmdir(host.c_str()) == 0) return true;
    for (const std::string& entry : ListHostFolder(host))
        if (!RemoveHostEntry(JoinHost(host, entry))) return false;
    return rmdir(host.c_str()) == 0;
}

std::vector<std::string> SplitPieces(const std::string& path) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Empty pieces from doubled or trailing backslashes are skipped: "a\\b\" gives "a" and "b".
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) pieces.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

bool cFileSystem::Exist(const filename& name) const {
    const std::string& path = name.path();
    if (path.empty() || path.back() == '\\') return false;
    if (!HasPattern(name.file_ext())) {
        struct stat st;
        const std::string host = ToHostPath(path);
        // stat follows links, so a dangling link does not exist here.
        return !host.empty() && stat(host.c_str(), &st) == 0;
    }
    // A pattern without a folder is matched in the current working directory; a drive letter makes
    // ToHostPath give "" and the answer false.
    const std::string folder = name.full_dir().empty() ? "." : ToHostPath(name.full_dir());
    if (folder.empty()) return false;
    const std::string pattern = EscapeBrackets(Utf8FromCp1251(name.file_ext()));
    for (const std::string& entry : ListHostFolder(folder))
        if (fnmatch(pattern.c_str(), entry.c_str(), FNM_CASEFOLD) == 0) return true;
    return false;
}

bool cFileSystem::IsFolder(const filename& name) const {
    const std::string host = ToHostPath(name.path());
    struct stat st;
    return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool cFileSystem::CreateFolder(const filename& name) const {
    std::string prefix;
    bool created = false;
    for (const std::string& piece : SplitPieces(name.path())) {
        prefix += prefix.empty() ? piece : "\\" + piece;
        const std::string host = ToHostPath(prefix);
        // Only the last mkdir decides the result: with "a" present and "a\b" missing, mkdir of "a"
        // fails, that of "b" succeeds, and the result is true. An empty path has no pieces and
        // gives false.
        created = !host.empty() && mkdir(host.c_str(), 0755) == 0;
    }
    return created;
}

bool cFileSystem::DeleteFolder(const filename& name) const {
    const std::string host = ToHostPath(name.path());
    return !host.empty() && DeleteHostFolder(host);
}

bool cFileSystem::Remove(const filename& name) const {
    const std::string host = ToHostPath(name.path());
    // unlink fails on a folder, and on a link removes the link and not its target.
    return !host.empty() && unlink(host.c_str()) == 0;
}

filename cFileSystem::GetFirst(const filename& folder) {
    m_Folder = folder;
    m_Entries.clear();
    m_Next = 0;
    // An empty folder lists the current working directory.
    const std::string host = folder.empty() ? "." : ToHostPath(folder.path());
    if (!host.empty()) {
        for (const std::string& entry : ListHostFolder(host)) m_Entries.push_back(Cp1251FromUtf8(entry));
    }
    std::sort(m_Entries.begin(), m_Entries.end(), NameBefore);
    return GetNext();
}

filename cFileSystem::GetNext() {
    // Past the end every call gives an empty filename until the next GetFirst.
    if (m_Next >= m_Entries.size()) return filename();
    // An entry is always inside the folder, also when its name starts with
    // a dot, so it is joined with a separator.
    const std::string& base = m_Folder.path();
    const std::string& entry = m_Entries[m_Next++];
    // With no folder the entry stands alone, relative to the current directory.
    if (base.empty()) return filename(entry);
    return filename(base.back() == '\\' ? base + entry : base + "\\" + entry);
}

}  // namespace vok
