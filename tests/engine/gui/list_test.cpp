// Lists: which rows are laid out and drawn, selection in both modes and its
// notifications, scrolling, the hovered item through insertions and
// deletions, and indices from scripts that lie outside the list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/controls_fixture.h"

namespace {

using namespace vok;
using testsupport::ControlsFixture;
using testsupport::sSeen;

// An item that records its messages and is hit over its row.
class cRowItem : public cCtrl {
public:
    cRowItem(const std::string& name, std::vector<sSeen>* seen) : cCtrl(name), m_Seen(seen) {}
    // Each message is logged with the receiving item's name, so the hover tests can tell which row
    // heard what.
    int Message(int message, int p1, int p2) override {
        m_Seen->push_back({GetName(), message, p1, p2});
        return 0;
    }
    void SetPos(float x, float y, int) override { rect.x = x, rect.y = y; }
    void SetSize(float w, float h, int) override { rect.width = w, rect.height = h; }
    // Hit-testing against the rect the list assigned means a click at RowY(k) reaches the item
    // laid out in visible row k.
    bool HitTest(float x, float y) const override { return InsideRect(x, y, rect); }
    void Render() override { ++renders; }
    sRect rect;
    int renders = 0;

private:
    std::vector<sSeen>* m_Seen;
};

// A list at (100, 100) of 200 x 80 with 20-high rows: 4 visible rows, the
// first from y 160 to 180.
struct ListTest : ControlsFixture {
    // Rows run top-down with y falling: visible row k spans 160 - 20k to 180 - 20k, so RowY(3) is
    // 110. Item i holds data i * 10, which makes item 9 hold 90.
    void SetUp() override {
        ControlsFixture::SetUp();
        list = window->Spawn<cListCtrl>("lst");
        list->SetPos(100, 100);
        list->SetSize(200, 80);
        // The row width given here is 0, yet the laid-out rows come out 200 wide, the width of the
        // list.
        list->SetSize(0, 20, cCtrl::e_lstItems);
        for (int i = 0; i < 10; ++i)
            list->InsertItem(i, std::make_unique<cRowItem>("i" + std::to_string(i), &items), i * 10);
        id = static_cast<int>(list->GetID());
    }
    // The centre of visible row k.
    int RowY(int k) const { return 170 - 20 * k; }
    cRowItem* Item(int index) const { return static_cast<cRowItem*>(list->GetItem(index)); }
    // Keeps only the selection changes from the fixture's seen log and returns their item indices
    // in order; each one must carry this list's id in its second parameter.
    std::vector<int> Selections() const {
        std::vector<int> out;
        for (const sSeen& s : seen)
            if (s.message == e_ntfSelChanged) {
                EXPECT_EQ(s.p2, id);
                out.push_back(s.p1);
            }
        return out;
    }
    cListCtrl* list = nullptr;
    std::vector<sSeen> items;
    int id = 0;
};

// After scrolling to 6, items 6 to 9 take the places of rows 0 to 3, from y 160 down to 100.
TEST_F(ListTest, VisibleRowsAreLaidOutTopDownAndOnlyTheyAreDrawn) {
    EXPECT_EQ(list->GetVisibleCount(), 4);
    EXPECT_EQ(Item(0)->rect.y, 160);
    EXPECT_EQ(Item(3)->rect.y, 100);
    EXPECT_EQ(Item(3)->rect.width, 200);
    EXPECT_EQ(Item(4)->rect.height, 0) << "rows out of view keep their geometry";
    list->SetFirstVisible(6);
    EXPECT_EQ(Item(6)->rect.y, 160);
    EXPECT_EQ(Item(9)->rect.y, 100);
    list->Render();
    std::vector<int> drawn;
    for (int i = 0; i < 10; ++i)
        if (Item(i)->renders) drawn.push_back(i);
    EXPECT_EQ(drawn, (std::vector<int>{6, 7, 8, 9}));
}

// Moving the single selection notifies the old index first, then the new one: with row 2 selected,
// a click on row 3 logs 2 and then 3.
TEST_F(ListTest, SingleSelectionNotifiesTheOldItemThenTheNewOne) {
    Click(150, RowY(2));
    EXPECT_EQ(Selections(), (std::vector<int>{2}));
    seen.clear();
    Click(150, RowY(2));  // the selected item again: nothing
    EXPECT_TRUE(Selections().empty());
    Click(150, RowY(3));
    EXPECT_EQ(Selections(), (std::vector<int>{2, 3}));
    EXPECT_EQ(list->GetSelectedItem(0), 3);
    // GetSelectedItem(start) searches from start for the first selected row.
    EXPECT_EQ(list->GetSelectedItem(4), 10) << "none from 4 on: the count";
    // Deselecting by script, quietly.
    seen.clear();
    // With the third argument false, the change stays out of the log.
    list->SelectItem(3, false, false);
    EXPECT_EQ(list->GetSelectedItem(0), 10);
    EXPECT_TRUE(Selections().empty());
}

// In multiselect mode each click flips its row and reports it: 0 on, 2 on, then 0 off.
TEST_F(ListTest, MultiselectTogglesAndDisabledItemsCannotBeSelected) {
    list->SetMultiselect(true);
    Click(150, RowY(0));
    Click(150, RowY(2));
    Click(150, RowY(0));
    EXPECT_EQ(Selections(), (std::vector<int>{0, 2, 0}));
    EXPECT_FALSE(list->IsSelectedItem(0));
    EXPECT_TRUE(list->IsSelectedItem(2));
    list->SelectItem(2, true, true);  // already so: no news
    EXPECT_EQ(Selections().size(), 3u);

    // A disabled item refuses selection both by script and by click, and neither attempt is
    // reported.
    list->GetItem(1)->SetState(cCtrl::e_Disabled);
    list->SetMultiselect(false);
    list->SelectItem(1, true, true);
    Click(150, RowY(1));
    EXPECT_FALSE(list->IsSelectedItem(1));
    EXPECT_EQ(Selections().size(), 3u);
}

// The view moves only as far as needed. Index 9 from first row 0 gives 9 - 4 + 1 = 6. Index 2 from
// first row 5 gives 2. Index 10, the count, still gives 7.
TEST_F(ListTest, EnsureVisibleScrollsTheLeast) {
    struct Case {
        int first, index, want;
    };
    const std::vector<Case> cases = {
        {0, 9, 6},  {0, 3, 0}, {5, 2, 2}, {2, 5, 2}, {0, 10, 7},  // the count itself is taken
        {3, 11, 3},                                               // beyond it: ignored
        {3, -1, 3},                                               // negative: ignored
    };
    for (const Case& c : cases) {
        list->SetFirstVisible(c.first);
        list->EnsureVisible(c.index);
        EXPECT_EQ(list->GetFirstVisible(), c.want) << c.first << " " << c.index;
    }
    list->SetFirstVisible(6);
    EXPECT_TRUE(list->IsVisible(9));
    EXPECT_FALSE(list->IsVisible(5));
}

// The wheel over the list scrolls a row per notch and stops at both ends;
// away from the player is up.
TEST_F(ListTest, TheWheelScrollsRowsAndStopsAtBothEnds) {
    struct Case {
        int first, delta, want;
    };
    // A negative delta moves the view down one row per notch, clamped to 0 and to 10 - 4 = 6, so
    // three notches from 5 stop at 6.
    const std::vector<Case> cases = {
        {0, -kWheelNotch, 1}, {0, -3 * kWheelNotch, 3}, {5, -3 * kWheelNotch, 6},  // 10 rows, 4 shown
        {2, kWheelNotch, 1},  {1, 4 * kWheelNotch, 0},  {3, -30, 4},               // a part notch is a row
        {3, 0, 3},
    };
    for (const Case& c : cases) {
        list->SetFirstVisible(c.first);
        MouseTo(150, RowY(1));
        Gui().OnMouseWheel(c.delta);
        Deliver();
        EXPECT_EQ(list->GetFirstVisible(), c.want) << c.first << " " << c.delta;
    }
    // Not over the list: nothing moves.
    list->SetFirstVisible(2);
    MouseTo(500, 500);
    Gui().OnMouseWheel(-kWheelNotch);
    Deliver();
    EXPECT_EQ(list->GetFirstVisible(), 2);
}

// -1 and -100 are negative, 10 equals the count and 1000 lies beyond it. None of them changes the
// view, the count, item data or the selection, and a notifying SelectItem logs nothing.
TEST_F(ListTest, IndicesOutsideTheListAreIgnoredOrAnsweredEmpty) {
    list->SelectItem(0, true, false);
    for (const int bad : {-1, -100, 10, 1000}) {
        list->SetItemData(bad, 5);
        EXPECT_EQ(list->GetItemData(bad), 0) << bad;
        EXPECT_FALSE(list->IsSelectedItem(bad)) << bad;
        list->SelectItem(bad, true, true);
        list->SetFirstVisible(bad);
        list->DeleteItem(bad);
        EXPECT_EQ(list->GetItem(bad), nullptr);
        EXPECT_FALSE(list->IsVisible(bad)) << bad;
    }
    EXPECT_EQ(list->GetFirstVisible(), 0);
    EXPECT_EQ(list->GetItemCount(), 10);
    EXPECT_EQ(list->GetSelectedItem(-1), 10) << "a negative start is out of range";
    EXPECT_EQ(list->GetSelectedItem(0), 0);
    EXPECT_TRUE(Selections().empty());
    EXPECT_EQ(list->GetItemData(9), 90);
    list->InsertItem(-3, std::make_unique<cRowItem>("end", &items), 1);
    EXPECT_EQ(list->GetItem(10)->GetName(), "end") << "a negative place appends";
}

TEST_F(ListTest, HoverFollowsItsItemThroughInsertionsAndDeletions) {
    MouseTo(150, RowY(2));
    ASSERT_EQ(list->GetHoveredItem(), 2);
    items.clear();
    list->DeleteItem(0);  // the hovered item moves up one
    EXPECT_EQ(list->GetHoveredItem(), 1);
    // Deleting item 0 shifts the hovered index from 2 to 1 along with i2, and inserting at 0
    // shifts it back.
    EXPECT_EQ(list->GetItem(1)->GetName(), "i2");
    list->InsertItem(0, std::make_unique<cRowItem>("new", &items), 0);
    EXPECT_EQ(list->GetItem(list->GetHoveredItem())->GetName(), "i2");
    MouseTo(10, 10);  // leaving tells the right item
    // The leave reaches i2, the item that was hovered, not whatever now sits at its former index.
    EXPECT_EQ(items, (std::vector<sSeen>{{"i2", e_ctrlMouseLeave, 0, 0}}));

    // The hovered item is the last one and goes: nothing names it after.
    list->SetFirstVisible(7);
    MouseTo(150, RowY(2));
    ASSERT_EQ(list->GetHoveredItem(), 9);
    list->DeleteItem(9);
    // Deleting the hovered item sets the hover to -1, and moving away afterwards sends no leave to
    // any item.
    EXPECT_EQ(list->GetHoveredItem(), -1);
    items.clear();
    MouseTo(10, 10);
    EXPECT_TRUE(items.empty());
    list->DeleteAllItems();
    EXPECT_EQ(list->GetHoveredItem(), -1);
    EXPECT_EQ(list->GetSelectedItem(0), 0);
}

// i1 gets an enter, then a move with the packed position in its second parameter, then a second
// move within the row. It gets its leave before i0 gets enter and move.
TEST_F(ListTest, HoveredRowHearsEnterMoveAndLeaveStraightFromTheList) {
    MouseTo(150, RowY(1));
    MouseTo(160, RowY(1));
    MouseTo(160, RowY(0));
    const int p1 = PackPosition(150, RowY(1)), p2 = PackPosition(160, RowY(1)),
              p3 = PackPosition(160, RowY(0));
    EXPECT_EQ(items, (std::vector<sSeen>{{"i1", e_ctrlMouseEnter, 0, 0},
                                         {"i1", e_wndMouseMove, 0, p1},
                                         {"i1", e_wndMouseMove, 0, p2},
                                         {"i1", e_ctrlMouseLeave, 0, 0},
                                         {"i0", e_ctrlMouseEnter, 0, 0},
                                         {"i0", e_wndMouseMove, 0, p3}}));
}

// ---------------------------------------------------------------------------
// Text lists

struct TextListTest : ControlsFixture {
    // Three 20-high rows fit in 60: Anna from 140 to 160, Bob from 120 to 140 and Cleo from 100 to
    // 120, while Dan stays out of view.
    void SetUp() override {
        ControlsFixture::SetUp();
        list = window->Spawn<cListSysCtrl>("lst");
        list->SetPos(100, 100);
        list->SetSize(200, 60);
        list->SetSize(0, 20, cCtrl::e_lstItems);
        list->SetColor(0.5f, 0.5f, 0.5f, cCtrl::e_lstNormal);
        list->SetColor(1, 1, 0, cCtrl::e_lstHighlight);
        // A 4 x 4 size under these flags sets the border of the selection frame, which also insets
        // the text.
        list->SetSize(4, 4, cCtrl::e_lstSelection | cCtrl::e_frmBorder);
        for (const char* name : {"Anna", "Bob", "Cleo", "Dan"})
            list->InsertItem(list->GetItemCount(), name, 0);
    }
    cListItemSysCtrl& Item(int i) { return *static_cast<cListItemSysCtrl*>(list->GetItem(i)); }
    cListSysCtrl* list = nullptr;
};

TEST_F(TextListTest, ItemsTakeTheStyleAndColoursOfTheList) {
    list->SetSizePrt(10, 12, 1);
    EXPECT_EQ(Item(1).GetCharWidth(), 10);
    EXPECT_EQ(Item(3).GetCharHeight(), 12) << "rows out of view are styled too";
    // Grey 0.5 gives 127 per channel (0.5 * 255 = 127.5, cut down), with full alpha.
    EXPECT_EQ(Item(0).GetColor(), 0xFF7F7F7Fu);
    // A 12-high line centred in its 20-high row starts at 140 + (20 - 12) / 2 = 144; x is the
    // list's left edge of 100 plus the border of 4.
    EXPECT_EQ(Item(0).GetTextRect().y, 144) << "left and middle of its row (140 to 160)";
    EXPECT_EQ(Item(0).GetTextRect().x, 104) << "inside the selection frame's border";
    EXPECT_TRUE(Item(0).HitTest(290, 150)) << "hit over the whole row";
    // The hovered row turns yellow. At y 130 the hover moves to row 1, and row 0 goes back to
    // grey.
    MouseTo(290, 150);
    EXPECT_EQ(Item(0).GetColor(), 0xFFFFFF00u);
    MouseTo(290, 130);
    EXPECT_EQ(Item(0).GetColor(), 0xFF7F7F7Fu);
    EXPECT_EQ(Item(1).GetColor(), 0xFFFFFF00u);
    EXPECT_EQ(list->GetItemText(2), "Cleo");
    // Writing at -1 is ignored; reading at -1 or at 4, the count, gives an empty string.
    list->SetItemText(2, "Clea");
    list->SetItemText(-1, "x");
    EXPECT_EQ(list->GetItemText(2), "Clea");
    EXPECT_EQ(list->GetItemText(4), "");
    EXPECT_EQ(list->GetItemText(-1), "");
}

// Dan is out of view and is not drawn. quads[4], the frame's first quad, starts at row 1's corner
// (100, 120), and quads[12], its last, ends at (300, 140).
TEST_F(TextListTest, SelectedRowDrawsTheSelectionFrameBehindItsText) {
    list->SelectItem(1, true, false);
    const auto quads = Draw(*list);
    // Row 0: 4 glyphs; row 1: the 9 frame quads, then 3 glyphs; row 2: 4.
    ASSERT_EQ(quads.size(), 4u + 9u + 3u + 4u);
    EXPECT_EQ(quads[4].rect.x, 100);
    EXPECT_EQ(quads[4].rect.y, 120);
    EXPECT_EQ(quads[12].rect.x + quads[12].rect.width, 300) << "the frame spans the row";
    EXPECT_EQ(quads[12].rect.y + quads[12].rect.height, 140);
}

}  // namespace
