// The script class cGame (the global theEngine): the application object as
// scripts see it. The application frame sits above this library, so the
// class is bound by a template that the frame instantiates with its own
// type:
//
//   BindGameScriptNames<vok::cGame>(GetScript()->GetState());
//   GetScript()->RegisterVar("theEngine", g_Game);
//
// Game must offer SetWindowTitle, Exit, EnableConsole, GetGamma, SetGamma,
// SetLocale, GetClientSize(int*, int*), IsWindowed, PauseWidget and
// SetFocusWidget. GetClientSize answers two results; the enumeration of the
// path macros comes with the class.
#pragma once

#include <luabind/luabind.hpp>
#include <luabind/out_value_policy.hpp>
#include <string>

#include "engine/bind/bind.h"

struct lua_State;

namespace vok {

namespace bind_detail {

template <class Game>
void GetClientSize(const Game& game, int* width, int* height) {
    *width = *height = 0;
    game.GetClientSize(width, height);
}

template <class Game>
void Exit(Game& game, double code) {
    game.Exit(ScriptInt(code));
}

}  // namespace bind_detail

template <class Game>
void BindGameScriptNames(lua_State* L) {
    using namespace luabind;
    // clang-format off
    module(L)
    [
        class_<Game>("cGame")
            .enum_("ePath")
            [
                value("e_ExePath", 0), value("e_StaticPath", 1), value("e_AppPath", 2), value("e_UserPath", 3)
            ]
            .def("SetWindowTitle", &Game::SetWindowTitle)
            .def("Exit", &bind_detail::Exit<Game>)
            .def("EnableConsole", &Game::EnableConsole)
            .def("GetGamma", &Game::GetGamma)
            .def("SetGamma", &Game::SetGamma)
            .def("SetLocale", &Game::SetLocale)
            .def("GetClientSize", &bind_detail::GetClientSize<Game>, pure_out_value(_2) + pure_out_value(_3))
            .def("IsWindowed", &Game::IsWindowed)
            .def("PauseWidget", &Game::PauseWidget)
            .def("SetFocusWidget", &Game::SetFocusWidget)
    ];
    // clang-format on
}

}  // namespace vok
