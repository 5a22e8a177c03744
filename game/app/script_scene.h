// The scene camera and the result constants for the game's scripts:
// cCamera (LookAt, Perspective, Rotate, Move) and cResult (Ok, Stop,
// FileNotFound, InternalError, for scripts' own use).
#pragma once

struct lua_State;

void RegisterSceneScriptNames(lua_State* L);
