// The game's controls without a device: the highlight on hover and the
// click sound, the picture grid's layout, numbers, brightness and disabled
// items, the bonus icons' life from sliding in to being removed, the
// extra-life effect's clock, the link's colour and cursor, the tile
// animation, the turning picture, and the checked cast for scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/gamectrl_bonuslist.h"
#include "game/app/gamectrl_highlight.h"
#include "game/app/gamectrl_host.h"
#include "game/app/gamectrl_imagelist.h"
#include "game/app/gamectrl_life.h"
#include "game/app/gamectrl_link.h"
#include "game/app/gamectrl_picture.h"
#include "support/controls_fixture.h"

namespace {

using namespace vok;
using testsupport::ControlsFixture;
using testsupport::sSeen;

// The host routes the controls' sound and cursor requests into the sounds and cursors vectors so
// tests can assert what was asked for. TearDown installs an empty host so that no later test's
// controls call lambdas that capture this finished fixture.
struct GameCtrlTest : ControlsFixture {
    void SetUp() override {
        ControlsFixture::SetUp();
        sGameCtrlHost host;
        host.playSound = [this](const std::string& name) { sounds.push_back(name); };
        host.setCursor = [this](const std::string& name) { cursors.push_back(name); };
        SetGameCtrlHost(std::move(host));
    }
    void TearDown() override {
        SetGameCtrlHost({});
        ControlsFixture::TearDown();
    }
    // Runs the window's timer for the seconds (30 ticks a second).
    void Run(float seconds) {
        // lround rounds the tick count: 0.25 s gives 7.5, which rounds to 8 ticks; 0.1 s gives 3
        // ticks; 1.9 s gives 57.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 30)); ++i) Deliver();
    }
    std::vector<std::string> sounds, cursors;
};

// ---------------------------------------------------------------------------
// Highlight controls

TEST_F(GameCtrlTest, HighlightControlsBrightenUnderTheMouseAndClick) {
    auto* button = window->Spawn<cButtonHighlightCtrl>("bt");
    button->SetPos(100, 100);
    button->SetSize(100, 40);
    auto* slider = window->Spawn<cSliderHighlightCtrl>("sl");
    slider->SetPos(100, 200);
    slider->SetSize(100, 10);
    auto* box = window->Spawn<cCheckBoxHighlightCtrl>("ch");
    box->SetPos(100, 300);
    box->SetSize(30, 30);
    // An unhovered highlight control draws both its parts in 0.9 grey, hovering turns both white,
    // and leaving restores the grey.
    const uint32_t dim = PackColor(0.9f, 0.9f, 0.9f);
    struct Case {
        const char* name;
        int x, y;
        std::function<std::vector<uint32_t>()> look;
        bool clicks;
    };
    const std::vector<Case> cases = {
        {"button", 150, 120,
         [&] {
             return std::vector<uint32_t>{button->GetNormalFrame().GetColor(),
                                          button->GetPushFrame().GetColor()};
         },
         true},
        {"slider", 150, 205,
         [&] {
             return std::vector<uint32_t>{slider->GetThumb().GetColor(), slider->GetTrack().GetColor()};
         },
         false},
        {"check box", 115, 315,
         [&] {
             return std::vector<uint32_t>{box->GetNormalImage().GetColor(), box->GetPushImage().GetColor()};
         },
         true},
    };
    // Each case moves through grey, hover to white, click, then leave back to grey. Only the
    // button and the check box play "click"; the slider plays nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(c.look(), (std::vector<uint32_t>{dim, dim})) << c.name;
        MouseTo(c.x, c.y);
        EXPECT_EQ(c.look(), (std::vector<uint32_t>{kWhite, kWhite})) << c.name;
        sounds.clear();
        Click(c.x, c.y);
        EXPECT_EQ(sounds, c.clicks ? std::vector<std::string>{"click"} : std::vector<std::string>{})
            << c.name;
        MouseTo(10, 10);
        EXPECT_EQ(c.look(), (std::vector<uint32_t>{dim, dim})) << c.name;
    }
    // Still the standard controls underneath.
    EXPECT_TRUE(box->IsChecked());
    EXPECT_STREQ(button->GetTypeName(), "cButtonHighlightCtrl");
}

