// The game's controls as screen scripts make and use them: each class name
// is callable with a window and a name, takes its operations and constants,
// and luaToImageCtrl answers nil for a control that is no picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/bind/bind.h"
#include "engine/script/script.h"
#include "game/app/gamectrl_imagelist.h"
#include "game/app/gamectrl_life.h"
#include "game/app/gamectrl_link.h"
#include "game/app/gamectrl_picture.h"
#include "game/app/gamectrl_script.h"
#include "support/controls_fixture.h"

namespace {

// Setup order matters: the base fixture provides window, then the script is created, the GUI names
// and then the game control names are bound onto its state, and the window is registered as global
// "w" so Lua can hand it to constructors. TearDown releases the GUI script objects before
// destroying the script.
struct GameCtrlScript : testsupport::ControlsFixture {
    void SetUp() override {
        ControlsFixture::SetUp();
        ASSERT_TRUE(vok::CreateScript());
        ASSERT_TRUE(vok::BindGuiScriptNames());
        BindGameControlScriptNames(vok::GetScript()->GetState());
        ASSERT_TRUE(vok::GetScript()->RegisterVar("w", window));
    }
    void TearDown() override {
        vok::ReleaseGuiScriptObjects();
        vok::DestroyScript();
        ControlsFixture::TearDown();
    }
    template <class T>
    T* Control(const char* name) {
        // dynamic_cast yields nullptr when the found control is of another class, so a wrong type
        // shows up as a null dereference in the test.
        return dynamic_cast<T*>(window->GetControl(window->FindControl(name)));
    }
};

// The Lua runs as one chunk, so any failed assert makes RunString return false. The loop shows
// that ids follow creation order from 1: c1 is the highlight button and c9 the turning picture.
// Each later call goes through the object returned by GetControl, which proves the bound class
// exposes its own operations and constants such as e_effImage and e_lnkHighlight.
TEST_F(GameCtrlScript, EveryClassIsMadeByItsNameAndTakesItsOperations) {
    ASSERT_TRUE(vok::GetScript()->RunString(R"(
        local kinds = { "cButtonHighlightCtrl", "cSliderHighlightCtrl", "cCheckBoxHighlightCtrl",
                        "cImageListCtrl", "cBonusListCtrl", "cKolbax2LifeCtrl", "cLinkCtrl",
                        "cAnimationCtrl", "cRotateImageCtrl" }
        for i, kind in ipairs(kinds) do
          local c = _G[kind](w, "c" .. i)
          assert(c:GetID() == i, kind)
        end
        local b = w:GetControl(w:FindControl("c1"))
        b:SetText("Play")                        -- a button's own operation
        local list = w:GetControl(w:FindControl("c4"))
        list:SetFontTexture("gui_font0", "gui", 10, 12, 1)
        list:SetBlockTexture("gui_lock", 0, 0, 1, 1)
        local life = w:GetControl(w:FindControl("c6"))
        life:SetTexture("gui_life", cKolbax2LifeCtrl.e_effImage)
        life:Start()
        local link = w:GetControl(w:FindControl("c7"))
        link:SetColor(1, 0, 0, cLinkCtrl.e_lnkHighlight)
        link:SetText("Visit")
        w:GetControl(w:FindControl("c8")):SetTileset(4, 2)
        w:GetControl(w:FindControl("c9")):SetSpeed(3)
        assert(luaToImageCtrl(w:GetControl(w:FindControl("c8"))) ~= nil)
        assert(luaToImageCtrl(link) == nil)
    )"));
    EXPECT_STREQ(window->GetControl(1)->GetTypeName(), "cButtonHighlightCtrl");
    EXPECT_STREQ(window->GetControl(9)->GetTypeName(), "cRotateImageCtrl");
    // The 12 is the fourth argument the script passed to SetFontTexture, seen from the C++ side.
    EXPECT_EQ(Control<cImageListCtrl>("c4")->GetNumberLabel().GetCharHeight(), 12);
    EXPECT_EQ(Control<cLinkCtrl>("c7")->GetText(), "Visit");
}

}  // namespace
