// The laser beam: fired from an origin along a direction up to the field
// wall (or a given length), it hits every brick, robot or bat along the
// beam once per shot while the beam shows. What a hit does is the hit
// object's business (a brick takes the laser's power as damage).
#pragma once

#include <vector>

#include "engine/physics/body.h"
#include "engine/render/animations.h"
#include "game/objects/object.h"

class cLaser : public cObject {
public:
    // How long a shot shows when the beam's "fire" clip is not at hand (the
    // clip itself lasts as long).
    static constexpr float kFireTime = 0.5f;

    cLaser(cWorld* level, tHandle owner);

    uint32_t GetType() const override { return e_TypeLaser; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(static_cast<int>(i)); }
    unsigned GetBoundCount() const override { return 1; }
    void Tick() override;
    bool CanCollide(cObject* other) override;
    // The beam as a ray against the other's bounds grown by half the width.
    bool TestCollision(float* distance, int* myBound, int* otherBound, cObject* other) override;
    bool UsesBoundContacts() const override { return false; }
    void OnCollide(cObject* other) override;

    void SetPower(float power, float width) {
        m_Power = power;
        m_Width = width;
    }
    // False (nothing fired) while firing, or when no length is given and
    // the beam meets no wall.
    bool Fire(const vec3& origin, const vec3& direction, float length);
    float GetPower() const { return m_Power; }
    float GetWidth() const { return m_Width; }
    const vec3& GetDirection() const { return m_Direction; }
    float GetLength() const { return m_Length; }
    bool IsFiring() const;
    void SetWidthScale(float s) { m_WidthScale = s; }
    void SetHarmless(bool b) { m_Harmless = b; }
    const mat4& GetBeamMatrix() const { return m_Beam; }
    float GetWidthScale() const { return m_WidthScale; }
    // The beam's copy of the clips of the mesh "laser".
    const vok::cAnimations& GetAnimation() const { return m_Animation; }

private:
    bool WasHit(tHandle h) const;

    tHandle m_Shooter;
    mat4 m_Beam;
    vec3 m_Direction{0, 1, 0};
    float m_Length = 0;
    float m_Power = 1;
    float m_Width = 1;
    std::vector<tHandle> m_Hits;
    float m_WidthScale = 1;
    bool m_Harmless = false;
    float m_MeshLength = 1;
    float m_FireClock = 0;
    vok::cAnimations m_Animation;
    bool m_HasFireClip = false;  // asked for every pair of the contact pass
    vok::cBody m_Body;
};

// Where the ray from o along the unit direction d first meets the sphere of
// radius r around c, or the box of full edges s at world matrix M; false
// when it misses or the entry lies behind the origin.
bool RaySphereEntry(const vec3& o, const vec3& d, const vec3& c, float r, float* t);
bool RayBoxEntry(const vec3& o, const vec3& d, const mat4& M, const vec3& s, float* t);
