// Buttons, sliders and check boxes that light up under the mouse: the parts
// that carry their look are drawn a little dimmed (0.9) and at full
// brightness while the mouse is over the control. Buttons and check boxes
// also click audibly when pressed. Otherwise they are the standard
// controls, made and styled by screen scripts the same way.
#pragma once

#include <string>

#include "engine/gui/ctrl_slider.h"
#include "engine/gui/sysctrl_button.h"
#include "engine/gui/sysctrl_checkbox.h"

// The brightness of the look's parts away from and under the mouse.
inline constexpr float kHighlightDim = 0.9f;
inline constexpr float kHighlightLit = 1.f;

class cButtonHighlightCtrl : public vok::cButtonSysCtrl {
public:
    explicit cButtonHighlightCtrl(const std::string& name);
    int Message(int message, int p1, int p2) override;
    const char* GetTypeName() const override { return "cButtonHighlightCtrl"; }

private:
    void Light(float brightness);
};

class cSliderHighlightCtrl : public vok::cSliderSysCtrl {
public:
    explicit cSliderHighlightCtrl(const std::string& name);
    int Message(int message, int p1, int p2) override;
    const char* GetTypeName() const override { return "cSliderHighlightCtrl"; }

private:
    void Light(float brightness);
};

class cCheckBoxHighlightCtrl : public vok::cCheckBoxSysCtrl {
public:
    explicit cCheckBoxHighlightCtrl(const std::string& name);
    int Message(int message, int p1, int p2) override;
    const char* GetTypeName() const override { return "cCheckBoxHighlightCtrl"; }

private:
    void Light(float brightness);
};
