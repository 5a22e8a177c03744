// A text list: a cListCtrl whose items are text lines (cListItemSysCtrl)
// styled alike from a prototype, with a nine-slice frame drawn behind the
// selected ones and two item colours, normal and under the mouse. Style
// calls (glyphs, cell, font, alignment) change the prototype and are copied
// into every item at once; colours reach new items (and the prototype).
//
//   cListSysCtrl* players = window->Spawn<cListSysCtrl>("lstPlayers");
//   players->SetPos(250, 200); players->SetSize(300, 200);
//   players->SetSize(0, 24, cCtrl::e_lstItems);
//   players->SetTexture("gui_font0", cCtrl::e_lstItems);
//   players->SetTexture("gui_selection", cCtrl::e_lstSelection);
//   players->SetSize(8, 8, cCtrl::e_lstSelection | cCtrl::e_frmBorder);
//   players->SetColor(1, 1, 0.5f, cCtrl::e_lstHighlight);
//   players->InsertItem(players->GetItemCount(), "Anna", 0);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gui/ctrl_frame.h"
#include "engine/gui/ctrl_label.h"
#include "engine/gui/ctrl_list.h"

namespace vok {

class cListSysCtrl;

// One line of a text list. It is hit over its whole row, takes the list's
// highlight colour under the mouse, and draws the list's selection frame
// behind itself while selected.
class cListItemSysCtrl : public cLabelSysCtrl {
public:
    explicit cListItemSysCtrl(const std::string& name);

    void Render() override;
    int Message(int message, int p1, int p2) override;
    bool HitTest(float x, float y) const override { return InsideRect(x, y, GetRect()); }
    const char* GetTypeName() const override { return "cListItemSysCtrl"; }

    virtual void CopyStyle(const cListItemSysCtrl& prototype) { CopyLook(prototype); }
    // Takes the list's normal colour.
    virtual void SetList(cListSysCtrl* list);

private:
    cListSysCtrl* m_List = nullptr;
};

class cListSysCtrl : public cListCtrl {
public:
    explicit cListSysCtrl(const std::string& name);
    ~cListSysCtrl() override;

    void Layout() override;
    // With both e_lstSelection and e_frmBorder: the selection frame's border.
    void SetSize(float width, float height, int element = 0) override;
    // The selection frame's texture rectangle (e_frmBorder: its border).
    void SetUVPos(float u, float v, int element = 0) override { m_Selection->SetUVPos(u, v, element); }
    void SetUVSize(float width, float height, int element = 0) override {
        m_Selection->SetUVSize(width, height, element);
    }
    const char* GetTypeName() const override { return "cListSysCtrl"; }

    virtual void ApplyItemStyle();
    // e_lstItems: the items' glyphs; else e_lstSelection: the selection frame.
    virtual void SetTexture(const std::string& name, int element);
    virtual void SetSizePrt(float charWidth, float charHeight, float spacing);
    virtual void SetFontPrt(const std::string& name);
    virtual void SetAlign(int alignment);
    // e_lstNormal and/or e_lstHighlight.
    virtual void SetColor(float r, float g, float b, int element);
    using cListCtrl::InsertItem;
    virtual void InsertItem(int index, const std::string& text, int data);
    virtual void SetItemText(int index, const std::string& text);
    virtual std::string GetItemText(int index) const;

    cFrameCtrl& GetSelectionFrame() { return *m_Selection; }
    uint32_t GetNormalColor() const { return m_Normal; }
    uint32_t GetHighlightColor() const { return m_Highlight; }

private:
    cListItemSysCtrl* TextItem(int index) const;

    std::unique_ptr<cFrameCtrl> m_Selection;
    std::unique_ptr<cListItemSysCtrl> m_Prototype;
    uint32_t m_Normal = kWhite;
    uint32_t m_Highlight = kWhite;
};

}  // namespace vok
