/*
 * A grid list of picture items. Each item's brightness tween is advanced by timer messages that
 * the list forwards to visible items only. Layout places visible squares of the item height row by
 * row. It starts at the top edge and moves down as each row fills the width. All items share one
 * number label owned by the list, which each item moves and retexts while it renders. A disabled
 * item ignores every message and gets a block picture drawn over it.
 */
#include "game/app/gamectrl_imagelist.h"

#include <string>

#include "engine/gui/gui.h"
#include "game/app/gamectrl_host.h"

namespace {

// The number sits this far inside the item's lower left corner.
constexpr float kNumberInset = 5.f;

}  // namespace

// ---------------------------------------------------------------------------
// cImageListItemCtrl

cImageListItemCtrl::cImageListItemCtrl(const std::string& name, cImageListCtrl* list, int number)
    : cImageCtrl(name), m_List(list), m_Number(number) {
    m_Brightness.rate = kBrightnessRate;
    // A new item starts dim, with no fade-in.
    m_Brightness.Reset(kDim);
}

int cImageListItemCtrl::Message(int message, int p1, int) {
    // Timer messages are ignored too, so a disabled item's brightness stays where it was.
    if (HasState(e_Disabled)) return 0;
    if (message == vok::e_wndTimer) m_Brightness.Advance(vok::cGUI::ParamToTime(p1));
    if (message == vok::e_ctrlMouseEnter) m_Brightness.SetTarget(kLit);
    if (message == vok::e_ctrlMouseLeave) m_Brightness.SetTarget(kDim);
    return 0;
}

void cImageListItemCtrl::Render() {
    const float b = m_Brightness.current;
    // A selected item is drawn untinted, whatever its brightness.
    RenderTinted(HasState(e_Selected) ? vok::kWhite : vok::PackColor(b, b, b, 1));
    vok::cTextRenderer* renderer = GetManager() ? GetManager()->GetTextRenderer() : nullptr;
    if (!m_List || !renderer) return;
    vok::cLabelCtrl& number = m_List->GetNumberLabel();
    // The label only draws once SetFontTexture has given it a font texture.
    if (number.GetFontTexture() != 0) {
        number.SetPos(GetRect().x + kNumberInset, GetRect().y + kNumberInset);
        // The shown number counts from 1, so the item inserted at index 0 shows "1".
        number.SetText(std::to_string(m_Number + 1));
        number.Render();
    }
    // The block picture covers the item's whole rectangle.
    if (HasState(e_Disabled))
        renderer->AddQuad(m_List->GetBlockTexture(), m_List->GetBlockUV(), vok::kWhite, GetRect());
}

// ---------------------------------------------------------------------------
// cImageListCtrl

cImageListCtrl::cImageListCtrl(const std::string& name)
    : cListCtrl(name), m_Number(std::make_unique<vok::cLabelCtrl>("")) {
    // With bottom-left alignment, the inset position marks the label's lower left corner.
    m_Number->SetAlign(vok::e_AlignLeft | vok::e_AlignBottom);
}

cImageListCtrl::~cImageListCtrl() = default;

int cImageListCtrl::GetVisibleCount() const {
    const float s = GetItemHeight();
    // This also catches NaN, not only zero and negative sizes.
    if (!(s > 0.f)) return 0;
    const vok::sRect& r = GetRect();
    const float rows = r.height / s, columns = r.width / s;
    // Huge or infinite counts are refused before the conversion to int.
    if (!(rows > 0.f && columns > 0.f && rows < 1e4f && columns < 1e4f)) return 0;
    // Partial rows and columns are dropped. For example, 600 by 400 with squares of 100 gives 4
    // rows times 6 columns, 24 items.
    return static_cast<int>(rows) * static_cast<int>(columns);
}

void cImageListCtrl::Layout() {
    const vok::sRect& r = GetRect();
    const float s = GetItemHeight();
    // y grows upward, so the first row sits one square below the top edge.
    float x = r.x, y = r.y + r.height - s;
    for (int i = GetFirstVisible(); i < VisibleEnd(); ++i) {
        // A square that would cross the right edge starts a new row below.
        if (x + s > r.x + r.width) {
            x = r.x;
            y -= s;
        }
        vok::cCtrl* item = GetItem(i);
        item->SetPos(x, y);
        item->SetSize(s, s);
        x += s;
    }
}

int cImageListCtrl::Message(int message, int p1, int p2) {
    if (message == vok::e_wndTimer)
        for (int i = GetFirstVisible(); i < VisibleEnd(); ++i) GetItem(i)->Message(message, p1, p2);
    // Any press on the list clicks, even a press on a disabled item.
    if (message == vok::e_wndLButtonDown) PlayCtrlSound(kClickSound);
    return cListCtrl::Message(message, p1, p2);
}

void cImageListCtrl::InsertItem(int index, const std::string& texture, const vok::sRect& uv, int data) {
    // The number is fixed at insertion. Inserting before the item later does not renumber it.
    auto item = std::make_unique<cImageListItemCtrl>("", this, index);
    item->SetTexture(texture);
    item->SetUVPos(uv.x, uv.y);
    item->SetUVSize(uv.width, uv.height);
    cListCtrl::InsertItem(index, std::move(item), data);
}

void cImageListCtrl::SetFontTexture(const std::string& texture, const std::string& font, float charWidth,
                                    float charHeight, float spacing) {
    m_Number->SetTexture(texture);
    m_Number->SetFontPrt(font);
    m_Number->SetSizePrt(charWidth, charHeight, spacing);
}

void cImageListCtrl::SetBlockTexture(const std::string& texture, float u, float v, float width,
                                     float height) {
    m_BlockTexture = vok::FindTexture(texture);
    // The block's texture coordinates are used as given on every disabled item.
    m_BlockUV = {u, v, width, height};
}

void cImageListCtrl::SetItemDisabled(int index, bool disabled) {
    vok::cCtrl* item = GetItem(index);
    if (!item) return;
    // Only the disabled state is changed here.
    if (disabled)
        item->SetState(e_Disabled);
    else
        item->ClearState(e_Disabled);
}

bool cImageListCtrl::IsItemDisabled(int index) const {
    const vok::cCtrl* item = GetItem(index);
    return item && item->HasState(e_Disabled);
}
