// The plain controls and the ready-made widgets without a device: where
// text, frames, boxes and thumbs land, what a click, a toggle and a drag
// tell the window and when, and what each control draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controls_fixture.h"

namespace {

using namespace vok;
using testsupport::ControlsFixture;
using testsupport::sSeen;

// ---------------------------------------------------------------------------
// Geometry

TEST(Controls, AlignPlacesTheInnerRectangleAndLabelsSnapToWholeUnits) {
    struct Case {
        int align;
        float x, y;
    };
    // A text of 57 x 8 (3 cells of 19) in (0, 0, 200, 20).
    const std::vector<Case> cases = {
        {e_AlignLeft | e_AlignBottom, 0, 0},
        {e_AlignNone, 0, 0},
        {e_AlignCenter | e_AlignMiddle, 71, 6},  // 71.5 is truncated
        {e_AlignRight | e_AlignTop, 143, 12},
        {e_AlignRight | e_AlignCenter, 143, 0},  // Right wins over Center
        {e_AlignTop | e_AlignMiddle, 0, 12},     // Top wins over Middle
    };
    // The labels need a live GUI. SetSizePrt(19, 8, 0) gives cells 19 wide and 8 high with no
    // spacing, so "abc" is 57 wide. y grows upward here: Bottom gives 0 and Top gives 20 - 8 = 12.
    // Centre gives (200 - 57) / 2 = 71.5, and Middle gives (20 - 8) / 2 = 6.
    CreateGUI(800, 600);
    for (const Case& c : cases) {
        cLabelCtrl label("");
        label.SetSizePrt(19, 8, 0);
        label.SetPos(0, 0);
        label.SetSize(200, 20);
        label.SetAlign(c.align);
        label.SetText("abc");
        const sRect& r = label.GetTextRect();
        EXPECT_EQ(r.x, c.x) << c.align;
        EXPECT_EQ(r.y, c.y) << c.align;
        EXPECT_EQ(r.width, 57);
        EXPECT_EQ(r.height, 8);
    }
    DestroyGUI();
}

TEST(Controls, ColoursPackTruncatedChannelsWithOpaqueAlpha) {
    // Each channel is multiplied by 255 and truncated, with alpha always 0xFF in the top byte. 0.5
    // gives 127.5, stored as 0x7F, and 0.25 gives 63.75, stored as 0x3F.
    EXPECT_EQ(PackColor(1, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PackColor(0.5f, 0.25f, 1), 0xFF7F3FFFu);
    EXPECT_EQ(PackColor(1, 1, 1), kWhite);
    EXPECT_EQ(PackColor(NAN, INFINITY, 0), 0xFF000000u);  // script garbage draws black, not UB
    // UnpackColor reads alpha from the top byte, 0x80 = 128, and blue from the lowest byte, 0x40 =
    // 64.
    const sColor c = UnpackColor(0x80FF0040u);
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.b, 64 / 255.f);
    EXPECT_FLOAT_EQ(c.a, 128 / 255.f);
}

struct ControlsTest : ControlsFixture {};

TEST_F(ControlsTest, LabelsAreHitOverTheirTextOnlyAndSysLabelsTakeColours) {
    auto* label = window->Spawn<cLabelSysCtrl>("lb");
    label->SetPos(100, 100);
    label->SetSize(300, 40);
    // Cells 10 wide with a spacing of 1 between them, so the second glyph's quad starts 11 after
    // the first.
    label->SetSizePrt(10, 14, 1);
    label->SetAlign(e_AlignCenter | e_AlignMiddle);
    label->SetText("abcd");  // 4 x 10 + 3 x 1 = 43 wide
    label->SetColor(1, 0, 0);
    EXPECT_EQ(label->GetTextRect().width, 43);
    EXPECT_EQ(label->GetColor(), 0xFFFF0000u);
    float r, g, b, a;
    // The float form of GetColor reports alpha 1 for a colour set from r, g and b only.
    label->GetColor(r, g, b, a);
    EXPECT_EQ(std::vector<float>({r, g, b, a}), std::vector<float>({1, 0, 0, 1}));
    const sRect& t = label->GetTextRect();
    EXPECT_TRUE(label->HitTest(t.x + 1, t.y + 1));
    EXPECT_FALSE(label->HitTest(105, 105)) << "inside the label, outside its text";
    EXPECT_FALSE(label->HitTest(t.x, t.y + 1)) << "edges are outside";
    const auto quads = Draw(*label);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].rect.x, t.x);
    EXPECT_EQ(quads[1].rect.x, t.x + 11);
    EXPECT_EQ(quads[0].color, 0xFFFF0000u);

    label->SetText("");
    EXPECT_EQ(label->GetTextRect().width, 0) << "an empty text is not minus a spacing wide";
}

