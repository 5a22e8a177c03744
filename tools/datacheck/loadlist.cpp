/*
 * Builds Lua interpreters that expose the game's script names as recording functions. Each
 * constructor checks its arguments against the accepted forms, appends an item or animation set to
 * the owning cGameScripts and returns a userdata handle whose metatable carries that class's
 * methods. The owner pointer sits in the registry so the C functions can reach it. Handles hold
 * indices into the owner's vectors, not pointers, so later push_backs leave them valid. Font
 * scripts run in a separate short-lived state that records into a caller's vector through a
 * file-level pointer set only during RunFontScript.
 */
#include "tools/datacheck/loadlist.h"

#include <lua.hpp>

#include "engine/script/sandbox.h"

namespace datacheck {
namespace {

// Every script object is a userdata holding this; its metatable (one per
// script class) carries the methods that class has in the game.
struct sHandle {
    // For cNode handles a is the set index and b the clip within that set; PushHandle leaves b at
    // 0 for other classes.
    size_t a = 0, b = 0;  // item index; or set index; or set and clip index
};

// Registry key under which the constructor stores its own address as light userdata.
const char* const kOwnerKey = "datacheck.owner";

// The pointer is read back on each call; it refers to the cGameScripts whose state is running.
cGameScripts& Owner(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kOwnerKey);
    auto* owner = static_cast<cGameScripts*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *owner;
}

// The new userdata stays on the stack as the return value; luaL_setmetatable attaches the
// metatable DefineClass registered under className, so its methods resolve through __index.
void PushHandle(lua_State* L, const char* className, size_t a, size_t b = 0) {
    auto* h = static_cast<sHandle*>(lua_newuserdata(L, sizeof(sHandle)));
    h->a = a;
    h->b = b;
    luaL_setmetatable(L, className);
}

// The game's binding matches arguments by type and count, as here: a call
// that fits no form of the constructor is an error in the script.
bool Fits(lua_State* L, const std::vector<int>& types) {
    // Argument counts must match exactly, so cLoadSound("a.wav", true, 1) fits no form.
    if (lua_gettop(L) != static_cast<int>(types.size())) return false;
    for (size_t i = 0; i < types.size(); ++i)
        if (lua_type(L, static_cast<int>(i) + 1) != types[i]) return false;
    return true;
}

// luaL_error raises a Lua error and does not return normally; the int return lets callers write
// return NoOverload(...).
int NoOverload(lua_State* L, const char* name, const char* forms) {
    return luaL_error(L, "%s: no form takes these arguments (expects %s)", name, forms);
}

int SetParameters(lua_State* L) {
    // Any userdata passes this test; the method is reachable only through the cLoadTexture,
    // cLoadMesh and cLoadSound metatables.
    auto* h = static_cast<sHandle*>(lua_touserdata(L, 1));
    if (!h || lua_gettop(L) != 2 || lua_type(L, 2) != LUA_TNUMBER)
        return luaL_error(L, "SetParameters: expects item:SetParameters(number)");
    auto& items = Owner(L).MutableItems();
    // An index past the end leaves the items unchanged.
    if (h->a < items.size()) items[h->a].parameters = static_cast<int>(lua_tointeger(L, 2));
    return 0;
}

// Appends the item and returns a handle to its index, the new last one; music stays empty except
// for the five-argument cLoadMusic.
int AddItem(lua_State* L, const char* kind, const char* className, const std::string& path,
            const std::string& music = "") {
    auto& items = Owner(L).MutableItems();
    sLoadItem item;
    item.kind = kind;
    item.path = path;
    item.music = music;
    items.push_back(item);
    PushHandle(L, className, items.size() - 1);
    return 1;
}

// Constructors that take one path; upvalues: the item kind, the class name.
int OnePath(lua_State* L) {
    // The upvalues were bound by RegisterOnePath.
    const char* kind = lua_tostring(L, lua_upvalueindex(1));
    const char* className = lua_tostring(L, lua_upvalueindex(2));
    if (!Fits(L, {LUA_TSTRING})) return NoOverload(L, className, "(path)");
    return AddItem(L, kind, className, lua_tostring(L, 1));
}

void RegisterOnePath(lua_State* L, const char* kind, const char* className) {
    lua_pushstring(L, kind);
    lua_pushstring(L, className);
    // One C function serves five constructors; each closure carries its own kind and class name.
    lua_pushcclosure(L, OnePath, 2);
    lua_setglobal(L, className);
}

int LoadSound(lua_State* L) {
    // The boolean must be present but is not recorded.
    if (!Fits(L, {LUA_TSTRING, LUA_TBOOLEAN})) return NoOverload(L, "cLoadSound", "(path, bool)");
    return AddItem(L, "sound", "cLoadSound", lua_tostring(L, 1));
}

int LoadMusic(lua_State* L) {
    // The two-argument form records its path; in the five-argument form the first string is the
    // entry name, so cLoadMusic("theme", "m.ogg", 0, 1, true) records path m.ogg with music theme.
    if (Fits(L, {LUA_TSTRING, LUA_TBOOLEAN})) return AddItem(L, "music", "cLoadMusic", lua_tostring(L, 1));
    if (Fits(L, {LUA_TSTRING, LUA_TSTRING, LUA_TNUMBER, LUA_TNUMBER, LUA_TBOOLEAN}))
        return AddItem(L, "music", "cLoadMusic", lua_tostring(L, 2), lua_tostring(L, 1));
    return NoOverload(L, "cLoadMusic", "(path, bool) or (name, path, int, int, bool)");
}

// cAnimations(name, reserved) -> set; set:AddNode(clip, frames) -> clip;
// clip:AddSurface(surface, start) -> clip; clip:AddBound(bound, start) -> clip.
int Animations(lua_State* L) {
    if (!Fits(L, {LUA_TSTRING, LUA_TBOOLEAN})) return NoOverload(L, "cAnimations", "(name, bool)");
    auto& sets = Owner(L).MutableSets();
    // Sets with a repeated name are all kept here; Sets() keeps the first.
    sets.push_back({lua_tostring(L, 1), {}});
    PushHandle(L, "cAnimations", sets.size() - 1);
    return 1;
}

int AddNode(lua_State* L) {
    // luaL_checkudata raises unless self carries the cAnimations metatable.
    auto* h = static_cast<sHandle*>(luaL_checkudata(L, 1, "cAnimations"));
    if (lua_gettop(L) != 3 || lua_type(L, 2) != LUA_TSTRING || lua_type(L, 3) != LUA_TNUMBER)
        return luaL_error(L, "AddNode: expects set:AddNode(clip name, frame count)");
    // The frame count is type-checked but not stored.
    auto& clips = Owner(L).MutableSets()[h->a].clips;
    clips.push_back({lua_tostring(L, 2), {}, {}});
    PushHandle(L, "cNode", h->a, clips.size() - 1);
    return 1;
}

// Shared by AddSurface and AddBound; bound picks the target list and the wording of the error.
int AddPart(lua_State* L, bool bound) {
    auto* h = static_cast<sHandle*>(luaL_checkudata(L, 1, "cNode"));
    if (lua_gettop(L) != 3 || lua_type(L, 2) != LUA_TSTRING || lua_type(L, 3) != LUA_TNUMBER)
        return luaL_error(L, "%s: expects clip:%s(name, start frame)", bound ? "AddBound" : "AddSurface",
                          bound ? "AddBound" : "AddSurface");
    sClip& clip = Owner(L).MutableSets()[h->a].clips[h->b];
    (bound ? clip.bounds : clip.surfaces).push_back(lua_tostring(L, 2));
    // Dropping the name and start leaves self as the result, so clip:AddSurface("a",
    // 0):AddBound("b", 0) chains.
    lua_settop(L, 1);  // returns the clip for chaining
    return 1;
}

int AddSurface(lua_State* L) { return AddPart(L, false); }
int AddBound(lua_State* L) { return AddPart(L, true); }

// The metatable's __index is a method table; with null methods it is empty, so any method lookup
// on that class yields nil.
void DefineClass(lua_State* L, const char* name, const luaL_Reg* methods) {
    luaL_newmetatable(L, name);
    lua_newtable(L);
    if (methods) luaL_setfuncs(L, methods, 0);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}

}  // namespace

