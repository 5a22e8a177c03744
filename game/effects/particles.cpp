/*
 * Holds the game's particle pools, one per ePool, and drives them together: Update steps each pool
 * and Render draws them all. Render also feeds the camera axes that the next update's quads face.
 * The makers build emitters in a given pool and return generation-checked handles. The handle
 * operations resolve a handle through its pool and change the emitter only if it still exists.
 */
#include "game/effects/particles.h"

#include "engine/render/material.h"
#include "engine/render/render.h"
#include "engine/render/texture.h"
#include "game/effects/particlepool.h"

namespace {

using vok::theRender;

// Fragments with alpha at or below this are discarded by the alpha test.
constexpr float kAlphaReference = 0.05f;

// The game's pools in update order; the menu set holds the first alone.
const sPoolDesc kPools[kPoolCount] = {
    {2000, "part_smoke", false, eParticleMotion::Plain, false},
    {1600, "part_shine", false, eParticleMotion::Ray, true},
    {2000, "part_firetail", true, eParticleMotion::Plain, false},
    {1600, "part_spark", true, eParticleMotion::Spark, false},
    {533, "part_explosion", true, eParticleMotion::Plain, false},
    {2000, "part_tail", false, eParticleMotion::Plain, true},
};

// A rate of 0 gives period 0, which Step treats as off; a rate of 20 gives 0.05 s.
float PeriodOf(float rate) { return rate != 0 ? 1 / rate : 0; }

}  // namespace

cParticleSystem::cParticleSystem(eParticleSet set) {
    // The menu set builds only pool 0; the other entries stay null, and every loop skips them.
    const int pools = set == eParticleSet::Menu ? 1 : kPoolCount;
    for (int i = 0; i < pools; ++i)
        m_Pools[static_cast<size_t>(i)] = std::make_unique<cParticlePool>(static_cast<ePool>(i), kPools[i]);
}

cParticleSystem::~cParticleSystem() = default;

void cParticleSystem::Update(float dt) {
    for (auto& pool : m_Pools)
        if (pool) pool->Update(dt, pool->GetDesc().motion == eParticleMotion::Ray ? m_RayRandom : m_Random);
}

void cParticleSystem::Clear() {
    for (auto& pool : m_Pools)
        if (pool) pool->Clear();
}

int cParticleSystem::CountLive() const {
    int n = 0;
    for (const auto& pool : m_Pools)
        if (pool) n += pool->CountLive();
    return n;
}

void cParticleSystem::SetBillboard(const vec3& right, const vec3& up) {
    for (auto& pool : m_Pools)
        if (pool) pool->SetBillboard(right, up);
}

void cParticleSystem::Render() {
    if (!theRender || !theRender->IsCreated()) return;
    // Textures are named once the manager holds the loaded pictures.
    if (!m_TexturesFound && vok::GetTextures()) {
        m_TexturesFound = true;
        vok::cTextureManager* textures = vok::GetTextures();
        for (auto& pool : m_Pools) {
            if (!pool) continue;
            pool->SetTexture(textures->Find(pool->GetDesc().texture));
            // Only a positive texture id of the shine pool is set to clamp.
            if (pool->GetId() == ePool::Shine && pool->GetTexture() > 0)
                textures->Get(pool->GetTexture())->SetClamp();
        }
    }
    // Particles live in world space; the camera's right and up axes in it
    // face the quads of the next update.
    theRender->SetTransform(vok::e_TransformWorld, mat4());
    const mat4& m = theRender->GetModelView();
    SetBillboard({m[0], m[4], m[8]}, {m[1], m[5], m[9]});

    theRender->SetColor(1, 1, 1, 1);
    // Depth writes and lighting are off for all pools, then restored below along with blend, alpha
    // test, vertex format and texture.
    theRender->SetAlphaTest(vok::e_CmpGreater, kAlphaReference);
    theRender->Disable(vok::e_DepthWrite | vok::e_Lighting);
    theRender->SetVertexFormat(vok::sVertexFormat::Overlay());
    theRender->SetBlend(vok::e_BlendSrcAlpha, vok::e_BlendInvSrcAlpha);
    for (ePool id : {ePool::Smoke, ePool::Firetail, ePool::Spark, ePool::Explosion})
        if (const cParticlePool* pool = GetPool(id)) pool->Draw();
    // Shine and tail are drawn additively, after the alpha-blended pools.
    theRender->SetBlend(vok::e_BlendSrcAlpha, vok::e_BlendOne);
    for (ePool id : {ePool::Shine, ePool::Tail})
        if (const cParticlePool* pool = GetPool(id)) pool->Draw();
    theRender->SetVertexFormat(vok::sVertexFormat());
    theRender->Enable(vok::e_DepthWrite | vok::e_Lighting);
    theRender->SetTexture(nullptr);
    theRender->SetBlend(0, 0);
    theRender->SetAlphaTest(0, 0);
}

