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

vok::cTexture* TextureAt(int id) {
    vok::cTextureManager* textures = vok::GetTextures();
    return id > 0 && textures && textures->Valid(id) ? textures->Get(id) : nullptr;
}

}  // namespace

void cBrickLayer::Reset() {
    m_Settle.clear();
    m_Held.clear();
    m_Scene = 0;
    m_Redraws = 0;
    m_State = eBrickLayerState::Off;
}

void cBrickLayer::Begin(float clock, bool usable) {
    m_Clock = clock;
    m_Usable = usable && theRender && theRender->IsCreated() && !theRender->IsRenderingToTexture();
    ++m_Frame;
    m_Offers.clear();
}

void cBrickLayer::Offer(const sBrick& brick) { m_Offers.push_back({brick, m_Usable ? LookOf(brick) : 0}); }

// Everything besides the bricks themselves that their pixels depend on.
uint64_t cBrickLayer::SceneLook() const {
    vok::sHash64 h;
    h.Add(theRender->GetTransform(vok::e_TransformView));
    h.Add(theRender->GetTransform(vok::e_TransformProjection));
    h.Add(theRender->GetViewport());
    const int lights = theRender->GetLightMask();
    h.Add(lights);
    for (int i = 0; i < 4; ++i)
        if (lights & (1 << i)) h.Add(theRender->GetLight(i));
    return h.value;
}

bool cBrickLayer::HeldUnchanged() const {
    for (const auto& [key, look] : m_Held) {
        const auto it = m_Settle.find(key);
        if (it == m_Settle.end() || it->second.seen != m_Frame || it->second.look != look) return false;
    }
    return true;
}

const std::vector<cBrickLayer::sBrick>& cBrickLayer::Lay() {
    m_Loose.clear();
    if (!m_Usable) {
        m_Held.clear();
        m_State = eBrickLayerState::Off;
        HandLooseBricks();
        return m_Loose;
    }
    // How long has each brick looked as it does now?
    for (const sOffer& o : m_Offers) {
        sSettle& s = m_Settle[o.brick.key];
        if (s.seen == 0 || s.look != o.look) {
            s.look = o.look;
            s.since = m_Clock;
        }
        s.seen = m_Frame;
    }
    for (auto it = m_Settle.begin(); it != m_Settle.end();)
        it = it->second.seen == m_Frame ? std::next(it) : m_Settle.erase(it);
    const uint64_t scene = SceneLook();
    if (scene != m_Scene) {
        m_Scene = scene;
        m_Held.clear();
        for (auto& entry : m_Settle) entry.second.since = m_Clock;
    }
    // The target: the screen's size; its pixels are gone when it is made anew.
    const vok::sViewport& vp = theRender->GetViewport();
    vok::cTextureManager* textures = vok::GetTextures();
    if (!m_Target && textures) m_Target = textures->Find(kLayerTarget);
    if (!m_Target && textures && vp.width > 0 && vp.height > 0)
        m_Target = vok::cTexture::CreateRenderTarget(kLayerTarget, static_cast<unsigned>(vp.width),
                                                     static_cast<unsigned>(vp.height), vok::eTargetKind::Layer);
    vok::cTexture* target = TextureAt(m_Target);
    if (target) target->SetTargetSize(static_cast<unsigned>(vp.width), static_cast<unsigned>(vp.height));
    if (!target || !target->GetDeviceTexture() || !target->GetDeviceTexture()->IsLayer()) {
        m_Held.clear();
        m_State = eBrickLayerState::Off;
        HandLooseBricks();
        return m_Loose;
    }
    if (target->GetContextCount() != m_TargetContexts) {
        m_TargetContexts = target->GetContextCount();
        m_Held.clear();
    }

    size_t settled = 0;
    for (const sOffer& o : m_Offers)
        if (m_Clock - m_Settle[o.brick.key].since >= kSettleTime) ++settled;
    const bool changed = !HeldUnchanged();
    const bool join = settled > m_Held.size() && (m_Held.empty() || m_Clock - m_LastRedraw >= kJoinDelay);
    m_State = eBrickLayerState::Kept;
    if (changed || join) {
        m_State = eBrickLayerState::Redrawn;
        if (!Redraw()) m_Held.clear();
    }
    if (m_Held.empty()) {
        m_State = eBrickLayerState::Settling;
    } else if (!theRender->LayTargetOver(target->GetDeviceTexture(),
                                         {m_Rect[0], m_Rect[1], m_Rect[2], m_Rect[3]})) {
        m_Held.clear();
        m_State = eBrickLayerState::Off;
    }
    HandLooseBricks();
    return m_Loose;
}

// Draws every settled brick into the layer and notes the rectangle they
// cover; false when nothing can be held.
bool cBrickLayer::Redraw() {
    m_Held.clear();
    m_LastRedraw = m_Clock;
    m_Batch.Begin(true);
    for (const sOffer& o : m_Offers) {
        if (m_Clock - m_Settle[o.brick.key].since < kSettleTime) continue;
        const sBrick& b = o.brick;
        if (m_Batch.Add(*b.mesh, b.material, b.frame, b.world, b.surfaceFrames, b.colour))
            m_Held.push_back({b.key, o.look});
    }
    const vok::sViewport& vp = theRender->GetViewport();
    vec2 lo, hi;
    const mat4 toClip =
        theRender->GetTransform(vok::e_TransformView) * theRender->GetTransform(vok::e_TransformProjection);
    if (m_Held.empty() || !m_Batch.ClipBounds(toClip, &lo, &hi)) {
        m_Batch.Begin(true);
        m_Held.clear();
        return false;
    }
    const auto pixel = [](float ndc, int size) { return (ndc + 1) * 0.5f * static_cast<float>(size); };
    const int x0 = std::max(0, static_cast<int>(std::floor(pixel(lo.x, vp.width))) - kRectMargin);
    const int y0 = std::max(0, static_cast<int>(std::floor(pixel(lo.y, vp.height))) - kRectMargin);
    const int x1 = std::min(vp.width, static_cast<int>(std::ceil(pixel(hi.x, vp.width))) + kRectMargin);
    const int y1 = std::min(vp.height, static_cast<int>(std::ceil(pixel(hi.y, vp.height))) + kRectMargin);
    if (x1 <= x0 || y1 <= y0) {
        m_Batch.Begin(true);
        m_Held.clear();
        return false;
    }
    m_Rect[0] = x0;
    m_Rect[1] = y0;
    m_Rect[2] = x1 - x0;
    m_Rect[3] = y1 - y0;
    vok::cTexture* target = TextureAt(m_Target);
    target->BeginRenderTo();
    theRender->Enable(vok::e_DepthWrite);
    theRender->Clear(vok::e_ClearColor | vok::e_ClearDepth);
    m_Batch.Draw();
    theRender->SetRenderTarget(nullptr);
    std::sort(m_Held.begin(), m_Held.end());
    ++m_Redraws;
    return true;
}

void cBrickLayer::HandLooseBricks() {
    for (const sOffer& o : m_Offers) {
        const auto held = std::lower_bound(m_Held.begin(), m_Held.end(), std::make_pair(o.brick.key, uint64_t{0}));
        if (held == m_Held.end() || held->first != o.brick.key) m_Loose.push_back(o.brick);
    }
}
