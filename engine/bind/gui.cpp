// Script names of the GUI core: the manager (theGUI), windows, window
// functions, the cursor. Scripts reach windows by name or id and never own
// them; ids that name no window give nil and messages to them are dropped.
//
// A script may write a window function of its own by deriving from
// cWindowFunction,
//
//   class 'cMyWF' (cWindowFunction)
//   function cMyWF:__init() cWindowFunction.__init(self) end
//   function cMyWF:Call(w, msg, p1, p2)
//     if msg == cGUI.e_wndShow then ... end
//     return cWindowFunction.Call(self, w, msg, p1, p2)
//   end
//   local w = theGUI:AddWindow(cMyWF())
//
// The window then owns the function (and keeps its script object alive). An
// error inside the script's Call is logged and counts as the answer 0. The
// script functions leave their windows before the script host goes
// (ReleaseGuiScriptObjects), since they cannot run without it.
#include <memory>
#include <string>

extern "C" {
#include <lua.h>
}
#include <luabind/adopt_policy.hpp>
#include <luabind/luabind.hpp>

#include "engine/base/log.h"
#include "engine/base/vmath.h"
#include "engine/bind/bind.h"
#include "engine/bind/bind_parts.h"
#include "engine/gui/gui.h"
#include "engine/script/script.h"