// ---------------------------------------------------------------------------
// Makers

sEmitterHandle cParticleSystem::MakeStandard(ePool id, float rate, bool burst, int count) {
    cParticlePool* pool = GetPool(id);
    if (!pool) return {};
    sEmitter e;
    if (burst) {
        e.flags = sEmitter::e_Burst;
        e.count = count;
        // A burst gets a nonzero period, 1 / count, so Step does not take its period-0 branch. A
        // count of 0 would leave period 0, and the burst would never emit or be released.
        e.period = PeriodOf(static_cast<float>(count));
    } else {
        // The rate is also kept in the handle so SwitchOn can restore the period.
        e.period = PeriodOf(rate);
    }
    return pool->AddEmitter(e, rate);
}

sEmitterHandle cParticleSystem::MakeTrail(float rate) { return MakeStandard(ePool::Smoke, rate, false, 0); }

sEmitterHandle cParticleSystem::MakeTail(float rate) {
    const sEmitterHandle h = MakeStandard(ePool::Tail, rate, false, 0);
    UseColorRamp(h);
    // The colour ramp goes white to white to transparent black over the particle's life.
    SetColors(h, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000);
    return h;
}

sEmitterHandle cParticleSystem::MakeSmoke(float rate) {
    // It goes to the firetail pool, with a fixed life of kSmokeLife.
    const sEmitterHandle h = MakeStandard(ePool::Firetail, rate, false, 0);
    SetLifeRange(h, kSmokeLife, kSmokeLife);
    return h;
}

sEmitterHandle cParticleSystem::MakeShine(float rate) {
    cParticlePool* pool = GetPool(ePool::Shine);
    if (!pool) return {};
    sEmitter e;
    // The emitter is marked to wait for its rays, so release deletes it only after they die.
    e.flags = sEmitter::e_WaitsForParticles;
    e.period = PeriodOf(rate);
    return pool->AddEmitter(e, rate);
}

// A burst of `count` particles; a burst of none would never finish, so it
// is not made.
void cParticleSystem::MakePuff(float spread, float sizeMin, float sizeMax, const vec3& position) {
    const sEmitterHandle h = MakeStandard(ePool::Smoke, 0, true, 5);
    // Pool 0 is the smoke pool. If it is missing the handle is null and nothing is set.
    sEmitter* e = m_Pools[0] ? m_Pools[0]->Find(h) : nullptr;
    if (!e) return;
    e->spread = spread;
    e->sizeMin = sizeMin;
    e->sizeMax = sizeMax;
    e->position = position;
    e->lifeMin = 1;
    e->lifeMax = 1.5f;
    e->growth = -0.5f;
    e->velocityMin = {-2, -2, -2};
    e->velocityMax = {2, 2, 2};
}

void cParticleSystem::MakeExplosion(int count, float spread, float sizeMin, float sizeMax,
                                    const vec3& position) {
    cParticlePool* pool = GetPool(ePool::Explosion);
    // A count of 0 or less is refused, because such a burst would never finish.
    if (!pool || count <= 0) return;
    sEmitter* e = pool->Find(MakeStandard(ePool::Explosion, 0, true, count));
    e->spread = spread;
    e->sizeMin = sizeMin;
    e->sizeMax = sizeMax;
    e->position = position;
    e->lifeMin = e->lifeMax = kSmokeLife;
}

