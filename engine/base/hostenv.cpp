/*
 * Answers the application object's questions about the host from environment variables first and
 * the password database second. The program's folder comes from /proc/self/exe, and the home
 * folder from $HOME or the effective user's password entry. The data and documents folders come
 * from the XDG variables and user-dirs.dirs, with fixed fallbacks under home. Nothing is cached:
 * each call reads the host again.
 */
#include "engine/base/hostenv.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/cp1251.h"

namespace vok {

namespace {

// An unset variable and one set to nothing both come back empty, so callers test only for empty.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool ReadPasswd(std::string& name, std::string& home) {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system sets no limit, and 16384 bytes is used instead.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    // A missing entry returns 0 with found left null, so both checks are needed.
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found) return false;
    name = pw.pw_name ? pw.pw_name : "";
    home = pw.pw_dir ? pw.pw_dir : "";
    return true;
}

// One line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents". Only
// "$HOME/" or an absolute path may start the value.
std::string DocumentsFromUserDirs(const std::string& line, const std::string& home) {
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    if (line.compare(0, key.size(), key) != 0) return "";
    const size_t end = line.rfind('"');
    // When the line is only the key, the last quote is the key's own, so end is below key.size().
    if (end == std::string::npos || end < key.size()) return "";
    std::string value = line.substr(key.size(), end - key.size());
    if (value.compare(0, 5, "$HOME") == 0) {
        if (home.empty()) return "";
        // With home /home/a, "$HOME/Documents" becomes /home/a/Documents.
        value = home + value.substr(5);
    }
    if (value.empty() || value[0] != '/') return "";
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value;
}

}  // namespace

std::string HostExeFolder() {
    std::vector<char> buf(4096);
    // readlink writes no terminator, so the length is taken from n instead.
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return "";
    const std::string path(buf.data(), static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string HostFindFolder(const std::string& base, const std::vector<std::string>& relatives) {
    if (base.empty()) return "";
    for (const std::string& relative : relatives) {
        const std::string path = base + "/" + relative;
        struct stat st {};
        // stat follows links, so a link to a folder also counts, and the first hit in list order
        // wins.
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            // Base /opt/vok/bin with relative ../data gives /opt/vok/data.
            std::string normal = std::filesystem::path(path).lexically_normal().string();
            while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
            return normal;
        }
    }
    return "";
}

std::string HostHomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    std::string name;
    // On failure ReadPasswd leaves home untouched, so the result stays empty.
    ReadPasswd(name, home);
    return home;
}

std::string HostDataFolder() {
    const std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/') return xdg;
    const std::string home = HostHomeFolder();
    return home.empty() ? "" : home + "/.local/share";
}

std::string HostDocumentsFolder() {
    const std::string home = HostHomeFolder();
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = home.empty() ? "" : home + "/.config";
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        std::string line;
        // A missing file yields no lines, and the first line that gives a path wins.
        while (std::getline(in, line)) {
            const std::string docs = DocumentsFromUserDirs(line, home);
            if (!docs.empty()) return docs;
        }
    }
    return home.empty() ? "" : home + "/Documents";
}

std::string HostUserName() {
    std::string name, home;
    // The password entry wins over $USER, and the name is then converted from UTF-8 to the game's
    // code page.
    if (!ReadPasswd(name, home) || name.empty()) name = Env("USER");
    return Cp1251FromUtf8(name);
}

bool HostMakeFolders(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    // Searching from 1 skips the leading slash, so /a/b creates /a and then /a/b.
    for (size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
        const std::string part = path.substr(0, pos);
        // A plain file in the way also gives EEXIST, hence the final check that the path is a
        // folder.
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
        if (pos == std::string::npos) break;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace vok
