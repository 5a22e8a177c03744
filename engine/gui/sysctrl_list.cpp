/*
 * Gives the generic list text rows. Each row is a label that knows its list: it takes the list's
 * normal and highlight colours on hover and focus, and draws the shared selection frame behind
 * itself when selected. The list keeps a prototype row that the style setters change first.
 * ApplyItemStyle then copies it onto every row, and InsertItem copies it onto each new row, so
 * rows added later match.
 */
#include "engine/gui/sysctrl_list.h"

#include "engine/gui/ctrl_image.h"
#include "engine/gui/gui.h"

namespace vok {

// ---------------------------------------------------------------------------
// cListItemSysCtrl

cListItemSysCtrl::cListItemSysCtrl(const std::string& name) : cLabelSysCtrl(name) {
    SetAlign(e_AlignLeft | e_AlignMiddle);
}

void cListItemSysCtrl::SetList(cListSysCtrl* list) {
    m_List = list;
    // A row starts in its list's normal colour; without a list it keeps its own.
    if (m_List) SetPackedColor(m_List->GetNormalColor());
}

void cListItemSysCtrl::Layout() {
    // The text is narrowed by the selection frame's horizontal border on both sides: a 100-wide
    // row with an 8 border lays its text out 84 wide from x + 8.
    const float inset = m_List ? m_List->GetSelectionFrame().GetBorderSize().x : 0.f;
    const sRect& r = GetRect();
    LayoutIn({r.x + inset, r.y, r.width - 2 * inset, r.height});
}

int cListItemSysCtrl::Message(int message, int, int) {
    // Rows not attached to a list ignore every message.
    if (!m_List) return 0;
    if (message == e_ctrlMouseEnter) SetPackedColor(m_List->GetHighlightColor());
    if (message == e_ctrlMouseLeave) SetPackedColor(m_List->GetNormalColor());
    return 0;
}

// The selected row of a list with the key focus shows in the highlight
// colour, so that the keys' place can be seen.
void cListItemSysCtrl::Render() {
    const bool focused = m_List && HasState(e_Selected) && m_List->HasKeyFocus();
    // One selection frame serves all rows: each selected row moves it to its own position just
    // before drawing it, so several selected rows each show it.
    if (m_List && HasState(e_Selected)) {
        cFrameCtrl& frame = m_List->GetSelectionFrame();
        frame.SetPos(GetRect().x, GetRect().y);
        frame.Render();
    }
    if (!focused) return cLabelSysCtrl::Render();
    // The row's own colour is saved and put back around the draw, so the highlight does not stay
    // once the list loses the focus.
    const uint32_t color = GetColor();
    SetPackedColor(m_List->GetHighlightColor());
    cLabelSysCtrl::Render();
    SetPackedColor(color);
}

// ---------------------------------------------------------------------------
// cListSysCtrl

cListSysCtrl::cListSysCtrl(const std::string& name)
    : cListCtrl(name),
      m_Selection(std::make_unique<cFrameCtrl>("")),
      m_Prototype(std::make_unique<cListItemSysCtrl>("")) {}

cListSysCtrl::~cListSysCtrl() = default;

void cListSysCtrl::Layout() {
    // The selection frame is as wide as the list and as tall as one row, so it fits whichever row
    // moves it.
    m_Selection->SetSize(GetRect().width, GetItemHeight());
    cListCtrl::Layout();
}

void cListSysCtrl::SetSize(float width, float height, int element) {
    // Only a size aimed at the selection frame's border goes there; every other size, including
    // e_lstSelection without e_frmBorder, goes to the base list.
    if ((element & e_lstSelection) && (element & e_frmBorder)) {
        m_Selection->SetSize(width, height, e_frmBorder);
        Layout();  // the rows' text keeps inside the new border
    } else {
        cListCtrl::SetSize(width, height, element);
    }
}

cListItemSysCtrl* cListSysCtrl::TextItem(int index) const {
    // Null when the row there is not a text row; SetItemText then does nothing and GetItemText
    // gives an empty string.
    return dynamic_cast<cListItemSysCtrl*>(GetItem(index));
}

void cListSysCtrl::ApplyItemStyle() {
    for (int i = 0; i < GetItemCount(); ++i)
        if (cListItemSysCtrl* item = TextItem(i)) item->CopyStyle(*m_Prototype);
    // The copied size is the prototype's; the rows get theirs back.
    Layout();
}

void cListSysCtrl::SetTexture(const std::string& name, int element) {
    // The items bit wins: with both bits set, only the rows' font changes.
    if (element & e_lstItems) {
        m_Prototype->SetFontTextureId(FindTexture(name));
        ApplyItemStyle();
    } else if (element & e_lstSelection) {
        m_Selection->SetTexture(name);
    }
}

void cListSysCtrl::SetSizePrt(float charWidth, float charHeight, float spacing) {
    m_Prototype->SetSizePrt(charWidth, charHeight, spacing);
    ApplyItemStyle();
}

void cListSysCtrl::SetFontPrt(const std::string& name) {
    m_Prototype->SetFontPrt(name);
    ApplyItemStyle();
}

void cListSysCtrl::SetAlign(int alignment) {
    m_Prototype->SetAlign(alignment);
    ApplyItemStyle();
}

void cListSysCtrl::SetColor(float r, float g, float b, int element) {
    const uint32_t color = PackColor(r, g, b);
    if (element & e_lstNormal) {
        m_Normal = color;
        // Only the stored colour and the prototype change here; existing rows are not recoloured
        // by this call.
        m_Prototype->SetPackedColor(color);
    }
    if (element & e_lstHighlight) m_Highlight = color;
}

void cListSysCtrl::InsertItem(int index, const std::string& text, int data) {
    auto item = std::make_unique<cListItemSysCtrl>("");
    item->SetList(this);
    item->CopyStyle(*m_Prototype);
    item->SetText(text);
    // The base list takes ownership of the row from here.
    cListCtrl::InsertItem(index, std::move(item), data);
}

void cListSysCtrl::SetItemText(int index, const std::string& text) {
    if (cListItemSysCtrl* item = TextItem(index)) item->SetText(text);
}

std::string cListSysCtrl::GetItemText(int index) const {
    const cListItemSysCtrl* item = TextItem(index);
    return item ? item->GetText() : std::string();
}

}  // namespace vok
