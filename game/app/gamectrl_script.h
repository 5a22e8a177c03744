// The game's controls by their class names for screen scripts: the lit
// buttons, sliders and check boxes, the picture and bonus lists, the
// extra-life effect, the link, the animated and the turning picture, each
// made by calling its class name with a window and a name like the
// engine's controls; and luaToImageCtrl, which lets a script use the
// picture operations on a control it found by id. Registered once, after
// the engine's names, while the application registers its own.
#pragma once

struct lua_State;

void BindGameControlScriptNames(lua_State* L);
