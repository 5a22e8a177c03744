// The reflector of the reflector bonus: a one-shot barrier between two
// points across the field. Only balls meet it; it sends the first one back
// and is gone.
#pragma once

#include "engine/physics/body.h"
#include "game/objects/object.h"

class cReflector : public cObject {
public:
    cReflector(cWorld* level, const vec3& a, const vec3& b);

    uint32_t GetType() const override { return e_TypeReflector; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(static_cast<int>(i)); }
    unsigned GetBoundCount() const override {
        return IsIn(eObjectState::Ended) ? 0u : static_cast<unsigned>(m_Body.GetBoundCount());
    }
    void Tick() override;
    bool CanCollide(cObject* other) override { return other->GetType() == e_TypeBall; }
    void OnCollide(cObject* other) override;
    const vec3& GetA() const { return m_A; }
    const vec3& GetB() const { return m_B; }

private:
    vok::cBody m_Body;
    vec3 m_A, m_B;
    float m_Scroll[2] = {0, 0};
};
