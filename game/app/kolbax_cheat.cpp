// The console commands of the people who make levels: cheat mode (a lost
// ball costs no life, every level is open, the levels' debug keys and free
// camera work) and the debug view (bounds, states, the overlay). Both are
// settings, so they are written back with the others at the end.
//
//   cheat(1)        cheat mode on; cheat(0) off; cheat() toggles
//   renderinfo(1)   the debug view on; renderinfo(0) off; renderinfo() toggles
#include <string>

extern "C" {
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include "engine/base/log.h"
#include "engine/script/script.h"
#include "game/app/kolbax.h"

namespace {

const char kSender[] = "cKX";

cSettings* Settings() { return g_Kolbax ? &g_Kolbax->m_Settings : nullptr; }

void Switch(int* value, int on, const char* what) {
    *value = on ? 1 : 0;
    LogText(kSender, "%s %s\n", what, *value ? "on" : "off");
}

void SetCheat(int on) {
    if (cSettings* s = Settings()) Switch(&s->iCheatMode, on, "Cheat mode");
}
void ToggleCheat() {
    if (cSettings* s = Settings()) SetCheat(!s->iCheatMode);
}
void SetRenderInfo(int on) {
    if (cSettings* s = Settings()) Switch(&s->iRenderInfo, on, "Debug view");
}
void ToggleRenderInfo() {
    if (cSettings* s = Settings()) SetRenderInfo(!s->iRenderInfo);
}

}  // namespace

void cKolbax::RegisterCheatScriptNames() {
    vok::cScript* script = vok::GetScript();
    if (!script) return;
    // The commands act on the running game (g_Kolbax), never on a stale one.
    using luabind::def;
    luabind::module(
        script->GetState())[def("cheat", &SetCheat), def("cheat", &ToggleCheat),
                            def("renderinfo", &SetRenderInfo), def("renderinfo", &ToggleRenderInfo)];
}
