// The machine gun's bullets: one object carries every bullet of one owner
// (the bat). Bullets fly straight along the object's direction and are
// tested against bricks, robots, walls and the bat over the whole way since
// their last test; a bullet that hits is gone, and the object it hit takes
// the contact. Bullets below the level's death line are dropped.
#pragma once

#include <vector>

#include "engine/physics/body.h"
#include "game/objects/object.h"

class cBullets : public cObject {
public:
    // Each bullet's streak is one quad of six vertices.
    struct sVertex {
        vec3 position, normal;
        float u = 0, v = 0;
    };
    struct sBullet {
        vec3 position, previous;
        size_t slot = 0;
        bool fresh = true;
    };

    cBullets(cWorld* level, tHandle owner);

    uint32_t GetType() const override { return e_TypeBullets; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(static_cast<int>(i)); }
    unsigned GetBoundCount() const override { return m_Bullets.empty() ? 0u : 1u; }
    void Tick() override;
    void Update(float dt) override;
    bool CanCollide(cObject* other) override;
    bool TestCollision(float* distance, int* myBound, int* otherBound, cObject* other) override;
    // Many bullets under one bound: the contact pass offers every object.
    bool UsesBoundContacts() const override { return false; }

    void Shoot(const vec3& p);
    void ClearBullets();
    void SetSpeed(float s) { m_Speed = s; }
    float GetSpeed() const { return m_Speed; }
    void SetDirection(const vec3& d) { m_Direction = d; }
    const vec3& GetDirection() const { return m_Direction; }
    const std::vector<sBullet>& GetBullets() const { return m_Bullets; }
    const std::vector<sVertex>& GetVertices() const { return m_Vertices; }

private:
    void ClearQuad(size_t slot);
    void BuildQuad(const sBullet& b);
    bool IsSlotFree(size_t slot) const;

    tHandle m_Shooter;
    std::vector<sBullet> m_Bullets;
    std::vector<sVertex> m_Vertices;
    float m_Speed;
    vec3 m_Direction{0, 1, 0};
    vok::cBody m_Body;
};
