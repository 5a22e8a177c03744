/*
 * A column of bonus icons, each moved through a fixed sequence of stages by the timer messages its
 * list forwards to it. The list's layout hands each icon its slot through SetPos and SetSize. Each
 * icon's stage decides which of its x and height tweens advance, while y always follows the slot.
 * Once an icon reaches the last stage, the list deletes it after the same timer message. An icon
 * draws its picture, a bar whose height is the fraction of its watched value still left, and a
 * frame twice the icon's width.
 */
#include "game/app/gamectrl_bonuslist.h"

#include <memory>

#include "engine/gui/ctrl_image.h"
#include "engine/gui/gui.h"

using vok::eTweenStep;

// ---------------------------------------------------------------------------
// cBonusListItemCtrl

cBonusListItemCtrl::cBonusListItemCtrl(const std::string& name, cBonusListCtrl* list)
    : cCtrl(name), m_List(list) {
    // All three tweens move at the same rate. The height starts at the small size, so a new icon
    // grows from 16 once it is in place.
    for (vok::cTween* t : {&m_X, &m_Y, &m_Height}) t->rate = kRate;
    m_Height.Reset(kSmallHeight);
}

void cBonusListItemCtrl::SetTexture(const std::string& name) { m_Texture = vok::FindTexture(name); }

void cBonusListItemCtrl::SetValue(const float* value) {
    m_Value = value;
    // The value at this moment counts as full. For example, 8 now and 2 later gives a fraction of
    // 0.25. A null pointer or a zero gives 1, so GetFraction never divides by zero.
    m_FullValue = value && *value != 0.f ? *value : 1.f;
}

// Only the slot's x is stored here; the x tween itself is steered by Step. The third argument is
// ignored.
void cBonusListItemCtrl::SetPos(float x, float y, int) {
    m_Home = x;
    // In the enter stage, y jumps straight to the slot. Later, y slides there, which is how the
    // icons below move up after one is removed.
    if (m_Stage == e_bsEnter)
        m_Y.Reset(y);
    else
        m_Y.SetTarget(y);
}

// The height follows the slot only while the icon is on its way in or
// shown: once it shrinks, a new layout does not grow it again.
void cBonusListItemCtrl::SetSize(float width, float height, int) {
    m_Width = width;
    // This relies on the enum order, so the enter, slide-in and grow stages all count as "at most
    // shown".
    if (m_Stage <= e_bsShown) m_Height.SetTarget(height);
    // While entering, the icon waits two widths left of its slot, past the icon and its bar. For
    // example, a home of 0 and a width of 32 place it at x = -64.
    if (m_Stage == e_bsEnter) m_X.Reset(m_Home - 2 * width);
}

int cBonusListItemCtrl::Message(int message, int p1, int) {
    // A disabled icon gets no steps, so it freezes in its stage.
    if (message == vok::e_wndTimer && !HasState(e_Disabled)) Step(vok::cGUI::ParamToTime(p1));
    return 0;
}

void cBonusListItemCtrl::Step(float dt) {
    // y advances in every stage. x and height advance only in the stage that moves them.
    m_Y.Advance(dt);
    switch (m_Stage) {
        case e_bsEnter:
            // The enter stage only sets the target. Movement starts on the next timer message.
            m_X.SetTarget(m_Home);
            m_Stage = e_bsSlideIn;
            break;
        case e_bsSlideIn:
            // A tween that is not running also ends its stage, so a stage cannot stall when the
            // tween had nothing to move.
            if (m_X.Advance(dt) == eTweenStep::Arrived || !m_X.IsRunning()) m_Stage = e_bsGrow;
            break;
        case e_bsGrow:
            if (m_Height.Advance(dt) == eTweenStep::Arrived || !m_Height.IsRunning()) m_Stage = e_bsShown;
            break;
        case e_bsShown:
            // A null value reads as 0, so an icon with no value starts to shrink as soon as it is
            // shown.
            if (Value() <= 0.f) {
                m_Height.SetTarget(kSmallHeight);
                m_X.SetTarget(m_Home - 2 * m_Width);
                // The x target is already set here, but x only moves once the height has shrunk.
                m_Stage = e_bsShrink;
            }
            break;
        case e_bsShrink:
            if (m_Height.Advance(dt) == eTweenStep::Arrived || !m_Height.IsRunning()) m_Stage = e_bsSlideOut;
            break;
        case e_bsSlideOut:
            // Done icons are deleted by the list's Message.
            if (m_X.Advance(dt) == eTweenStep::Arrived || !m_X.IsRunning()) m_Stage = e_bsDone;
            break;
        default:
            break;
    }
}

vok::sRect cBonusListItemCtrl::GetIconRect() const {
    // The rectangle is centred in a box of the target height. For example, with a target of 32 and
    // a current height of 16, y is moved up by 8.
    const float y = m_Y.current + (m_Height.target - m_Height.current) / 2;
    return {m_X.current, y, m_Width, m_Height.current};
}

void cBonusListItemCtrl::Render() {
    vok::cTextRenderer* renderer = GetManager() ? GetManager()->GetTextRenderer() : nullptr;
    if (!renderer || !m_List) return;
    const vok::sRect icon = GetIconRect();
    renderer->AddQuad(m_Texture, {0, 0, 1, 1}, vok::kWhite, icon);
    // A negative fraction skips the bar.
    const float f = GetFraction();
    // The bar sits right of the icon, one icon wide. Both its texture rows and its height are cut
    // to the fraction.
    if (f >= 0.f)
        renderer->AddQuad(m_List->GetProgressTexture(), {0, 0, 1, f}, vok::kWhite,
                          {icon.x + icon.width, icon.y, icon.width, f * icon.height});
    // The frame spans the icon and its bar.
    renderer->AddQuad(m_List->GetFrameTexture(), {0, 0, 1, 1}, vok::kWhite,
                      {icon.x, icon.y, 2 * icon.width, icon.height});
}

// ---------------------------------------------------------------------------
// cBonusListCtrl

cBonusListCtrl::cBonusListCtrl(const std::string& name)
    : cListCtrl(name),
      m_Progress(vok::FindTexture("blist_progress")),
      m_Frame(vok::FindTexture("blist_frame")) {}

void cBonusListCtrl::SetSize(float width, float height, int element) {
    // The list's own rectangle is set without the item flag, then the item height is set to the
    // width. So the width is the slot height.
    cListCtrl::SetSize(width, height, element & ~e_lstItems);
    cListCtrl::SetSize(0, width, e_lstItems);
}

void cBonusListCtrl::AddBonus(const std::string& texture, const float* value) {
    auto item = std::make_unique<cBonusListItemCtrl>("", this);
    item->SetTexture(texture);
    item->SetValue(value);
    InsertItem(GetItemCount(), std::move(item), 0);
}

int cBonusListCtrl::Message(int message, int p1, int p2) {
    if (message == vok::e_wndTimer) {
        for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->Message(message, p1, p2);
        // Done items are deleted from the back, so removing one leaves the indices still to be
        // visited unchanged. The cast skips items of other types.
        for (int i = GetItemCount(); i-- > 0;)
            if (auto* item = dynamic_cast<cBonusListItemCtrl*>(GetItem(i)); item && item->IsDone())
                DeleteItem(i);
    }
    // The base list still handles every message.
    return cListCtrl::Message(message, p1, p2);
}
