/*
 * Keeps bricks that look the same from frame to frame drawn once in a screen-sized render target,
 * which the device lays over later frames within a few screen rectangles. Begin and Offer gather
 * the frame's bricks, each with a hash of its look, and per-key entries record since when each
 * brick has looked that way. Lay drops the layer when the scene hash or the target's context count
 * changes. It redraws the layer through cBrickBatch when a held brick changed or enough others
 * have settled, lays it over, and returns the bricks it does not hold. m_Held is sorted by key for
 * HandLooseBricks' binary search.
 */
#include "game/level/bricklayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/hash.h"
#include "engine/render/render.h"
#include "engine/render/texture.h"

namespace {

using vok::theRender;

const char* const kLayerTarget = "rt_level_bricks";
// Pixels added round the bricks' rectangle: the rasteriser's pixel centres
// and the device's half-pixel shift stay inside it.
constexpr int kRectMargin = 2;

// A hash of everything the brick is drawn with. Any difference, even in one surface's frame,
// restarts the brick's settle time in Lay.
uint64_t LookOf(const cBrickLayer::sBrick& b) {
    vok::sHash64 h;
    h.Add(b.mesh);
    h.Add(b.material);
    h.Add(b.frame);
    h.Add(b.world);
    h.Add(b.colour);
    if (b.surfaceFrames)
        for (int f : *b.surfaceFrames) h.Add(f);
    return h.value;
}

}  // namespace

void cBrickLayer::Reset() {
    // With m_Settle cleared, every brick must settle again. Clearing m_Refused lets the layer be
    // tried again.
    m_Settle.clear();
    Drop();
    m_Scene = 0;
    m_Redraws = 0;
    m_Refused = false;
    m_State = eBrickLayerState::Off;
}

void cBrickLayer::Drop() {
    m_Held.clear();
    m_Rects.clear();
}

void cBrickLayer::Begin(float clock, bool usable) {
    m_Clock = clock;
    // Redraw ends by setting the render target back to the screen, which would lose a texture
    // target already being drawn into.
    m_Usable = usable && !m_Refused && theRender && theRender->IsCreated() && !theRender->IsRenderingToTexture();
    // m_Frame tags each brick's last offer, so Lay can tell which entries were offered this frame.
    ++m_Frame;
    m_Offers.clear();
}

// The look is hashed only when the layer may be used; otherwise Lay stands aside without reading
// it.
void cBrickLayer::Offer(const sBrick& brick) { m_Offers.push_back({brick, m_Usable ? LookOf(brick) : 0}); }

// Everything besides the bricks themselves that their pixels depend on.
uint64_t cBrickLayer::SceneLook() const {
    vok::sHash64 h;
    h.Add(theRender->GetTransform(vok::e_TransformView));
    h.Add(theRender->GetTransform(vok::e_TransformProjection));
    h.Add(theRender->GetViewport());
    const int lights = theRender->GetLightMask();
    h.Add(lights);
    // Only the first four lights are hashed, each when its bit in the mask is set.
    for (int i = 0; i < 4; ++i)
        if (lights & (1 << i)) h.Add(theRender->GetLight(i));
    return h.value;
}

bool cBrickLayer::HeldUnchanged() const {
    for (const auto& [key, look] : m_Held) {
        const auto it = m_Settle.find(key);
        // A held brick that was not offered this frame, or whose look differs from the one drawn,
        // makes the layer stale.
        if (it == m_Settle.end() || it->second.seen != m_Frame || it->second.look != look) return false;
    }
    return true;
}

// Every brick is drawn with the frame.
const std::vector<cBrickLayer::sBrick>& cBrickLayer::StandAside() {
    // Dropping m_Held first makes HandLooseBricks return every offered brick.
    Drop();
    m_State = eBrickLayerState::Off;
    HandLooseBricks();
    return m_Loose;
}

