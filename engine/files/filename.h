// A parsed engine path. Every file the engine touches is named by one:
// the text may start with a path macro ("{StaticPath}/texture/gui.png"),
// use "/" or "\", and carry any case; the parsed form is lower case with
// backslashes. When the folder part runs through a file ending in ".zip",
// the path names an entry of that archive: "{StaticPath}/pack.zip/a/b.txt"
// is the entry "a\b.txt" of "data\pack.zip".
//
// An absolute host path ("/home/alice/...") keeps its root as the pseudo
// drive "/", so its path reads "/:\home\alice\..." and parses back to
// itself. ToHostPath turns any of these into a name the OS can open.
#pragma once

#include <string>

namespace vok {

class filename {
public:
    filename() = default;
    filename(const std::string& text);
    filename(const char* text);

    const std::string& path() const { return m_Path; }
    const std::string& drive() const { return m_Drive; }
    const std::string& zip() const { return m_Zip; }
    const std::string& dir() const { return m_Dir; }
    const std::string& file() const { return m_File; }
    const std::string& ext() const { return m_Ext; }

    std::string file_ext() const;   // "name.ext", or "name"
    std::string full_dir() const;   // drive, zip and dir, ending with "\" (or "")
    std::string file_path() const;  // the entry name inside the archive, else path
    const char* c_str() const { return m_Path.c_str(); }
    bool empty() const { return m_Path.empty(); }

private:
    std::string m_Path, m_Drive, m_Zip, m_Dir, m_File, m_Ext;
};

// folder + "\" + name; a name starting with "." is appended as it is
// (combine("a\b", ".bak") is "a\b.bak").
filename combine(const filename& folder, const std::string& name);

}  // namespace vok
