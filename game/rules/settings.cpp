#include "game/rules/settings.h"

extern "C" {
#include <lua.h>
}

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/filesystem.h"
#include "engine/files/stream.h"
#include "engine/script/script.h"

const char kSystemScript[] = "{StaticPath}/conf/system.lua";
const char kSettingsScript[] = "{AppPath}/conf/settings.lua";

namespace {

const char kSender[] = "cKX";

// The value a script call left on the stack, as text for the log.
std::string TopText(vok::cScript& script) {
    const char* text = lua_tostring(script.GetState(), -1);
    return text ? text : "(no message)";
}

// Calls a configuration function in protected mode. On failure (also a
// missing function) the script's message goes to the log and the game goes
// on. Leaves the result on the stack for the caller to pop.
bool CallConfig(vok::cScript& script, const char* function, const char* argument) {
    script.PushFunction(function);
    if (argument) script.PushString(argument);
    if (script.Call(argument ? 1 : 0)) return true;
    LogWarning(kSender, "%s: %s\n", function, TopText(script).c_str());
    return false;
}

void CallWithoutResult(const char* function) {
    vok::cScript* script = vok::GetScript();
    if (!script) return;
    CallConfig(*script, function, nullptr);
    script->Pop();
}

}  // namespace

bool HasUserSettings() {
    const vok::filename name(kSettingsScript);
    return vok::cFileSystem().Exist(name) && !vok::cFileSystem().IsFolder(name);
}

bool RunSettingsScripts() {
    vok::cScript* script = vok::GetScript();
    if (!script) return false;
    script->LoadFile(vok::filename(kSystemScript).path());
    const bool saved = HasUserSettings();
    if (saved) script->LoadUserFile(vok::filename(kSettingsScript).path());
    // Without saved settings the script applies its first-start defaults:
    // they are kept in one place.
    CallWithoutResult("LoadHardwareSettings");
    return saved;
}

void CallLoadSettings() {
    if (HasUserSettings()) CallWithoutResult("LoadSettings");
}

bool CallWriteSettings() {
    vok::cScript* script = vok::GetScript();
    if (!script) return false;
    bool ok = CallConfig(*script, "WriteSettings", vok::filename(kSettingsScript).c_str());
    if (ok) {
        lua_State* L = script->GetState();
        ok = lua_isnumber(L, -1) && lua_tonumber(L, -1) == 0;
    }
    script->Pop();
    return ok;
}

std::string GetSetting(const std::string& name) {
    vok::cScript* script = vok::GetScript();
    if (!script) return std::string();
    script->PushFunction("GetSettingsConst");
    script->PushString(name.c_str());
    return script->CallString(1);
}

int SaveTextFile(const std::string& path, const std::string& text) {
    const vok::filename name(path);
    if (!name.full_dir().empty()) vok::cFileSystem().CreateFolder(vok::filename(name.full_dir()));
    vok::cStream stream;
    stream.WriteData(text.data(), text.size());
    const int result = vok::SaveStream(&stream, name);
    if (result != 0) LogWarning(kSender, "Can't save %s (code %i)\n", name.c_str(), result);
    return result;
}
