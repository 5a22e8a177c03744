/*
 * Exposes the scene camera and the result constants to Lua scripts through luabind. Free functions
 * that take the camera by reference are bound as cCamera methods, with the camera as self. An
 * empty struct carries the cResult enum values.
 */
#include "game/app/script_scene.h"

#include <cmath>

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include "engine/render/scene.h"

namespace {

// What scripts' own functions return.
struct sScriptResult {};
enum eScriptResult : int {
    e_ResultOk = 0,
    e_ResultStop = 1,
    e_ResultFileNotFound = 2,
    e_ResultInternalError = 3
};

void LookAt(vok::cCamera& camera, const vec3& eye, const vec3& target, const vec3& up) {
    camera.Set(eye, target, up);
}

void Perspective(vok::cCamera& camera, float fov) {
    // A field of view outside the open range from 0 to kPi is ignored, and the old one stays.
    if (fov > 0 && fov < vok::kPi) camera.m_Fov = fov;
}

// Turns the view about the camera's up axis by `angle` radians.
void Rotate(vok::cCamera& camera, float angle) {
    const vec3 d = camera.m_Direction;
    // An angle of 0 leaves the direction unchanged, and pi/2 turns it to up × direction. The
    // position and the up vector are kept.
    const vec3 turned = d * std::cos(angle) + Cross(camera.m_Up, d) * std::sin(angle);
    camera.Set(camera.m_Position, camera.m_Position + turned, camera.m_Up);
}

void Move(vok::cCamera& camera, const vec3& offset) { camera.Move(offset); }

}  // namespace

// Registers both classes in L's global module; call it once for each Lua state before scripts use
// them.
void RegisterSceneScriptNames(lua_State* L) {
    using namespace luabind;
    // clang-format off
    module(L)
    [
        class_<vok::cCamera>("cCamera")
            .def("LookAt", &LookAt)
            .def("Perspective", &Perspective)
            .def("Rotate", &Rotate)
            .def("Move", &Move),
        class_<sScriptResult>("cResult")
            .enum_("result")
            [
                value("Ok", e_ResultOk),
                value("Stop", e_ResultStop),
                value("FileNotFound", e_ResultFileNotFound),
                value("InternalError", e_ResultInternalError)
            ]
    ];
    // clang-format on
}
