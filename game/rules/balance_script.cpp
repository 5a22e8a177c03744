// Script names of the balance records: the class cBalance with one property
// per tunable, the two number vectors, and the helpers with which the
// settings scripts list a class's properties and tell their types by name.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/luabind.hpp>

#include "engine/base/log.h"
#include "engine/script/script.h"
#include "game/rules/balance.h"
#include "game/rules/balance_script.h"

namespace {

// The sign is tested before the cast, so -1 is rejected rather than wrapping to a huge size_t; out
// of range reads give 0 instead of throwing into the script.
template <class T>
T VectorAt(const std::vector<T>& v, int index) {
    return (index >= 0 && static_cast<size_t>(index) < v.size()) ? v[index] : T(0);
}

template <class T>
void VectorSet(std::vector<T>& v, int index, T value) {
    // Never grows the vector; a script has to call resize first, and writes past the end are
    // dropped silently.
    if (index >= 0 && static_cast<size_t>(index) < v.size()) v[index] = value;
}

template <class T>
int VectorSize(const std::vector<T>& v) {
    return static_cast<int>(v.size());
}

template <class T>
void VectorResize(std::vector<T>& v, int count) {
    // A negative count is ignored; new elements are 0, and shrinking drops the tail.
    if (count >= 0) v.resize(count, T(0));
}

// luabind passes the bound vector as the first argument, so these free functions act as methods on
// the script object.
template <class T>
luabind::class_<std::vector<T>> NumberVector(const char* name) {
    return luabind::class_<std::vector<T>>(name)
        .def("at", &VectorAt<T>)
        .def("set", &VectorSet<T>)
        .def("size", &VectorSize<T>)
        .def("resize", &VectorResize<T>);
}

// arrNextRPG is a std::vector<int> property, so NumberVector<int> must be registered in the same
// module for scripts to index it. No constructor is defined, so scripts only reach records the
// game hands them.
luabind::class_<cBalance> BalanceClass() {
    luabind::class_<cBalance> c("cBalance");
    c.def_readwrite("arrNextRPG", &cBalance::arrNextRPG);
// The stringized macro name becomes the property name, so a new row in VOK_BALANCE_FIELDS is
// scriptable with no change here.
#define VOK_BALANCE_PROPERTY(type, name, easy, medium, hard, built) c.def_readwrite(#name, &cBalance::name);
    VOK_BALANCE_FIELDS(VOK_BALANCE_PROPERTY)
#undef VOK_BALANCE_PROPERTY
    return c;
}

bool HasPrefix(const std::string& name, const char* prefix) {
    // compare looks at most strlen(prefix) characters of name, so a shorter name such as "st"
    // against "str" is unequal and gives false.
    return name.compare(0, strlen(prefix), prefix) == 0;
}

const luabind::detail::class_rep* FindClass(const luabind::detail::class_registry& registry,
                                            const std::string& name) {
    // Linear scan by name; entries that are null or nameless are skipped, not matched.
    for (const auto& entry : registry.get_classes())
        if (entry.second && entry.second->name() && name == entry.second->name()) return entry.second;
    return nullptr;
}

// Properties are the closures of luabind's property accessor in the class
// table; methods and constants are left out.
std::vector<std::string> PropertyNames(lua_State* L, const luabind::detail::class_rep& crep) {
    std::vector<std::string> names;
    // Pushes the class table; the nil pushed next is the starting key that lua_next needs.
    crep.get_table(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        // The key's type is tested, so lua_tostring only ever sees string keys. Converting a
        // number key in place would break the lua_next walk.
        if (lua_type(L, -2) == LUA_TSTRING && lua_tocfunction(L, -1) == &luabind::detail::property_tag)
            names.push_back(lua_tostring(L, -2));
        // Pops only the value; the key must stay on the stack for the next lua_next call.
        lua_pop(L, 1);
    }
    // Pops the class table, leaving the stack as it was on entry.
    lua_pop(L, 1);
    // The order comes from the table's hash walk, so the names are sorted to make the listing
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

// Adapts the reference form the script binding uses to the pointer form of GetRegisteredMembers.
bool GetRegisteredMembersScript(const std::string& className, std::vector<std::string>& list) {
    return GetRegisteredMembers(className, &list);
}

}  // namespace

// Only the first letter counts, so "fMouseSpeed" is a float.
bool IsFloat(const std::string& name) { return !name.empty() && name[0] == 'f'; }

bool IsInt(const std::string& name) {
    // "ui" needs its own test because 'u' is neither 'i' nor 'n'; "iCheatMode" and "nLaser" match
    // by first letter.
    return !name.empty() && (name[0] == 'i' || name[0] == 'n' || HasPrefix(name, "ui"));
}

// "strLinkHiscores" is a string and, starting with 's', matches no other test.
bool IsString(const std::string& name) { return HasPrefix(name, "str"); }

bool IsArray(const std::string& name) { return HasPrefix(name, "arr"); }

bool GetRegisteredMembers(const std::string& className, std::vector<std::string>* list) {
    vok::cScript* script = vok::GetScript();
    // Each link, from script host to Lua state to class registry, may be missing; any gap ends in
    // the same warning.
    lua_State* L = script ? script->GetState() : nullptr;
    const luabind::detail::class_registry* registry =
        L ? luabind::detail::class_registry::get_registry(L) : nullptr;
    if (!registry) {
        LogWarning("GetRegisteredMembers", "class_registry::get_registry %s\n", className.c_str());
        return false;
    }
    const luabind::detail::class_rep* crep = FindClass(*registry, className);
    if (!crep) {
        LogWarning("GetRegisteredMembers", "registry->find_class(...) %s\n", className.c_str());
        return false;
    }
    // A null list returns false only after the class was found, and without a warning.
    if (!list) return false;
    for (std::string& name : PropertyNames(L, *crep)) list->push_back(std::move(name));
    return true;
}

bool RegisterBalanceScriptNames() {
    vok::cScript* script = vok::GetScript();
    // Without a script host nothing is registered; the module call puts every name into the global
    // namespace.
    if (!script) return false;
    using namespace luabind;
    // clang-format off
    module(script->GetState())
    [
        BalanceClass(),
        NumberVector<int>("std::vector<int>"),
        NumberVector<float>("std::vector<float>"),
        def("IsInt", &IsInt),
        def("IsFloat", &IsFloat),
        def("IsString", &IsString),
        def("IsArray", &IsArray),
        def("GetRegisteredMembers", &GetRegisteredMembersScript)
    ];
    // clang-format on
    return true;
}
