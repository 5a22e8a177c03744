// How a control class becomes callable from scripts: cButtonSysCtrl(window,
// "btOk") makes the control in that window (which owns it) and hands the
// script a reference; the name may come first, and with nil or no window
// the control is kept here, owned, until a window takes it (AddControl) or
// the script host goes. The game registers its own controls the same way:
//
//   luabind::module(L, "kx_controls")[ControlFactory<cMyCtrl>("cMyCtrl")];
//   MakeControlsCallable(L, "kx_controls", {"cMyCtrl"});
//
// after registering the class cMyCtrl itself; the class name then stays the
// table of its constants and becomes callable. The factory table is removed.
#pragma once

#include <luabind/luabind.hpp>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/gui/window.h"

struct lua_State;

namespace vok {

// Keeps a control made without a window; returns it.
cCtrl* KeepLooseControl(std::unique_ptr<cCtrl> control);

template <class T>
T* MakeControlIn(cWindow* window, const std::string& name) {
    if (window) return window->Spawn<T>(name);
    auto control = std::make_unique<T>(name);
    T* raw = control.get();
    KeepLooseControl(std::move(control));
    return raw;
}
template <class T>
T* MakeControlNameFirst(const std::string& name, cWindow* window) {
    return MakeControlIn<T>(window, name);
}
template <class T>
T* MakeLooseControl(const std::string& name) {
    return MakeControlIn<T>(nullptr, name);
}

// The three ways to call the class name, as functions of one name.
template <class T>
luabind::scope ControlFactory(const char* name) {
    using luabind::def;
    return def(name, &MakeControlIn<T>), def(name, &MakeControlNameFirst<T>), def(name, &MakeLooseControl<T>);
}

// Each global class name becomes a table that reads through to the class
// and calls the factory of the same name from the global table `factories`,
// which is then removed.
void MakeControlsCallable(lua_State* L, const char* factories, std::initializer_list<const char*> names);

}  // namespace vok