const std::vector<cBrickLayer::sBrick>& cBrickLayer::Lay() {
    m_Loose.clear();
    if (!m_Usable) return StandAside();
    // How long has each brick looked as it does now?
    for (const sOffer& o : m_Offers) {
        sSettle& s = m_Settle[o.brick.key];
        // A new entry (seen still 0) or a changed look restarts the brick's settle time at this
        // frame's clock.
        if (s.seen == 0 || s.look != o.look) {
            s.look = o.look;
            s.since = m_Clock;
        }
        s.seen = m_Frame;
    }
    // Bricks not offered this frame are forgotten, so one that comes back must settle again.
    for (auto it = m_Settle.begin(); it != m_Settle.end();)
        it = it->second.seen == m_Frame ? std::next(it) : m_Settle.erase(it);
    const uint64_t scene = SceneLook();
    // A changed camera, viewport or light set makes the held pixels wrong, so the layer is emptied
    // and every brick settles anew.
    if (scene != m_Scene) {
        m_Scene = scene;
        Drop();
        for (auto& entry : m_Settle) entry.second.since = m_Clock;
    }
    // The target: the screen's size; its pixels are gone when it is made anew.
    const vok::sViewport& vp = theRender->GetViewport();
    vok::cTextureManager* textures = vok::GetTextures();
    // The target is looked up by name before one is created, so a target of that name that already
    // exists is reused.
    if (!m_Target && textures) m_Target = textures->Find(kLayerTarget);
    if (!m_Target && textures && vp.width > 0 && vp.height > 0)
        m_Target = vok::cTexture::CreateRenderTarget(kLayerTarget, static_cast<unsigned>(vp.width),
                                                     static_cast<unsigned>(vp.height), vok::eTargetKind::Layer);
    vok::cTexture* target = vok::TextureAt(m_Target);
    if (target) target->SetTargetSize(static_cast<unsigned>(vp.width), static_cast<unsigned>(vp.height));
    if (!target || !target->GetDeviceTexture() || !target->GetDeviceTexture()->IsLayer()) return StandAside();
    // A changed context count means the target's pixels were lost, so the layer must be drawn
    // again.
    if (target->GetContextCount() != m_TargetContexts) {
        m_TargetContexts = target->GetContextCount();
        Drop();
    }

    size_t settled = 0;
    for (const sOffer& o : m_Offers)
        if (m_Clock - m_Settle[o.brick.key].since >= kSettleTime) ++settled;
    const bool changed = !HeldUnchanged();
    // Newly settled bricks are taken in at once when nothing is held, otherwise no sooner than
    // kJoinDelay after the last redraw. With a redraw at 2.0 s, a brick settling at 2.1 s joins at
    // 2.5 s.
    const bool join = settled > m_Held.size() && (m_Held.empty() || m_Clock - m_LastRedraw >= kJoinDelay);
    m_State = eBrickLayerState::Kept;
    if (changed || join) {
        m_State = eBrickLayerState::Redrawn;
        Redraw();
    }
    // Settling covers both nothing settled yet and a redraw that could place nothing.
    if (m_Held.empty()) {
        m_State = eBrickLayerState::Settling;
    } else if (!theRender->LayTargetOver(target->GetDeviceTexture(), m_Rects.data(),
                                         static_cast<int>(m_Rects.size()))) {
        // The device cannot lay it (a multisampled screen, say): drawing it
        // again every frame would only add to the cost, so it rests until
        // the next level.
        Drop();
        // Begin then treats the layer as unusable until Reset.
        m_Refused = true;
        m_State = eBrickLayerState::Off;
    }
    HandLooseBricks();
    return m_Loose;
}

// Draws every settled brick into the layer and notes where they are on
// the screen; holds nothing when none can be placed.
void cBrickLayer::Redraw() {
    Drop();
    m_LastRedraw = m_Clock;
    // Empties the batch; lit drawing is what the layer is used for, so batching is on.
    m_Batch.Begin(true);
    bool placed = true;
    for (const sOffer& o : m_Offers) {
        if (m_Clock - m_Settle[o.brick.key].since < kSettleTime) continue;
        const sBrick& b = o.brick;
        cBrickBatch::sBox box;
        // A brick the batch refuses is not held, so it is drawn with the frame.
        if (!m_Batch.Add(*b.mesh, b.material, b.frame, b.world, b.surfaceFrames, b.colour, &box)) continue;
        m_Held.push_back({b.key, o.look});
        vok::sViewport rect;
        // A brick with an empty box is held but adds no rectangle.
        if (box.Empty()) continue;
        // One brick that reaches to or behind the eye leaves its pixels unbounded, so below the
        // whole layer is given up for this frame.
        if (!ScreenRect(box, &rect)) placed = false;
        else if (rect.width > 0 && rect.height > 0) m_Rects.push_back(rect);
    }
    // Emptying the batch as well leaves nothing gathered for a later draw.
    if (m_Held.empty() || m_Rects.empty() || !placed) {
        m_Batch.Begin(true);
        Drop();
        return;
    }
    GroupRects();
    vok::cTexture* target = vok::TextureAt(m_Target);
    target->BeginRenderTo();
    // Depth writes are on so the layer keeps the bricks' depth for laying over.
    theRender->Enable(vok::e_DepthWrite);
    theRender->Clear(vok::e_ClearColor | vok::e_ClearDepth);
    m_Batch.Draw();
    // Back to the screen before Lay lays the target over it.
    theRender->SetRenderTarget(nullptr);
    std::sort(m_Held.begin(), m_Held.end());
    ++m_Redraws;
}

