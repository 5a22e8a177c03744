/*
 * Drives a link's colour. Message eases the colour tween toward the highlight colour on mouse
 * enter and back to the normal colour on leave, and each timer tick advances the tween and pushes
 * the current value to the label as a packed opaque colour. TweenSpan and TweenBetween are the
 * distance and the linear blend defined for sTweenColor.
 */
#include "game/app/gamectrl_link.h"

#include <cmath>

#include "engine/gui/gui.h"
#include "game/app/gamectrl_host.h"

// Euclidean distance over all four channels: white (1,1,1,1) to red (1,0,0,1) is sqrt(2), about
// 1.414.
float TweenSpan(const sTweenColor& a, const sTweenColor& b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return std::sqrt(r * r + g * g + bl * bl + al * al);
}

sTweenColor TweenBetween(const sTweenColor& from, const sTweenColor& to, float elapsed, float duration) {
    // k runs from 0 to 1 as elapsed goes from 0 to duration, so halfway from black to white gives
    // 0.5 in each channel.
    const float k = elapsed / duration;
    return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
            from.a + (to.a - from.a) * k};
}

cLinkCtrl::cLinkCtrl(const std::string& name) : cLabelCtrl(name) {
    m_Color.rate = kColorRate;
    // Starts at rest on the normal colour, which is white until SetColor changes it.
    m_Color.Reset(m_Normal);
}

int cLinkCtrl::Message(int message, int p1, int) {
    switch (message) {
        case vok::e_wndTimer: {
            m_Color.Advance(vok::cGUI::ParamToTime(p1));
            const sTweenColor& c = m_Color.current;
            // Alpha is forced to 1, so the tween's alpha channel never shows.
            SetPackedColor(vok::PackColor(c.r, c.g, c.b, 1.f));
            break;
        }
        case vok::e_ctrlMouseEnter:
            m_Color.SetTarget(m_Highlight);
            SetCtrlCursor("hand");
            break;
        case vok::e_ctrlMouseLeave:
            m_Color.SetTarget(m_Normal);
            SetCtrlCursor("pointer");
            break;
        case vok::e_wndLButtonUp:
            PostToWindow(vok::e_ntfClicked, 0);
            break;
        default:
            break;
    }
    return 0;
}

void cLinkCtrl::SetColor(float r, float g, float b, int element) {
    if (element & e_lnkNormal) {
        m_Normal = {r, g, b, 1};
        // Resetting the tween makes the colour jump at once instead of fading.
        m_Color.Reset(m_Normal);
        SetPackedColor(vok::PackColor(r, g, b));
    }
    if (element & e_lnkHighlight) m_Highlight = {r, g, b, 1};
}