// ---------------------------------------------------------------------------
// Picture grid

struct ImageListTest : GameCtrlTest {
    void SetUp() override {
        GameCtrlTest::SetUp();
        list = window->Spawn<cImageListCtrl>("lstLevels");
        list->SetPos(100, 100);
        list->SetSize(300, 200);
        list->SetSize(0, 100, cCtrl::e_lstItems);
        // Item i takes a quarter of the texture's width at u = 0.25 * (i % 4), so items 0 and 4
        // show the same picture.
        for (int i = 0; i < 8; ++i) list->InsertItem(i, "ilist_levels", {0.25f * (i % 4), 0, 0.25f, 1}, i);
    }
    cImageListItemCtrl& Item(int i) { return *static_cast<cImageListItemCtrl*>(list->GetItem(i)); }
    cImageListCtrl* list = nullptr;
};

TEST_F(ImageListTest, ItemsFillRowsFromTheTopLeft) {
    // A 300 by 200 list fills three columns and two rows of 100. The first row's rects start at y
    // 200 and the second at y 100, so the row with the higher y is the top one.
    EXPECT_EQ(list->GetVisibleCount(), 6) << "2 rows of 3";
    const std::vector<std::pair<float, float>> corners = {{100, 200}, {200, 200}, {300, 200},
                                                          {100, 100}, {200, 100}, {300, 100}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Item(i).GetRect().x, corners[i].first) << i;
        EXPECT_EQ(Item(i).GetRect().y, corners[i].second) << i;
        EXPECT_EQ(Item(i).GetRect().width, 100);
    }
    list->Render();
    // After SetFirstVisible(3), item 3 takes the top-left place at y 200, and items 6 and 7 move
    // into the lower row at x 100 and 200.
    list->SetFirstVisible(3);
    EXPECT_EQ(Item(3).GetRect().y, 200) << "scrolled: the fourth item leads";
    EXPECT_EQ(Item(6).GetRect().x, 100);
    EXPECT_EQ(Item(6).GetRect().y, 100);
    EXPECT_EQ(Item(7).GetRect().x, 200);
}

TEST_F(ImageListTest, HoverBrightensAndSelectionShowsThePictureUntinted) {
    // Item 0 lies under the mouse. Its brightness starts at 0.5, as the unhovered item 1 keeps
    // showing, and climbs to 1: it is about halfway (0.75) after 8 ticks and full after 23.
    MouseTo(150, 250);  // item 0
    Run(0.25f);
    EXPECT_NEAR(Item(0).GetBrightness(), 0.75f, 0.02f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Item(0).GetBrightness(), 1);
    EXPECT_FLOAT_EQ(Item(1).GetBrightness(), 0.5f);
    const uint32_t lit = Draw(Item(0))[0].color;
    EXPECT_EQ(lit, kWhite);
    MouseTo(250, 250);
    Run(0.1f);
    EXPECT_LT(Item(0).GetBrightness(), 1);
    EXPECT_NE(Draw(Item(0))[0].color, kWhite);
    sounds.clear();
    // Clicking selects item 0 and plays "click". Once selected, the item draws white even though
    // the mouse has moved away and its brightness is below 1.
    Click(150, 250);
    EXPECT_EQ(sounds, std::vector<std::string>{"click"});
    EXPECT_EQ(list->GetSelectedItem(0), 0);
    EXPECT_EQ(Draw(Item(0))[0].color, kWhite) << "selected: untinted";
    // Without SetFontTexture no number is drawn: the picture is all.
    EXPECT_EQ(Draw(Item(0)).size(), 1u);
}

