// The game's controls drawn in the running engine on SDL's offscreen GL
// driver: a lit button under the mouse, a grid of level pictures with
// numbers and a locked one, the bonus icons with their time bars, the
// extra-life effect in flight, a highlighted link and the turning and
// animated pictures, saved under $VOK_SHOT_DIR for a person to look at.
// Skipped without GL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/bind/bind.h"
#include "engine/gui/controls.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "game/app/gamectrl_bonuslist.h"
#include "game/app/gamectrl_highlight.h"
#include "game/app/gamectrl_imagelist.h"
#include "game/app/gamectrl_life.h"
#include "game/app/gamectrl_link.h"
#include "game/app/gamectrl_picture.h"
#include "support/guiengine.h"

namespace {

using namespace vok;
using testsupport::GuiEngine;

// Loads every texture the controls draw, requiring a result of 0 for each. A temporary script then
// binds the font names and runs sys_font.lua, which sets up fonts such as "gui" used by
// SetFontPrt; the script is destroyed afterwards.
void LoadSkin() {
    for (const char* t :
         {"gui/gui_panel", "gui/gui_button", "gui/gui_font0", "gui/cursor_pointer", "gui/ilist_levels",
          "gui/gui_lock", "gui/blist_progress", "gui/blist_frame", "gui/gui_life", "gui/gui_life_effect",
          "gui/icon_kx2", "bonus/bonus_big_ball", "bonus/bonus_bombing"})
        ASSERT_EQ(LoadTexture(std::string("{StaticPath}/texture/") + t), 0) << t;
    ASSERT_TRUE(CreateScript());
    ASSERT_TRUE(BindFontScriptNames());
    ASSERT_TRUE(GetScript()->LoadFile("data/conf/sys_font.lua"));
    DestroyScript();
}

TEST_F(GuiEngine, GameControlsOnScreen) {
    LoadSkin();
    cGUI& gui = *game->m_GUI;
    cWindow* w = gui.AddWindow();
    w->SetName("wndGame");
    w->SetActive(true);
    auto* panel = w->Spawn<cFrameCtrl>("frmPanel");
    panel->SetTexture("gui_panel");
    // The border uses 16/128 of the texture in UV and 16 units on screen.
    panel->SetUVSize(16 / 128.f, 16 / 128.f, cCtrl::e_frmBorder);
    panel->SetPos(120, 20);
    panel->SetSize(660, 560);
    panel->SetSize(16, 16, cCtrl::e_frmBorder);

    auto* levels = w->Spawn<cImageListCtrl>("lstLevels");
    levels->SetPos(150, 300);
    levels->SetSize(400, 250);
    // Each item row is 80 units high.
    levels->SetSize(0, 80, cCtrl::e_lstItems);
    levels->SetFontTexture("gui_font0", "gui", 16, 16, 0);
    levels->SetBlockTexture("gui_lock", 0, 0, 1, 1);
    // All twelve items share one picture, taking quarter-width tiles at UV x offsets 0, 0.25 and
    // 0.5 in turn (i % 3).
    for (int i = 0; i < 12; ++i) levels->InsertItem(i, "ilist_levels", {0.25f * (i % 3), 0, 0.25f, 1}, i);
    // The last two items are disabled, so they show the lock picture set above.
    levels->SetItemDisabled(10, true);
    levels->SetItemDisabled(11, true);
    levels->SelectItem(2, true, false);

    std::vector<cButtonHighlightCtrl*> buttons;
    for (int i = 0; i < 2; ++i) {
        auto* b = w->Spawn<cButtonHighlightCtrl>(i ? "btBack" : "btPlay");
        // The normal and pushed states share one texture: normal uses the left half of the UV,
        // pushed the half starting at 0.5. Borders take 14/256 by 14/64 in UV and 14 units on
        // screen.
        b->SetTexture("gui_button", cCtrl::e_btnNormal | cCtrl::e_btnPush);
        b->SetTexture("gui_font0", cCtrl::e_btnFont);
        b->SetUVSize(0.5f, 1, cCtrl::e_btnNormal | cCtrl::e_btnPush);
        b->SetUVPos(0.5f, 0, cCtrl::e_btnPush);
        b->SetUVSize(14 / 256.f, 14 / 64.f, cCtrl::e_btnNormal | cCtrl::e_btnPush | cCtrl::e_frmBorder);
        // Play sits at y 490 and Back at y 430, both 170 by 44.
        b->SetPos(580, 490 - 60.f * i);
        b->SetSize(170, 44);
        b->SetSize(14, 14, cCtrl::e_frmBorder);
        b->SetFontPrt("gui");
        b->SetSizePrt(20, 20, 0);
        b->SetText(i ? "Back" : "Play");
        buttons.push_back(b);
    }

    auto* link = w->Spawn<cLinkCtrl>("lnkWeb");
    link->SetTexture("gui_font0");
    link->SetFontPrt("gui");
    link->SetSizePrt(16, 16, 0);
    link->SetColor(0.6f, 0.8f, 1, cLinkCtrl::e_lnkNormal);
    link->SetColor(1, 0.85f, 0.3f, cLinkCtrl::e_lnkHighlight);
    link->SetPos(580, 250);
    link->SetSize(170, 20);
    link->SetText("Visit the site");

    auto* spin = w->Spawn<cRotateImageCtrl>("imgSpin");
    spin->SetTexture("icon_kx2");
    spin->SetPos(620, 120);
    spin->SetSize(64, 64);
    spin->SetSpeed(1);
    auto* anim = w->Spawn<cAnimationCtrl>("imgBurst");
    anim->SetTexture("gui_life_effect");
    anim->SetTileset(4, 4);
    anim->SetPos(450, 150);
    anim->SetSize(96, 96);

    // The bonus list reads its times through these pointers, so step 4 lowering big from 8 to 4
    // shows up as a shorter bar.
    static float big = 8, bombs = 3;
    auto* bonuses = w->Spawn<cBonusListCtrl>("lstBonus");
    bonuses->SetPos(0, 200);
    bonuses->SetSize(40, 300);
    bonuses->AddBonus("bonus_big_ball", &big);
    bonuses->AddBonus("bonus_bombing", &bombs);

    auto* life = w->Spawn<cKolbax2LifeCtrl>("ctrlLife");
    life->SetTexture("gui_life", cKolbax2LifeCtrl::e_effImage);
    life->SetTexture("gui_life_effect", cKolbax2LifeCtrl::e_effEffect);
    // The effect texture is split into a 4 by 4 grid, the same as the animation's tileset.
    life->SetUVSize(4, 4, cKolbax2LifeCtrl::e_effEffect);
    // The extra-life effect flies from (180, 60) to (400, 200), 48 units square at both ends, once
    // step 10 starts it.
    life->SetPos(180, 60, cKolbax2LifeCtrl::e_effStart);
    life->SetPos(400, 200, cKolbax2LifeCtrl::e_effFinish);
    life->SetSize(48, 48, cKolbax2LifeCtrl::e_effStart | cKolbax2LifeCtrl::e_effFinish);

    gui.GetCursor()->Set("cursor_pointer", {32, 32}, e_AlignLeft | e_AlignTop, 2, 4);
    gui.ShowWindow("wndGame");
    KeepShots();
    // The mouse starts in a corner, away from every control, so the buttons begin unlit.
    MoveTo(5, 5, false);
    // 40 frames in total; only steps 0, 4 and 10 act.
    std::vector<std::function<void()>> steps(40, [] {});
    // Window y 600 - 512 is virtual y 512, because virtual y counts up from the bottom. At x 640
    // that point is inside Play, which spans x 580 to 750 and y 490 to 534.
    steps[0] = [&] { MoveTo(640, 600 - 512); };  // over "Play"
    steps[4] = [&] { big = 4; };
    steps[10] = [&] { life->Start(); };
    Play(steps);
    if (const char* dir = std::getenv("VOK_SHOT_DIR"))
        testsupport::WritePng(std::string(dir) + "/game_controls.png", shot);
    ASSERT_EQ(shot.width, 800);
    // Only the button under the mouse turns white; Back keeps its 0.9 grey.
    EXPECT_EQ(buttons[0]->GetNormalFrame().GetColor(), kWhite) << "lit under the mouse";
    EXPECT_EQ(buttons[1]->GetNormalFrame().GetColor(), PackColor(0.9f, 0.9f, 0.9f));
    // The life effect is still in flight 30 frames after Start.
    EXPECT_NE(life->GetClock(), cKolbax2LifeCtrl::kIdle);
    EXPECT_EQ(bonuses->GetItemCount(), 2);
}

}  // namespace
