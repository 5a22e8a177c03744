/*
 * Runs one particle pool. Each Update deletes finished emitters, steps the others into a pending
 * list, then walks the slots once. On that walk live particles age, move and are written as quads,
 * and free slots are filled from the pending emitters. Emitters live in a slot table with
 * generations and a free list, and m_Order keeps their creation order. Draw sends the vertices
 * written by the last Update.
 */
#include "game/effects/particlepool.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/render.h"

namespace {

// Frames of the atlas sheets run at 25 a second.
constexpr float kAtlasFps = 25;
// An atlas sheet of 8 x 4 cells gives 32 frames.
constexpr int kAtlasColumns = 8, kAtlasRows = 4;
constexpr float kRayWidth = 0.2f, kRayWidening = 0.25f;
constexpr float kSparkFall = 60;
constexpr float kSparkDrag = 0.98f;

// Sine and cosine of whole degrees, rounded to four decimals.
struct sDegreeTables {
    float sine[360], cosine[360];
    sDegreeTables() {
        for (int d = 0; d < 360; ++d) {
            const double r = d * 3.14159265358979323846 / 180.0;
            sine[d] = static_cast<float>(std::round(std::sin(r) * 10000.0) / 10000.0);
            cosine[d] = static_cast<float>(std::round(std::cos(r) * 10000.0) / 10000.0);
        }
    }
};
const sDegreeTables& Degrees() {
    // Built once, on the first call.
    static const sDegreeTables tables;
    return tables;
}

float Between(float a, float b, float u) { return a + (b - a) * u; }

// Full alpha, with the same byte g in red, green and blue.
uint32_t ArgbGrey(uint32_t g) { return 0xFF000000u | g << 16 | g << 8 | g; }

}  // namespace

uint32_t ScaleColor(uint32_t c, float f) {
    // All four bytes, alpha included, are scaled and capped at 255: 0x80 * 1.5 gives 0xC0, and
    // 0xC0 * 2 gives 0xFF. A negative factor gives 0.
    if (f < 0) return 0;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float b = static_cast<float>((c >> shift) & 0xFF) * f;
        out |= static_cast<uint32_t>(std::min(b, 255.f)) << shift;
    }
    return out;
}

uint32_t AddColor(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
        // Each byte is added with saturation: 0xF0 + 0x20 gives 0xFF, not a carry into the next
        // byte.
        out |= std::min(s, 255u) << shift;
    }
    return out;
}

cParticlePool::cParticlePool(ePool id, const sPoolDesc& desc)
    : m_Id(id),
      m_Desc(desc),
      m_Slots(static_cast<size_t>(desc.capacity)),
      m_Vertices(static_cast<size_t>(desc.capacity) * 6, sParticleVertex{0, 0, 0, 0, 0, 0}) {
    if (desc.atlas) {
        m_Columns = kAtlasColumns;
        m_Rows = kAtlasRows;
        m_CellWidth = 1.f / kAtlasColumns;
        m_CellHeight = 1.f / kAtlasRows;
    }
    m_Pending.reserve(16);
}

sEmitterHandle cParticlePool::AddEmitter(const sEmitter& e, float rate) {
    uint32_t slot;
    // A freed slot is reused first; its generation was bumped on deletion, so handles to its last
    // emitter stay stale.
    if (!m_FreeEmitters.empty()) {
        slot = m_FreeEmitters.back();
        m_FreeEmitters.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_Emitters.size());
        m_Emitters.emplace_back();
    }
    sEmitterSlot& s = m_Emitters[slot];
    s.emitter = e;
    s.used = true;
    m_Order.push_back(slot);
    return {m_Id, slot, s.generation, rate};
}

sEmitter* cParticlePool::Find(const sEmitterHandle& h) {
    if (h.IsNull() || h.pool != m_Id || h.slot >= m_Emitters.size()) return nullptr;
    sEmitterSlot& s = m_Emitters[h.slot];
    // A handle matches only while the slot is in use and has the same generation.
    return s.used && s.generation == h.generation ? &s.emitter : nullptr;
}

