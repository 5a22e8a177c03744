// The pieces of the engine's script names that the public calls of bind.h
// put together; each lives in the file of its subject.
#pragma once

struct lua_State;

namespace vok {

class cCtrl;
class cWindow;

// files.cpp: cFileSystem, cFile and filename.
void BindFileScriptNames(lua_State* L);
// sound.cpp: cSoundManager, GetSound, luaSaveWAV and sound.
void BindSoundScriptNames(lua_State* L);
// controls.cpp: cCtrl and the standard controls, each class name callable
// as cName(window, name).
void BindControlScriptNames(lua_State* L);
// controls.cpp: a control that a script made without a window joins this
// one, which takes it over; its new id, or 0 (with a warning) for a control
// that already has a window or for none.
unsigned AddLooseControl(cWindow& window, cCtrl* control);
// controls.cpp: frees the controls that scripts made without a window.
void ReleaseLooseControls();

}  // namespace vok