TEST_F(ControlsTest, FrameDrawsNineSlicesWithFixedCornersAndCanLeaveTheCentreOut) {
    auto* frame = window->Spawn<cFrameCtrl>("frm");
    frame->SetPos(100, 50);
    frame->SetSize(300, 200);
    // The outer frame is 300 x 200 at (100, 50), with 16 x 12 corners that keep their size. The
    // edges and the centre stretch: 300 - 2 x 16 = 268 wide and 200 - 2 x 12 = 176 high. The
    // picture spans u 0.5 to 1 and v 0 to 1.
    frame->SetSize(16, 12, cCtrl::e_frmBorder);
    frame->SetUVPos(0.5f, 0);
    frame->SetUVSize(0.5f, 1);
    frame->SetUVSize(0.125f, 0.25f, cCtrl::e_frmBorder);
    auto quads = Draw(*frame);
    ASSERT_EQ(quads.size(), 9u);
    // Bottom-left corner, bottom edge and top-right corner, cell to cell.
    struct Want {
        size_t quad;
        sRect rect, uv;
    };
    // The quads go row by row from the bottom, so index 0 is bottom-left, 4 the centre and 8
    // top-right (x = 400 - 16 = 384, y = 250 - 12 = 238). The middle UV is 0.5 - 2 x 0.125 = 0.25
    // wide and 1 - 2 x 0.25 = 0.5 high.
    const std::vector<Want> wants = {
        {0, {100, 50, 16, 12}, {0.5f, 0, 0.125f, 0.25f}},
        {1, {116, 50, 268, 12}, {0.625f, 0, 0.25f, 0.25f}},
        {4, {116, 62, 268, 176}, {0.625f, 0.25f, 0.25f, 0.5f}},
        {8, {384, 238, 16, 12}, {0.875f, 0.75f, 0.125f, 0.25f}},
    };
    for (const Want& w : wants) {
        const auto& q = quads[w.quad];
        EXPECT_FLOAT_EQ(q.rect.x, w.rect.x) << w.quad;
        EXPECT_FLOAT_EQ(q.rect.y, w.rect.y) << w.quad;
        EXPECT_FLOAT_EQ(q.rect.width, w.rect.width) << w.quad;
        EXPECT_FLOAT_EQ(q.rect.height, w.rect.height) << w.quad;
        EXPECT_FLOAT_EQ(q.uv.x, w.uv.x) << w.quad;
        EXPECT_FLOAT_EQ(q.uv.y, w.uv.y) << w.quad;
        EXPECT_FLOAT_EQ(q.uv.width, w.uv.width) << w.quad;
        EXPECT_FLOAT_EQ(q.uv.height, w.uv.height) << w.quad;
    }
    frame->DrawInnerRect(false);
    quads = Draw(*frame);
    ASSERT_EQ(quads.size(), 8u);
    for (const auto& q : quads) EXPECT_FALSE(q.rect.x == 116 && q.rect.y == 62) << "the centre is left empty";
    // Points on the frame's outer edge are outside it, just as for labels.
    EXPECT_TRUE(frame->HitTest(101, 51));
    EXPECT_FALSE(frame->HitTest(100, 51));
}

// ---------------------------------------------------------------------------
// Button, check box, progress bar

struct ButtonCase {
    const char* name;
    std::vector<const char*> steps;  // "down", "up", "away" (the mouse leaves), "back"
    int clicks;
};

TEST_F(ControlsTest, ButtonClicksOnlyWhenPressedAndReleasedOverItself) {
    auto* button = window->Spawn<cButtonSysCtrl>("bt");
    button->SetPos(100, 100);
    button->SetSize(120, 40);
    // A press followed by a release over the button clicks. Leaving the button while held cancels
    // the press, even if the mouse comes back before the release.
    const std::vector<ButtonCase> cases = {
        {"click", {"down", "up"}, 1},
        {"left while held", {"down", "away", "back", "up"}, 0},
        {"release only", {"away", "back", "up"}, 0},
        {"two clicks", {"down", "up", "down", "up"}, 2},
    };
    for (const ButtonCase& c : cases) {
        // Each case first moves the mouse away and clears the log, then moves it back over the
        // button, so every case starts from the same hover state.
        MouseTo(10, 10);
        seen.clear();
        MouseTo(150, 120);
        for (const std::string step : c.steps) {
            if (step == "down") Press(150, 120);
            if (step == "up") Release(150, 120);
            if (step == "away") MouseTo(10, 10);
            if (step == "back") MouseTo(150, 120);
        }
        int clicks = 0;
        for (const sSeen& s : seen)
            if (s.message == e_ntfClicked) {
                ++clicks;
                // A click note carries the button's ID in p2 and 0 in p1.
                EXPECT_EQ(s.p2, static_cast<int>(button->GetID()));
                EXPECT_EQ(s.p1, 0);
            }
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_FALSE(button->IsPressed()) << c.name;
    }
}