// Index -1 is ignored by SetItemDisabled and reads as not disabled. A disabled item stays at
// brightness 0.5 under the mouse, and neither a click nor SelectItem selects it: the selection
// stays at GetItemCount(), which the test treats as nothing selected. A second, white quad for the
// block is drawn at the item's own x of 200.
TEST_F(ImageListTest, DisabledItemsIgnoreTheMouseShowTheBlockAndCannotBeSelected) {
    list->SetBlockTexture("gui_lock", 0, 0, 1, 1);
    list->SetItemDisabled(1, true);
    list->SetItemDisabled(-1, true);  // out of range: ignored
    EXPECT_TRUE(list->IsItemDisabled(1));
    EXPECT_FALSE(list->IsItemDisabled(-1));
    MouseTo(250, 250);
    Run(1);
    EXPECT_FLOAT_EQ(Item(1).GetBrightness(), 0.5f);
    Click(250, 250);
    list->SelectItem(1, true, true);
    EXPECT_EQ(list->GetSelectedItem(0), list->GetItemCount());
    const auto quads = Draw(Item(1));
    ASSERT_EQ(quads.size(), 2u) << "the picture and the block over it";
    EXPECT_EQ(quads[1].color, kWhite);
    EXPECT_EQ(quads[1].rect.x, 200);
    list->SetItemDisabled(1, false);
    EXPECT_EQ(Draw(Item(1)).size(), 1u);
}

// Numbers show the index plus one, so item 4, at (200, 100) in the lower row, shows "5". Its digit
// quad sits 5 in from that corner, at (205, 105). SetFontTextureId(7) supplies the texture id that
// no texture manager provides in this headless setup.
TEST_F(ImageListTest, NumbersCountFromOneAtTheItemsCorner) {
    list->SetFontTexture("gui_font0", "", 10, 10, 0);
    list->GetNumberLabel().SetFontTextureId(7);  // headless: no texture manager to name it
    const auto quads = Draw(Item(4));
    ASSERT_EQ(quads.size(), 2u) << "the picture and the one-digit number";
    EXPECT_EQ(quads[1].rect.x, 205);
    EXPECT_EQ(quads[1].rect.y, 105);
    EXPECT_EQ(list->GetNumberLabel().GetText(), "5");
}

// ---------------------------------------------------------------------------
// Bonus list

struct BonusListTest : GameCtrlTest {
    void SetUp() override {
        GameCtrlTest::SetUp();
        list = window->Spawn<cBonusListCtrl>("lstBonus");
        list->SetPos(0, 100);
        // The list spans y 100 to 420 as ten 32-high slots numbered from the top, so slot 1 runs
        // from 356 to 388. A 16-high icon centred in it starts at 364.
        list->SetSize(32, 320);  // slots 32 high, the first from 388 to 420
    }
    cBonusListItemCtrl& Icon(int i) { return *static_cast<cBonusListItemCtrl*>(list->GetItem(i)); }
    cBonusListCtrl* list = nullptr;
};

TEST_F(BonusListTest, AnIconSlidesInGrowsStaysShrinksSlidesOutAndTheOthersCloseUp) {
    // AddBonus keeps a pointer to a live float that the control reads while drawing, and the value
    // at the time of adding counts as full. Cutting magnet from 10 to 5 therefore halves the bar's
    // height (16) and its uv height (0.5). The three quads are the icon, the bar and a 64-wide
    // frame over both.
    float magnet = 10, gun = 5;
    list->AddBonus("bonus_magnet", &magnet);
    list->AddBonus("bonus_gun", &gun);
    EXPECT_EQ(Icon(0).GetIconRect().x, -64) << "outside to the left";
    EXPECT_EQ(Icon(1).GetIconRect().y, 356 + 8) << "16 high about the middle of its slot";
    Run(2);
    EXPECT_EQ(Icon(0).GetStage(), cBonusListItemCtrl::e_bsShown);
    EXPECT_EQ(Icon(0).GetIconRect().x, 0);
    EXPECT_EQ(Icon(0).GetIconRect().height, 32);
    magnet = 5;  // half gone: the bar shows half
    auto quads = Draw(Icon(0));
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[1].rect.height, 16);
    EXPECT_FLOAT_EQ(quads[1].uv.height, 0.5f);
    EXPECT_EQ(quads[2].rect.width, 64) << "the frame spans icon and bar";

    // At 0 the icon switches to the shrink stage within two ticks and reaches half height, 16,
    // after 9 more. The loop then ticks until the item is removed, stopping early once the count
    // drops, with at most 60 ticks.
    magnet = 0;
    Deliver();
    Deliver();
    EXPECT_EQ(Icon(0).GetStage(), cBonusListItemCtrl::e_bsShrink);
    Run(0.3f);
    EXPECT_EQ(Icon(0).GetIconRect().height, 16);
    for (int i = 0; i < 60 && list->GetItemCount() == 2; ++i) Deliver();
    ASSERT_EQ(list->GetItemCount(), 1) << "gone";
    // Removal shifts the gun to index 0. It starts in its old slot at 356 and slides up into the
    // first slot at 388 within a second.
    const float before = Icon(0).GetIconRect().y;
    EXPECT_EQ(before, 356);
    Run(1);
    EXPECT_GT(Icon(0).GetIconRect().y, before) << "the gun slid up";
    EXPECT_EQ(Icon(0).GetIconRect().y, 388);
}

