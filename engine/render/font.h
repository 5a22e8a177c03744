// Fonts: a width factor per character code for the glyph sheets (pictures of
// 256 glyphs in a 16 x 16 grid, one texture per text style). A character is
// drawn in a cell of the text's character width and advances the pen by that
// width times its factor, so proportional text can be laid out on a grid.
//
// Fonts are made by scripts ("conf/sys_font.lua"):
//
//   local f = cFont("game32x32a")       -- added to the font manager
//   f:SetWidth(65, 0.72)
//
// and addressed by their index in the font manager (the font id); id 0 is the
// default "unnamed" font with every factor 1. The script names (cFont,
// cFontManager, GetFonts) are bound by engine/bind.
#pragma once

#include <string>

#include "engine/base/reslist.h"

namespace vok {

class cFont {
public:
    // Adds the new font to the font manager, which owns it from then on:
    // always make fonts with new.
    explicit cFont(const std::string& name);

    // Codes outside 0..255 are ignored.
    void SetWidth(int code, float factor);
    // 1 for codes outside 0..255.
    float GetWidth(int code) const;
    const std::string& GetName() const { return m_Name; }

private:
    friend void CreateFontManager();
    struct sDefault {};
    cFont(const std::string& name, sDefault);

    std::string m_Name;
    float m_Widths[256];
};

class cFontManager {
public:
    explicit cFontManager(int capacity) : m_List(capacity, 1) {}
    // The font id of the first font with exactly this name, or 0.
    int Find(const std::string& name) const { return m_List.Find(name); }
    int Count() const { return m_List.Size(); }
    cFont* Default() const { return m_List.Default(); }
    // The font, or the default font when the id is out of range.
    cFont* GetAt(int id) const { return m_List.Get(id); }
    cResourceList<cFont>& List() { return m_List; }

private:
    cResourceList<cFont> m_List;
};

// The manager, or null before CreateFontManager.
cFontManager* GetFonts();
void CreateFontManager();
void DestroyFontManager();

}  // namespace vok
