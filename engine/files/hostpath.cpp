/*
 * Maps engine paths to host paths one component at a time. ToHostPath takes off the "/:" or "/"
 * root, gives up on any other drive, converts the rest to UTF-8, splits it on either separator and
 * asks ResolveComponent for each part's spelling on disk. After the first part that cannot be
 * found, later parts are kept as given without listing any folder. ListHostFolder is the directory
 * reader shared with the file system code.
 */
#include "engine/files/hostpath.h"

#include "engine/base/cp1251.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace vok {
namespace {


bool EqualFolded(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        // Only A-Z are folded, so bytes of multi-byte UTF-8 characters must match exactly.
        if (x != y) return false;
    }
    return true;
}

bool ExistsOnDisk(const std::string& hostPath) {
    struct stat st;
    // lstat counts a dangling link as existing, so its own name is used as it stands.
    return lstat(hostPath.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The spelling of one component on disk, or "" when nothing matches.
std::string ResolveComponent(const std::string& folder, const std::string& name) {
    // An exact match, "." or ".." is taken without listing the folder.
    if (name == "." || name == ".." || ExistsOnDisk(Join(folder, name))) return name;
    std::vector<std::string> entries = ListHostFolder(folder.empty() ? "." : folder);
    // Sorting makes the choice among case variants stable: for "DATA" with "Data" and "data" on
    // disk but no "DATA", "Data" sorts first by bytes and is chosen.
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries)
        if (EqualFolded(entry, name)) return entry;
    return "";
}

std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string piece;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!piece.empty()) parts.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) parts.push_back(piece);
    return parts;
}

}  // namespace

std::vector<std::string> ListHostFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

std::string ToHostPath(const std::string& path) {
    std::string rest = path;
    std::string out;
    // "/:\home\alice" gives the root "/" and leaves "\home\alice"; the leading separator yields no
    // component.
    if (rest.compare(0, 2, "/:") == 0) {
        out = "/";
        rest.erase(0, 2);
    } else if (!rest.empty() && rest[0] == '/') {
        out = "/";
    } else if (rest.size() >= 2 && rest[1] == ':') {
        // Any other drive letter, such as "c:", has no host path.
        return "";
    }
    bool onDisk = true;  // once a component is missing, nothing below it exists
    for (const std::string& part : SplitComponents(Utf8FromCp1251(rest))) {
        std::string name = onDisk ? ResolveComponent(out, part) : "";
        if (name.empty()) {
            onDisk = false;
            name = part;
        }
        out = Join(out, name);
    }
    // A trailing separator survives the split: "a\b\" gives "a/b/".
    const bool trailing = !rest.empty() && (rest.back() == '\\' || rest.back() == '/');
    if (trailing && !out.empty() && out.back() != '/') out += '/';
    return out;
}

std::string ShownPath(const std::string& path) {
    const std::string host = ToHostPath(path);
    return host.empty() ? path : host;
}

}  // namespace vok
