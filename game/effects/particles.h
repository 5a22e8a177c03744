// Particles: smoke, trails, sparks, glints and explosion flashes.
//
// Model. One system holds fixed pools of particle slots; each pool is drawn
// with one texture in one call. Game objects never own particles: a maker
// operation creates an emitter in a pool and returns a handle; the object
// moves the emitter, switches it on and off and finally releases it. One-shot
// bursts are made without a handle and release themselves once their
// particles are out.
//
// Ownership. The pools own their emitters and particles and delete released
// emitters themselves at the next update. A handle is a plain value (pool,
// slot, generation): it holds no pointer. An emitter slot's generation grows
// whenever its emitter goes, so a handle that outlived its emitter (released,
// or swept away by Clear while another owner still holds it) names nothing
// and every operation on it does nothing. Clearing the system while objects
// elsewhere keep handles is therefore safe.
//
// Lifecycle. Update(dt) steps every pool: deletes finished emitters, emits
// the particles due, moves and ages the live ones and rebuilds each pool's
// vertex array (six vertices a quad) facing the billboard vectors stored by
// the last Render. Render() draws the pools, the alpha-blended ones first
// and the additive ones after, one draw call each.
//
// Randomness. The system keeps two generators of its own (one for standard,
// one for ray particles); it never draws from the game's generator, so the
// simulation steps the same whether or not anything is drawn.
//
//   cParticleSystem fx;                       // the game's six pools
//   sEmitterHandle h = fx.MakeTrail(30);
//   fx.SetLifeRange(h, 2, 3.5f);  fx.MoveEmitter(h, pos);
//   fx.MakeExplosion(1, 0, 4, 4, pos);        // a burst, no handle
//   each frame:  fx.Update(dt);  ...  fx.Render();
//   fx.ReleaseEmitter(h);                     // h is null afterwards
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/vmath.h"

// The pools, in update order.
enum class ePool : uint8_t { Smoke, Shine, Firetail, Spark, Explosion, Tail };
constexpr int kPoolCount = 6;

// Which pools a system holds: the game's six, or the menu background's
// smoke pool alone.
enum class eParticleSet { Game, Menu };

// A maker's emitter, held by the object that asked for it. The null handle
// (and every stale one) names no emitter.
struct sEmitterHandle {
    ePool pool = ePool::Smoke;
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: the null handle
    float rate = 0;           // restored by SwitchOn
    bool IsNull() const { return generation == 0; }
};

// One vertex of a particle quad: position, ARGB colour, texture coordinates.
struct sParticleVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(sParticleVertex) == 24, "coloured textured vertex");

// The private generator: state := state * 69069 + 1; a draw is the low 15
// bits over 32768, in [0, 1).
class cParticleRandom {
public:
    float Next() {
        m_State = m_State * 69069u + 1u;
        return static_cast<float>(m_State & 0x7FFF) / 32768.f;
    }
    uint32_t GetState() const { return m_State; }

private:
    uint32_t m_State = 0;
};

// Colour ramp helpers, byte by byte on ARGB: scaled (truncated, 255 at most,
// a negative factor gives 0) and added (255 at most).
uint32_t ScaleColor(uint32_t c, float f);
uint32_t AddColor(uint32_t a, uint32_t b);

class cParticlePool;

class cParticleSystem {
public:
    // The life of the atlas pools' particles (MakeSmoke, explosions,
    // sparks): they show their 32 frames once over it.
    static constexpr float kSmokeLife = 1.28f;

    explicit cParticleSystem(eParticleSet set = eParticleSet::Game);
    ~cParticleSystem();
    cParticleSystem(const cParticleSystem&) = delete;
    cParticleSystem& operator=(const cParticleSystem&) = delete;

    void Update(float dt);
    // Draws every pool after the scene's alpha pass; nothing without a device.
    void Render();
    // Deletes every emitter (outstanding handles become null) and empties
    // every slot.
    void Clear();

    // ---- Makers (continuous emitters; on when the rate is not 0) ----
    sEmitterHandle MakeTrail(float rate);  // smoke
    sEmitterHandle MakeTail(float rate);   // tail, white ramp to clear
    sEmitterHandle MakeSmoke(float rate);  // firetail, life 1.28
    sEmitterHandle MakeShine(float rate);  // shine rays
    // The menu's trail: MakeTrail on the menu set's smoke pool.
    sEmitterHandle MakeMenuTrail(float rate) { return MakeTrail(rate); }
    // ---- Bursts (no handle) ----
    void MakePuff(float spread, float sizeMin, float sizeMax, const vec3& position);
    void MakeExplosion(int count, float spread, float sizeMin, float sizeMax, const vec3& position);
    void MakeSparks(const vec3& position, int count, float spread, float sizeMin, float sizeMax);

    // ---- Handle operations (nothing on a null or stale handle) ----
    // Marks the emitter released and makes the handle null. Works on ray
    // emitters too (their particles finish first).
    void ReleaseEmitter(sEmitterHandle& handle);
    void ReleaseShine(sEmitterHandle& handle) { ReleaseEmitter(handle); }
    void SwitchOn(const sEmitterHandle& handle);
    void SwitchOff(const sEmitterHandle& handle);
    // A new rate for the handle (what SwitchOn restores), applied at once
    // when the emitter is on.
    void SetRate(sEmitterHandle& handle, float rate);
    bool IsOn(const sEmitterHandle& handle) const;
    bool IsLive(const sEmitterHandle& handle) const;
    void SetLifeRange(const sEmitterHandle& handle, float min, float max);
    void SetSizeRange(const sEmitterHandle& handle, float min, float max);
    void SetGrowth(const sEmitterHandle& handle, float growth);
    void SetVelocityRange(const sEmitterHandle& handle, const vec3& min, const vec3& max);
    // Short form for the symmetric range (-v, -v, -v) to (v, v, v).
    void SetVelocitySpread(const sEmitterHandle& handle, float v) {
        SetVelocityRange(handle, {-v, -v, -v}, {v, v, v});
    }
    void UseColorRamp(const sEmitterHandle& handle);
    void SetColors(const sEmitterHandle& handle, uint32_t birth, uint32_t middle, uint32_t end);
    void MoveEmitter(const sEmitterHandle& handle, const vec3& position);
    void SetRayLength(const sEmitterHandle& handle, float length);

    // ---- Looking in (tests, benchmarks, the renderer) ----
    // Null for a pool this set does not hold.
    const cParticlePool* GetPool(ePool pool) const { return m_Pools[static_cast<size_t>(pool)].get(); }
    cParticlePool* GetPool(ePool pool) { return m_Pools[static_cast<size_t>(pool)].get(); }
    // Live particles in every pool.
    int CountLive() const;
    // The camera's right and up axes for the next Update's quads (Render
    // stores them from the model-view matrix).
    void SetBillboard(const vec3& right, const vec3& up);

private:
    sEmitterHandle MakeStandard(ePool pool, float rate, bool burst, int count);

    std::array<std::unique_ptr<cParticlePool>, kPoolCount> m_Pools;
    cParticleRandom m_Random, m_RayRandom;
    bool m_TexturesFound = false;
};
