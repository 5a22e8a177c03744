// A list: item controls stacked from the top of a rectangle, one item
// height each, of which a window of "visible count" rows starting at the
// first visible index is laid out and drawn. The list owns its items (they
// have no window) and an int of data with each. Items carry the selected
// mark (cCtrl::e_Selected); a disabled item cannot be selected.
//
// Selection. In single-selection mode a click selects the item under the
// mouse and deselects the old one; clicking the selected item changes
// nothing. In multiselect mode a click toggles. Every change is sent at once
// to the window as e_ntfSelChanged with the item's index (the old item's
// first). GetSelectedItem answers the item count when nothing is selected.
//
// Indices are ints from scripts: below 0 or at or above the count they are
// out of range, and the call is ignored or answers 0, false, "" or the count.
// Scrolling is by first visible index (SetFirstVisible, EnsureVisible); the
// mouse hovers the last visible item under it, which hears
// e_ctrlMouseEnter/Leave and the mouse moves straight from the list.
//
//   cListCtrl* list = ...;   // usually a cListSysCtrl with text items
//   list->SetPos(100, 100); list->SetSize(200, 160);
//   list->SetSize(0, 20, cCtrl::e_lstItems);    // 8 rows
//   list->InsertItem(list->GetItemCount(), std::make_unique<cMyItem>(), 7);
//   list->EnsureVisible(12);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/ctrl.h"

namespace vok {

class cListCtrl : public cCtrl {
public:
    static constexpr float kDefaultItemHeight = 16;

    explicit cListCtrl(const std::string& name) : cCtrl(name) {}
    ~cListCtrl() override;

    void Render() override;
    int Message(int message, int p1, int p2) override;
    // Places the visible items, top down; the others keep their geometry.
    void Layout() override;
    void SetPos(float x, float y, int element = 0) override;
    // With e_lstItems: the item height (the width is ignored).
    void SetSize(float width, float height, int element = 0) override;
    bool HitTest(float x, float y) const override { return InsideRect(x, y, m_Rect); }
    const char* GetTypeName() const override { return "cListCtrl"; }
    // A list with items takes the key focus; Up and Down then select the
    // row before or after the selected one (skipping disabled rows), with
    // notification, and scroll it into view. Multiselect lists only take
    // the focus.
    bool TakesKeyFocus() const override { return GetItemCount() > 0; }
    sRect GetBounds() const override { return m_Rect; }
    bool ScrollByKey(int step) override;

    // Before the index, or at the end for an index out of range; a null
    // control is not taken.
    virtual void InsertItem(int index, std::unique_ptr<cCtrl> control, int data);
    virtual void DeleteItem(int index);
    virtual void DeleteAllItems();
    virtual int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    virtual void SetItemData(int index, int data);
    virtual int GetItemData(int index) const;
    // The first selected index at or after from; the count when none.
    virtual int GetSelectedItem(int from) const;
    virtual bool IsSelectedItem(int index) const;
    virtual void SelectItem(int index, bool select, bool notify);
    virtual void SetMultiselect(bool multiselect) { m_Multiselect = multiselect; }
    virtual bool IsMultiselect() const { return m_Multiselect; }
    // Whole rows of the item height in the rectangle.
    virtual int GetVisibleCount() const;
    virtual void SetFirstVisible(int index);
    virtual int GetFirstVisible() const { return m_FirstVisible; }
    // Scrolls the least so that the item is a visible row.
    virtual void EnsureVisible(int index);
    virtual bool IsVisible(int index) const;

    // Null out of range.
    cCtrl* GetItem(int index) const;
    // -1 when no item is under the mouse.
    int GetHoveredItem() const;
    float GetItemHeight() const { return m_ItemHeight; }
    const sRect& GetRect() const { return m_Rect; }

protected:
    bool InRange(int index) const { return index >= 0 && index < GetItemCount(); }
    // The visible rows as item indices: [first, end).
    int VisibleEnd() const;

private:
    struct sItem {
        std::unique_ptr<cCtrl> control;
        int data = 0;
    };
    void OnMouseMove(int p2);
    void OnButtonDown();
    void OnMouseLeave();
    void OnWheel(int delta, int p2);

    sRect m_Rect;
    float m_ItemHeight = kDefaultItemHeight;
    std::vector<sItem> m_Items;
    mutable int m_Hovered = -1;
    bool m_Multiselect = false;
    int m_FirstVisible = 0;
};

}  // namespace vok