// Order matters: the owner goes into the registry and all metatables exist before any constructor
// can run and call PushHandle.
cGameScripts::cGameScripts() : m_L(luaL_newstate()) {
    lua_State* L = m_L;
    // The libraries the game's script host opens, and nothing else.
    vok::OpenSandboxLibraries(L);
    lua_pushlightuserdata(L, this);
    lua_setfield(L, LUA_REGISTRYINDEX, kOwnerKey);

    const luaL_Reg withParameters[] = {{"SetParameters", SetParameters}, {nullptr, nullptr}};
    const luaL_Reg set[] = {{"AddNode", AddNode}, {nullptr, nullptr}};
    const luaL_Reg clip[] = {{"AddSurface", AddSurface}, {"AddBound", AddBound}, {nullptr, nullptr}};
    // Only these three classes get SetParameters.
    for (const char* c : {"cLoadTexture", "cLoadMesh", "cLoadSound"}) DefineClass(L, c, withParameters);
    for (const char* c : {"cLoadScene", "cLoadMusic", "cLoadBrickMesh", "cLoadBrickMaterial"})
        DefineClass(L, c, nullptr);
    DefineClass(L, "cAnimations", set);
    DefineClass(L, "cNode", clip);

    RegisterOnePath(L, "texture", "cLoadTexture");
    RegisterOnePath(L, "scene", "cLoadScene");
    RegisterOnePath(L, "mesh", "cLoadMesh");
    RegisterOnePath(L, "brickmesh", "cLoadBrickMesh");
    RegisterOnePath(L, "brickmaterial", "cLoadBrickMaterial");
    lua_register(L, "cLoadSound", LoadSound);
    lua_register(L, "cLoadMusic", LoadMusic);
    lua_register(L, "cAnimations", Animations);
}

