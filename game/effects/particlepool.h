// One pool of a particle system: a fixed array of particle slots, the
// emitters that feed it (in order of creation) and the vertex array rebuilt
// from the live particles at every update.
//
// Ownership. The pool owns its slots, its emitters and its vertex array, all
// sized once at construction (the emitter table grows only when more
// emitters exist at once than ever before). Emitters are addressed by slot
// and generation (see sEmitterHandle in particles.h); deleting an emitter
// bumps its slot's generation, so old handles to it name nothing.
//
// The pool is driven by cParticleSystem; tests and benchmarks look at its
// slots and vertices through the read accessors.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/vmath.h"
#include "game/effects/particles.h"

// How a pool's particles move and look.
enum class eParticleMotion { Plain, Spark, Ray };

struct sPoolDesc {
    int capacity = 0;
    const char* texture = "";
    bool atlas = false;  // an 8 x 4 sheet of 32 frames shown at 25 a second
    eParticleMotion motion = eParticleMotion::Plain;
    bool additive = false;
};

// The standard and the ray emitter in one record; a ray emitter uses the
// accumulator, flags, due count, live count, period, position and ray length.
struct sEmitter {
    enum eFlags : int { e_Released = 1, e_WaitsForParticles = 2, e_Burst = 4 };
    float accumulator = 0;
    int flags = 0;
    int due = 0;
    int emitted = 0;
    int count = 0;  // a burst's particles
    int live = 0;   // a ray emitter's particles still alive
    float period = 0;
    vec3 position;
    float spread = 0;
    float lifeMin = 1, lifeMax = 2;
    float sizeMin = 1, sizeMax = 1;
    float growth = 0;
    vec3 velocityMin, velocityMax;
    bool fadeByLife = true;
    uint32_t birth = 0xFFFFFFFF, middle = 0xFFFFFFFF, end = 0xFFFFFFFF;
    float rayLength = 1;
};

// A particle slot; free while life left is 0 or less. Ray particles use the
// emitter slot, angle, turn rate, length and width instead of size, growth,
// velocity and colours.
struct sParticle {
    float lifeLeft = 0;
    vec3 position;
    float life = 0;
    float size = 0;
    float growth = 0;
    vec3 velocity;
    bool fadeByLife = true;
    uint32_t birth = 0, middle = 0, end = 0;
    uint32_t emitter = 0;
    float angle = 0, turnRate = 0, length = 0, width = 0;
};

class cParticlePool {
public:
    cParticlePool(ePool id, const sPoolDesc& desc);

    // One step: finished emitters go, due particles are handed out in turn
    // among the emitters, live ones age and move, quads are written.
    void Update(float dt, cParticleRandom& random);
    // Every emitter deleted (their handles go stale), every slot emptied.
    void Clear();
    // Draws the quads of the last update with the pool's texture; the
    // caller sets the vertex format, blending and the billboard vectors.
    void Draw() const;

    // A new emitter at the end of the list; its handle.
    sEmitterHandle AddEmitter(const sEmitter& e, float rate);
    // The live emitter a handle names, or null.
    sEmitter* Find(const sEmitterHandle& h);
    const sEmitter* Find(const sEmitterHandle& h) const;

    void SetBillboard(const vec3& right, const vec3& up) {
        m_Right = right;
        m_Up = up;
    }
    void SetTexture(int texture) { m_Texture = texture; }

    ePool GetId() const { return m_Id; }
    const sPoolDesc& GetDesc() const { return m_Desc; }
    int GetTexture() const { return m_Texture; }
    int GetQuadCount() const { return m_QuadCount; }
    int GetHighWater() const { return m_HighWater; }
    int GetEmitterCount() const { return static_cast<int>(m_Order.size()); }
    int CountLive() const;
    const std::vector<sParticle>& GetSlots() const { return m_Slots; }
    const std::vector<sParticleVertex>& GetVertices() const { return m_Vertices; }

private:
    struct sEmitterSlot {
        sEmitter emitter;
        uint32_t generation = 1;
        bool used = false;
    };

    void Step(sEmitter& e, float dt) const;
    void Emit(sEmitter& e, uint32_t emitterSlot, sParticle& p, cParticleRandom& random);
    void Move(sParticle& p, float dt);
    void Die(sParticle& p);
    void WriteQuad(const sParticle& p);
    void WriteRay(const sParticle& p);
    void DeleteEmitter(uint32_t slot);

    ePool m_Id;
    sPoolDesc m_Desc;
    int m_Texture = 0;
    std::vector<sParticle> m_Slots;
    std::vector<sParticleVertex> m_Vertices;
    int m_QuadCount = 0;
    vec3 m_Right, m_Up;
    int m_HighWater = 0;
    int m_Columns = 1, m_Rows = 1;
    float m_CellWidth = 1, m_CellHeight = 1;
    std::vector<sEmitterSlot> m_Emitters;
    std::vector<uint32_t> m_FreeEmitters;
    std::vector<uint32_t> m_Order;    // emitter slots in order of creation
    std::vector<uint32_t> m_Pending;  // reused every update
};
