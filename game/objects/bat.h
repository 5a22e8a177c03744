// The bat: the player's paddle, an obstacle on the level's bottom line that
// the level moves sideways from the player's input. It sends balls back in a
// direction that depends on where they hit, holds balls before launch and
// under the magnet, carries the weapons of the gun, laser and cannon bonuses
// (ammunition here; the projectiles are made through the Shoot hooks),
// widens under the enlarge bonus, dies when hit by dangerous objects, and
// flies away (won) or crashes (lost) when the level ends.
//
// States (eBatState): Created, Birth (becomes Life at the next Tick), Life,
// Death (the level takes a life), FlyingAway, Crashing (removed below
// y = -70).
//
// Body: the bounds "bat" (everything but balls hits it) and "base" (balls
// bounce off it). The base answers as a box scaled by the width factor.
#pragma once

#include <string>
#include <vector>

#include "engine/base/tween.h"
#include "engine/physics/body.h"
#include "game/objects/object.h"

enum class eBatState : int { Created = -1, Birth = 0, Life = 1, Death = 2, FlyingAway = 3, Crashing = 4 };

// The state's name as the debug view writes it ("Unknown" past Death).
const char* GetBatStateName(int state);

class cBat : public cObject {
public:
    enum { e_BoundBat = 0, e_BoundBase = 1 };
    static constexpr float kCrashBottom = -70;

    explicit cBat(cWorld* level);

    uint32_t GetType() const override { return e_TypeBat; }
    vok::cBound* GetBound(unsigned i) const override;
    unsigned GetBoundCount() const override { return static_cast<unsigned>(m_Body.GetBoundCount()); }
    // Blue bounds while in play, red otherwise, and the state's name.
    void RenderDebug() override;
    void Tick() override;
    void Update(float dt) override;
    void OnCollide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;
    void SetPosition(float x, float y, float z) override;
    using cObject::SetPosition;

    // Puts a flying ball on the bat, aimed along the bounce direction.
    void HoldBall(tHandle ball);
    // Every held ball that still exists flies off (eBallState::Flying).
    void ReleaseBalls();
    bool IsHolding(tHandle ball) const;
    // Flying away or crashing: the level is over for this bat.
    bool IsLeaving() const { return IsIn(eBatState::FlyingAway) || IsIn(eBatState::Crashing); }
    const std::vector<tHandle>& GetHeldBalls() const { return m_Held; }

    void Enlarge(bool on);
    void SetGun(bool on);
    void FireGun(bool on);
    void SetCannon(bool on);
    void FireCannon();
    void SetLaser(bool on);
    void FireLaser();
    float GetGunAmmo() const { return m_GunAmmo; }
    float GetCannonAmmo() const { return m_CannonAmmo; }
    float GetLaserAmmo() const { return m_LaserAmmo; }

    // Looks up the body (and, once meshes exist, the looks) by name.
    void SetBase(const std::string& meshName, const std::string& bodyName);
    // Direction of a ball leaving the bat from `point`: away from a focus
    // point below the bat's top, deeper for hits near the centre. (0, 0, 0)
    // without a base bound.
    vec3 GetBounceDirection(const vec3& point) const;
    void Wobble() { m_WobbleClock = 0; }
    void Dip(float depth);
    // x extent of the base bound (0 without one).
    float GetWidth() const;
    // y of the top of the base bound in the world.
    float GetBaseTop() const;
    float GetWidthFactor() const { return m_SizeTween.current; }
    float GetEnlargeFactor() const;
    void UpdateBaseBox();
    // Index in the body of the bound "bat" (0) or "base" (1); 0 when out of
    // range or missing.
    int GetBoundIndex(int i) const;
    bool HasBase() const { return m_BoundIndex[e_BoundBase] >= 0; }

    // What drawing reads: the mesh, bank angle, dip after a hit and wobble
    // clock (-1 off).
    const std::string& GetMeshName() const { return m_MeshName; }
    float GetTilt() const { return m_TiltTween.current; }
    float GetDip() const { return m_DipTween.current; }
    float GetWobbleClock() const { return m_WobbleClock; }

protected:
    // Projectile hooks: the bullets, cannon balls and laser shots are made
    // here by the weapons' own objects.
    virtual void ShootBullets(const vec3& /*left*/, const vec3& /*right*/) {}
    virtual void ShootCannonBall(const vec3& /*from*/, const vec3& /*target*/) {}
    virtual bool IsLaserBusy() const { return false; }
    virtual void ShootLaser(const vec3& /*from*/, float /*strength*/, float /*width*/) {}

private:
    void Hurt();
    void StepFlight(float dt);

    float m_GunAmmo = 0;
    float m_CannonAmmo = 0;
    float m_LaserAmmo = 0;
    std::string m_MeshName;
    vok::cBody m_Body;
    int m_BoundIndex[2] = {-1, -1};
    std::vector<tHandle> m_Held;
    vok::cTween m_SizeTween;
    mutable vok::cBox m_BaseBox{"base", nullptr};
    float m_GunTimer = 0;
    vok::cTween m_TiltTween;
    float m_TiltIdle = 0;
    float m_WobbleClock = -1;
    vok::cTween m_DipTween;
    vec3 m_FlightVelocity;
    float m_FlightClock = 0;
    int m_FlightPattern = 0;
    float m_CrashClock = 0;
};
