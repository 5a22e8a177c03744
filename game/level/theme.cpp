/*
 * Reads the theme files of the theme folder into the registry's records and answers lookups,
 * falling back to shared "unnamed" records. LoadThemes lists every ".lvs" file, loads each through
 * LoadTheme, hands its picture to the loader, then sorts the records by name. LoadTheme refills a
 * record of the same name in place, else appends one, and appending can move every record in
 * m_Themes. Lookups compare names exactly and take the first match.
 */
#include "game/level/theme.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/filename.h"
#include "engine/files/filesystem.h"

namespace {

const char kThemeFolder[] = "{StaticPath}/theme/";

// ---- File access ----

bool ReadWholeText(const std::string& path, std::string& text) {
    // A file that loads but holds no text counts as unreadable, just like a failed load.
    return vok::LoadText(vok::filename(path), &text, kMaxThemeFileSize) == 0 && !text.empty();
}

bool FileExists(const std::string& path) { return vok::cFileSystem().Exist(vok::filename(path)); }

// Base names of the theme files (paths are lower case).
std::vector<std::string> ListThemeFiles() {
    std::vector<std::string> names;
    vok::cFileSystem folder;
    for (vok::filename f = folder.GetFirst(vok::filename(kThemeFolder)); !f.empty(); f = folder.GetNext()) {
        // The extension test is exact, so only lower-case "lvs" files are listed; `file()` gives
        // the base name without folder or extension.
        if (f.ext() == "lvs") names.push_back(f.file());
    }
    return names;
}

// The name a theme file is registered under: its base name as the path
// parser sees it.
std::string ResolvedBaseName(const std::string& name) {
    return vok::filename(kThemeFolder + name + ".lvs").file();
}

// ---- Records ----

void EmptyTheme(cThemeRecord& theme) {
    theme.version = 0.0f;
    theme.delta = 0;
    theme.meshes.clear();
    theme.textures.clear();
    theme.levels.clear();
}

}  // namespace

const cThemeRecord& cThemeRegistry::UnnamedTheme() {
    // Built once on first use; the returned reference stays valid for the rest of the program.
    static const cThemeRecord theme = [] {
        cThemeRecord t;
        t.name = "unnamed";
        return t;
    }();
    return theme;
}

const cLevelRecord& cThemeRegistry::UnnamedLevel() {
    static const cLevelRecord level = [] {
        cLevelRecord l;
        l.name = "unnamed";
        return l;
    }();
    return level;
}

void cThemeRegistry::LoadThemes() {
    LogText("cKX", "Loading themes...\n");
    for (const std::string& name : ListThemeFiles()) {
        LoadTheme(name);
        LoadPicture(name);
    }
    // Stable, so themes with equal names keep their load order and FindTheme still finds the
    // earlier one.
    std::stable_sort(m_Themes.begin(), m_Themes.end(),
                     [](const cThemeRecord& a, const cThemeRecord& b) { return a.name < b.name; });
}

bool cThemeRegistry::LoadTheme(const std::string& name) {
    cThemeRecord* found = FindThemeRecord(name);
    cThemeRecord added;
    cThemeRecord& theme = found ? *found : added;
    if (found) EmptyTheme(theme);
    theme.name = ResolvedBaseName(name);

    std::string text;
    if (!ReadWholeText(kThemeFolder + name + ".lvs", text)) {
        LogWarning("cKX", "  Can't read theme '%s'! Wrong file format.\n", name.c_str());
        return false;
    }
    ParseTheme(text, theme);
    const int levels = static_cast<int>(theme.levels.size());
    // Copied before the move below, since `theme` may refer to `added`, which is moved from.
    const std::string themeName = theme.name;
    if (!found) m_Themes.push_back(std::move(added));
    LogText("cKX", "  Theme '%s' successfuly %s. Levels count: %i\n", themeName.c_str(),
            found ? "changed" : "added", levels);
    return true;
}

const cThemeRecord* cThemeRegistry::FindTheme(const std::string& name) const {
    for (const cThemeRecord& theme : m_Themes)
        if (theme.name == name) return &theme;
    return nullptr;
}

cThemeRecord* cThemeRegistry::FindThemeRecord(const std::string& name) {
    // Shares the const search, so both lookups match names in the same way.
    return const_cast<cThemeRecord*>(static_cast<const cThemeRegistry*>(this)->FindTheme(name));
}

const cThemeRecord& cThemeRegistry::GetTheme(const std::string& name) const {
    if (const cThemeRecord* theme = FindTheme(name)) return *theme;
    LogWarning("cKolbax", "GetTheme: %s not found\n", name.c_str());
    return UnnamedTheme();
}

const cThemeRecord& cThemeRegistry::GetThemeByIndex(int index) const {
    // An index out of range gives the unnamed theme without a warning.
    if (index < 0 || index >= GetThemeCount()) return UnnamedTheme();
    return m_Themes[static_cast<size_t>(index)];
}

const cLevelRecord& cThemeRegistry::GetLevelByIndex(int index, const std::string& theme) const {
    const cThemeRecord& record = GetTheme(theme);
    // An unknown theme arrives as "unnamed" with no levels, so every index there gives the unnamed
    // level.
    if (index < 0 || static_cast<size_t>(index) >= record.levels.size()) return UnnamedLevel();
    return record.levels[static_cast<size_t>(index)];
}

void cThemeRegistry::LoadPicture(const std::string& name) const {
    if (!m_PictureLoader) return;
    const std::string base = kThemeFolder + name;
    // A ".png" picture wins over a ".jpg"; with neither, nothing is loaded.
    if (FileExists(base + ".png"))
        m_PictureLoader(base + ".png");
    else if (FileExists(base + ".jpg"))
        m_PictureLoader(base + ".jpg");
}