const sEmitter* cParticlePool::Find(const sEmitterHandle& h) const {
    return const_cast<cParticlePool*>(this)->Find(h);
}

void cParticlePool::DeleteEmitter(uint32_t slot) {
    // The slot is not removed from m_Order here; Update and Clear each take it out of the list
    // themselves.
    sEmitterSlot& s = m_Emitters[slot];
    s.used = false;
    // Generation 0 is the null handle's; skip it when the count wraps.
    if (++s.generation == 0) s.generation = 1;
    m_FreeEmitters.push_back(slot);
}

void cParticlePool::Clear() {
    for (uint32_t slot : m_Order) DeleteEmitter(slot);
    m_Order.clear();
    // A slot is free once its life left is 0 or less.
    for (sParticle& p : m_Slots) p.lifeLeft = 0;
    m_HighWater = 0;
    m_QuadCount = 0;
}

int cParticlePool::CountLive() const {
    int n = 0;
    for (const sParticle& p : m_Slots) n += p.lifeLeft > 0;
    return n;
}

void cParticlePool::Step(sEmitter& e, float dt) const {
    const bool ray = (e.flags & sEmitter::e_WaitsForParticles) != 0;
    // A released ray emitter and an emitter switched off with period 0 emit nothing. A burst asks
    // for its whole count at every step until Emit marks it released.
    if ((ray && (e.flags & sEmitter::e_Released)) || e.period == 0) {
        e.due = 0;
    } else if (e.flags & sEmitter::e_Burst) {
        e.due = e.count;
    } else {
        e.accumulator += dt;
        // Whole periods become due and the rest carries over: with period 0.1, a carried 0.05 and
        // dt 0.17, the accumulator holds 0.22, so 2 are due and 0.02 is kept.
        e.due = static_cast<int>(e.accumulator / e.period);
        e.accumulator -= static_cast<float>(e.due) * e.period;
    }
}

void cParticlePool::Update(float dt, cParticleRandom& random) {
    m_QuadCount = 0;
    // Emitters: the finished go, the others are stepped; those with
    // particles due wait in the pending list, in list order.
    m_Pending.clear();
    size_t kept = 0;
    for (size_t i = 0; i < m_Order.size(); ++i) {
        const uint32_t slot = m_Order[i];
        sEmitter& e = m_Emitters[slot].emitter;
        const bool waits = (e.flags & sEmitter::e_WaitsForParticles) != 0;
        // A ray emitter that waits for its particles stays after release until its live count
        // reaches 0.
        if ((e.flags & sEmitter::e_Released) && (!waits || e.live <= 0)) {
            DeleteEmitter(slot);
            continue;
        }
        // Survivors are compacted in place, keeping their order.
        m_Order[kept++] = slot;
        Step(e, dt);
        if (e.due > 0) m_Pending.push_back(slot);
    }
    m_Order.resize(kept);

    // Slots: live particles age, move and are written; free slots are handed
    // out in turn among the pending emitters.
    size_t cursor = 0;
    int candidate = -1;
    const int capacity = static_cast<int>(m_Slots.size());
    for (int i = 0; i < capacity; ++i) {
        sParticle& p = m_Slots[static_cast<size_t>(i)];
        if (p.lifeLeft > 0) {
            p.lifeLeft -= dt;
            // A particle that dies this step is still written once, with the zero size or width
            // Die gives it.
            if (p.lifeLeft <= 0)
                Die(p);
            else
                Move(p, dt);
            if (m_Desc.motion == eParticleMotion::Ray)
                WriteRay(p);
            else
                WriteQuad(p);
            // candidate ends as the highest slot used in this pass.
            candidate = i;
        } else if (!m_Pending.empty()) {
            // Round robin: the cursor wraps, so each pending emitter takes one free slot in turn.
            // An emitter erased at the cursor lets the next one move into its place. A particle
            // emitted here is neither moved nor written until the next update.
            if (cursor >= m_Pending.size()) cursor = 0;
            const uint32_t slot = m_Pending[cursor];
            sEmitter& e = m_Emitters[slot].emitter;
            Emit(e, slot, p, random);
            candidate = i;
            if (e.due > 0)
                ++cursor;
            else
                m_Pending.erase(m_Pending.begin() + static_cast<std::ptrdiff_t>(cursor));
        } else if (i >= m_HighWater) {
            break;
        }
    }
    // With no slot used, the next walk stops at slot 0 unless an emitter is pending.
    m_HighWater = candidate < 0 ? 0 : candidate;
}

