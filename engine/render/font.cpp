// Fonts and the font manager.
#include "engine/render/font.h"

#include <memory>

#include "engine/base/log.h"

namespace vok {

namespace {

// The capacity handed to the manager's resource list.
constexpr int kCapacity = 15;
std::unique_ptr<cFontManager> g_Fonts;

bool ValidCode(int code) { return code >= 0 && code <= 255; }

}  // namespace

cFont::cFont(const std::string& name, sDefault) : m_Name(name) {
    // Every factor starts at 1, so a code never set advances by the full character width.
    for (float& w : m_Widths) w = 1.f;
}

cFont::cFont(const std::string& name) : cFont(name, sDefault{}) {
    // The list takes ownership of this object; without a manager nothing takes it and the font
    // stays with its creator.
    if (g_Fonts)
        g_Fonts->List().Add(std::unique_ptr<cFont>(this), name, false);
    else
        LogWarning("cFont", "Constructor '%s'. No font manager\n", name.c_str());
}

void cFont::SetWidth(int code, float factor) {
    if (ValidCode(code)) m_Widths[code] = factor;
}

float cFont::GetWidth(int code) const { return ValidCode(code) ? m_Widths[code] : 1.f; }

cFontManager* GetFonts() { return g_Fonts.get(); }

void CreateFontManager() {
    if (g_Fonts) {
        LogWarning("CreateFontManager", "Already exist\n");
        return;
    }
    g_Fonts = std::make_unique<cFontManager>(kCapacity);
    // The private constructor is used because the public one would add the font to the list a
    // second time now that g_Fonts is set.
    g_Fonts->List().Add(std::unique_ptr<cFont>(new cFont("unnamed", cFont::sDefault{})), "unnamed", true);
    LogText("CreateFontManager", "Ok\n");
}

void DestroyFontManager() {
    g_Fonts.reset();
    LogText("DestroyFontManager", "Ok\n");
}

}  // namespace vok
