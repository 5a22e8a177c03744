// The Lua libraries a game script may use, shared by the script host and the
// data checker (which runs the game's scripts against stand-ins): base,
// coroutine, math, io, string and table. Nothing that loads modules (require,
// package, module) is reachable, the debug and os libraries are not opened,
// and io.popen fails: scripts are data, they do not start processes. The
// host adds its own path handling on top.
//
//   lua_State* L = luaL_newstate();
//   vok::OpenSandboxLibraries(L);
//
// Header only, on the Lua library alone, so that tools use it without the
// engine.
#pragma once

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace vok {
namespace sandbox {

inline void OpenLibrary(lua_State* L, const char* name, lua_CFunction open) {
    luaL_requiref(L, name, open, 1);
    lua_pop(L, 1);
}

inline int NoPopen(lua_State* L) { return luaL_error(L, "'popen' not supported"); }

}  // namespace sandbox

inline void OpenSandboxLibraries(lua_State* L) {
    sandbox::OpenLibrary(L, "_G", luaopen_base);
    sandbox::OpenLibrary(L, LUA_COLIBNAME, luaopen_coroutine);
    sandbox::OpenLibrary(L, LUA_MATHLIBNAME, luaopen_math);
    sandbox::OpenLibrary(L, LUA_IOLIBNAME, luaopen_io);
    sandbox::OpenLibrary(L, LUA_STRLIBNAME, luaopen_string);
    sandbox::OpenLibrary(L, LUA_TABLIBNAME, luaopen_table);
    for (const char* name : {"require", "package", "module"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_getglobal(L, "io");
    lua_pushcfunction(L, sandbox::NoPopen);
    lua_setfield(L, -2, "popen");
    lua_pop(L, 1);
}

}  // namespace vok