void cParticlePool::Emit(sEmitter& e, uint32_t emitterSlot, sParticle& p, cParticleRandom& random) {
    --e.due;
    if (m_Desc.motion == eParticleMotion::Ray) {
        ++e.live;
        // Ray draws run in a fixed order (life, angle, turn rate, length). Changing that order
        // changes the rays a given generator state produces.
        p.lifeLeft = 0.5f + random.Next();
        p.angle = 360 * random.Next();
        p.turnRate = 60 * random.Next() - 30;
        p.length = Between(e.rayLength / 2, e.rayLength, random.Next());
        p.width = kRayWidth;
        p.emitter = emitterSlot;
        p.position = e.position;
        p.life = p.lifeLeft;
    } else {
        ++e.emitted;
        p.life = Between(e.lifeMin, e.lifeMax, random.Next());
        p.lifeLeft = p.life;
        p.size = Between(e.sizeMin, e.sizeMax, random.Next());
        p.growth = e.growth;
        p.position = e.position;
        if (e.spread != 0) {
            // Spread offsets and velocities are drawn z, y, x. Their order fixes the draw
            // sequence.
            p.position.z += e.spread * (2 * random.Next() - 1);
            p.position.y += e.spread * (2 * random.Next() - 1);
            p.position.x += e.spread * (2 * random.Next() - 1);
        }
        p.velocity.z = Between(e.velocityMin.z, e.velocityMax.z, random.Next());
        p.velocity.y = Between(e.velocityMin.y, e.velocityMax.y, random.Next());
        p.velocity.x = Between(e.velocityMin.x, e.velocityMax.x, random.Next());
        p.fadeByLife = e.fadeByLife;
        p.birth = e.birth;
        p.middle = e.middle;
        p.end = e.end;
    }
    // A burst is done once its last particle is out; the next update deletes it.
    if ((e.flags & sEmitter::e_Burst) && e.due == 0) e.flags |= sEmitter::e_Released;
}

void cParticlePool::Die(sParticle& p) {
    if (m_Desc.motion != eParticleMotion::Ray) {
        // A size of 0 makes the final quad collapse to a point.
        p.size = 0;
        return;
    }
    sEmitter& e = m_Emitters[p.emitter].emitter;
    p.position = e.position;
    p.width = 0;
    // Snapping to the emitter and dropping the live count lets a waiting, released ray emitter be
    // deleted once its last ray is gone.
    --e.live;
}

void cParticlePool::Move(sParticle& p, float dt) {
    switch (m_Desc.motion) {
        case eParticleMotion::Plain:
            p.position += p.velocity * dt;
            p.size = std::max(p.size + p.growth * dt, 0.f);
            break;
        case eParticleMotion::Spark:
            p.position += p.velocity * dt;
            p.size += p.growth * dt;
            // The drag factor at dt = 0.02 is 0.98 * 0.98 = 0.9604 of the velocity. Gravity then
            // takes 60 per second from z.
            if (dt < 1) p.velocity = p.velocity * ((1 - dt) * kSparkDrag);
            p.velocity.z -= kSparkFall * dt;
            p.size = std::max(p.size, 0.f);
            break;
        case eParticleMotion::Ray:
            p.position = m_Emitters[p.emitter].emitter.position;
            p.angle += p.turnRate * dt;
            // Either end leaves the angle at 360, which WriteRay reads as degree 0 through its
            // modulo.
            if (p.angle >= 360) p.angle = 0;
            if (p.angle <= 0) p.angle = 360;
            p.width += kRayWidening * dt;
            break;
    }
}