// With a null value pointer, the icon comes in and leaves on its own within 3 s. A value of 0 at
// the time of adding is taken as a full 1, so its bar is still drawn.
TEST_F(BonusListTest, AnIconWithoutValueLeavesRightAfterComingIn) {
    list->AddBonus("bonus_x", nullptr);
    Run(3);
    EXPECT_EQ(list->GetItemCount(), 0);
    float zero = 0;
    list->AddBonus("bonus_y", &zero);
    EXPECT_EQ(Draw(Icon(0)).size(), 3u) << "a value of 0 counts as a full 1";
    list->DeleteAllItems();
    EXPECT_EQ(list->GetItemCount(), 0);
}

// ---------------------------------------------------------------------------
// Extra life, link, pictures

TEST_F(GameCtrlTest, ExtraLifeRunsTwoSecondsAndRestartsWhenStartedAgain) {
    auto* life = window->Spawn<cKolbax2LifeCtrl>("ctrlLife");
    // The mask argument chooses which part of the effect a call sets: the start, the finish or the
    // effect itself. Here the start is at (100, 100), the finish at (500, 500), and both are 32 by
    // 32.
    life->SetPos(100, 100, cKolbax2LifeCtrl::e_effStart);
    life->SetSize(32, 32, cKolbax2LifeCtrl::e_effStart | cKolbax2LifeCtrl::e_effFinish);
    life->SetPos(500, 500, cKolbax2LifeCtrl::e_effFinish);
    life->SetUVSize(4, 4, cKolbax2LifeCtrl::e_effEffect);
    EXPECT_TRUE(Draw(*life).empty()) << "idle";
    life->Start();
    Run(1);
    auto quads = Draw(*life);
    // After 1 s, four copies fade in alpha from 255 down to 63, and the first copy lies furthest
    // right, toward the finish. The burst starts at 76, which is 100 - 24, and is 80 wide, which
    // is 32 + 2 * 24.
    ASSERT_EQ(quads.size(), 6u) << "four flying copies and the burst twice";
    EXPECT_EQ(quads[0].color >> 24, 255u);
    EXPECT_EQ(quads[3].color >> 24, 63u);
    EXPECT_GT(quads[0].rect.x, quads[3].rect.x) << "the first copy leads";
    EXPECT_EQ(quads[4].rect.x, 76) << "the burst spills 24 over the start";
    EXPECT_EQ(quads[5].rect.width, 80);
    // Start resets the clock to 0 even while the effect is running. The effect lasts 2 s: it is
    // still running at 1.9 s and back to kIdle by 2.1 s.
    life->Start();  // again within 2 s: from 0
    EXPECT_EQ(life->GetClock(), 0);
    Run(1.9f);
    EXPECT_NE(life->GetClock(), cKolbax2LifeCtrl::kIdle);
    Run(0.2f);
    EXPECT_EQ(life->GetClock(), cKolbax2LifeCtrl::kIdle);
}

