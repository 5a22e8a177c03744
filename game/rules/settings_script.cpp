// Script names of the settings record and the safe file writer that the
// settings script uses.
#include <luabind/luabind.hpp>

#include "engine/script/script.h"
#include "game/rules/balance_script.h"
#include "game/rules/settings.h"

bool RegisterSettingsScriptNames() {
    vok::cScript* script = vok::GetScript();
    if (!script) return false;
    using namespace luabind;
    // strCoderSpec stays out of reach of scripts and the console.
    // clang-format off
    module(script->GetState())
    [
        class_<cSettings>("cSettings")
            .def_readwrite("fMouseSpeed", &cSettings::fMouseSpeed)
            .def_readwrite("strLinkHiscores", &cSettings::strLinkHiscores)
            .def_readwrite("iCheatMode", &cSettings::iCheatMode)
            .def_readwrite("iRenderInfo", &cSettings::iRenderInfo),
        def("SaveTextFile", &SaveTextFile)
    ];
    // clang-format on
    return true;
}
