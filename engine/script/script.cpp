#include "engine/script/script.h"

#include <cxxabi.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <new>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/inheritance.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/open.hpp>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/hostpath.h"
#include "engine/script/sandbox.h"

namespace vok {

namespace {

cScript* g_Script = nullptr;

using luabind::detail::class_id;
using luabind::detail::class_registry;
using luabind::detail::class_rep;
using luabind::detail::object_rep;

// ---------------------------------------------------------------------------
// Reading script files

// Reads a whole file the way a text-mode read does on the platform the
// scripts were written on: CR LF becomes LF and a Ctrl-Z ends the text.
// Kept behind this one function so that the file layer's reader can take
// its place.

// ---------------------------------------------------------------------------
// Stopping a script: the instruction budget of user files and the interrupt
// of a termination signal share one count hook on the host's state. Once a
// script must stop, the hook raises an error at every instruction until the
// host's outermost call returns, so that no pcall in the script can catch it
// for good.

constexpr int kHookStep = 1000;                  // instructions between two checks
constexpr long kUserBudgetSteps = 20000;         // 20 million instructions
volatile std::sig_atomic_t g_Interrupt = 0;      // set by a signal handler
lua_State* volatile g_RunningState = nullptr;    // the host's state while it runs a script
int g_Depth = 0;                                 // nested host calls into scripts
long g_BudgetSteps = -1;                         // steps left to the user file; -1 no budget
const char* g_StopReason = nullptr;

void StopHook(lua_State* L, lua_Debug*) {
    if (!g_StopReason) {
        if (g_Interrupt)
            g_StopReason = "the script was interrupted";
        else if (g_BudgetSteps >= 0 && --g_BudgetSteps < 0)
            g_StopReason = "the script ran past its instruction budget";
        else
            return;
        lua_sethook(L, StopHook, LUA_MASKCOUNT, 1);
    }
    luaL_error(L, "%s", g_StopReason);
}

// Brackets every call of the host into its state: the outermost one clears
// what stopped a script, so that the next script runs normally.
class cScriptRun {
public:
    explicit cScriptRun(lua_State* L) : m_State(L) {
        if (g_Depth++ == 0) g_RunningState = L;
    }
    ~cScriptRun() {
        if (--g_Depth > 0) return;
        g_RunningState = nullptr;
        g_Interrupt = 0;
        g_BudgetSteps = -1;
        g_StopReason = nullptr;
        lua_sethook(m_State, nullptr, 0, 0);
    }

private:
    lua_State* m_State;
};

// ---------------------------------------------------------------------------
// Log functions seen by scripts

const char* ErrorText(lua_State* L, int index) {
    const char* text = lua_tostring(L, index);
    return text ? text : "(error object is not a string)";
}

int LuaAlert(lua_State* L) {
    LogWarning("cScript", "%s\n", ErrorText(L, 1));
    return 0;
}

// Script text is never a format: "%n" in it must not reach printf.
int LuaPrint(lua_State* L) {
    LogPrint("%s", luaL_checkstring(L, 1));
    return 0;
}

// Hands an error message to the script-visible _ALERT, so that a script may
// redirect it; the log gets it directly when _ALERT is missing or fails.
void Alert(lua_State* L, const char* message) {
    lua_getglobal(L, "_ALERT");
    if (lua_isfunction(L, -1)) {
        lua_pushstring(L, message);
        if (lua_pcall(L, 1, 0, 0) == LUA_OK) return;
    }
    lua_pop(L, 1);
    LogWarning("cScript", "%s\n", message);
}

// ---------------------------------------------------------------------------
// State set-up

void PushHostPath(lua_State* L, const char* path) {
    const std::string host = ToHostPath(path);
    lua_pushlstring(L, host.data(), host.size());
}

// Scripts are handed engine paths ("/:\home\...\settings.lua"); the wrapped
// library function gets the host path in their place.
int HostPathCall(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING) {
        PushHostPath(L, lua_tostring(L, 1));
        lua_replace(L, 1);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Replaces the function at the top of the stack by its path-converting
// wrapper, keeping the original as the wrapper's upvalue.
void WrapTopFunction(lua_State* L) {
    lua_pushcclosure(L, HostPathCall, 1);
}

void WrapGlobal(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    WrapTopFunction(L);
    lua_setglobal(L, name);
}

void WrapField(lua_State* L, const char* table, const char* name) {
    lua_getglobal(L, table);
    lua_getfield(L, -1, name);
    WrapTopFunction(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void WrapPathFunctions(lua_State* L) {
    WrapGlobal(L, "dofile");
    WrapGlobal(L, "loadfile");
    for (const char* name : {"open", "lines", "input", "output"}) WrapField(L, "io", name);
}

void OpenLibraries(lua_State* L) {
    OpenSandboxLibraries(L);
    WrapPathFunctions(L);
}

void DefineGlobals(lua_State* L) {
    lua_register(L, "_ALERT", LuaAlert);
    lua_register(L, "_ERROR", LuaAlert);
    lua_register(L, "_VOK_PRINT", LuaPrint);
}

bool SetUpState(lua_State* L) {
    OpenLibraries(L);
    DefineGlobals(L);
    try {
        luabind::open(L);
    } catch (...) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Class registry

std::string StripKeyword(std::string name) {
    for (const char* keyword : {"class ", "struct "}) {
        const std::string k(keyword);
        if (name.compare(0, k.size(), k) == 0) name.erase(0, k.size());
    }
    return name;
}

class_rep* FindClass(const class_registry& registry, const char* nativeType) {
    for (const auto& entry : registry.get_classes())
        if (entry.second && StripKeyword(entry.first.name()) == nativeType) return entry.second;
    return nullptr;
}

// The holder of a published object: a pointer the script side borrows and
// never deletes.
class cBorrowedHolder : public luabind::detail::instance_holder {
public:
    cBorrowedHolder(void* pointer, class_id id) : instance_holder(false), m_Pointer(pointer), m_Class(id) {}

    std::pair<void*, int> get(const luabind::detail::cast_graph& casts, class_id target) const override {
        return casts.cast(m_Pointer, m_Class, target, m_Class, m_Pointer);
    }
    void release() override {}

private:
    void* m_Pointer;
    class_id m_Class;
};

void PushBorrowed(lua_State* L, class_rep* cls, void* pointer) {
    if (!pointer) {
        lua_pushnil(L);
        return;
    }
    const class_id id = luabind::detail::allocate_class_id(cls->type());
    object_rep* instance = luabind::detail::push_new_instance(L, cls);
    void* storage = instance->allocate(sizeof(cBorrowedHolder));
    instance->set_instance(new (storage) cBorrowedHolder(pointer, id));
}

// The garbage collector entry of luabind's instances, shared by all bound
// classes. Upvalue 1 is luabind's own entry, upvalue 2 the set of classes
// whose objects native code owns: such an instance gives up ownership before
// luabind's entry destroys it.
int KeepInstanceGc(lua_State* L) {
    if (object_rep* instance = luabind::detail::get_instance(L, 1)) {
        lua_pushlightuserdata(L, instance->crep());
        lua_rawget(L, lua_upvalueindex(2));
        const bool kept = lua_toboolean(L, -1);
        lua_pop(L, 1);
        if (kept) {
            try {
                instance->release();
            } catch (...) {
                // Holders of plain pointers own nothing and refuse to release.
            }
        }
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_call(L, 1, 0);
    return 0;
}

// Pushes the set of kept classes, installing KeepInstanceGc in the instance
// metatable at the top of the stack on first use.
void PushKeptClasses(lua_State* L) {
    lua_getfield(L, -1, "__gc");
    if (lua_tocfunction(L, -1) == KeepInstanceGc) {
        lua_getupvalue(L, -1, 2);
        lua_remove(L, -2);
        return;
    }
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_insert(L, -3);
    lua_pushcclosure(L, KeepInstanceGc, 2);
    lua_setfield(L, -3, "__gc");
}

void KeepInstances(lua_State* L, const class_rep* cls) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable_ref());
    PushKeptClasses(L);
    lua_pushlightuserdata(L, const_cast<class_rep*>(cls));
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

}  // namespace

// ---------------------------------------------------------------------------

std::string NativeTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = demangled ? demangled : type.name();
    std::free(demangled);
    return StripKeyword(name);
}

bool CreateScript() {
    if (g_Script) {
        LogWarning("CreateScript", "Script system already exists\n");
        return false;
    }
    lua_State* L = luaL_newstate();
    if (!L || !SetUpState(L)) {
        if (L) lua_close(L);
        LogWarning("CreateScript", "Init\n");
        return false;
    }
    g_Script = new cScript(L);
    LogText("cScript", "CreateScript: Ok\n");
    return true;
}

bool DestroyScript() {
    if (!g_Script) {
        LogWarning("DestroyScript", "Script system does not exist\n");
        return false;
    }
    delete g_Script;
    g_Script = nullptr;
    LogText("DestroyScript", "Ok\n");
    return true;
}

cScript* GetScript() {
    return g_Script;
}

cScript::~cScript() {
    lua_close(m_State);
}

bool cScript::RunChunk(const std::string& text, const char* chunkName) {
    lua_State* L = m_State;
    cScriptRun run(L);
    const int top = lua_gettop(L);
    int status = luaL_loadbuffer(L, text.data(), text.size(), chunkName);
    if (status == LUA_OK) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status != LUA_OK) Alert(L, ErrorText(L, -1));
    lua_settop(L, top);
    return status == LUA_OK;
}

bool cScript::LoadFile(const std::string& filename) {
    std::string text;
    if (LoadText(filename, &text) != 0 || text.empty()) return false;
    if (RunChunk(text, ("@" + filename).c_str())) return true;
    LogWarning("cScript", "LoadFile: error in file %s\n", filename.c_str());
    return false;
}

bool cScript::LoadUserFile(const std::string& filename) {
    std::string text;
    if (LoadText(filename, &text) != 0 || text.empty()) return false;
    cScriptRun run(m_State);
    if (g_Depth == 1) {
        g_BudgetSteps = kUserBudgetSteps;
        lua_sethook(m_State, StopHook, LUA_MASKCOUNT, kHookStep);
    }
    if (RunChunk(text, ("@" + filename).c_str())) return true;
    LogWarning("cScript", "LoadFile: error in file %s\n", filename.c_str());
    return false;
}

void InterruptScripts() {
    // lua_sethook may be called from a signal handler.
    if (lua_State* L = g_RunningState) {
        g_Interrupt = 1;
        lua_sethook(L, StopHook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT, 1);
    }
}

bool cScript::RunString(const std::string& text) {
    return RunChunk(text, text.c_str());
}

bool cScript::RegisterVar(const char* className, const char* name, void* pointer) {
    class_registry* registry = class_registry::get_registry(m_State);
    if (!registry) {
        LogWarning("cScript", "RegisterVar: class_registry::get_registry: %s\n", className);
        return false;
    }
    class_rep* cls = FindClass(*registry, className);
    if (!cls) {
        LogWarning("cScript", "RegisterVar: registry->find_class(...): %s\n", className);
        return false;
    }
    PushBorrowed(m_State, cls, pointer);
    lua_setglobal(m_State, name);
    return true;
}

bool cScript::push_pointer(void* pointer, const char* nativeType) {
    class_registry* registry = class_registry::get_registry(m_State);
    if (!registry) {
        LogWarning("push_pointer", "class_registry::get_registry\n");
        lua_pushnil(m_State);
        return false;
    }
    class_rep* cls = FindClass(*registry, nativeType);
    if (!cls) {
        lua_pushnil(m_State);
        return false;
    }
    PushBorrowed(m_State, cls, pointer);
    return true;
}

void cScript::PushFunction(const char* name) {
    lua_getglobal(m_State, name);
}

void cScript::PushString(const char* text) {
    lua_pushstring(m_State, text);
}

bool cScript::Call(int args) {
    cScriptRun run(m_State);
    return lua_pcall(m_State, args, 1, 0) == LUA_OK;
}

int cScript::CallNumber(int args) {
    const bool ok = Call(args);
    int isNumber = 0;
    const double number = ok ? lua_tonumberx(m_State, -1, &isNumber) : 0.0;
    int result = 0;
    // Out-of-range doubles are clamped: converting them to int is undefined.
    if (isNumber) result = number >= INT_MAX ? INT_MAX : number <= INT_MIN ? INT_MIN : static_cast<int>(number);
    Pop();
    return result;
}

std::string cScript::CallString(int args) {
    const bool ok = Call(args);
    std::string result;
    if (ok && lua_type(m_State, -1) == LUA_TSTRING) {
        size_t size = 0;
        const char* text = lua_tolstring(m_State, -1, &size);
        result.assign(text, size);
    }
    Pop();
    return result;
}

void cScript::Pop(int count) {
    lua_pop(m_State, count);
}

bool cScript::undelete_class_rep(const char* nativeType) {
    class_registry* registry = class_registry::get_registry(m_State);
    if (!registry) {
        LogWarning("undelete_class_rep", "class_registry::get_registry\n");
        return false;
    }
    const class_rep* cls = FindClass(*registry, nativeType);
    if (!cls) {
        LogWarning("undelete_class_rep", "registry->find_class_exact(...)\n");
        return false;
    }
    KeepInstances(m_State, cls);
    return true;
}

}  // namespace vok
