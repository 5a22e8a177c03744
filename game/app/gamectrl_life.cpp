/*
 * Plays a life effect while its clock is not idle. Four copies of an image fly from a start
 * rectangle to a finish rectangle, each a little later and fainter. At the same time, an animated
 * sheet plays over both rectangles. The element bits choose which rectangle a position or size
 * applies to, and which texture or texture coordinates change. Timer messages advance both the
 * clock and a 30 frames per second tile counter.
 */
#include "game/app/gamectrl_life.h"

#include <algorithm>

#include "engine/gui/ctrl_image.h"
#include "engine/gui/gui.h"

namespace {

constexpr float kFramesPerSecond = 30.f;
// The flight: copies leave from 0.5 s, one every 0.07 s, each fainter.
constexpr float kFlightStart = 0.5f, kFlightEnd = 1.78f, kCopyDelay = 0.07f;
// Each alpha is shifted into the top byte of an otherwise white colour.
constexpr uint32_t kCopyAlpha[4] = {255, 191, 127, 63};
// The burst spills this far over both rectangles.
constexpr float kBurstMargin = 24.f;

// t = 0 gives a and t = 1 gives b, component by component.
vok::sRect Lerp(const vok::sRect& a, const vok::sRect& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.width + (b.width - a.width) * t,
            a.height + (b.height - a.height) * t};
}

vok::sRect Widen(const vok::sRect& r) {
    // For example, 32 by 32 at (100, 100) becomes 80 by 80 at (76, 76).
    return {r.x - kBurstMargin, r.y - kBurstMargin, r.width + 2 * kBurstMargin, r.height + 2 * kBurstMargin};
}

}  // namespace

cKolbax2LifeCtrl::cKolbax2LifeCtrl(const std::string& name) : cCtrl(name) {
    // One frame until the effect's sheet size is set.
    m_Counter.Setup(1, kFramesPerSecond, vok::cFrameCounter::e_LoopForward);
}

void cKolbax2LifeCtrl::SetPos(float x, float y, int element) {
    // One call may set both rectangles.
    if (element & e_effStart) m_Start.x = x, m_Start.y = y;
    if (element & e_effFinish) m_Finish.x = x, m_Finish.y = y;
    Layout();
}

void cKolbax2LifeCtrl::SetSize(float width, float height, int element) {
    if (element & e_effStart) m_Start.width = width, m_Start.height = height;
    if (element & e_effFinish) m_Finish.width = width, m_Finish.height = height;
    Layout();
}

// The texture position always goes to the image; the element is ignored.
void cKolbax2LifeCtrl::SetUVPos(float u, float v, int) {
    m_ImageUV.x = u;
    m_ImageUV.y = v;
}

void cKolbax2LifeCtrl::SetUVSize(float width, float height, int element) {
    if (element & e_effImage) m_ImageUV.width = width, m_ImageUV.height = height;
    if (element & e_effEffect) {
        // For the effect, width and height are tile counts, truncated and at least 1. For example,
        // 4 by 2 gives an 8-frame loop.
        m_Columns = std::max(static_cast<int>(width), 1);
        m_Rows = std::max(static_cast<int>(height), 1);
        m_Counter.Setup(m_Columns * m_Rows, kFramesPerSecond, vok::cFrameCounter::e_LoopForward);
        m_EffectUV = vok::TileRect(0, m_Columns, m_Rows);
    }
}

void cKolbax2LifeCtrl::SetTexture(const std::string& name, int element) {
    if (element & e_effImage) m_ImageTexture = vok::FindTexture(name);
    if (element & e_effEffect) m_EffectTexture = vok::FindTexture(name);
}

int cKolbax2LifeCtrl::Message(int message, int p1, int) {
    if (message != vok::e_wndTimer || m_Clock == kIdle) return 0;
    const float dt = vok::cGUI::ParamToTime(p1);
    m_Clock += dt;
    // Past kDuration the clock goes back to idle, though the tile counter still advances this
    // once.
    if (m_Clock > kDuration) m_Clock = kIdle;
    // The tile is recomputed only when the counter reports frames advanced.
    if (m_Counter.Advance(dt) > 0) m_EffectUV = vok::TileRect(m_Counter.GetFrame(), m_Columns, m_Rows);
    return 0;
}

void cKolbax2LifeCtrl::DrawImageCopies(vok::cTextRenderer& renderer) const {
    if (!(m_Clock > kFlightStart && m_Clock < kFlightEnd)) return;
    for (int i = 0; i < 4; ++i) {
        // Copy i starts 0.07·i s later and flies for 1 s. At 0.8 s, copy 0 is at t = 0.3 and copy
        // 3 at t = 0.09. By 1.71 s, all four have reached the finish.
        const float t = std::clamp(m_Clock - kFlightStart - kCopyDelay * static_cast<float>(i), 0.f, 1.f);
        renderer.AddQuad(m_ImageTexture, m_ImageUV, (kCopyAlpha[i] << 24) | 0xFFFFFFu,
                         Lerp(m_Start, m_Finish, t));
    }
}

void cKolbax2LifeCtrl::Render() {
    vok::cTextRenderer* renderer = GetManager() ? GetManager()->GetTextRenderer() : nullptr;
    if (!renderer || m_Clock == kIdle) return;
    DrawImageCopies(*renderer);
    // The burst is drawn after the copies, so it lies over them.
    renderer->AddQuad(m_EffectTexture, m_EffectUV, vok::kWhite, Widen(m_Start));
    renderer->AddQuad(m_EffectTexture, m_EffectUV, vok::kWhite, Widen(m_Finish));
}
