// The GUI manager and the default window procedure without a device: which
// windows hear the input, when posted and timer messages arrive, what the
// stacking does on show and hide, how hover, clicks and focus reach the
// controls, and that ids and sizes from scripts cannot break it.
#include "engine/gui/gui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/guiprobe.h"
#include "support/logcapture.h"

namespace {

using namespace vok;
using testsupport::cProbeCtrl;
using testsupport::cProbeWF;
using testsupport::sSeen;

struct GuiFixture : ::testing::Test {
    void SetUp() override { CreateGUI(800, 600); }
    void TearDown() override { DestroyGUI(); }
    cGUI& Gui() { return *GetGUI(); }
    // A window recording into `seen`; paint and (unless asked) timer are quiet.
    cWindow* Window(const std::string& name, bool active, bool modal = false, bool timers = false) {
        std::vector<int> quiet = {e_wndPaint};
        if (!timers) quiet.push_back(e_wndTimer);
        cWindow* w = Gui().AddWindow(std::make_unique<cProbeWF>(&seen, quiet));
        w->SetName(name);
        w->SetActive(active);
        w->SetModal(modal);
        return w;
    }
    std::vector<std::string> Receivers(int message) const {
        std::vector<std::string> out;
        for (const sSeen& s : seen)
            if (s.message == message) out.push_back(s.who);
        return out;
    }
    std::vector<sSeen> seen;
};

TEST_F(GuiFixture, InputReachesActiveWindowsDownToTheFirstModalOne) {
    // Stacks from the bottom; "*" takes input, "!" is modal.
    struct Case {
        std::vector<std::string> stack;
        std::vector<std::string> receivers;  // topmost first
        bool consumed;
    };
    const std::vector<Case> cases = {
        {{"a*", "b*"}, {"b", "a"}, false},
        {{"a*", "b"}, {"a"}, false},  // visible but not active: painted, not fed
        {{"a*", "b*!", "c*"}, {"c", "b"}, true},
        {{"a*", "b!", "c*"}, {"c"}, true},  // an inactive modal window still blocks
        {{}, {}, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        for (const std::string& spec : c.stack) {
            Window(spec.substr(0, 1), spec.find('*') != std::string::npos,
                   spec.find('!') != std::string::npos);
            Gui().ShowWindow(spec.substr(0, 1));
        }
        seen.clear();
        EXPECT_EQ(Gui().OnKeyDown(0x1C), c.consumed);
        EXPECT_TRUE(Receivers(e_wndKeyDown).empty()) << "posted, not sent";
        Gui().Tick(1.f / 30);
        EXPECT_EQ(Receivers(e_wndKeyDown), c.receivers);
    }
}

TEST_F(GuiFixture, PostedMessagesArriveInOrderAtTheTickAndTimersOneTickLater) {
    cWindow* a = Window("a", true, false, true);
    Window("b", true, false, true);
    Gui().ShowWindow("a");
    Gui().ShowWindow("b");
    seen.clear();
    Gui().PostMessage(a->GetID(), 100, 1, 2);
    Gui().OnChar('x');
    Gui().PostMessage(a->GetID(), 101, 0, 0);
    Gui().Tick(1.f / 30);  // the queue, then timers for the next tick
    EXPECT_EQ(seen,
              (std::vector<sSeen>{
                  {"a", 100, 1, 2}, {"b", e_wndChar, 'x', 0}, {"a", e_wndChar, 'x', 0}, {"a", 101, 0, 0}}));
    seen.clear();
    Gui().Tick(1.f / 30);
    EXPECT_EQ(seen, (std::vector<sSeen>{{"b", e_wndTimer, 33, 0}, {"a", e_wndTimer, 33, 0}}));
    EXPECT_FLOAT_EQ(cGUI::ParamToTime(33), 0.033f);
}

TEST_F(GuiFixture, MessagesPostedWhileDeliveringArriveInTheSameTick) {
    struct cChainWF : cWindowFunction {
        std::vector<int>* got;
        int Call(cWindow* w, int message, int p1, int p2) override {
            if (message >= 200) got->push_back(message);
            if (message == 200) w->GetManager()->PostMessage(w->GetID(), 201, 0, 0);
            return cWindowFunction::Call(w, message, p1, p2);
        }
    };
    std::vector<int> got;
    auto wf = std::make_unique<cChainWF>();
    wf->got = &got;
    cWindow* w = Gui().AddWindow(std::move(wf));
    Gui().PostMessage(w->GetID(), 200, 0, 0);
    Gui().Tick(1.f / 30);
    EXPECT_EQ(got, (std::vector<int>{200, 201}));
}

// A window that fades out stays visible after HideWindow until its function
// lets it go; from the start of the hiding it takes no input, keeps none
// from below and shows no cursor. Shown again while going, it takes all
// that back.
TEST_F(GuiFixture, AWindowBeingHiddenTakesNoInputAndShowsNoCursor) {
    struct cFadingWF : cWindowFunction {
        int Call(cWindow* w, int message, int p1, int p2) override {
            if (message == e_wndKeyDown) ++keys;
            if (message == e_wndHide) return 0;  // the fade's end hides it later
            return cWindowFunction::Call(w, message, p1, p2);
        }
        int keys = 0;
    };
    Window("menu", true);
    auto fading = std::make_unique<cFadingWF>();
    cFadingWF* pause = fading.get();
    cWindow* w = Gui().AddWindow(std::move(fading));
    w->SetName("pause");
    w->SetActive(true);
    w->SetModal(true);
    Gui().ShowWindow("menu");
    Gui().ShowWindow("pause");
    EXPECT_EQ(Gui().GetCursorCount(), 2);
    EXPECT_TRUE(Gui().OnKeyDown(1)) << "the modal window keeps the key";

    Gui().HideWindow("pause");
    EXPECT_TRUE(Gui().IsWindowVisible("pause"));
    EXPECT_EQ(Gui().GetCursorCount(), 1);
    seen.clear();
    EXPECT_FALSE(Gui().OnKeyDown(1)) << "the game behind gets the key";
    Gui().Tick(0);
    EXPECT_EQ(pause->keys, 1);
    EXPECT_EQ(Receivers(e_wndKeyDown), (std::vector<std::string>{"menu"}));
    Gui().HideWindow("pause");  // hiding twice counts once
    EXPECT_EQ(Gui().GetCursorCount(), 1);

    Gui().ShowWindow("pause");
    EXPECT_EQ(Gui().GetCursorCount(), 2);
    EXPECT_TRUE(Gui().OnKeyDown(1));

    Gui().HideWindow("pause");
    Gui().HideWindowImmediately(w->GetID());
    EXPECT_FALSE(Gui().IsWindowVisible("pause"));
    EXPECT_EQ(Gui().GetCursorCount(), 1) << "the fade's end counts nothing twice";
}

TEST_F(GuiFixture, ModalWindowDeactivatesTheStackBelowAndGivesItBackWhenHidden) {
    Window("base", true, true);
    Window("mid", true);
    Window("top", true);
    Window("box", true, true);
    for (const char* n : {"base", "mid", "top"}) Gui().ShowWindow(n);
    EXPECT_EQ(Gui().GetCursorCount(), 3);
    seen.clear();
    Gui().ShowWindow("box");
    EXPECT_EQ(Receivers(e_wndDeactivate), (std::vector<std::string>{"top", "mid", "base"}));
    EXPECT_EQ(Receivers(e_wndShow), (std::vector<std::string>{"box"}));
    EXPECT_EQ(Receivers(e_wndActivate), (std::vector<std::string>{"box"}));
    EXPECT_EQ(Gui().GetCursorCount(), 4);

    seen.clear();
    EXPECT_EQ(Gui().HideWindow("box"), 0);  // the plain function hides at once
    std::vector<int> boxMessages;
    for (const sSeen& s : seen)
        if (s.who == "box") boxMessages.push_back(s.message);
    EXPECT_EQ(boxMessages, (std::vector<int>{e_wndHide, e_wndDeactivate, e_wndHideImmediately}));
    EXPECT_EQ(Receivers(e_wndActivate), (std::vector<std::string>{"top", "mid", "base"}));
    EXPECT_FALSE(Gui().IsWindowVisible("box"));
    EXPECT_EQ(Gui().GetVisible(), (std::vector<unsigned>{1, 2, 3}));

    // Hiding what is not shown changes nothing; the count stays at 0 at worst.
    EXPECT_EQ(Gui().HideWindowImmediately(4), 1);
    for (const char* n : {"base", "mid", "top"}) Gui().HideWindow(n);
    Gui().GetWindow("mid")->SetActive(true);
    EXPECT_EQ(Gui().GetCursorCount(), 0);
    Window("late", false);
    Gui().ShowWindow("late");
    Gui().GetWindow("late")->SetActive(true);  // became active while shown
    Gui().HideWindow("late");
    Gui().HideWindow("late");
    EXPECT_EQ(Gui().GetCursorCount(), 0);
    EXPECT_EQ(Gui().HideWindow("nothing"), 1);
}

TEST_F(GuiFixture, DefaultWindowFunctionTracksHoverClicksAndFocus) {
    cWindow* w = Window("w", true);
    auto* back = w->Spawn<cProbeCtrl>("back", &seen, 0, 0, 400, 300);
    auto* btn = w->Spawn<cProbeCtrl>("btn", &seen, 100, 100, 50, 20);  // over back: higher id wins
    auto* off = w->Spawn<cProbeCtrl>("off", &seen, 100, 100, 50, 20);
    off->ClearState(cCtrl::e_Visibility);
    EXPECT_EQ(w->FindControl("btn"), 2u);
    Gui().ShowWindow("w");
    auto send = [&](int message, int x, int y) {
        Gui().SendMessage(w->GetID(), message, 0, PackPosition(x, y));
    };
    seen.clear();
    send(e_wndMouseMove, 120, 110);
    send(e_wndLButtonDown, 120, 110);
    send(e_wndMouseMove, 10, 10);  // leaves the button while pressed
    send(e_wndLButtonUp, 10, 10);
    Gui().SendMessage(w->GetID(), e_wndChar, 'k', 0);
    const int at = PackPosition(120, 110), out = PackPosition(10, 10);
    const std::vector<sSeen> want = {
        {"w", e_wndMouseMove, 0, at},     {"btn", e_ctrlMouseEnter, 0, 0},  {"btn", e_wndMouseMove, 0, at},
        {"w", e_wndLButtonDown, 0, at},   {"btn", e_wndLButtonDown, 0, at}, {"btn", e_ctrlSetFocus, 0, 0},
        {"w", e_wndMouseMove, 0, out},    {"btn", e_ctrlMouseLeave, 0, 0},  {"back", e_ctrlMouseEnter, 0, 0},
        {"back", e_wndMouseMove, 0, out}, {"btn", e_wndMouseMove, 0, out},  {"w", e_wndLButtonUp, 0, out},
        {"back", e_wndLButtonUp, 0, out}, {"btn", e_wndLButtonUp, 0, out},  {"w", e_wndChar, 'k', 0},
        {"btn", e_wndChar, 'k', 0}};
    EXPECT_EQ(seen, want);

    // A control that answers 1 to the press does not take the focus; a
    // disabled one hears nothing; leaving the window clears hover and focus.
    back->reply = 1;
    send(e_wndLButtonDown, 10, 10);
    EXPECT_EQ(w->GetActiveControl(), btn);
    btn->SetState(cCtrl::e_Disabled);
    seen.clear();
    send(e_wndMouseMove, 120, 110);
    Gui().SendMessage(w->GetID(), e_wndDeactivate, 0, 0);
    EXPECT_EQ(seen, (std::vector<sSeen>{{"w", e_wndMouseMove, 0, at},
                                        {"back", e_ctrlMouseLeave, 0, 0},
                                        {"w", e_wndDeactivate, 0, 0}}));
    EXPECT_EQ(w->GetActiveControl(), nullptr);
    EXPECT_EQ(w->GetHoveredControl(), nullptr);

    // Paint draws the visible controls but never control 0; timers reach all.
    Gui().Render();
    EXPECT_EQ(back->renders, 1);
    EXPECT_EQ(off->renders, 0);
}

// Window and control ids arrive from scripts and the console.
TEST_F(GuiFixture, UnknownIdsAndNamesAreAnsweredNotFollowed) {
    cWindow* w = Window("w", true);
    const unsigned bad[] = {2, 99, 0xFFFFFFFFu};
    for (unsigned id : bad) {
        EXPECT_EQ(Gui().GetWindow(id), nullptr) << id;
        EXPECT_EQ(Gui().SendMessage(id, e_wndShow, 0, 0), 0) << id;
        EXPECT_EQ(Gui().PostMessage(id, e_wndShow, 0, 0), 0) << id;
        EXPECT_EQ(w->GetControl(id), w->GetControl(0)) << id;
        EXPECT_EQ(Gui().HideWindowImmediately(id), 1) << id;
    }
    Gui().Tick(1.f / 30);  // the posts to nowhere were dropped
    EXPECT_EQ(w->GetControl(0)->GetName(), "unnamed");
    EXPECT_EQ(w->AddControl(nullptr), 0u);
    EXPECT_EQ(Gui().FindWindow(""), 0u);  // the root is never a result
    testsupport::cLogCapture log;
    EXPECT_EQ(Gui().ShowWindow("nope"), 1);
    EXPECT_EQ(Gui().ShowWindow(""), 1);
    EXPECT_NE(log.Text().find("Window with name 'nope' not found!"), std::string::npos);
    EXPECT_FALSE(Gui().IsWindowVisible("nope"));
}

TEST_F(GuiFixture, ClientPixelsMapOntoTheVirtualScreen) {
    struct Case {
        sScreenRect screen;
        int x, y;
        float vx, vy;
    };
    const std::vector<Case> cases = {
        {{0, 0, 800, 600}, 0, 0, 0, 600},
        {{0, 0, 800, 600}, 799, 599, 799, 1},
        {{0, 0, 1600, 1200}, 801, 601, 400, 300},  // truncated, then flipped
        {{0, 0, 640, 480}, 7, 5, 8, 594},
        {{0, 0, 800, 600}, -10, 700, -10, -100},  // outside the client area
        {{0, 0, 0, 0}, 2, 1, 1600, 0},            // minimised: no division by zero
        // A full-screen picture with bars: 1440 x 1080 in the middle of 1920 x 1080.
        {{240, 0, 1440, 1080}, 240, 0, 0, 600},
        {{240, 0, 1440, 1080}, 960, 540, 400, 300},
        {{0, 60, 1280, 960}, 640, 540, 400, 300},
    };
    for (const Case& c : cases) {
        Gui().SetScreenRect(c.screen.x, c.screen.y, c.screen.width, c.screen.height);
        const int p = Gui().ToVirtual(c.x, c.y);
        EXPECT_EQ(PositionX(p), c.vx) << c.x << "," << c.y << " on " << c.screen.width;
        EXPECT_EQ(PositionY(p), c.vy) << c.x << "," << c.y << " on " << c.screen.width;
    }
    // The cursor follows the mouse only while a window takes input.
    Gui().SetScreenRect(0, 0, 800, 600);
    Window("w", false);
    Gui().ShowWindow("w");
    Gui().OnMouseMove(100, 100);
    EXPECT_EQ(Gui().GetCursor()->GetX(), 0.f);
    Gui().GetWindow("w")->SetActive(true);
    Gui().ShowWindow("w");  // already visible: not counted again
    EXPECT_EQ(Gui().GetCursorCount(), 0);
    Window("v", true);
    Gui().ShowWindow("v");
    Gui().OnMouseMove(100, 100);
    EXPECT_EQ(Gui().GetCursor()->GetX(), 100.f);
    EXPECT_EQ(Gui().GetCursor()->GetY(), 500.f);
}

TEST_F(GuiFixture, CursorFramesAndPlacement) {
    cCursor& cursor = *Gui().GetCursor();
    cursor.SetPosition(100, 200);
    // A fresh cursor: 64 x 64, hanging below and right of the point, the
    // whole texture.
    EXPECT_EQ(cursor.GetRect().x, 100.f);
    EXPECT_EQ(cursor.GetRect().y, 136.f);
    EXPECT_EQ(cursor.GetUVRect().width, 1.f);

    cursor.Set("none", {32, 32}, e_AlignCenter | e_AlignMiddle, 2, 4);
    EXPECT_EQ(cursor.GetRect().x, 84.f);
    EXPECT_EQ(cursor.GetRect().y, 184.f);
    for (int i = 0; i < 5; ++i) Gui().Tick(1.f / 30);
    EXPECT_EQ(cursor.GetFrame(), 5);  // column 1 of the lower row
    const sRect uv = cursor.GetUVRect();
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.y, 0.f);
    EXPECT_FLOAT_EQ(uv.width, 0.25f);
    EXPECT_FLOAT_EQ(uv.height, 0.5f);

    // Sheets of no cells from a script count as one cell.
    for (auto [rows, columns] : {std::pair{0, 4}, {2, 0}, {-3, -1}}) {
        cursor.Set("none", {32, 32}, e_AlignRight | e_AlignTop, rows, columns);
        Gui().Tick(1.f / 30);
        const sRect r = cursor.GetUVRect();
        EXPECT_GT(r.width, 0.f);
        EXPECT_LE(r.x + r.width, 1.f);
        EXPECT_EQ(cursor.GetRect().x, 68.f);
        EXPECT_EQ(cursor.GetRect().y, 168.f);
    }
}

TEST_F(GuiFixture, CaretTogglesEveryHalfSecondAndDumpListsTheWindows) {
    const bool first = Gui().GetCaret();
    for (int i = 0; i < 15; ++i) Gui().Tick(1.f / 30);
    EXPECT_EQ(Gui().GetCaret(), first);
    Gui().Tick(1.f / 30);
    EXPECT_NE(Gui().GetCaret(), first);

    cWindow* w = Window("wndMain", true, true);
    w->Spawn<cCtrl>("btOk");
    Gui().ShowWindow("wndMain");
    testsupport::cLogCapture log;
    Gui().Dump();
    const std::string text = log.Text();
    EXPECT_NE(text.find("|  1 |                  wndMain |  1 | 1 | 1 | + | cCtrl(unnamed), cCtrl(btOk), \n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("   Total Count: 2, Visible Count: 1.\n"), std::string::npos);
}

TEST(Gui, DestroyingTheManagerTellsEveryWindow) {
    std::vector<sSeen> seen;
    CreateGUI(800, 600);
    GetGUI()->AddWindow(std::make_unique<cProbeWF>(&seen))->SetName("a");
    GetGUI()->AddWindow(std::make_unique<cProbeWF>(&seen))->SetName("b");
    DestroyGUI();
    EXPECT_EQ(seen, (std::vector<sSeen>{{"", e_wndCreate, 0, 0},
                                        {"", e_wndCreate, 0, 0},
                                        {"a", e_wndDestroy, 0, 0},
                                        {"b", e_wndDestroy, 0, 0}}));
    EXPECT_EQ(GetGUI(), nullptr);
}

}  // namespace
