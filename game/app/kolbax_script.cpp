// The game's names for scripts: theGame with the player, balance and
// settings questions the configuration scripts ask, and the classes of the
// loading queue and the splash screen.
#include <string>

extern "C" {
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include "engine/base/log.h"
#include "engine/bind/bind.h"
#include "engine/render/animations.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/scene.h"
#include "engine/script/script.h"
#include "game/app/gamectrl_script.h"
#include "game/app/kolbax.h"
#include "game/app/loading.h"
#include "game/app/locale_kx.h"
#include "game/app/script_scene.h"
#include "game/app/splash.h"
#include "game/rules/balance_script.h"

namespace {

// Free functions taking the game as their first argument, so luabind binds them as methods of
// cKolbax; each forwards to the game or its player list.
cBalance* Gb(cKolbax& game) { return &game.gb(); }
cBalance* GetBalanceRecord(cKolbax& game, int index) { return &game.GetBalance(index); }
void ChangePlayerOf(cKolbax& game, const std::string& name) { game.ChangePlayer(name); }
std::string GetPlayerNameOf(cKolbax& game) { return game.GetPlayerName(); }
int GetDifficultyOf(cKolbax& game) { return game.GetDifficulty(); }
int GetScore(cKolbax& game) { return game.Players().GetScore(); }
int GetLives(cKolbax& game) { return game.Players().GetLives(); }
void SetPlayerCounter(cKolbax& game, int n) { game.Players().SetPlayerCounter(n); }
int GetPlayerCounter(cKolbax& game) { return game.Players().GetPlayerCounter(); }
// The game argument is unused; the setting is read by name from the global settings.
std::string GetSettingOf(cKolbax& /*game*/, const std::string& name) { return GetSetting(name); }

// The loader of the game's data: scripts know the class by its name only.
struct cDataManagerKX {};

// The game's resource managers reported to the log; an empty filter, or
// one that names a manager ("mesh", "material", "scene", "anim"), picks
// which.
void DumpKX2(const std::string& filter) {
    // An empty filter matches every manager; a filter such as "mesh anim" matches both, since each
    // part is found by substring search.
    const auto wanted = [&filter](const char* part) {
        return filter.empty() || filter.find(part) != std::string::npos;
    };
    LogPrint("%s", "-----------------------------   Game Information   ----------------------------\n");
    if (wanted("mesh")) vok::DumpMeshes();
    if (wanted("material")) vok::DumpMaterials();
    if (wanted("scene")) vok::DumpScenes();
    if (wanted("anim")) vok::DumpAnimations();
    // The closing rule is 79 dashes, as wide as the header line.
    LogPrint("%s\n", std::string(79, '-').c_str());
}

}  // namespace

void cKolbax::RegisterScriptNames() {
    vok::cScript* script = vok::GetScript();
    // Without a script engine no names are registered, and scripts that use theGame find nothing.
    if (!script) return;
    RegisterBalanceScriptNames();
    RegisterSettingsScriptNames();
    RegisterLoadingScriptNames();
    vok::RegisterAnimationScriptNames(script->GetState());
    RegisterSplashScriptNames();
    BindGameControlScriptNames(script->GetState());
    RegisterSceneScriptNames(script->GetState());
    RegisterCheatScriptNames();
    using luabind::class_;
    // The empty class exists only so that scripts naming cDataManagerKX resolve; luaDumpKX2 is a
    // free function taking the filter.
    luabind::module(
        script->GetState())[class_<cDataManagerKX>("cDataManagerKX"), luabind::def("luaDumpKX2", &DumpKX2)];
    luabind::module(
        script->GetState())[LocaleScriptClass(), class_<cKolbax>("cKolbax")
                                                     .def("gb", &Gb)
                                                     .def("GetBalance", &GetBalanceRecord)
                                                     .def("ChangePlayer", &ChangePlayerOf)
                                                     .def("GetPlayerName", &GetPlayerNameOf)
                                                     .def("GetDifficulty", &GetDifficultyOf)
                                                     .def("GetScore", &GetScore)
                                                     .def("GetLives", &GetLives)
                                                     .def("SetPlayerCounter", &SetPlayerCounter)
                                                     .def("GetPlayerCounter", &GetPlayerCounter)
                                                     .def("GetSetting", &GetSettingOf)
                                                     .def_readonly("m_Settings", &cKolbax::m_Settings)];
    // Registered last, once the cKolbax class is known to Lua, so that theGame has its methods.
    script->RegisterVar("cKolbax", "theGame", this);
}