TEST_F(ControlsTest, ButtonFramesAndCaptionFollowTheNormalFrame) {
    auto* button = window->Spawn<cButtonSysCtrl>("bt");
    // OR-ing e_btnNormal and e_btnPush sets both frames at once; only the push frame is then moved
    // to u 0.5. Both frames follow the button's rectangle and border size.
    button->SetTexture("x", cCtrl::e_btnNormal | cCtrl::e_btnPush);
    button->SetUVSize(0.5f, 1, cCtrl::e_btnNormal | cCtrl::e_btnPush);
    button->SetUVPos(0.5f, 0, cCtrl::e_btnPush);
    button->SetPos(100, 100);
    button->SetSize(120, 40);
    button->SetSize(10, 10, cCtrl::e_frmBorder);
    button->SetSizePrt(10, 10, 0);
    button->SetText("OK");
    EXPECT_EQ(button->GetPushFrame().GetRect().x, 100);
    EXPECT_EQ(button->GetPushFrame().GetBorderSize().x, 10);
    EXPECT_EQ(button->GetNormalFrame().GetUVRect().x, 0);
    EXPECT_EQ(button->GetPushFrame().GetUVRect().x, 0.5f);
    // "OK" is 2 cells of 10 with no spacing, so 20 wide. The caption's y is 100 + (40 - 10) / 2 =
    // 115.
    EXPECT_EQ(button->GetCaption().GetTextRect().x, 150);  // centred: (120 - 20) / 2
    EXPECT_EQ(button->GetCaption().GetTextRect().y, 115);
    // The first drawn quad's u tells which frame is drawn: 0 for normal and 0.5 while pressed.
    EXPECT_EQ(Draw(*button)[0].uv.x, 0) << "normal frame";
    Press(150, 120);
    EXPECT_EQ(Draw(*button)[0].uv.x, 0.5f) << "pressed frame";
}

TEST_F(ControlsTest, CheckBoxIsASquareBesideItsCaptionAndTogglesOnPress) {
    auto* box = window->Spawn<cCheckBoxSysCtrl>("ch");
    box->SetSizePrt(8, 8, 0);
    box->SetText("Sound");
    box->SetPos(100, 100);
    box->SetSize(300, 24);
    // The box is a square whose side is the control's height, 24, and the caption starts right
    // after it at 100 + 24.
    EXPECT_EQ(box->GetNormalImage().GetRect().width, 24);
    EXPECT_EQ(box->GetPushImage().GetRect().height, 24);
    EXPECT_EQ(box->GetCaption().GetTextRect().x, 124);
    EXPECT_EQ(box->GetCaption().GetTextRect().y, 108);  // centred on the box
    // "Sound" is 5 x 8 = 40 wide (124 to 164), so a point at 300 is inside the control but misses
    // both the box and the caption.
    EXPECT_TRUE(box->HitTest(130, 110)) << "over the caption";
    EXPECT_FALSE(box->HitTest(300, 110)) << "beyond the caption's text";

    Press(110, 110);  // toggles at once; the release does nothing
    Release(110, 110);
    Press(130, 110);
    box->SetCheck(true);  // quiet
    const int id = static_cast<int>(box->GetID());
    // The first press checks the box (p1 1) and the second press, on the caption, unchecks it (p1
    // 0). SetCheck posts nothing, so only two notes arrive, yet the box ends checked.
    EXPECT_EQ(Notes(), (std::vector<sSeen>{{"wnd", e_ntfChecked, 1, id}, {"wnd", e_ntfChecked, 0, id}}));
    EXPECT_TRUE(box->IsChecked());
}