void cParticlePool::WriteQuad(const sParticle& p) {
    const vec3 r = m_Right * p.size, u = m_Up * p.size;
    const vec3 a = p.position - r - u, b = p.position + r - u, c = p.position - r + u, d = p.position + r + u;
    float u0 = 0, v0 = 0, du = 1, dv = 1;
    uint32_t colour = 0xFFFFFFFF;
    if (m_Desc.atlas) {
        // The frame counts elapsed life at 25 a second. Elapsed 0.5 s gives frame 12: column 4 (u0
        // = 0.5) and row 1, so v0 = 1 - (0.25 + 0.25) = 0.5, with rows counted from the top.
        const int frame = static_cast<int>((p.life - p.lifeLeft) * kAtlasFps);
        u0 = static_cast<float>(frame % m_Columns) / static_cast<float>(m_Columns);
        v0 = 1 - (m_CellHeight + static_cast<float>(frame / m_Columns) / static_cast<float>(m_Rows));
        du = m_CellWidth;
        dv = m_CellHeight;
    } else if (p.fadeByLife) {
        // The alpha fades over the last second of life.
        const auto alpha = static_cast<uint32_t>(std::clamp(p.lifeLeft, 0.f, 1.f) * 255);
        colour = alpha << 24 | 0x00FFFFFF;
    } else {
        // t runs from 2 at birth to 0 at death. Life 2 with 1.5 left gives t = 1.5, half birth
        // plus half middle; under 1 the colour blends middle into end.
        const float t = p.life > 0 ? 2 * p.lifeLeft / p.life : 0;
        colour = t > 1 ? AddColor(ScaleColor(p.birth, t - 1), ScaleColor(p.middle, 2 - t))
                       : AddColor(ScaleColor(p.middle, t), ScaleColor(p.end, 1 - t));
    }
    sParticleVertex* v = &m_Vertices[static_cast<size_t>(m_QuadCount) * 6];
    // Two triangles, a-b-c and c-b-d, cover the quad.
    v[0] = {a.x, a.y, a.z, colour, u0, v0};
    v[1] = {b.x, b.y, b.z, colour, u0 + du, v0};
    v[2] = {c.x, c.y, c.z, colour, u0, v0 + dv};
    v[3] = v[2];
    v[4] = v[1];
    v[5] = {d.x, d.y, d.z, colour, u0 + du, v0 + dv};
    ++m_QuadCount;
}

void cParticlePool::WriteRay(const sParticle& p) {
    const int degree = static_cast<int>(p.angle) % 360;
    const float s = Degrees().sine[degree], c = Degrees().cosine[degree];
    // side is across the ray and along is its length, both in the billboard plane at the angle in
    // whole degrees.
    const vec3 side = (m_Right * s - m_Up * c) * p.width;
    const vec3 along = (m_Right * c + m_Up * s) * p.length;
    const vec3 a = p.position + side, b = a + along, cc = p.position - side, d = cc + along;
    // Grey brightness fades over the last quarter second, since 4 * lifeLeft is clamped to 1.
    const uint32_t colour = ArgbGrey(static_cast<uint32_t>(std::clamp(4 * p.lifeLeft, 0.f, 1.f) * 255));
    sParticleVertex* v = &m_Vertices[static_cast<size_t>(m_QuadCount) * 6];
    v[0] = {a.x, a.y, a.z, colour, 0, 0};
    v[1] = {b.x, b.y, b.z, colour, 1, 0};
    v[2] = {cc.x, cc.y, cc.z, colour, 0, 1};
    v[3] = v[2];
    v[4] = v[1];
    v[5] = {d.x, d.y, d.z, colour, 1, 1};
    ++m_QuadCount;
}

void cParticlePool::Draw() const {
    if (m_QuadCount == 0) return;
    vok::BindMaterialTexture(m_Texture);
    // Each quad is 2 triangles and 6 vertices.
    vok::theRender->DrawUserPrimitives(m_Vertices.data(), vok::e_TriangleList, 2 * m_QuadCount,
                                       6 * m_QuadCount, nullptr);
}
