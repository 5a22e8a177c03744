// The debug window "texture" as the game builds it: the shipped script
// gui/sys_texture.lua fills a window with one of every standard control
// through the script names, in a running engine on SDL's offscreen driver.
// A player's clicks, typing and wheel reach the controls through the
// engine's own event pump; the window is drawn at 800 x 600 and at
// 1280 x 1024 (screenshots with VOK_SHOT_DIR). Skipped without GL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/services.h"
#include "engine/gui/controls.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"

extern "C" {
#include <lua.h>
}
#include "support/guiengine.h"

namespace {

using namespace vok;
using testsupport::GuiEngine;

struct DemoWindow : GuiEngine {
    void SetUp() override {
        SetServiceHooks(e_svcScript, {[] { CreateScript(); }, [] { DestroyScript(); }});
        RegisterScriptNamesService();
        GuiEngine::SetUp();
        if (IsSkipped()) return;
        for (const char* t : {"gui_panel", "gui_button", "gui_checkbox", "gui_slider", "gui_slider_thumb",
                              "gui_edit", "gui_selection", "gui_progress", "gui_font0", "cursor_pointer"})
            ASSERT_EQ(LoadTexture(std::string("{StaticPath}/texture/gui/") + t), 0) << t;
        ASSERT_TRUE(GetScript()->LoadFile("data/conf/sys_font.lua"));
        // The window's function is a script that writes down the
        // notifications (0x1800 and up) with the sender's name.
        ASSERT_TRUE(GetScript()->RunString(R"(
            class 'cNotes' (cWindowFunction)
            function cNotes:__init() cWindowFunction.__init(self) end
            notes = {}
            function cNotes:Call(w, msg, p1, p2)
              if msg >= 0x1800 and msg < 0x1900 then
                notes[#notes + 1] = string.format("%x %s %d", msg, w:GetControl(p2):GetName(), p1)
              end
              return cWindowFunction.Call(self, w, msg, p1, p2)
            end
            demo = theGUI:AddWindow(cNotes())
            demo:SetName("texture")
        )"));
        w = game->m_GUI->GetWindow(game->m_GUI->FindWindow("texture"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(GetScript()->LoadFile("data/gui/sys_texture.lua"));
        ASSERT_TRUE(GetScript()->RunString("FillWindow(demo)"));
        game->m_GUI->GetCursor()->Set("cursor_pointer", {32, 32}, e_AlignLeft | e_AlignTop, 2, 4);
        ASSERT_EQ(game->m_GUI->ShowWindow("texture"), 0);
    }
    void TearDown() override {
        GuiEngine::TearDown();
        SetServiceHooks(e_svcScript, {});
        SetServiceHooks(e_svcScriptNames, {});
    }
    template <class T>
    T* Find(const char* name) {
        T* c = dynamic_cast<T*>(w->GetControl(w->FindControl(name)));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Client pixels of a virtual point.
    int X(float x) const { return static_cast<int>(x * width / 800); }
    int Y(float y) const { return static_cast<int>((600 - y) * height / 600); }
    void Click(float x, float y) {
        MoveTo(X(x), Y(y));
        Button(true);
        Button(false);
    }
    void Wheel(int notches) { Push(testsupport::WheelEvent(Window(), notches)); }
    void Shoot(const char* file) {
        KeepShots();
        Play(std::vector<std::function<void()>>(6, [] {}));
        ASSERT_EQ(shot.width, width);
        if (const char* dir = std::getenv("VOK_SHOT_DIR"))
            testsupport::WritePng(std::string(dir) + "/" + file, shot);
    }

    cWindow* w = nullptr;
};

TEST_F(DemoWindow, TheScriptMakesEveryControlAndThePlayerUsesThem) {
    const std::vector<std::pair<const char*, const char*>> kinds = {
        {"frmPanel", "cFrameCtrl"},         {"lbTitle", "cLabelSysCtrl"},     {"btFirst", "cButtonSysCtrl"},
        {"btDisabled", "cButtonSysCtrl"},   {"imgCursor", "cImageCtrl"},      {"chSound", "cCheckBoxSysCtrl"},
        {"slVolume", "cSliderSysCtrl"},     {"pbLoad", "cProgressBarSysCtrl"}, {"edName", "cEditSysCtrl"},
        {"lstItems", "cListSysCtrl"},
    };
    for (const auto& [name, type] : kinds) {
        const unsigned id = w->FindControl(name);
        ASSERT_NE(id, 0u) << name;
        EXPECT_STREQ(w->GetControl(id)->GetTypeName(), type) << name;
    }
    auto* sound = Find<cCheckBoxSysCtrl>("chSound");
    auto* other = Find<cEditSysCtrl>("edOther");
    auto* list = Find<cListSysCtrl>("lstItems");
    auto* disabled = Find<cButtonSysCtrl>("btDisabled");
    Play({
        [&] { Click(60 + 14, 345 + 14); },       // the box
        [&] { Click(100, 395 + 22); },           // the disabled button
        [&] { Click(200, 130 + 20); },           // the empty edit field takes the focus
        [&] { Text("Zoe"); },                    // typed into it
        [&] { Click(600, 350 - 30 * 2 - 15); },  // the third row
        [&] { Wheel(-2); },                      // two notches towards the player
        [] {},
    });
    ASSERT_TRUE(GetScript()->RunString("all_notes = table.concat(notes, ', ')"));
    lua_State* L = GetScript()->GetState();
    lua_getglobal(L, "all_notes");
    const std::string notes = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    // The box, three letters in the empty field, the row (sent at once) and
    // the field's end as the list took the focus. Nothing from the disabled
    // button.
    EXPECT_EQ(notes,
              "1802 chSound 1, 1803 edOther 0, 1803 edOther 0, 1803 edOther 0, 1809 lstItems 2, "
              "1805 edOther 0");
    EXPECT_TRUE(sound->IsChecked());
    EXPECT_EQ(other->GetText(), "Zoe");
    EXPECT_EQ(list->GetSelectedItem(0), 2);
    EXPECT_FALSE(disabled->IsPressed());
    EXPECT_EQ(list->GetFirstVisible(), 2);
    EXPECT_EQ(w->GetActiveControl(), list);
}

TEST_F(DemoWindow, DrawnAt800x600) {
    Shoot("demo_800x600.png");
    // The panel is drawn over the cleared background, the title over it.
    EXPECT_NE(shot.At(400, 300).b, 0);
}

struct DemoWindowLarge : DemoWindow {
    DemoWindowLarge() {
        width = 1280;
        height = 1024;
    }
};

TEST_F(DemoWindowLarge, DrawnAt1280x1024) { Shoot("demo_1280x1024.png"); }

}  // namespace
