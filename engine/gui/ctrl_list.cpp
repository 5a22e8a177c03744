/*
 * Implements a scrolling list of owned item controls, each stored with an int of data.
 * m_FirstVisible and GetVisibleCount mark the rows that are laid out, drawn and hit-tested. Each
 * setter that changes geometry or the items re-runs Layout. Message passes mouse input to the
 * private handlers, which keep the hovered index and change the selection. Selection changes reach
 * the window at once through SendToWindow. m_Hovered is mutable and is repaired lazily by
 * GetHoveredItem, so stale indices left behind by item changes are dropped when they are next
 * read.
 */
#include "engine/gui/ctrl_list.h"

#include <algorithm>

#include "engine/gui/gui.h"

namespace vok {

cListCtrl::~cListCtrl() = default;

// ---------------------------------------------------------------------------
// Geometry and drawing

int cListCtrl::GetVisibleCount() const {
    // This test also rejects a NaN height, not only zero or a negative one.
    if (!(m_ItemHeight > 0.f)) return 0;
    const float rows = m_Rect.height / m_ItemHeight;
    // The upper bound keeps the cast inside int. For example, a height of 160 with rows of 20
    // gives 8 rows, and a height of 150 also gives 7 whole rows.
    return rows > 0.f && rows < 1e9f ? static_cast<int>(rows) : 0;
}

int cListCtrl::VisibleEnd() const {
    // The sum is done in long so that a very large first index cannot overflow. For example, first
    // 5, 8 rows and 10 items give an end of 10.
    const long end = static_cast<long>(m_FirstVisible) + GetVisibleCount();
    return static_cast<int>(std::min<long>(end, GetItemCount()));
}

void cListCtrl::Layout() {
    for (int i = m_FirstVisible, k = 0; i < VisibleEnd(); ++i, ++k) {
        cCtrl* item = m_Items[static_cast<size_t>(i)].control.get();
        // k counts rows from the top, so row 0 sits one item height below the top edge. For
        // example, with y 100, height 160 and rows of 20, row 0 is at 240 and row 1 is at 220.
        item->SetPos(m_Rect.x, m_Rect.y + m_Rect.height - m_ItemHeight * static_cast<float>(k + 1));
        item->SetSize(m_Rect.width, m_ItemHeight);
    }
}

void cListCtrl::Render() {
    for (int i = m_FirstVisible; i < VisibleEnd(); ++i) m_Items[static_cast<size_t>(i)].control->Render();
}

void cListCtrl::SetPos(float x, float y, int) {
    m_Rect.x = x;
    m_Rect.y = y;
    Layout();
}

void cListCtrl::SetSize(float width, float height, int element) {
    // The item-height branch keeps the rectangle, and the width passed with it is dropped.
    if (element & e_lstItems) {
        m_ItemHeight = height;
    } else {
        m_Rect.width = width;
        m_Rect.height = height;
    }
    Layout();
}

// ---------------------------------------------------------------------------
// Items

cCtrl* cListCtrl::GetItem(int index) const {
    return InRange(index) ? m_Items[static_cast<size_t>(index)].control.get() : nullptr;
}

// An index left behind by a change of the items is no item at all.
int cListCtrl::GetHoveredItem() const {
    if (!InRange(m_Hovered)) m_Hovered = -1;
    return m_Hovered;
}

void cListCtrl::InsertItem(int index, std::unique_ptr<cCtrl> control, int data) {
    if (!control) return;
    // An index equal to the count is also out of range, so it appends at the end, just like a
    // negative index.
    const auto at = InRange(index) ? m_Items.begin() + index : m_Items.end();
    // Items after the hovered one's place move down with it.
    if (InRange(index) && m_Hovered >= index) ++m_Hovered;
    m_Items.insert(at, sItem{std::move(control), data});
    Layout();
}

void cListCtrl::DeleteItem(int index) {
    if (!InRange(index)) return;
    // For example, with item 4 hovered, deleting item 2 moves the hover to 3, and deleting item 4
    // clears it.
    if (index == m_Hovered)
        m_Hovered = -1;
    else if (index < m_Hovered)
        --m_Hovered;
    m_Items.erase(m_Items.begin() + index);
    Layout();
}

void cListCtrl::DeleteAllItems() {
    m_Hovered = -1;
    m_Items.clear();
    Layout();
}

void cListCtrl::SetItemData(int index, int data) {
    if (InRange(index)) m_Items[static_cast<size_t>(index)].data = data;
}

int cListCtrl::GetItemData(int index) const {
    return InRange(index) ? m_Items[static_cast<size_t>(index)].data : 0;
}

// ---------------------------------------------------------------------------
// Selection

int cListCtrl::GetSelectedItem(int from) const {
    // A negative start gives the same answer as "nothing selected".
    if (from < 0) return GetItemCount();
    for (int i = from; i < GetItemCount(); ++i)
        if (IsSelectedItem(i)) return i;
    return GetItemCount();
}

bool cListCtrl::IsSelectedItem(int index) const {
    return InRange(index) && m_Items[static_cast<size_t>(index)].control->HasState(e_Selected);
}

bool cListCtrl::ScrollByKey(int step) {
    const int count = GetItemCount();
    if (m_Multiselect || count == 0 || step == 0) return false;
    const int at = GetSelectedItem(0);
    // With nothing selected, Down starts at row 0 and Up starts at the last row. For example, 5
    // items and a step of -1 start at 4.
    int next = at >= count ? (step > 0 ? 0 : count - 1) : at + (step > 0 ? 1 : -1);
    while (InRange(next) && GetItem(next)->HasState(e_Disabled)) next += step > 0 ? 1 : -1;
    if (!InRange(next)) return false;
    SelectItem(next, true, true);
    // SelectItem notifies the window, which may change the items, so the index is checked again
    // before scrolling to it.
    if (InRange(next)) EnsureVisible(next);
    return true;
}

void cListCtrl::SelectItem(int index, bool select, bool notify) {
    cCtrl* item = GetItem(index);
    // Disabled or missing items are never selected or deselected here.
    if (!item || item->HasState(e_Disabled)) return;
    if (m_Multiselect) {
        if (item->HasState(e_Selected) == select) return;
    } else if (select) {
        // In single-selection mode the old item is cleared, and the window is notified of it,
        // before the new one is marked.
        const int old = GetSelectedItem(0);
        if (old == index) return;
        if (InRange(old)) {
            GetItem(old)->ClearState(e_Selected);
            if (notify) SendToWindow(e_ntfSelChanged, old);
        }
    } else if (!item->HasState(e_Selected)) {
        return;
    }
    // The window may have changed the items while it heard of the old one.
    item = GetItem(index);
    if (!item) return;
    if (select)
        item->SetState(e_Selected);
    else
        item->ClearState(e_Selected);
    if (notify) SendToWindow(e_ntfSelChanged, index);
}

// ---------------------------------------------------------------------------
// Scrolling

void cListCtrl::SetFirstVisible(int index) {
    // An empty list therefore cannot scroll, and m_FirstVisible stays where it was.
    if (!InRange(index)) return;
    m_FirstVisible = index;
    Layout();
}

void cListCtrl::EnsureVisible(int index) {
    if (index < 0 || index > GetItemCount()) return;
    int first = m_FirstVisible;
    if (index < first)
        first = index;
    else if (index >= first + GetVisibleCount())
        first = index - GetVisibleCount() + 1;
    if (first == m_FirstVisible) return;
    m_FirstVisible = first;
    Layout();
}

bool cListCtrl::IsVisible(int index) const {
    return m_FirstVisible <= index && index < m_FirstVisible + GetVisibleCount();
}

// ---------------------------------------------------------------------------
// The mouse

int cListCtrl::Message(int message, int p1, int p2) {
    switch (message) {
        case e_wndMouseMove:
            OnMouseMove(p2);
            break;
        case e_wndLButtonDown:
            OnButtonDown();
            break;
        case e_ctrlMouseLeave:
            OnMouseLeave();
            break;
        case e_wndMouseWheel:
            OnWheel(p1, p2);
            break;
        default:
            break;
    }
    // Every message answers 0, whether it was handled or not.
    return 0;
}

// The wheel scrolls by one row per notch (a fraction of a notch counts as
// one) and stops where the last item is at the bottom; the row under the
// cursor is hovered afterwards.
void cListCtrl::OnWheel(int delta, int p2) {
    if (delta == 0) return;
    // A positive delta lowers the first index, so the list moves toward its start.
    int rows = delta / kWheelNotch;
    if (rows == 0) rows = delta > 0 ? 1 : -1;
    // For example, 20 items in 8 rows can scroll to at most first 12, and a list shorter than its
    // window stays at 0.
    const int last = std::max(0, GetItemCount() - GetVisibleCount());
    const int first = std::clamp(m_FirstVisible - rows, 0, last);
    if (first == m_FirstVisible) return;
    SetFirstVisible(first);
    OnMouseMove(p2);
}

void cListCtrl::OnMouseMove(int p2) {
    const float x = PositionX(p2), y = PositionY(p2);
    int hovered = -1;
    for (int i = m_FirstVisible; i < VisibleEnd(); ++i)
        if (m_Items[static_cast<size_t>(i)].control->HitTest(x, y)) hovered = i;
    const int old = GetHoveredItem();
    if (hovered != old) {
        // The new index is stored before the leave and enter messages, so an item's handler
        // reading the list already sees the new hover.
        m_Hovered = hovered;
        if (cCtrl* item = GetItem(old)) item->Message(e_ctrlMouseLeave, 0, 0);
        if (cCtrl* item = GetItem(hovered)) item->Message(e_ctrlMouseEnter, 0, 0);
    }
    if (cCtrl* item = GetItem(GetHoveredItem())) item->Message(e_wndMouseMove, 0, p2);
}

void cListCtrl::OnButtonDown() {
    const int index = GetHoveredItem();
    // A hovered index that has scrolled out of view is not clicked.
    if (index < 0 || !IsVisible(index)) return;
    const bool selected = IsSelectedItem(index);
    // In single-selection mode a click on the selected item is ignored, so a click can never leave
    // that list empty.
    if (m_Multiselect || !selected) SelectItem(index, !selected, true);
}

void cListCtrl::OnMouseLeave() {
    if (cCtrl* item = GetItem(GetHoveredItem())) item->Message(e_ctrlMouseLeave, 0, 0);
    m_Hovered = -1;
}

}  // namespace vok
