// The four path macros of the engine, in host form (as the operating system
// spells them, e.g. "/home/Alice/.local/share/tavrel/kolbax2"). The
// application object fills them once at start-up; the file layer expands
// "{ExePath}", "{StaticPath}", "{AppPath}" and "{UserPath}" with them.
#pragma once

#include <string>

namespace vok {

enum ePathMacro { e_ExePath = 0, e_StaticPath = 1, e_AppPath = 2, e_UserPath = 3 };

extern std::string g_ExePath;     // folder of the program, no trailing separator
extern std::string g_StaticPath;  // read-only game data; "data" (current folder) until filled
extern std::string g_AppPath;     // per-user state: settings, profiles, log, cache
extern std::string g_UserPath;    // the user's documents folder for the game

}  // namespace vok
