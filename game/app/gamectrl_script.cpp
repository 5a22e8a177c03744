/*
 * Registers the game's controls with Lua in two steps. A first module exposes each class under its
 * own name, with its base class, its extra methods and its element constants. A second module puts
 * a factory for each class into the kx_controls table. MakeControlsCallable is then given the same
 * class names. A class added here therefore goes into all three lists.
 */
#include "game/app/gamectrl_script.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include "engine/bind/control_factory.h"
#include "game/app/gamectrl_bonuslist.h"
#include "game/app/gamectrl_highlight.h"
#include "game/app/gamectrl_imagelist.h"
#include "game/app/gamectrl_life.h"
#include "game/app/gamectrl_link.h"
#include "game/app/gamectrl_picture.h"

namespace {

// Name of the Lua table that holds the factories; it serves both as the module name and as the
// table MakeControlsCallable is pointed at.
const char* const kFactories = "kx_controls";

using vok::ControlFactory;

}  // namespace

// Declaring each class with its engine base lets scripts call the base class's registered methods
// on the derived object, so only the extra methods need a def here.
void BindGameControlScriptNames(lua_State* L) {
    using namespace luabind;
    // clang-format off
    module(L)
    [
        class_<cButtonHighlightCtrl, vok::cButtonSysCtrl>("cButtonHighlightCtrl"),
        class_<cSliderHighlightCtrl, vok::cSliderSysCtrl>("cSliderHighlightCtrl"),
        class_<cCheckBoxHighlightCtrl, vok::cCheckBoxSysCtrl>("cCheckBoxHighlightCtrl"),
        class_<cImageListCtrl, vok::cListCtrl>("cImageListCtrl")
            .def("SetFontTexture", &cImageListCtrl::SetFontTexture)
            .def("SetBlockTexture", &cImageListCtrl::SetBlockTexture),
        class_<cBonusListCtrl, vok::cListCtrl>("cBonusListCtrl"),
        class_<cKolbax2LifeCtrl, vok::cCtrl>("cKolbax2LifeCtrl")
            .enum_("element")
            [
                value("e_effStart", cKolbax2LifeCtrl::e_effStart),
                value("e_effFinish", cKolbax2LifeCtrl::e_effFinish),
                value("e_effImage", cKolbax2LifeCtrl::e_effImage),
                value("e_effEffect", cKolbax2LifeCtrl::e_effEffect)
            ]
            .def("SetTexture", &cKolbax2LifeCtrl::SetTexture)
            .def("Start", &cKolbax2LifeCtrl::Start),
        class_<cLinkCtrl, vok::cLabelCtrl>("cLinkCtrl")
            .enum_("element")
            [
                value("e_lnkNormal", cLinkCtrl::e_lnkNormal),
                value("e_lnkHighlight", cLinkCtrl::e_lnkHighlight)
            ]
            .def("SetColor", &cLinkCtrl::SetColor),
        class_<cAnimationCtrl, vok::cImageCtrl>("cAnimationCtrl")
            .def("SetTileset", &cAnimationCtrl::SetTileset),
        class_<cRotateImageCtrl, vok::cImageCtrl>("cRotateImageCtrl")
            .def("SetSpeed", &cRotateImageCtrl::SetSpeed),
        def("luaToImageCtrl", &luaToImageCtrl)
    ];
    // The factories go into the kx_controls table rather than the global names, which the first
    // module already uses for the classes.
    module(L, kFactories)
    [
        ControlFactory<cButtonHighlightCtrl>("cButtonHighlightCtrl"),
        ControlFactory<cSliderHighlightCtrl>("cSliderHighlightCtrl"),
        ControlFactory<cCheckBoxHighlightCtrl>("cCheckBoxHighlightCtrl"),
        ControlFactory<cImageListCtrl>("cImageListCtrl"),
        ControlFactory<cBonusListCtrl>("cBonusListCtrl"),
        ControlFactory<cKolbax2LifeCtrl>("cKolbax2LifeCtrl"),
        ControlFactory<cLinkCtrl>("cLinkCtrl"),
        ControlFactory<cAnimationCtrl>("cAnimationCtrl"),
        ControlFactory<cRotateImageCtrl>("cRotateImageCtrl")
    ];
    // clang-format on
    vok::MakeControlsCallable(L, kFactories,
                              {"cButtonHighlightCtrl", "cSliderHighlightCtrl", "cCheckBoxHighlightCtrl",
                               "cImageListCtrl", "cBonusListCtrl", "cKolbax2LifeCtrl", "cLinkCtrl",
                               "cAnimationCtrl", "cRotateImageCtrl"});
}
