// The GUI's names as scripts use them: a window function written in Lua
// hearing its window's messages, controls made by class name, and scripts
// that hand in wrong types, unknown ids, huge numbers and strings, or nil
// where a control belongs: each is answered or refused with a log line, and
// the engine carries on.
#include <string>

#include "engine/gui/controls.h"
#include "names_fixture.h"

namespace {

using bindtest::EngineNames;
using vok::cGUI;

// A window function in Lua that writes down what it hears.
const char* const kScriptWindow = R"(
    class 'cRecorder' (cWindowFunction)
    function cRecorder:__init() cWindowFunction.__init(self) end
    heard = {}
    function cRecorder:Call(w, msg, p1, p2)
      if msg ~= cGUI.e_wndTimer and msg ~= cGUI.e_wndPaint then
        heard[#heard + 1] = msg .. ":" .. p1 .. ":" .. p2
      end
      if msg == 999 then return 77 end
      if msg == 998 then error("broken handler") end
      return cWindowFunction.Call(self, w, msg, p1, p2)
    end
    recorder = cRecorder()
    wnd = theGUI:AddWindow(recorder)
    wnd:SetName("wndScript")
    wnd:SetActive(true)
)";

TEST_F(EngineNames, AScriptWindowFunctionHearsItsWindow) {
    cGUI& gui = *m_Game->m_GUI;
    // The recorder skips timer and paint messages, so `heard` holds the same list however many
    // ticks run.
    ASSERT_TRUE(Run(kScriptWindow)) << Log();
    // SendMessage runs the Lua Call at once and returns its 77, while PostMessage only queues and
    // answers 0. ParamToTime(33) is checked to be 0.033.
    ASSERT_TRUE(Run(R"(
        id = wnd:GetID()
        assert(theGUI:FindWindow("wndScript") == id and theGUI:GetWindow("wndScript"):GetID() == id)
        assert(theGUI:GetWindow(id):GetName() == "wndScript")
        assert(theGUI:ShowWindow("wndScript") == 0)
        assert(theGUI:SendMessage(id, 999, 1, 2) == 77)
        assert(theGUI:PostMessage(id, 1234, 5, 6) == 0)
        assert(math.abs(theGUI:ParamToTime(33) - 0.033) < 1e-6)
    )")) << Log();
    EXPECT_TRUE(gui.IsWindowVisible("wndScript"));
    gui.Tick(1.f / 30);  // delivers the posted message
    // Its own Call answered 77 for 999; the base hid it on e_wndHide.
    ASSERT_TRUE(Run("assert(theGUI:HideWindow('wndScript') == 0)")) << Log();
    EXPECT_FALSE(gui.IsWindowVisible("wndScript"));
    ASSERT_TRUE(Run("seen = table.concat(heard, ' ')"));
    // 999:1:2 comes before 1234:5:6 because the sent message was handled at once and the posted
    // one only at the Tick. The entries before and after them come from showing and hiding the
    // window.
    EXPECT_EQ(Text("seen"), "8:0:0 10:0:0 15:0:0 5:0:0 999:1:2 1234:5:6 11:0:0 16:0:0 14:0:0");

    // An error inside the handler is logged and answers 0.
    ASSERT_TRUE(Run("answer = theGUI:SendMessage(id, 998, 0, 0)"));
    // error() inside Call does not escape SendMessage: the answer is 0 and the error text reaches
    // the log.
    EXPECT_EQ(Number("answer"), 0);
    EXPECT_NE(Log().find("broken handler"), std::string::npos) << Log();
}

TEST_F(EngineNames, ControlsAreMadeByClassNameForAWindowOrForNone) {
    ASSERT_TRUE(Run(kScriptWindow)) << Log();
    // Controls made with a window get ids from 1 in order, and the name may come before or after
    // the window. One made with nil has id 0 until AddControl gives it the next id, 3. A second
    // AddControl of it, or of one already in a window, answers 0.
    ASSERT_TRUE(Run(R"(
        local b = cCtrl(wnd, "btn")
        assert(b:GetID() == 1 and wnd:FindControl("btn") == 1)
        assert(wnd:GetControl(1):GetName() == "btn")
        local c = cCtrl("second", wnd)             -- the name may come first
        assert(c:GetID() == 2)
        local loose = cCtrl(nil, "loose")
        assert(loose:GetID() == 0 and wnd:FindControl("loose") == 0)
        assert(wnd:AddControl(loose) == 3 and loose:GetID() == 3)
        assert(wnd:AddControl(loose) == 0)         -- it has a window now
        assert(wnd:AddControl(b) == 0)
        assert(cCtrl.e_Visibility == 2 and cCtrl.e_Disabled == 4 and cCtrl.e_lstSelection == 0x100000)
        b:SetState(cCtrl.e_Disabled)
        assert(b:HasState(cCtrl.e_Disabled))
        wnd:SetActiveControl(c)
        cCtrl(nil, "kept by nobody")
        collectgarbage()
    )")) << Log();
    vok::cWindow* window = m_Game->m_GUI->GetWindow("wndScript");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetControlCount(), 4u);
    // SetActiveControl(c) from the script reached the C++ window: c was the second control, with
    // id 2.
    EXPECT_EQ(window->GetActiveControl(), window->GetControl(2));

    // Every standard control by its class name, with its base's methods.
    ASSERT_TRUE(Run(R"(
        local label = cLabelSysCtrl(wnd, "lbTitle")
        label:SetText("Hello")
        label:SetSizePrt(10, 14, 1)
        label:SetColor(1, 0, 0)
        label:SetPos(100, 200)
        local green = cLabelSysCtrl(wnd, "lbGreen")
        green:SetColor(vec3(0, 1, 0))
        local b = cButtonSysCtrl(wnd, "btOk")
        b:SetText("Ok")
        b:SetTexture("gui_button", cCtrl.e_btnNormal + cCtrl.e_btnPush)
        b:SetSize(120, 30)
        assert(wnd:GetControl(b:GetID()):GetName() == "btOk")
        wnd:GetControl(b:GetID()):SetText("Fine")    -- the window hands out the button itself
        local list = cListSysCtrl(wnd, "lstNames")
        list:InsertItem(0, "Anna", 7)
        list:InsertItem(1, "Boris", 8)
        list:SelectItem(1, true, false)
        assert(list:GetItemCount() == 2 and list:GetItemText(1) == "Boris" and list:GetItemData(0) == 7)
        assert(list:GetSelectedItem(0) == 1 and list:GetItemText(5) == "" and list:GetItemData(-1) == 0)
        local box = cCheckBoxSysCtrl(wnd, "cbWindowed")
        box:SetCheck(true)
        assert(box:IsChecked())
        local slider = cSliderSysCtrl(wnd, "sldMusic")
        slider:SetMinMax(10, 5)
        assert(slider:GetMin() == 10 and slider:GetMax() == 10 and slider:GetValue() == 10)
        local bar = cProgressBarSysCtrl(wnd, "pbLoad")
        bar:SetValue(3)
        assert(bar:GetValue() == 1)
        local edit = cEditSysCtrl(wnd, "edName")
        edit:SetMaxLength(3)
        edit:SetText("abc")
        assert(edit:GetText() == "abc")
        for _, name in ipairs({"cImageCtrl", "cLabelCtrl", "cFrameCtrl", "cSliderCtrl", "cEditCtrl", "cListCtrl"}) do
          local c = _G[name](nil, "plain " .. name)
          assert(c:GetID() == 0 and wnd:FindControl("plain " .. name) == 0, name)
        end
    )")) << Log();
    // dynamic_cast proves the script built exactly this C++ class, not just a base cCtrl.
    auto* label = dynamic_cast<vok::cLabelSysCtrl*>(window->GetControl(window->FindControl("lbTitle")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Hello");
    EXPECT_EQ(label->GetCharWidth(), 10.f);
    EXPECT_EQ(label->GetCharHeight(), 14.f);
    EXPECT_EQ(label->GetSpacing(), 1.f);
    // SetColor(1, 0, 0) is packed as 0xFFFF0000: FF for alpha, FF for red, 00 for green and 00 for
    // blue. vec3(0, 1, 0) likewise gives 0xFF00FF00 below. The qualified call reads the cLabelCtrl
    // version of GetColor.
    EXPECT_EQ(label->cLabelCtrl::GetColor(), 0xFFFF0000u);
    auto* green = dynamic_cast<vok::cLabelSysCtrl*>(window->GetControl(window->FindControl("lbGreen")));
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->cLabelCtrl::GetColor(), 0xFF00FF00u);
    auto* button = dynamic_cast<vok::cButtonSysCtrl*>(window->GetControl(window->FindControl("btOk")));
    ASSERT_NE(button, nullptr);
    // The SetText on wnd:GetControl(...) changed this button's caption, so the window handed out
    // the object itself.
    EXPECT_EQ(button->GetCaption().GetText(), "Fine");
}

// Each line is run alone; `ok` is whether it runs without a script error,
// `logged` a text the log must show afterwards ("" for none).
struct sHostile {
    // One script line, run on its own after kScriptWindow.
    const char* code;
    // The value Run must return: false means the line must end in a script error.
    bool ok;
    // Text searched only in the part of the log written by this line.
    const char* logged;
};

// Numbers such as 1e300, -1, NaN and 4294967296 (2^32, which is 0 if cut to 32 bits) must give
// neutral answers such as nil or 0. Wrong argument types must fail with "No matching overload".
const sHostile kHostile[] = {
    {"assert(theGUI:GetWindow(1e300) == nil)", true, ""},
    {"assert(theGUI:GetWindow(-1) == nil and theGUI:GetWindow(0/0) == nil)", true, ""},
    {"assert(theGUI:GetWindow(4294967296) == nil)", true, ""},
    {"assert(theGUI:SendMessage(99999, 1, 0, 0) == 0)", true, ""},
    {"assert(theGUI:SendMessage(-1, 999, 0, 0) == 0)", true, ""},
    {"assert(theGUI:PostMessage(1e12, 1, 0, 0) == 0)", true, ""},
    {"assert(theGUI:SendMessage(wnd:GetID(), 1e300, -1e300, 0/0) == 0)", true, ""},
    {"assert(wnd:GetControl(1e9):GetID() == 0 and wnd:GetControl(-3):GetID() == 0)", true, ""},
    {"theGUI:ShowWindow(nil)", false, "No matching overload"},
    {"theGUI:ShowWindow(string.rep('x', 1000000))", true, "Window with name"},
    {"theGUI:GetWindow(nil)", false, "No matching overload"},
    {"theGUI.ShowWindow(nil, 'wndScript')", false, "No matching overload"},
    {"wnd:SetActiveControl(theGUI)", false, "No matching overload"},
    {"assert(wnd:AddControl(nil) == 0)", true, "takes only controls made without a window"},
    {"wnd:SetActiveControl(theGUI:GetWindow(0):GetControl(0))", true, "is not in window"},
    {"cCtrl(42, 'x')", false, "No matching overload"},
    {"cCtrl()", false, "No matching overload"},
    {"theGUI:GetWindow(12345):GetName()", false, "attempt to index"},
    {"assert(theGUI:AddWindow(recorder) == nil)", true, "has a window already"},
    {"theGUI:GetCursor():Set('none', vec2(32, 32), 18, 0, 0)", true, ""},
    {"theGUI:GetCursor():Set('none', vec2(32, 32), 18, 1e300, -1e300)", true, ""},
    {"theGUI:GetCursor():Set('none', 32, 18, 2, 4)", false, "No matching overload"},
    {"theEngine:SetGamma(0/0)", true, "refused"},
    {"theEngine:SetGamma(-2)", true, "refused"},
    {"theEngine:SetFocusWidget(nil)", false, "No matching overload"},
    {"assert(display(true, 0, 0, 0))", true, "Display size 0x0 refused"},
    {"assert(display(false, 1e12, 1e12, 32))", true, "refused"},
    {"assert(sound(2, -1))", true, "SetVolume: volume invalid"},
    {"GetSound():SetVolume(99, 0.5); assert(GetSound():GetVolume(99) == 0)", true, ""},
    {"assert(GetSound():Dump(-7) == false)", true, ""},
    {"theEngine.EnableConsole(GetSound(), true)", false, "No matching overload"},
    {"GetScript():LoadFile(nil)", false, "No matching overload"},
    {"vok_locale.Ok = 5", false, "No matching overload"},
    {"vok_locale.Ok = {}", false, ""},
};

TEST_F(EngineNames, HostileScriptsAreAnsweredOrRefusedAndLogged) {
    ASSERT_TRUE(Run(kScriptWindow)) << Log();
    for (const sHostile& h : kHostile) {
        const size_t before = Log().size();
        // Run's result must match the entry. On a mismatch, only the log lines this entry added
        // are printed.
        EXPECT_EQ(Run(h.code), h.ok) << h.code << "\n" << Log().substr(before);
        const std::string logged = Log().substr(before);
        if (!h.ok) {
            EXPECT_NE(logged.find("cScript"), std::string::npos) << h.code;  // the error reached the log
        }
        if (*h.logged) {
            EXPECT_NE(logged.find(h.logged), std::string::npos) << h.code << "\n" << logged;
        }
    }
    // The queue holds nothing for windows that do not exist, the cursor
    // sheet has at least one cell: ticking and drawing go on.
    for (int i = 0; i < 3; ++i) m_Game->m_GUI->Tick(1.f / 30);
    // The cursor was Set with cells of 0 and ±1e300, and its UV rect must still have a positive
    // width.
    const vok::sRect uv = m_Game->m_GUI->GetCursor()->GetUVRect();
    EXPECT_GT(uv.width, 0.f);
    // After every refusal, the Lua window function still answers, so the host kept working.
    EXPECT_TRUE(Run("assert(theGUI:SendMessage(wnd:GetID(), 999, 0, 0) == 77)")) << Log();
    // SetGamma(NaN) and SetGamma(-2) were refused, so the gamma is not 0.
    EXPECT_NE(m_Game->GetGamma(), 0.f);
}

}  // namespace
