// The engine's script names: the classes, functions, constants and globals
// of the engine as Lua scripts see them, bound with luabind. The names sit
// here, above the libraries they reach (files, sound, render, GUI) and the
// script host, so that none of those libraries has to know luabind. The
// application frame sits above this library: what only it can do (the
// system report, screenshots, the display, the cGame class itself) comes in
// through sEngineScriptHooks and the template of game_names.h.
//
// One file per subject: engine_names.cpp (free functions, the script host,
// strlist, cLocale), files.cpp, sound.cpp, gui.cpp (manager, windows, window
// functions, cursor, alignment), controls.cpp (the control classes), fonts.cpp,
// animations.cpp. Each Bind... call binds its names once on the host's state;
// binding again replaces them.
//
//   BindFontScriptNames();                                   // after CreateScript, CreateFontManager
//   BindEngineScriptNames(hooks);                            // engine construction, last service
//   BindGuiScriptNames();
//   BindGameScriptNames<cGame>(GetScript()->GetState());     // game_names.h
//   ...
//   ReleaseGuiScriptObjects();                               // before DestroyScript
//   RegisterAnimationScriptNames(GetScript()->GetState());   // before the model scripts run
//
// Everything that a script hands in is checked before it is used: window
// and control ids out of range give nil (or control 0), messages to them are
// dropped; wrong argument types are script errors, which the host logs.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct lua_State;

namespace vok {

// The base that data managers show to scripts; the game binds its own data
// manager's members on a class derived from it.
class cDataManager {
public:
    virtual ~cDataManager() = default;
};

// What the application frame does for the engine's free functions. An
// empty hook makes its function do nothing (and still answer true).
struct sEngineScriptHooks {
    std::function<void(const std::string& sections)> info;  // system report
    std::function<void()> shot;                             // screenshot
    std::function<void(bool windowed, int width, int height, int bits)> display;
};

// cFont(name) with SetWidth and GetWidth, cFontManager with Find, Count,
// Default and GetAt, and GetFonts() (the manager, nil without one) on the
// script host's state. The font manager owns every font, also those that
// scripts construct. False without a script host.
bool BindFontScriptNames();

// "cAnimations(name, reserved)" for the model scripts, with AddNode,
// AddSurface and AddBound; the animation manager owns every set. False
// without a state.
bool RegisterAnimationScriptNames(lua_State* L);

// dump_vok15, info, GetScript, GetSound, luaSaveWAV, shot, display, sound;
// the classes cScript, cSoundManager, cFileSystem, cFile, filename, strlist,
// cDataManager, cLocale, cAlign, vec2 and vec3. False without a script host.
bool BindEngineScriptNames(const sEngineScriptHooks& hooks);

// cGUI (with AddWindow for windows whose function a script wrote), cWindow,
// cWindowFunction (scripts may derive from it), cCursor, cCtrl and the
// control classes, each made by cName(window, name). False without a
// script host.
bool BindGuiScriptNames();

// Script-written window functions leave their windows (which get a plain
// one) and controls that scripts made without a window are freed. Call
// while the script host still exists, before it goes.
void ReleaseGuiScriptObjects();

// A number from a script as an int: truncated toward zero, saturated at the
// int range, 0 for NaN.
int ScriptInt(double value);
// A number from a script as an index below `count`: false when it is not a
// number in [0, count).
bool ScriptIndex(double value, size_t count, unsigned* index);

}  // namespace vok