// The screen pixels (viewport rows from the bottom) a world-space box can
// reach, with a margin; false when part of it lies at or behind the eye.
bool cBrickLayer::ScreenRect(const cBrickBatch::sBox& box, vok::sViewport* rect) const {
    const vok::sViewport& vp = theRender->GetViewport();
    const mat4 toClip =
        theRender->GetTransform(vok::e_TransformView) * theRender->GetTransform(vok::e_TransformProjection);
    const float* m = toClip.m;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int corner = 0; corner < 8; ++corner) {
        const vec3 p{corner & 1 ? box.hi.x : box.lo.x, corner & 2 ? box.hi.y : box.lo.y,
                     corner & 4 ? box.hi.z : box.lo.z};
        const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
        // A corner with w near or below zero would project mirrored or to infinity, so the box is
        // refused.
        if (w <= 1e-6f) return false;
        // Clip x from -1 to 1 maps to 0 to width: on a 640-wide viewport, x/w = 0 gives 320.
        const float x = ((p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12]) / w + 1) * 0.5f * static_cast<float>(vp.width);
        const float y =
            ((p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13]) / w + 1) * 0.5f * static_cast<float>(vp.height);
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // Floor and ceil take in partly covered pixels, and the clamps keep the rectangle on the
    // viewport. A box wholly off screen gives zero or negative width, which Redraw skips.
    const int left = std::max(0, static_cast<int>(std::floor(x0)) - kRectMargin);
    const int bottom = std::max(0, static_cast<int>(std::floor(y0)) - kRectMargin);
    const int right = std::min(vp.width, static_cast<int>(std::ceil(x1)) + kRectMargin);
    const int top = std::min(vp.height, static_cast<int>(std::ceil(y1)) + kRectMargin);
    *rect = {left, bottom, right - left, top - bottom};
    return true;
}

// Joins the bricks' rectangles while a join costs few pixels more than the
// two rectangles did: a block of bricks becomes one, a wall another.
void cBrickLayer::GroupRects() {
    const auto area = [](const vok::sViewport& r) { return r.width * r.height; };
    const auto join = [](const vok::sViewport& a, const vok::sViewport& b) {
        const int left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
        const int right = std::max(a.x + a.width, b.x + b.width), top = std::max(a.y + a.height, b.y + b.height);
        return vok::sViewport{left, bottom, right - left, top - bottom};
    };
    // Sweeps repeat until one joins nothing, since a grown rectangle may now be worth joining with
    // one passed earlier.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < m_Rects.size(); ++i)
            for (size_t j = i + 1; j < m_Rects.size();) {
                const vok::sViewport both = join(m_Rects[i], m_Rects[j]);
                // Two 100x100 rectangles side by side join as 20000 <= 28000. With a 100-pixel
                // gap, the join covers 30000 > 28000, so they stay apart.
                if (area(both) <= area(m_Rects[i]) + area(m_Rects[j]) + kMergeSlack) {
                    m_Rects[i] = both;
                    // j stays put, since the next rectangle has moved into its place.
                    m_Rects.erase(m_Rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                } else {
                    ++j;
                }
            }
    }
}

void cBrickLayer::HandLooseBricks() {
    for (const sOffer& o : m_Offers) {
        // Pairing the key with look 0 finds the key's first entry in the key-sorted m_Held.
        const auto held = std::lower_bound(m_Held.begin(), m_Held.end(), std::make_pair(o.brick.key, uint64_t{0}));
        if (held == m_Held.end() || held->first != o.brick.key) m_Loose.push_back(o.brick);
    }
}
