// Fonts, the font manager and their script names.
#include "engine/render/font.h"

#include <memory>

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include "engine/core/log.h"
#include "engine/script/script.h"

namespace vok {

namespace {

constexpr int kCapacity = 15;
std::unique_ptr<cFontManager> g_Fonts;

bool ValidCode(int code) { return code >= 0 && code <= 255; }

// GetFonts() for scripts: the manager as a borrowed object (nil without one).
int PushFonts(lua_State*) {
    GetScript()->push_pointer(GetFonts());
    return 1;
}

}  // namespace

cFont::cFont(const std::string& name, sDefault) : m_Name(name) {
    for (float& w : m_Widths) w = 1.f;
}

cFont::cFont(const std::string& name) : cFont(name, sDefault{}) {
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
    g_Fonts->List().Add(std::unique_ptr<cFont>(new cFont("unnamed", cFont::sDefault{})), "unnamed", true);
    LogText("CreateFontManager", "Ok\n");
}

void DestroyFontManager() {
    g_Fonts.reset();
    LogText("DestroyFontManager", "Ok\n");
}

bool BindFontScriptNames() {
    cScript* script = GetScript();
    if (!script) return false;
    using namespace luabind;
    module(script->GetState())[class_<cFont>("cFont")
                                   .def(constructor<const std::string&>())
                                   .def("SetWidth", &cFont::SetWidth)
                                   .def("GetWidth", &cFont::GetWidth),
                               class_<cFontManager>("cFontManager")
                                   .def("Find", &cFontManager::Find)
                                   .def("Count", &cFontManager::Count)
                                   .def("Default", &cFontManager::Default)
                                   .def("GetAt", &cFontManager::GetAt)];
    lua_register(script->GetState(), "GetFonts", PushFonts);
    // The manager owns every font, also those that scripts construct.
    return script->undelete_class_rep("vok::cFont");
}

}  // namespace vok
