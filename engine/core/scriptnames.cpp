// The engine's names for scripts as the last service of the application
// object: the names of engine/bind with the frame's own functions behind
// them, the class cGame, the globals theEngine, theGUI and vok_locale, and
// the console's prompt, which runs typed lines on the script host.
#include "engine/base/locale.h"
#include "engine/bind/bind.h"
#include "engine/bind/game_names.h"
#include "engine/core/console.h"
#include "engine/core/game.h"
#include "engine/core/screenshot.h"
#include "engine/core/services.h"
#include "engine/core/sysinfo.h"
#include "engine/gui/gui.h"
#include "engine/script/script.h"

namespace vok {

namespace {

sEngineScriptHooks FrameHooks() {
    sEngineScriptHooks hooks;
    hooks.info = [](const std::string& sections) { info(sections.c_str()); };
    hooks.shot = [] { Shot(); };
    hooks.display = [](bool windowed, int width, int height, int bits) {
        if (g_Game) g_Game->SetDisplay(windowed, width, height, bits);
    };
    return hooks;
}

void CreateScriptNames() {
    cScript* script = GetScript();
    if (!script || !g_Game) return;
    BindEngineScriptNames(FrameHooks());
    BindGuiScriptNames();
    BindGameScriptNames<cGame>(script->GetState());
    script->RegisterVar("theEngine", g_Game);
    if (g_Game->m_GUI) script->RegisterVar("theGUI", g_Game->m_GUI);
    script->RegisterVar("vok_locale", &EngineLocale());
    if (cConsole* console = g_Game->GetConsole())
        console->SetRunHook(
            [](const std::string& chunk) { return GetScript() && GetScript()->RunString(chunk); });
}

void DestroyScriptNames() {
    if (g_Game)
        if (cConsole* console = g_Game->GetConsole()) console->SetRunHook(nullptr);
    if (GetScript()) ReleaseGuiScriptObjects();
}

}  // namespace

void RegisterScriptNamesService() {
    SetServiceHooks(e_svcScriptNames, {CreateScriptNames, DestroyScriptNames});
}

}  // namespace vok
