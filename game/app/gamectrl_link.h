// A text link: a label that fades to its highlight colour while the mouse is
// over it (and back to its normal colour after), shows the hand cursor
// meanwhile, and posts e_ntfClicked when the mouse button is released over
// it (a press elsewhere counts too). The colour moves at 2 units per second
// through RGBA space, so white to red takes about 0.71 s.
//
//   cLinkCtrl* web = window->Spawn<cLinkCtrl>("lnkWeb");
//   web->SetTexture("gui_font0"); web->SetSizePrt(16, 16, 0);
//   web->SetColor(0.7f, 0.8f, 1, cLinkCtrl::e_lnkNormal);
//   web->SetColor(1, 1, 1, cLinkCtrl::e_lnkHighlight);
#pragma once

#include <string>

#include "engine/base/tween.h"
#include "engine/gui/ctrl_label.h"

// A colour as four floats that can move like any tween value.
struct sTweenColor {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator!=(const sTweenColor& o) const { return r != o.r || g != o.g || b != o.b || a != o.a; }
};
float TweenSpan(const sTweenColor& from, const sTweenColor& to);
sTweenColor TweenBetween(const sTweenColor& from, const sTweenColor& to, float elapsed, float duration);

class cLinkCtrl : public vok::cLabelCtrl {
public:
    enum : int {
        e_lnkNormal = 0x10000000,
        e_lnkHighlight = 0x20000000,
    };
    static constexpr float kColorRate = 2.f;

    explicit cLinkCtrl(const std::string& name);
    int Message(int message, int p1, int p2) override;
    const char* GetTypeName() const override { return "cLinkCtrl"; }

    // e_lnkNormal (the colour jumps there at once) and/or e_lnkHighlight.
    virtual void SetColor(float r, float g, float b, int element);

    const sTweenColor& GetCurrentColor() const { return m_Color.current; }

private:
    vok::cLinearTween<sTweenColor> m_Color;
    sTweenColor m_Normal, m_Highlight;
};
