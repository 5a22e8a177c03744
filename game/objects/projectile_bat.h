// The bat with its weapons: the player's bat that makes its projectiles.
// It owns one bullets object and one laser (made with the bat and removed
// with it); the cannon makes a cannon ball per shot. Levels create this
// class for the player's bat.
#pragma once

#include "game/objects/bat.h"

class cBullets;
class cLaser;

class cArmedBat : public cBat {
public:
    explicit cArmedBat(cWorld* level);
    ~cArmedBat() override;

    void SetPosition(float x, float y, float z) override;
    using cBat::SetPosition;

    cBullets* GetBullets() const;
    cLaser* GetLaser() const;

protected:
    void ShootBullets(const vec3& left, const vec3& right) override;
    void ShootCannonBall(const vec3& from, const vec3& target) override;
    bool IsLaserBusy() const override;
    void ShootLaser(const vec3& from, float strength, float width) override;

private:
    tHandle m_Bullets = 0;
    tHandle m_Laser = 0;
};
