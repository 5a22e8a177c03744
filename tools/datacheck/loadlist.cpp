#include "tools/datacheck/loadlist.h"

#include <lua.hpp>

namespace datacheck {
namespace {

std::vector<sLoadItem>* g_Items = nullptr;

int SetParameters(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_getfield(L, 1, "index");
    const lua_Integer i = lua_tointeger(L, -1);
    if (i >= 0 && i < static_cast<lua_Integer>(g_Items->size()))
        (*g_Items)[static_cast<size_t>(i)].parameters = static_cast<int>(luaL_checkinteger(L, 2));
    return 0;
}

// Every constructor records the item and returns an object with SetParameters.
int MakeItem(lua_State* L) {
    sLoadItem item;
    item.kind = lua_tostring(L, lua_upvalueindex(1));
    if (item.kind == "music" && lua_gettop(L) >= 5) {
        item.music = luaL_checkstring(L, 1);
        item.path = luaL_checkstring(L, 2);
    } else {
        item.path = luaL_checkstring(L, 1);
    }
    g_Items->push_back(item);
    lua_newtable(L);
    lua_pushinteger(L, static_cast<lua_Integer>(g_Items->size() - 1));
    lua_setfield(L, -2, "index");
    lua_pushcfunction(L, SetParameters);
    lua_setfield(L, -2, "SetParameters");
    return 1;
}

void Register(lua_State* L, const char* global, const char* kind) {
    lua_pushstring(L, kind);
    lua_pushcclosure(L, MakeItem, 1);
    lua_setglobal(L, global);
}

}  // namespace

bool RunLoadingScript(const std::string& file, std::vector<sLoadItem>& items, std::string& error) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    g_Items = &items;
    Register(L, "cLoadTexture", "texture");
    Register(L, "cLoadScene", "scene");
    Register(L, "cLoadSound", "sound");
    Register(L, "cLoadMusic", "music");
    Register(L, "cLoadMesh", "mesh");
    Register(L, "cLoadBrickMesh", "brickmesh");
    Register(L, "cLoadBrickMaterial", "brickmaterial");
    const bool ok = luaL_dofile(L, file.c_str()) == LUA_OK;
    if (!ok) error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown Lua error";
    lua_close(L);
    g_Items = nullptr;
    return ok;
}

}  // namespace datacheck
