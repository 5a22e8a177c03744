// The engine's script names: the classes and functions of the render layer
// that Lua scripts call (fonts in "conf/sys_font.lua", animation sets in the
// model scripts). The names sit here, above the render layer and the script
// host, so that neither the render layer nor the game's own code has to
// know luabind. Each call binds its names once on a state; binding again
// replaces them.
//
//   BindFontScriptNames();                                   // after CreateScript, CreateFontManager
//   RegisterAnimationScriptNames(GetScript()->GetState());   // before the model scripts run
#pragma once

struct lua_State;

namespace vok {

// cFont(name) with SetWidth and GetWidth, cFontManager with Find, Count,
// Default and GetAt, and GetFonts() (the manager, nil without one) on the
// script host's state. The font manager owns every font, also those that
// scripts construct. False without a script host.
bool BindFontScriptNames();

// "cAnimations(name, reserved)" for the model scripts, with AddNode,
// AddSurface and AddBound; the animation manager owns every set. False
// without a state.
bool RegisterAnimationScriptNames(lua_State* L);

}  // namespace vok
