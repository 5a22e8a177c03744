/*
 * Puts the animation classes in front of the model scripts: cAnimationNode and cAnimationSet with
 * their methods, and a global function cAnimations(name, flag) that creates the set through
 * AddAnimations and hands the script a reference to it; the flag is ignored.
 */
#include <string>

#include <luabind/luabind.hpp>

#include "engine/bind/bind.h"
#include "engine/render/animations.h"

namespace vok {

namespace {

// Script-side construction: the manager owns the set, the script only
// holds it.
cAnimations* NewAnimations(const std::string& name, bool) { return AddAnimations(name); }

}  // namespace

bool RegisterAnimationScriptNames(lua_State* L) {
    // With no state there is nowhere to bind, so nothing is registered and the caller gets false.
    if (!L) return false;
    using luabind::class_;
    using luabind::def;
    luabind::module(L)[class_<cAnimations::cNode>("cAnimationNode")
                           .def("AddSurface", &cAnimations::cNode::AddSurface)
                           .def("AddBound", &cAnimations::cNode::AddBound),
                       class_<cAnimations>("cAnimationSet")
                           .def("AddNode", &cAnimations::AddNode)
                           .def("Play", &cAnimations::Play)
                           .def("Stop", &cAnimations::Stop)
                           .def("IsPlaying", &cAnimations::IsPlaying)
                           .def("HasNode", &cAnimations::HasNode),
                       def("cAnimations", &NewAnimations)];
    return true;
}

}  // namespace vok
