// The running bonuses of a level, as a column of icons at the side of the
// screen, each with a bar that shows how much of its time (or ammunition)
// is left. An icon slides in from the left, grows from 16 units to its slot,
// stays while its value is above 0, then shrinks, slides out and is removed;
// the icons below slide up to close the gap.
//
// The list's width is the size of an icon slot (icons are w high; the bar
// beside the icon is w wide more). The value an icon watches belongs to the
// level (a bonus's timer, the bat's ammunition) and must outlive the icon:
// the level empties the list when it goes.
//
//   cBonusListCtrl* bonuses = window->Spawn<cBonusListCtrl>("lstBonus");
//   bonuses->SetPos(0, 100); bonuses->SetSize(32, 400);
//   bonuses->AddBonus("bonus_magnet", &magnetTime);
#pragma once

#include <string>

#include "engine/base/tween.h"
#include "engine/gui/ctrl.h"
#include "engine/gui/ctrl_list.h"

class cBonusListCtrl;

class cBonusListItemCtrl : public vok::cCtrl {
public:
    // The life of an icon, one step after the other.
    enum eStage : int {
        e_bsEnter = 0,     // placed outside, to the left
        e_bsSlideIn = 1,   // x moving in
        e_bsGrow = 2,      // height growing to the slot
        e_bsShown = 3,     // while the value lasts
        e_bsShrink = 4,    // height back to the small size
        e_bsSlideOut = 5,  // x moving out
        e_bsDone = 6,      // the list removes it
    };
    static constexpr float kRate = 100.f;
    static constexpr float kSmallHeight = 16.f;

    cBonusListItemCtrl(const std::string& name, cBonusListCtrl* list);

    void Render() override;
    int Message(int message, int p1, int p2) override;
    // Stage 0 takes the position at once; later the icon slides there.
    void SetPos(float x, float y, int element = 0) override;
    void SetSize(float width, float height, int element = 0) override;
    const char* GetTypeName() const override { return "cBonusListItemCtrl"; }

    virtual void SetTexture(const std::string& name);
    // The value to watch; what it holds now counts as full (1 for 0 or none).
    virtual void SetValue(const float* value);
    virtual bool IsDone() const { return m_Stage == e_bsDone; }

    int GetStage() const { return m_Stage; }
    // How much of the value is left, as the bar beside the icon shows it.
    float GetFraction() const { return Value() / m_FullValue; }
    // Where the icon is drawn now (its height changes about its middle).
    vok::sRect GetIconRect() const;

private:
    void Step(float dt);
    float Value() const { return m_Value ? *m_Value : 0.f; }

    cBonusListCtrl* m_List;
    int m_Texture = 0;
    const float* m_Value = nullptr;
    float m_FullValue = 1;
    int m_Stage = e_bsEnter;
    float m_Home = 0;  // x of the slot
    vok::cTween m_X, m_Y;
    float m_Width = 0;
    vok::cTween m_Height;
};

class cBonusListCtrl : public vok::cListCtrl {
public:
    explicit cBonusListCtrl(const std::string& name);

    int Message(int message, int p1, int p2) override;
    // The list's size; the width is also the slot height of the icons.
    void SetSize(float width, float height, int element = 0) override;
    const char* GetTypeName() const override { return "cBonusListCtrl"; }
    // A display: nothing to choose with the keys.
    bool TakesKeyFocus() const override { return false; }

    // A new icon at the end, watching the value (see cBonusListItemCtrl).
    virtual void AddBonus(const std::string& texture, const float* value);

    int GetProgressTexture() const { return m_Progress; }
    int GetFrameTexture() const { return m_Frame; }

private:
    int m_Progress;
    int m_Frame;
};