TEST_F(ControlsTest, ProgressBarCutsItsPictureByTheClampedValue) {
    auto* bar = window->Spawn<cProgressBarSysCtrl>("pb");
    bar->SetPos(100, 100);
    bar->SetSize(400, 16);
    bar->SetUVSize(0.5f, 1);
    // Values are clamped to 0..1 and NaN becomes 0. For example, 0.25 makes the bar 100 pixels
    // wide and its UV 0.125 wide.
    const std::vector<std::pair<float, float>> cases = {{0.25f, 0.25f}, {-1, 0}, {2, 1}, {NAN, 0}};
    for (const auto& [value, want] : cases) {
        bar->SetValue(value);
        EXPECT_EQ(bar->GetValue(), want);
        EXPECT_FLOAT_EQ(bar->GetBar().GetRect().width, 400 * want);
        EXPECT_FLOAT_EQ(bar->GetBar().GetUVRect().width, 0.5f * want);
        EXPECT_EQ(bar->GetBar().GetUVRect().height, 1);
    }
    EXPECT_TRUE(bar->HitTest(450, 108)) << "the full bar is hit, not only the filled part";
}

// ---------------------------------------------------------------------------
// Slider

struct SliderTest : ControlsFixture {
    // The track is 200 x 10 at (100, 0) with a 10 x 10 thumb, a range of 0 to 1 and a value of
    // 0.5.
    void SetUp() override {
        ControlsFixture::SetUp();
        slider = window->Spawn<cSliderSysCtrl>("sl");
        slider->SetPos(100, 0);
        slider->SetSize(200, 10);
        slider->SetSize(10, 10, cCtrl::e_sldImage);
        slider->SetMinMax(0, 1);
        slider->SetValue(0.5f);
    }
    // p1 carries the value as an int, so 0.75 is logged as 0.
    std::vector<int> Values() const {
        std::vector<int> out;
        for (const sSeen& s : seen)
            if (s.message == e_ntfValueChanged) out.push_back(s.p1);
        return out;
    }
    cSliderSysCtrl* slider = nullptr;
};

TEST_F(SliderTest, DraggingFollowsTheMouseClampsAndPostsEveryMove) {
    Press(150, 5);  // not yet active: the press moves nothing
    EXPECT_EQ(slider->GetValue(), 0.5f);
    EXPECT_TRUE(Values().empty());
    MouseTo(250, 5);
    // (250 - 100) / 200 = 0.75.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    MouseTo(400, 300);  // outside: the active slider still follows
    EXPECT_EQ(slider->GetValue(), 1);
    MouseTo(500, 300);
    Release(500, 300);
    MouseTo(120, 5);  // released: moves change nothing
    // A note is posted on each move while dragging, even when the clamped value stays 1, hence the
    // two ones.
    EXPECT_EQ(Values(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(slider->GetValue(), 1);
    // Now active, a press moves at once.
    Press(110, 5);
    // (110 - 100) / 200 = 0.05.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.05f);
}

TEST_F(SliderTest, ThumbSitsOnTheTrackForTheValue) {
    struct Case {
        bool vertical;
        float value, x, y;
    };
    // The thumb's x is 100 + value x 200 - 5, kept between 100 and 300 - 10. So 0 gives 95, raised
    // to 100, and 1 gives 295, lowered to 290.
    const std::vector<Case> cases = {
        {false, 0.5f, 195, 0},  // centred on the value
        {false, 0, 100, 0},     // kept on the track at both ends
        {false, 1, 290, 0},
        {true, 0.5f, 195, 0},  // a track 10 high: the thumb fills it
    };
    for (const Case& c : cases) {
        slider->SetVertical(c.vertical);
        slider->SetValue(c.value);
        EXPECT_EQ(slider->GetThumbRect().x, c.x) << c.value;
        EXPECT_EQ(slider->GetThumbRect().y, c.y) << c.value;
    }
    slider->SetSize(10, 200);
    slider->SetValue(0.25f);
    EXPECT_EQ(slider->GetThumbRect().x, 100);
    EXPECT_EQ(slider->GetThumbRect().y, 45);  // 0.25 x 200 - 5
}

TEST_F(SliderTest, MinimumAboveMaximumAndATrackOfNoLength) {
    // When the minimum is above the maximum, the maximum is raised to the minimum and the value is
    // clamped to 10.
    slider->SetMinMax(10, 5);
    EXPECT_EQ(slider->GetMin(), 10);
    EXPECT_EQ(slider->GetMax(), 10);
    EXPECT_EQ(slider->GetValue(), 10);
    slider->SetMinMax(0, 100);
    slider->SetValue(30);
    slider->SetSize(0, 10);  // no values along it; the thumb sits at 90..100
    // The second press is there because the first one only makes the slider active. Even then, a
    // track of no length changes nothing and posts nothing.
    Press(95, 5);
    Press(95, 5);
    MouseTo(97, 5);
    EXPECT_EQ(slider->GetValue(), 30);
    EXPECT_TRUE(Values().empty());
}

}  // namespace
