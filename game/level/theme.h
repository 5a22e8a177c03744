// The theme registry: every theme file of "{StaticPath}/theme/" read into a
// record, sorted by name. The game application owns one; the start screens,
// the level flow and the level hand-over look themes and levels up here.
//
// Lookups never fail: an unknown theme gives the theme "unnamed" (no levels),
// an unknown level the level "unnamed" (everything empty), and starting a
// level refuses that name. References returned here stay valid until the
// next LoadTheme or LoadThemes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/level/lvs.h"

class cThemeRegistry {
public:
    // Receives the engine path of a theme's picture ("{StaticPath}/theme/x.png"
    // or ".jpg") so that the owner can load it as a texture.
    using PictureLoader = std::function<void(const std::string& path)>;

    void SetPictureLoader(PictureLoader loader) { m_PictureLoader = std::move(loader); }

    // Every "*.lvs" of the theme folder, each with its picture; then sorted.
    void LoadThemes();
    // Reads "{StaticPath}/theme/<name>.lvs": a theme of that name is emptied
    // and refilled in place, else a new one is appended. False when the file
    // cannot be read or is empty.
    bool LoadTheme(const std::string& name);

    // The first theme named exactly `name`, else "unnamed" with a warning.
    const cThemeRecord& GetTheme(const std::string& name) const;
    // The same without the warning; nullptr when there is none.
    const cThemeRecord* FindTheme(const std::string& name) const;
    const cThemeRecord& GetThemeByIndex(int index) const;
    const cLevelRecord& GetLevelByIndex(int index, const std::string& theme) const;
    int GetThemeCount() const { return static_cast<int>(m_Themes.size()); }

    static const cThemeRecord& UnnamedTheme();
    static const cLevelRecord& UnnamedLevel();

private:
    cThemeRecord* FindThemeRecord(const std::string& name);
    void LoadPicture(const std::string& name) const;

    std::vector<cThemeRecord> m_Themes;
    PictureLoader m_PictureLoader;
};
