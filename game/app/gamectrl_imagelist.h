// A grid of square pictures to choose from (themes, levels, bats): a list
// whose items are pictures of the item height, laid out row by row from the
// top-left corner as far as the width allows. Items brighten under the mouse
// (from 0.5 to full at 1 per second) and show untinted while selected; each
// can carry its number (1 up, drawn with the list's number label once it
// has a glyph sheet) and, when disabled, a block picture over it. A
// disabled item ignores the mouse and cannot be selected. Pressing the list
// clicks audibly.
//
//   cImageListCtrl* levels = window->Spawn<cImageListCtrl>("lstLevels");
//   levels->SetPos(100, 100); levels->SetSize(600, 400);
//   levels->SetSize(0, 100, vok::cCtrl::e_lstItems);  // 4 x 6 items
//   levels->SetFontTexture("gui_font0", "gui", 16, 16, 0);
//   levels->SetBlockTexture("gui_lock", 0, 0, 1, 1);
//   levels->InsertItem(0, "ilist_levels", {0, 0, 0.25f, 1}, 0);
#pragma once

#include <memory>
#include <string>

#include "engine/base/tween.h"
#include "engine/gui/ctrl_image.h"
#include "engine/gui/ctrl_label.h"
#include "engine/gui/ctrl_list.h"

class cImageListCtrl;

class cImageListItemCtrl : public vok::cImageCtrl {
public:
    static constexpr float kDim = 0.5f, kLit = 1.f, kBrightnessRate = 1.f;

    cImageListItemCtrl(const std::string& name, cImageListCtrl* list, int number);
    void Render() override;
    int Message(int message, int p1, int p2) override;
    const char* GetTypeName() const override { return "cImageListItemCtrl"; }

    float GetBrightness() const { return m_Brightness.current; }
    int GetNumber() const { return m_Number; }

private:
    cImageListCtrl* m_List;
    vok::cTween m_Brightness;
    int m_Number;
};

class cImageListCtrl : public vok::cListCtrl {
public:
    explicit cImageListCtrl(const std::string& name);
    ~cImageListCtrl() override;

    int Message(int message, int p1, int p2) override;
    // Row by row from the top-left, squares of the item height.
    void Layout() override;
    const char* GetTypeName() const override { return "cImageListCtrl"; }
    // Rows x columns of squares.
    int GetVisibleCount() const override;

    using cListCtrl::InsertItem;
    // A picture numbered by the index it was inserted at.
    virtual void InsertItem(int index, const std::string& texture, const vok::sRect& uv, int data);
    virtual void SetFontTexture(const std::string& texture, const std::string& font, float charWidth,
                                float charHeight, float spacing);
    virtual void SetBlockTexture(const std::string& texture, float u, float v, float width, float height);
    virtual void SetItemDisabled(int index, bool disabled);
    virtual bool IsItemDisabled(int index) const;

    vok::cLabelCtrl& GetNumberLabel() { return *m_Number; }
    int GetBlockTexture() const { return m_BlockTexture; }
    const vok::sRect& GetBlockUV() const { return m_BlockUV; }

private:
    std::unique_ptr<vok::cLabelCtrl> m_Number;
    int m_BlockTexture = 0;
    vok::sRect m_BlockUV{0, 0, 1, 1};
};
