#include <string>

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include "engine/bind/bind.h"
#include "engine/render/font.h"
#include "engine/script/script.h"

namespace vok {

namespace {

// GetFonts() for scripts: the manager as a borrowed object (nil without one).
int PushFonts(lua_State*) {
    GetScript()->push_pointer(GetFonts());
    return 1;
}

}  // namespace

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
