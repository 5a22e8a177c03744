/*
 * Gives the player's bat its weapons. The constructor spawns one bullets object and one laser in
 * the level and keeps only their handles. Every later use looks them up again through the level
 * and checks their type before casting. Bullet and laser shots go to those two objects, while each
 * cannon shot spawns a new cannon ball. Unless the level is clearing its object list, the
 * destructor removes both weapons.
 */
#include "game/objects/projectile_bat.h"

#include "game/objects/bullets.h"
#include "game/objects/laser.h"
#include "game/objects/projectile.h"
#include "game/objects/world.h"

cArmedBat::cArmedBat(cWorld* level) : cBat(level) {
    // Without a level no weapons are spawned, and both handles stay 0.
    if (!level) return;
    m_Bullets = (level->Spawn<cBullets>(GetHandle()))->GetHandle();
    m_Laser = (level->Spawn<cLaser>(GetHandle()))->GetHandle();
}

cArmedBat::~cArmedBat() {
    // While the level deletes everything, the weapons go with the rest.
    if (!m_Owner || m_Owner->GetObjectList().IsClearing()) return;
    if (m_Owner->IsObject(m_Bullets)) m_Owner->GetObject(m_Bullets)->Remove();
    if (m_Owner->IsObject(m_Laser)) m_Owner->GetObject(m_Laser)->Remove();
}

cBullets* cArmedBat::GetBullets() const {
    if (!m_Owner || !m_Owner->IsObject(m_Bullets)) return nullptr;
    cObject* o = m_Owner->GetObject(m_Bullets);
    // The object under the handle must really be bullets; any other type gives nullptr instead of
    // a bad cast.
    return o->GetType() == e_TypeBullets ? static_cast<cBullets*>(o) : nullptr;
}

cLaser* cArmedBat::GetLaser() const {
    if (!m_Owner || !m_Owner->IsObject(m_Laser)) return nullptr;
    cObject* o = m_Owner->GetObject(m_Laser);
    return o->GetType() == e_TypeLaser ? static_cast<cLaser*>(o) : nullptr;
}

void cArmedBat::SetPosition(float x, float y, float z) {
    cBat::SetPosition(x, y, z);
    // Only the bullets object is moved with the bat here.
    if (cBullets* bullets = GetBullets()) bullets->SetPosition(x, y, z);
}

void cArmedBat::ShootBullets(const vec3& left, const vec3& right) {
    cBullets* bullets = GetBullets();
    if (!bullets) return;
    // One shot from each side of the bat.
    bullets->Shoot(left);
    bullets->Shoot(right);
}

void cArmedBat::ShootCannonBall(const vec3& from, const vec3& target) {
    if (!m_Owner) return;
    auto* ball = m_Owner->Spawn<cCannonBall>();
    ball->SetPosition(from);
    // Only x and y are kept, so the cannon ball lands at z 0.
    ball->SetTarget(target.x, target.y);
}

bool cArmedBat::IsLaserBusy() const {
    const cLaser* laser = GetLaser();
    return laser && laser->IsFiring();
}

void cArmedBat::ShootLaser(const vec3& from, float strength, float width) {
    cLaser* laser = GetLaser();
    if (!laser) return;
    laser->SetPower(strength, width);
    laser->Fire(from, {0, 1, 0}, 0);
}