namespace vok {

namespace {

const char* const kSender = "cScript";

// A window function written in a script. Its Call runs the script's Call;
// a script without one gets the plain window procedure.
class cScriptWindowFunction : public cWindowFunction, public luabind::wrap_base {
public:
    int Call(cWindow* window, int message, int p1, int p2) override {
        try {
            const luabind::object answer = call<luabind::object>("Call", window, message, p1, p2);
            return luabind::type(answer) == LUA_TNUMBER ? ScriptInt(luabind::object_cast<double>(answer)) : 0;
        } catch (const luabind::error& e) {
            lua_State* L = e.state();
            const char* text = L ? lua_tostring(L, -1) : nullptr;
            LogWarning(kSender, "Window function: %s\n", text ? text : e.what());
            if (L) lua_pop(L, 1);
        } catch (const std::exception& e) {
            LogWarning(kSender, "Window function: %s\n", e.what());
        }
        return 0;
    }
    static int BaseCall(cWindowFunction* self, cWindow* window, int message, int p1, int p2) {
        return self->cWindowFunction::Call(window, message, p1, p2);
    }
};

cWindow* WindowById(const cGUI& gui, double id) {
    unsigned index = 0;
    return ScriptIndex(id, gui.GetWindowCount(), &index) ? gui.GetWindow(index) : nullptr;
}
cWindow* WindowByName(const cGUI& gui, const std::string& name) { return gui.GetWindow(name); }

int SendMessage(cGUI& gui, double id, double message, double p1, double p2) {
    unsigned index = 0;
    if (!ScriptIndex(id, gui.GetWindowCount(), &index)) return 0;
    return gui.SendMessage(index, ScriptInt(message), ScriptInt(p1), ScriptInt(p2));
}

int PostMessage(cGUI& gui, double id, double message, double p1, double p2) {
    unsigned index = 0;
    if (!ScriptIndex(id, gui.GetWindowCount(), &index)) return 0;
    return gui.PostMessage(index, ScriptInt(message), ScriptInt(p1), ScriptInt(p2));
}

float ParamToTime(const cGUI&, double p) { return cGUI::ParamToTime(ScriptInt(p)); }

// A function that already belongs to a window is not given to a second one.
bool IsOwned(const cGUI& gui, const cWindowFunction* function) {
    for (size_t id = 0; id < gui.GetWindowCount(); ++id)
        if (&gui.GetWindow(static_cast<unsigned>(id))->GetFunction() == function) return true;
    return false;
}

cWindow* AddPlainWindow(cGUI& gui) { return gui.AddWindow(); }

cWindow* AddWindow(cGUI& gui, cWindowFunction* function) {
    if (function && IsOwned(gui, function)) {
        LogWarning(kSender, "AddWindow: the window function has a window already\n");
        return nullptr;
    }
    return gui.AddWindow(std::unique_ptr<cWindowFunction>(function));
}

cCtrl* GetControl(const cWindow& window, double id) {
    unsigned index = 0;
    if (!ScriptIndex(id, window.GetControlCount(), &index)) index = 0;
    return window.GetControl(index);
}

// Only a control of this window (or none) can take its focus: a control of
// another window would be talked to from here.
void SetActiveControl(cWindow& window, cCtrl* control) {
    if (control && control->GetWindow() != &window) {
        LogWarning(kSender, "SetActiveControl: control '%s' is not in window '%s'\n",
                   control->GetName().c_str(), window.GetName().c_str());
        return;
    }
    window.SetActiveControl(control);
}

void SetCursor(cCursor& cursor, const std::string& texture, const vec2& size, double alignment, double rows,
               double columns) {
    cursor.Set(texture, size, ScriptInt(alignment), ScriptInt(rows), ScriptInt(columns));
}

luabind::scope ManagerClass() {
    using namespace luabind;
    // clang-format off
    return class_<cGUI>("cGUI")
        .enum_("messages")
        [
            value("e_wndPaint", e_wndPaint), value("e_wndTimer", e_wndTimer),
            value("e_wndKeyDown", e_wndKeyDown), value("e_wndChar", e_wndChar),
            value("e_wndMouseMove", e_wndMouseMove), value("e_wndLButtonDown", e_wndLButtonDown),
            value("e_wndLButtonUp", e_wndLButtonUp), value("e_wndCreate", e_wndCreate),
            value("e_wndDestroy", e_wndDestroy), value("e_wndShow", e_wndShow),
            value("e_wndHide", e_wndHide), value("e_wndAfterCreate", e_wndAfterCreate),
            value("e_wndKeyUp", e_wndKeyUp), value("e_wndHideImmediately", e_wndHideImmediately)
        ]
        .def("ParamToTime", &ParamToTime)
        .def("FindWindow", &cGUI::FindWindow)
        .def("GetWindow", &WindowById)
        .def("GetWindow", &WindowByName)
        .def("ShowWindow", &cGUI::ShowWindow)
        .def("HideWindow", &cGUI::HideWindow)
        .def("GetCursor", &cGUI::GetCursor)
        .def("SendMessage", &SendMessage)
        .def("PostMessage", &PostMessage)
        .def("AddWindow", &AddPlainWindow)
        .def("AddWindow", &AddWindow, adopt(_2));
    // clang-format on
}

luabind::scope WindowClasses() {
    using namespace luabind;
    // clang-format off
    return class_<cWindow>("cWindow")
            .def("GetID", &cWindow::GetID)
            .def("FindControl", &cWindow::FindControl)
            .def("AddControl", &AddLooseControl)
            .def("GetControl", &GetControl)
            .def("SetActiveControl", &SetActiveControl)
            .def("SetName", &cWindow::SetName)
            .def("GetName", &cWindow::GetName)
            .def("SetActive", &cWindow::SetActive)
            .def("IsActive", &cWindow::IsActive)
            .def("SetModal", &cWindow::SetModal)
            .def("IsModal", &cWindow::IsModal),
        class_<cWindowFunction, cScriptWindowFunction>("cWindowFunction")
            .def(constructor<>())
            .def("Call", &cWindowFunction::Call, &cScriptWindowFunction::BaseCall),
        class_<cCursor>("cCursor")
            .def("Set", &SetCursor);
    // clang-format on
}

}  // namespace

bool BindGuiScriptNames() {
    cScript* script = GetScript();
    if (!script) return false;
    luabind::module(script->GetState())[ManagerClass(), WindowClasses()];
    BindControlScriptNames(script->GetState());
    return true;
}

void ReleaseGuiScriptObjects() {
    if (cGUI* gui = GetGUI()) {
        for (size_t id = 0; id < gui->GetWindowCount(); ++id) {
            cWindow* window = gui->GetWindow(static_cast<unsigned>(id));
            if (dynamic_cast<cScriptWindowFunction*>(&window->GetFunction())) window->SetFunction(nullptr);
        }
    }
    ReleaseLooseControls();
}

}  // namespace vok