void cParticleSystem::MakeSparks(const vec3& position, int count, float spread, float sizeMin,
                                 float sizeMax) {
    cParticlePool* pool = GetPool(ePool::Spark);
    if (!pool || count <= 0) return;
    sEmitter* e = pool->Find(MakeStandard(ePool::Spark, 0, true, count));
    e->spread = spread;
    e->sizeMin = sizeMin;
    e->sizeMax = sizeMax;
    e->position = position;
    e->lifeMin = e->lifeMax = kSmokeLife;
    // Sparks leave with up to 30 sideways and 0 to 60 upward on z, before drag and fall act.
    e->velocityMin = {-30, -30, 0};
    e->velocityMax = {30, 30, 60};
}

// ---------------------------------------------------------------------------
// Handle operations

namespace {
template <class System>
auto* Resolve(System& system, const sEmitterHandle& h) {
    auto* pool = system.GetPool(h.pool);
    return pool ? pool->Find(h) : nullptr;
}
}  // namespace

void cParticleSystem::ReleaseEmitter(sEmitterHandle& handle) {
    // The pool deletes the emitter at its next update, or a ray emitter once its rays are gone;
    // the caller's handle is nulled now.
    if (sEmitter* e = Resolve(*this, handle)) e->flags |= sEmitter::e_Released;
    handle = {};
}

void cParticleSystem::SwitchOn(const sEmitterHandle& handle) {
    // The period comes from this handle's rate, so a copy of the handle with an older rate
    // restores that rate.
    if (sEmitter* e = Resolve(*this, handle)) e->period = PeriodOf(handle.rate);
}

void cParticleSystem::SwitchOff(const sEmitterHandle& handle) {
    // The emitter stays alive but has nothing due while its period is 0.
    if (sEmitter* e = Resolve(*this, handle)) e->period = 0;
}

void cParticleSystem::SetRate(sEmitterHandle& handle, float rate) {
    handle.rate = rate;
    // An emitter that is off keeps period 0; the new rate takes effect at the next SwitchOn.
    if (IsOn(handle)) SwitchOn(handle);
}

bool cParticleSystem::IsOn(const sEmitterHandle& handle) const {
    const sEmitter* e = Resolve(*this, handle);
    return e && e->period != 0;
}

bool cParticleSystem::IsLive(const sEmitterHandle& handle) const { return Resolve(*this, handle) != nullptr; }

void cParticleSystem::SetLifeRange(const sEmitterHandle& handle, float min, float max) {
    if (sEmitter* e = Resolve(*this, handle)) {
        e->lifeMin = min;
        e->lifeMax = max;
    }
}

void cParticleSystem::SetSizeRange(const sEmitterHandle& handle, float min, float max) {
    if (sEmitter* e = Resolve(*this, handle)) {
        e->sizeMin = min;
        e->sizeMax = max;
    }
}

void cParticleSystem::SetGrowth(const sEmitterHandle& handle, float growth) {
    if (sEmitter* e = Resolve(*this, handle)) e->growth = growth;
}

void cParticleSystem::SetVelocityRange(const sEmitterHandle& handle, const vec3& min, const vec3& max) {
    if (sEmitter* e = Resolve(*this, handle)) {
        e->velocityMin = min;
        e->velocityMax = max;
    }
}

void cParticleSystem::UseColorRamp(const sEmitterHandle& handle) {
    if (sEmitter* e = Resolve(*this, handle)) e->fadeByLife = false;
}

// These colours are used only after UseColorRamp, and only in a pool without an atlas.
void cParticleSystem::SetColors(const sEmitterHandle& handle, uint32_t birth, uint32_t middle, uint32_t end) {
    if (sEmitter* e = Resolve(*this, handle)) {
        e->birth = birth;
        e->middle = middle;
        e->end = end;
    }
}

void cParticleSystem::MoveEmitter(const sEmitterHandle& handle, const vec3& position) {
    // Live ray particles follow the emitter's position at each move.
    if (sEmitter* e = Resolve(*this, handle)) e->position = position;
}

void cParticleSystem::SetRayLength(const sEmitterHandle& handle, float length) {
    // Each new ray takes a length between half and all of this value.
    if (sEmitter* e = Resolve(*this, handle)) e->rayLength = length;
}
