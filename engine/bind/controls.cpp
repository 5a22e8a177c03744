// Script names of the controls. Every control class is made from a script
// by calling its name with a window and a name, cButtonSysCtrl(window,
// "btOk"), which appends the control to the window (the window owns it) and
// hands the script a reference. The name may come first too, and with nil
// or no window the control belongs to no window: it has id 0, is in no
// window's list, and stays alive (owned here) until the script host goes,
// unless a window takes it over with AddControl. Scripts never delete
// controls.
//
// The class names stay the tables of the classes for their constants
// (cCtrl.e_Visibility): each global becomes a small table that reads
// through to the class and makes a control when called.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include "engine/base/log.h"
#include "engine/bind/bind.h"
#include "engine/bind/bind_parts.h"
#include "engine/bind/control_factory.h"
#include "engine/gui/controls.h"

namespace vok {

namespace {

// Name of the global table that holds the factory functions while they are being bound;
// MakeControlsCallable reads each factory out of it and then sets the global to nil, so the table
// exists only during BindControlScriptNames.
const char* const kFactories = "vok_controls";

// Owner of every control made without a window. KeepLooseControl appends, AddLooseControl moves
// one entry out to a window and ReleaseLooseControls frees the rest; the pointers handed to
// scripts stay valid while their entry is here, because growing the vector moves the unique_ptrs,
// not the controls.
std::vector<std::unique_ptr<cCtrl>> g_Loose;

// __call of a class name: the control factory (upvalue 1) with the
// arguments after the class table.
int CallFactory(lua_State* L) {
    // On entry slot 1 holds the proxy table that was called and slots 2..top hold the script's
    // arguments. Replacing slot 1 with the factory turns the stack into a plain call:
    // cButtonSysCtrl(win, "btOk") goes from [proxy, win, "btOk"] to [factory, win, "btOk"], and
    // lua_call runs it with 2 arguments and one result.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_replace(L, 1);
    // lua_call is unprotected, so an error inside the factory, such as arguments that match none
    // of its three overloads, propagates as an ordinary script error to whoever called the class
    // name.
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// The two- and three-number forms are bound under one script name and luabind picks by argument
// count: SetPos(x, y) sets element 0, while SetPos(x, y, e) passes e through ScriptInt, so NaN
// becomes 0 and huge values clamp to the int range; the size and UV pairs below work the same way.
void SetPos(cCtrl& c, float x, float y) { c.SetPos(x, y, 0); }
void SetPosOf(cCtrl& c, float x, float y, double element) { c.SetPos(x, y, ScriptInt(element)); }
void SetSize(cCtrl& c, float w, float h) { c.SetSize(w, h, 0); }
void SetSizeOf(cCtrl& c, float w, float h, double element) { c.SetSize(w, h, ScriptInt(element)); }
void SetUVPos(cCtrl& c, float u, float v) { c.SetUVPos(u, v, 0); }
void SetUVPosOf(cCtrl& c, float u, float v, double element) { c.SetUVPos(u, v, ScriptInt(element)); }
void SetUVSize(cCtrl& c, float w, float h) { c.SetUVSize(w, h, 0); }
void SetUVSizeOf(cCtrl& c, float w, float h, double element) { c.SetUVSize(w, h, ScriptInt(element)); }
// Free wrappers, so the script gets the id and a copy of the name by value.
unsigned GetID(const cCtrl& c) { return c.GetID(); }
std::string GetName(const cCtrl& c) { return c.GetName(); }

// The enum blocks become numbers on the class table (cCtrl.e_Visibility, cCtrl.e_btnFont); after
// MakeControlsCallable they are still reached through the proxy's __index.
luabind::scope CtrlClass() {
    using namespace luabind;
    // clang-format off
    return class_<cCtrl>("cCtrl")
        .enum_("state")
        [
            value("e_None", cCtrl::e_None), value("e_Visibility", cCtrl::e_Visibility),
            value("e_Disabled", cCtrl::e_Disabled), value("e_All", cCtrl::e_All)
        ]
        .enum_("element")
        [
            value("e_frmBorder", cCtrl::e_frmBorder), value("e_sldImage", cCtrl::e_sldImage),
            value("e_lstItems", cCtrl::e_lstItems), value("e_edtFont", cCtrl::e_edtFont),
            value("e_btnFont", cCtrl::e_btnFont), value("e_btnNormal", cCtrl::e_btnNormal),
            value("e_btnPush", cCtrl::e_btnPush), value("e_cbFont", cCtrl::e_cbFont),
            value("e_cbNormal", cCtrl::e_cbNormal), value("e_cbPush", cCtrl::e_cbPush),
            value("e_liFont", cCtrl::e_liFont), value("e_lstNormal", cCtrl::e_lstNormal),
            value("e_lstHighlight", cCtrl::e_lstHighlight), value("e_lstSelection", cCtrl::e_lstSelection)
        ]
        .def("GetID", &GetID)
        .def("GetName", &GetName)
        .def("SetPos", &SetPos)
        .def("SetPos", &SetPosOf)
        .def("SetSize", &SetSize)
        .def("SetSize", &SetSizeOf)
        .def("SetUVPos", &SetUVPos)
        .def("SetUVPos", &SetUVPosOf)
        .def("SetUVSize", &SetUVSize)
        .def("SetUVSize", &SetUVSizeOf)
        .def("SetState", &cCtrl::SetState)
        .def("ClearState", &cCtrl::ClearState)
        .def("HasState", &cCtrl::HasState);
    // clang-format on
}

// The plain controls: one behaviour each.
luabind::scope PlainClasses() {
    using namespace luabind;
    // clang-format off
    return class_<cImageCtrl, cCtrl>("cImageCtrl")
            .def("SetTexture", &cImageCtrl::SetTexture),
        class_<cLabelCtrl, cCtrl>("cLabelCtrl")
            .def("SetText", &cLabelCtrl::SetText)
            .def("SetAlign", &cLabelCtrl::SetAlign)
            .def("SetTexture", &cLabelCtrl::SetTexture)
            .def("SetSizePrt", &cLabelCtrl::SetSizePrt)
            .def("SetFontPrt", &cLabelCtrl::SetFontPrt),
        class_<cLabelSysCtrl, cLabelCtrl>("cLabelSysCtrl")
            .def("SetColor", static_cast<void (cLabelSysCtrl::*)(const vec3&)>(&cLabelSysCtrl::SetColor))
            .def("SetColor", static_cast<void (cLabelSysCtrl::*)(float, float, float)>(&cLabelSysCtrl::SetColor)),
        class_<cFrameCtrl, cCtrl>("cFrameCtrl")
            .def("SetTexture", &cFrameCtrl::SetTexture)
            .def("DrawInnerRect", &cFrameCtrl::DrawInnerRect),
        class_<cSliderCtrl, cCtrl>("cSliderCtrl")
            .def("SetValue", &cSliderCtrl::SetValue)
            .def("GetValue", &cSliderCtrl::GetValue)
            .def("SetMinMax", &cSliderCtrl::SetMinMax)
            .def("GetMin", &cSliderCtrl::GetMin)
            .def("GetMax", &cSliderCtrl::GetMax)
            .def("SetVertical", &cSliderCtrl::SetVertical)
            .def("IsVertical", &cSliderCtrl::IsVertical),
        class_<cEditCtrl, cCtrl>("cEditCtrl")
            .def("SetText", &cEditCtrl::SetText)
            .def("GetText", &cEditCtrl::GetText)
            .def("SetMaxLength", &cEditCtrl::SetMaxLength),
        class_<cListCtrl, cCtrl>("cListCtrl")
            .def("DeleteItem", &cListCtrl::DeleteItem)
            .def("DeleteAllItems", &cListCtrl::DeleteAllItems)
            .def("GetItemCount", &cListCtrl::GetItemCount)
            .def("SetItemData", &cListCtrl::SetItemData)
            .def("GetItemData", &cListCtrl::GetItemData)
            .def("GetSelectedItem", &cListCtrl::GetSelectedItem)
            .def("IsSelectedItem", &cListCtrl::IsSelectedItem)
            .def("SelectItem", &cListCtrl::SelectItem)
            .def("GetVisibleCount", &cListCtrl::GetVisibleCount)
            .def("SetFirstVisible", &cListCtrl::SetFirstVisible)
            .def("GetFirstVisible", &cListCtrl::GetFirstVisible)
            .def("EnsureVisible", &cListCtrl::EnsureVisible)
            .def("IsVisible", &cListCtrl::IsVisible)
            .def("SetMultiselect", &cListCtrl::SetMultiselect)
            .def("IsMultiselect", &cListCtrl::IsMultiselect);
    // clang-format on
}

// The ready-made widgets built from the plain controls.
luabind::scope SystemClasses() {
    using namespace luabind;
    using InsertText = void (cListSysCtrl::*)(int, const std::string&, int);
    // clang-format off
    return class_<cProgressBarSysCtrl, cCtrl>("cProgressBarSysCtrl")
            .def("SetTexture", &cProgressBarSysCtrl::SetTexture)
            .def("SetValue", &cProgressBarSysCtrl::SetValue)
            .def("GetValue", &cProgressBarSysCtrl::GetValue),
        class_<cSliderSysCtrl, cSliderCtrl>("cSliderSysCtrl")
            .def("SetTexture", &cSliderSysCtrl::SetTexture),
        class_<cEditSysCtrl, cEditCtrl>("cEditSysCtrl")
            .def("SetAlign", &cEditSysCtrl::SetAlign)
            .def("SetSizePrt", &cEditSysCtrl::SetSizePrt)
            .def("SetFontPrt", &cEditSysCtrl::SetFontPrt)
            .def("SetColor", &cEditSysCtrl::SetColor)
            .def("SetTexture", &cEditSysCtrl::SetTexture),
        class_<cButtonSysCtrl, cCtrl>("cButtonSysCtrl")
            .def("SetText", &cButtonSysCtrl::SetText)
            .def("SetSizePrt", &cButtonSysCtrl::SetSizePrt)
            .def("SetFontPrt", &cButtonSysCtrl::SetFontPrt)
            .def("SetColor", &cButtonSysCtrl::SetColor)
            .def("SetTexture", &cButtonSysCtrl::SetTexture),
        class_<cCheckBoxSysCtrl, cCtrl>("cCheckBoxSysCtrl")
            .def("SetColor", &cCheckBoxSysCtrl::SetColor)
            .def("SetText", &cCheckBoxSysCtrl::SetText)
            .def("SetAlign", &cCheckBoxSysCtrl::SetAlign)
            .def("SetSizePrt", &cCheckBoxSysCtrl::SetSizePrt)
            .def("SetFontPrt", &cCheckBoxSysCtrl::SetFontPrt)
            .def("SetTexture", &cCheckBoxSysCtrl::SetTexture)
            .def("SetCheck", &cCheckBoxSysCtrl::SetCheck)
            .def("IsChecked", &cCheckBoxSysCtrl::IsChecked),
        class_<cListSysCtrl, cListCtrl>("cListSysCtrl")
            .def("SetTexture", &cListSysCtrl::SetTexture)
            .def("SetSizePrt", &cListSysCtrl::SetSizePrt)
            .def("SetFontPrt", &cListSysCtrl::SetFontPrt)
            .def("SetAlign", &cListSysCtrl::SetAlign)
            .def("SetColor", &cListSysCtrl::SetColor)
            .def("InsertItem", static_cast<InsertText>(&cListSysCtrl::InsertItem))
            .def("SetItemText", &cListSysCtrl::SetItemText)
            .def("GetItemText", &cListSysCtrl::GetItemText),
        class_<cListItemSysCtrl, cLabelSysCtrl>("cListItemSysCtrl");
    // clang-format on
}

}  // namespace

void BindControlScriptNames(lua_State* L) {
    // Classes come first: MakeControlsCallable reads each class global to use as the proxy's
    // __index, so it must already exist. The factories go into their own table instead of the
    // globals so they do not overwrite the class names. cListItemSysCtrl has no factory, so its
    // global stays the plain class and is not callable.
    luabind::module(L)[CtrlClass(), PlainClasses(), SystemClasses()];
    // clang-format off
    luabind::module(L, kFactories)
    [
        ControlFactory<cCtrl>("cCtrl"), ControlFactory<cImageCtrl>("cImageCtrl"), ControlFactory<cLabelCtrl>("cLabelCtrl"),
        ControlFactory<cLabelSysCtrl>("cLabelSysCtrl"), ControlFactory<cFrameCtrl>("cFrameCtrl"),
        ControlFactory<cProgressBarSysCtrl>("cProgressBarSysCtrl"), ControlFactory<cSliderCtrl>("cSliderCtrl"),
        ControlFactory<cSliderSysCtrl>("cSliderSysCtrl"), ControlFactory<cEditCtrl>("cEditCtrl"),
        ControlFactory<cEditSysCtrl>("cEditSysCtrl"), ControlFactory<cButtonSysCtrl>("cButtonSysCtrl"),
        ControlFactory<cCheckBoxSysCtrl>("cCheckBoxSysCtrl"), ControlFactory<cListCtrl>("cListCtrl"),
        ControlFactory<cListSysCtrl>("cListSysCtrl")
    ];
    // clang-format on
    MakeControlsCallable(L, kFactories,
                         {"cCtrl", "cImageCtrl", "cLabelCtrl", "cLabelSysCtrl", "cFrameCtrl", "cProgressBarSysCtrl",
                          "cSliderCtrl", "cSliderSysCtrl", "cEditCtrl", "cEditSysCtrl", "cButtonSysCtrl",
                          "cCheckBoxSysCtrl", "cListCtrl", "cListSysCtrl"});
}

// The returned pointer stays valid until AddLooseControl moves the control into a window or
// ReleaseLooseControls frees it.
cCtrl* KeepLooseControl(std::unique_ptr<cCtrl> control) {
    g_Loose.push_back(std::move(control));
    return g_Loose.back().get();
}

// Per name the stack goes proxy, metatable, class (popped into metatable.__index), then the
// factories table and its field; removing the table leaves the factory, which becomes the
// closure's single upvalue and metatable.__call; setmetatable and setglobal pop the rest, so each
// pass leaves the stack as it found it.
void MakeControlsCallable(lua_State* L, const char* factories, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        lua_newtable(L);  // proxy
        lua_newtable(L);  // its metatable
        lua_getglobal(L, name);
        lua_setfield(L, -2, "__index");
        lua_getglobal(L, factories);
        // A name with no factory in the table gives a nil upvalue; the name still reads through to
        // its class, but calling it raises a script error in CallFactory.
        lua_getfield(L, -1, name);
        lua_remove(L, -2);
        lua_pushcclosure(L, CallFactory, 1);
        lua_setfield(L, -2, "__call");
        lua_setmetatable(L, -2);
        lua_setglobal(L, name);
    }
    // After this the factories are reachable only as upvalues of the __call closures.
    lua_pushnil(L);
    lua_setglobal(L, factories);
}

unsigned AddLooseControl(cWindow& window, cCtrl* control) {
    // Ownership is proven by pointer identity with an entry of g_Loose; a control that a window
    // already owns is never in the list, so it is refused the same way as null.
    const auto it = std::find_if(g_Loose.begin(), g_Loose.end(),
                                 [control](const std::unique_ptr<cCtrl>& c) { return c.get() == control; });
    if (!control || it == g_Loose.end()) {
        LogWarning("cScript", "AddControl: window '%s' takes only controls made without a window\n",
                   window.GetName().c_str());
        return 0;
    }
    // Move the control out before erasing, so erase destroys only an empty unique_ptr; the window
    // then owns the control and its new id is the result.
    std::unique_ptr<cCtrl> owned = std::move(*it);
    g_Loose.erase(it);
    return window.AddControl(std::move(owned));
}

// Frees every control still loose; references that scripts hold to them must not be used after
// this.
void ReleaseLooseControls() { g_Loose.clear(); }

}  // namespace vok