cGameScripts::~cGameScripts() { lua_close(m_L); }

bool cGameScripts::Run(const std::string& file, std::string& error) {
    // luaL_dofile loads and runs the file; on failure it leaves one error value on the stack.
    if (luaL_dofile(m_L, file.c_str()) == LUA_OK) return true;
    // A non-string error value makes lua_tostring null, hence the fallback text; the pop keeps the
    // stack balanced for the next Run.
    error = lua_tostring(m_L, -1) ? lua_tostring(m_L, -1) : "unknown Lua error";
    lua_pop(m_L, 1);
    return false;
}

std::map<std::string, std::vector<sClip>> cGameScripts::Sets() const {
    std::map<std::string, std::vector<sClip>> sets;
    // emplace does not overwrite, so of two sets named "door" the earlier one's clips are kept.
    for (const sSet& s : m_AllSets) sets.emplace(s.name, s.clips);
    return sets;
}

namespace {

// Points at the caller's vector only while RunFontScript runs; null otherwise.
std::vector<std::string>* g_Fonts = nullptr;

int Font(lua_State* L) {
    if (lua_gettop(L) != 1 || lua_type(L, 1) != LUA_TSTRING) return NoOverload(L, "cFont", "(name)");
    g_Fonts->push_back(lua_tostring(L, 1));
    auto* h = static_cast<sHandle*>(lua_newuserdata(L, sizeof(sHandle)));
    h->a = g_Fonts->size() - 1;
    luaL_setmetatable(L, "cFont");
    return 1;
}

int SetWidth(lua_State* L) {
    luaL_checkudata(L, 1, "cFont");
    if (lua_gettop(L) != 3 || lua_type(L, 2) != LUA_TNUMBER || lua_type(L, 3) != LUA_TNUMBER)
        return luaL_error(L, "SetWidth: expects font:SetWidth(code, factor)");
    const lua_Number code = lua_tonumber(L, 2), factor = lua_tonumber(L, 3);
    // Codes must be whole numbers 0..255, so 65.5 fails; the negated range test below also rejects
    // NaN factors. Valid calls record nothing.
    if (code < 0 || code > 255 || code != static_cast<lua_Number>(static_cast<int>(code)))
        return luaL_error(L, "SetWidth: character code %f is not 0..255", code);
    if (!(factor >= 0 && factor <= 4)) return luaL_error(L, "SetWidth: width factor %f out of range", factor);
    return 0;
}

int GetWidth(lua_State* L) {
    luaL_checkudata(L, 1, "cFont");
    // Reports 1 for every code.
    lua_pushnumber(L, 1);
    return 1;
}

int Fonts(lua_State* L) {
    // The one-byte userdata holds no data; only its metatable matters.
    lua_newuserdata(L, 1);
    luaL_setmetatable(L, "cFontManager");
    return 1;
}

int FontCount(lua_State* L) {
    // The count includes entry 0, so two named fonts give 3.
    lua_pushinteger(L, static_cast<lua_Integer>(g_Fonts->size()) + 1);  // entry 0 is "unnamed"
    return 1;
}

int FontFind(lua_State* L) {
    // Called as manager:Find(name), so the name is argument 2.
    const std::string name = luaL_checkstring(L, 2);
    for (size_t i = 0; i < g_Fonts->size(); ++i)
        if ((*g_Fonts)[i] == name) {
            // Names are numbered from 1 and an unknown name gives 0: with fonts a and b, Find("b")
            // returns 2.
            lua_pushinteger(L, static_cast<lua_Integer>(i) + 1);
            return 1;
        }
    lua_pushinteger(L, 0);
    return 1;
}

}  // namespace

bool RunFontScript(const std::string& file, std::vector<std::string>& fonts, std::string& error) {
    // A fresh state for each call, closed before returning, after which g_Fonts is cleared.
    lua_State* L = luaL_newstate();
    // The libraries the game's script host opens, and nothing else.
    vok::OpenSandboxLibraries(L);
    g_Fonts = &fonts;
    const luaL_Reg font[] = {{"SetWidth", SetWidth}, {"GetWidth", GetWidth}, {nullptr, nullptr}};
    const luaL_Reg manager[] = {{"Count", FontCount}, {"Find", FontFind}, {nullptr, nullptr}};
    DefineClass(L, "cFont", font);
    DefineClass(L, "cFontManager", manager);
    lua_register(L, "cFont", Font);
    lua_register(L, "GetFonts", Fonts);
    const bool ok = luaL_dofile(L, file.c_str()) == LUA_OK;
    // The message is copied before lua_close frees the state that holds it.
    if (!ok) error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown Lua error";
    lua_close(L);
    g_Fonts = nullptr;
    return ok;
}

}  // namespace datacheck
