/*
 * Parses a path text into drive, archive, folder, name and extension parts and rebuilds a
 * canonical path from them. The text constructor expands at most one path macro, drops a "\\?\"
 * prefix, takes off the drive, then lower-cases the rest and turns "/" into "\" before splitting
 * at the last backslash and at the last dot. A folder holding ".zip" is split there into the
 * archive and the folder inside it. m_Path is rebuilt from the parts through full_dir and
 * file_ext, so texts naming the same parts give the same path.
 */
#include "engine/files/filename.h"

#include "engine/base/paths.h"

namespace vok {
namespace {

struct sMacro {
    const char* name;
    const std::string* value;
};

// Only the first "{" may start a macro, and only one macro is expanded.
std::string ExpandMacro(const std::string& text) {
    const size_t brace = text.find('{');
    if (brace == std::string::npos) return text;
    // The first macro in this list whose token appears after the first "{" wins, not the leftmost
    // one: "{UserPath}\a{ExePath}" expands only "{ExePath}".
    const sMacro macros[] = {{"ExePath", &g_ExePath},
                             {"StaticPath", &g_StaticPath},
                             {"AppPath", &g_AppPath},
                             {"UserPath", &g_UserPath}};
    for (const sMacro& m : macros) {
        const std::string token = std::string("{") + m.name + "}";
        const size_t at = text.find(token, brace);
        if (at != std::string::npos) {
            std::string out = text;
            out.replace(at, token.size(), *m.value);
            return out;
        }
    }
    return text;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Takes the drive off the front: a letter with ":", or the host root "/".
std::string TakeDrive(std::string& text) {
    if (text.size() >= 2 && text[1] == ':') {
        // The letter is lowered so "C:" and "c:" give the same drive "c". The "/:" of a rendered
        // host path also lands here, giving the drive "/".
        const std::string drive(1, Lower(text[0]));
        text.erase(0, 2);
        return drive;
    }
    if (!text.empty() && text[0] == '/') {
        text.erase(0, 1);
        return "/";
    }
    return "";
}

std::string Normalise(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) out += (c == '/') ? '\\' : Lower(c);
    // Drops the separator left after the drive: "/:\home\alice" leaves "\home\alice" after
    // TakeDrive, which becomes "home\alice" here, so the path parses back to itself.
    if (!out.empty() && out[0] == '\\') out.erase(0, 1);
    return out;
}

}  // namespace

filename::filename(const char* text) : filename(std::string(text ? text : "")) {}

filename::filename(const std::string& text) {
    std::string rest = ExpandMacro(text);
    if (rest.size() > 3 && rest.compare(0, 4, "\\\\?\\") == 0) rest.erase(0, 4);
    m_Drive = TakeDrive(rest);
    rest = Normalise(rest);

    const size_t slash = rest.rfind('\\');
    const std::string folder = (slash == std::string::npos) ? "" : rest.substr(0, slash);
    const std::string filePart = (slash == std::string::npos) ? rest : rest.substr(slash + 1);

    const size_t dot = filePart.rfind('.');
    // With no dot, substr(0, npos) keeps the whole name and the extension stays empty. "a.b.txt"
    // gives file "a.b" and ext "txt"; ".bak" gives an empty file and ext "bak".
    m_File = filePart.substr(0, dot);
    if (dot != std::string::npos) m_Ext = filePart.substr(dot + 1);

    // The last ".zip" in the folder marks the archive: "data\pack.zip\a" gives zip "data\pack.zip"
    // and dir "a".
    const size_t zipAt = folder.rfind(".zip");
    if (zipAt != std::string::npos) {
        m_Zip = folder.substr(0, zipAt + 4);
        m_Dir = folder.substr(zipAt + 4);
        if (!m_Dir.empty() && m_Dir[0] == '\\') m_Dir.erase(0, 1);
    } else {
        m_Dir = folder;
    }
    m_Path = full_dir() + file_ext();
}

std::string filename::file_ext() const { return m_Ext.empty() ? m_File : m_File + "." + m_Ext; }

std::string filename::full_dir() const {
    std::string out;
    if (!m_Drive.empty()) out += m_Drive + ":\\";
    if (!m_Zip.empty()) out += m_Zip + "\\";
    if (!m_Dir.empty()) out += m_Dir + "\\";
    return out;
}

std::string filename::file_path() const {
    if (m_Zip.empty()) return m_Path;
    // Inside an archive the entry name leaves out drive and archive: "data\pack.zip\a\b.txt" gives
    // "a\b.txt".
    return m_Dir.empty() ? file_ext() : m_Dir + "\\" + file_ext();
}

filename combine(const filename& folder, const std::string& name) {
    const std::string& base = folder.path();
    if (!name.empty() && name[0] == '.') return filename(base + name);
    if (!base.empty() && base.back() == '\\') return filename(base + name);
    return filename(base + "\\" + name);
}

}  // namespace vok