TEST_F(GameCtrlTest, LinkFadesToItsHighlightShowsTheHandAndClicks) {
    auto* link = window->Spawn<cLinkCtrl>("lnk");
    link->SetPos(100, 100);
    link->SetSize(200, 20);
    link->SetSizePrt(10, 10, 0);
    link->SetText("website");
    link->SetColor(1, 0, 0, cLinkCtrl::e_lnkHighlight);
    // The "hand" cursor is requested at once on entering the link, while the colour only fades
    // toward the red highlight.
    MouseTo(110, 105);
    EXPECT_EQ(cursors, std::vector<std::string>{"hand"});
    Run(0.6f);
    EXPECT_GT(link->GetCurrentColor().g, 0.1f) << "not there yet after 0.6 s";
    // After 0.8 s, past the sqrt(2) / 2 s fade, the packed colour is exactly opaque red,
    // 0xFFFF0000.
    Run(0.2f);  // sqrt(2) / 2 s in all
    EXPECT_EQ(link->GetColor(), 0xFFFF0000u);
    Click(110, 105);
    int clicks = 0;
    // Only clicked notes whose p2 is this link's id are counted, so notes from other controls
    // cannot pass the test.
    for (const sSeen& s : Notes())
        clicks += s.message == e_ntfClicked && s.p2 == static_cast<int>(link->GetID());
    EXPECT_EQ(clicks, 1);
    MouseTo(10, 10);
    EXPECT_EQ(cursors, (std::vector<std::string>{"hand", "pointer"}));
    // Setting the normal colour while the link is not hovered applies at once, with no fade.
    link->SetColor(0, 0, 1, cLinkCtrl::e_lnkNormal);  // jumps at once
    EXPECT_EQ(link->GetCurrentColor().b, 1);
    // x 250 is inside the 200-wide control but beyond the drawn text, so the hit area follows the
    // text rather than the control's rect.
    EXPECT_FALSE(link->HitTest(250, 105)) << "hit over its text only";
}

TEST_F(GameCtrlTest, AnimationStepsThroughTilesAndTheTurningPictureWraps) {
    auto* anim = window->Spawn<cAnimationCtrl>("ani");
    anim->SetTileset(4, 2);
    Deliver();
    Deliver();
    // Three 33 ms ticks total 99 ms, which is 2.97 frames at 30 a second for a tile grid of four
    // columns and two rows. The frame is 1, so the uv rect is x 0.25 and width 0.25, with y 0.5
    // for the top row.
    Deliver();  // two timers of 33 ms: 1.98 frames at 30 a second
    EXPECT_EQ(anim->GetFrame(), 1);
    EXPECT_FLOAT_EQ(anim->GetUVRect().x, 0.25f);
    EXPECT_FLOAT_EQ(anim->GetUVRect().y, 0.5f) << "the top row";
    EXPECT_FLOAT_EQ(anim->GetUVRect().width, 0.25f);
    // A zero or negative grid size falls back to a single tile, so the frame stays 0.
    anim->SetTileset(0, -3);  // nonsense from a script: one tile
    Run(1);
    EXPECT_EQ(anim->GetFrame(), 0);

    auto* turn = window->Spawn<cRotateImageCtrl>("rot");
    turn->SetSpeed(100);
    Run(2);
    // At SetSpeed(100), 60 ticks of 33 ms (1.98 s) give 198. Three more ticks reach about 207.9,
    // which is past 64 pi (about 201.06), so the angle wraps to about 6.8.
    EXPECT_NEAR(turn->GetAngle(), 198, 0.01f) << "60 timers of 33 ms";
    Run(0.1f);
    EXPECT_LT(turn->GetAngle(), 10) << "past 64 pi it starts again";
}

TEST_F(GameCtrlTest, OnlyPicturesCastToPictures) {
    auto* anim = window->Spawn<cAnimationCtrl>("ani");
    auto* label = window->Spawn<cLabelCtrl>("lb");
    auto* list = window->Spawn<cImageListCtrl>("lst");
    // luaToImageCtrl returns the control only for picture controls. The image list is not a
    // picture, so it gives nullptr just as the label and a null pointer do.
    EXPECT_EQ(luaToImageCtrl(anim), anim);
    EXPECT_EQ(luaToImageCtrl(label), nullptr);
    EXPECT_EQ(luaToImageCtrl(list), nullptr);
    EXPECT_EQ(luaToImageCtrl(nullptr), nullptr);
}

}  // namespace
