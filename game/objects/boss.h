// Bosses: the large robots that hold a boss level; the level is won when
// the last one dies. One class, cBoss, on top of the gate robot (walking,
// turning, knock-back and scoring come from there); the eleven kinds
// (bosskinds.h) differ only in mesh, hit points, the band they roam and
// which attacks they use how often at each difficulty.
//
// Model: a boss wanders to a random point of its band, then makes a few
// small random steps facing the bat. On timers (one per attack, counted
// only while it stands idle) it starts one of six attacks, each a state
// that returns to Active by itself:
//
//   ThrowBrick  walks to the highest brick of its band, grabs it with both
//               hands and throws it along an arc at the bat
//   Charge      runs down at the bat, then back up to the band's floor
//   GunBurst    bursts of bullets from each gun part
//   Lasers      a wobble, then a beam from each laser part down the field
//   Shells      a shell along a lightning path at the bat from each shell
//               part
//   Bomb        lifts a bomb from its base and lets it fall
//
// Parts: up to thirteen, found by name among the surfaces of the boss's
// mesh (or, with no meshes loaded, the bounds of its body): "base", the
// two hands, and the weapons (gun00..02, laser00..02, shell00..03) that
// its attacks use. Each share of damage knocks one part off (the part a
// hit touched, else a random weapon); only parts still standing are drawn.
//
// Ownership and lifecycle: made by the level from a boss token
// (MakeBossOfToken), placed by the level, Created -> Emerging (the weapons
// are made: bullets and lasers owned by the boss) -> Active <-> attacks ->
// Dying (five explosions, a smoking tumble away from the viewer, the break
// up) -> reported to the level and removed. Damage changes go to the
// level's boss damage total (cWorld::AddBossDamage).
#pragma once

#include <string>
#include <vector>

#include "game/objects/robot.h"

enum class eBossState : int {
    Created = -1,
    Emerging = 0,
    Active = 1,
    Dying = 2,
    ThrowBrick = 4,
    Charge = 5,
    GunBurst = 6,
    Lasers = 7,
    Shells = 8,
    Bomb = 9
};

class cBoss : public cGateRobot {
public:
    // Part numbers.
    enum {
        e_BossBase = 0,
        e_BossLeftHand = 1,
        e_BossRightHand = 2,
        e_BossGun = 3,     // 3 .. 5
        e_BossLaser = 6,   // 6 .. 8
        e_BossShell = 9,   // 9 .. 12
        e_BossPartCount = 13
    };
    static constexpr int kFirstAttack = 4, kAttackCount = 6;
    static constexpr float kDeathDepth = -150;
    // Seconds within which a second hit of the same ball does nothing.
    static constexpr float kHitMemory = 0.1f;
    // The part's name: "base", "l_hand", "r_hand", "gun00" ... "shell03".
    static std::string PartName(int part);

    explicit cBoss(cWorld* level);

    uint32_t GetType() const override { return e_TypeBoss; }
    void Tick() override;
    void Update(float dt) override;
    bool CanCollide(cObject* other) override;
    void OnCollide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;
    void SetBase(const std::string& baseName, const std::string& bodyName) override;
    void FindParts() override;
    void SetDamage(float x) override;
    void Walk(float dt) override;
    void UpdatePush(float dt) override;
    void BreakPart(int part) override;
    // Bosses keep to their band, not to the robots' floor.
    float GetMinY() const override;

    void SetPeriod(int state, float seconds);
    float GetPeriod(int state) const;
    float GetCountdown(int state) const;
    void DelayAttacks(float seconds);
    void SetBand(float low, float high) {
        m_BandLow = low;
        m_BandHigh = high;
    }
    void SetGun(float interval, int shots) {
        m_GunInterval = interval;
        m_GunShots = shots;
    }
    void SetLaser(float power, float width) {
        m_LaserPower = power;
        m_LaserWidth = width;
    }
    float GetGunInterval() const { return m_GunInterval; }
    int GetGunShots() const { return m_GunShots; }
    float GetLaserPower() const { return m_LaserPower; }
    float GetLaserWidth() const { return m_LaserWidth; }
    void FireGun(int part, const vec3& point);
    void FireLaser(int part, const vec3& origin);
    void FireShell(const vec3& from, const vec3& target);
    // part 0: a random weapon part still standing (none when the draw
    // falls on a hand); else that part.
    virtual void BreakRandomPart(int part);
    void Wobble(float rate, float amplitude);
    bool IsWobbling() const { return m_WobbleCount > 0; }
    float GetLowY() const;
    float GetHighY() const;
    float GetMinX() const { return m_MinX; }
    float GetMaxX() const { return m_MaxX; }
    // The horizontal range: the field's width, halved between two or more
    // bosses by which side of the centre each stands.
    void UpdateRange();
    // The muzzle of a part (the front middle of its box) in the world;
    // false when the part has no surface.
    bool GetPartPosition(vec3* out, int part) const;
    bool GetPartSize(vec3* out, int part) const;

    // Half width for placing: the mesh's bounding radius.
    float GetRadius() const { return m_Radius; }
    // Whether the part was found and still stands (drawn).
    bool HasBossPart(int part) const;
    // Whether the mesh (or body) has the part's surface at all.
    bool HasSurface(int part) const { return part >= 0 && part < e_BossPartCount && m_Surface[part] >= 0; }
    int CountWeaponParts() const;
    tHandle GetPartObject(int part) const;
    tHandle GetTargetBrick() const { return m_TargetBrick; }
    tHandle GetCarriedBomb() const { return m_CarriedBomb; }
    float GetDamagePerPart() const { return m_DamagePerPart; }
    // The rotation of a hand while it grabs (identity otherwise).
    const mat4& GetHandMatrix(int hand) const { return m_Hands[hand == e_BossRightHand ? 1 : 0]; }
    bool IsTumbling() const { return m_Tumbling; }

protected:
    // Attack steps (bossattacks.cpp).
    bool EnterThrow();
    void UpdateThrow(float dt);
    void UpdateCharge(float dt);
    void UpdateBomb(float dt);
    void TickGun();
    void TickDying();
    void UpdateDying(float dt);
    void BreakUp();
    // The part whose bound lies nearest to the other object, or -1.
    int TouchedPart(cObject* other) const;
    void HitSparks();

    float m_BandLow = 0, m_BandHigh = 100;
    float m_MinX = 0, m_MaxX = 0;
    float m_Radius = 10;
    // Per part: the surface of the mesh (or the bound of the body when
    // no meshes are loaded), -1 none; whether the kind uses it and it
    // still stands; the bullets or laser it fires.
    int m_Surface[e_BossPartCount];
    bool m_Found[e_BossPartCount] = {};
    tHandle m_PartObjects[e_BossPartCount] = {};
    bool m_MeshParts = false;
    float m_Periods[kAttackCount] = {};
    float m_Countdowns[kAttackCount] = {};
    tHandle m_TargetBrick = 0;
    tHandle m_CarriedBomb = 0;
    vok::cVecTween m_Dodge, m_Carry, m_HandTween;
    mat4 m_Hands[2];
    float m_Count = 0;
    float m_Timer = 0;
    float m_AttackDelay = 0;
    float m_GunInterval = 0.3f;
    int m_GunShots = 5;
    float m_LaserPower = 1.5f, m_LaserWidth = 0.5f;
    float m_DamageSinceBreak = 0, m_DamagePerPart = 0;
    struct sRecentHit {
        tHandle ball;
        float seconds;
    };
    std::vector<sRecentHit> m_RecentHits;
    vok::cTween m_Wobble;
    int m_WobbleCount = 0;
    vec3 m_FallVelocity, m_Spin;
    bool m_Tumbling = false;
    bool m_BrokenUp = false;
};

// A boss that never loses a random part: only hits on a part's own bound
// break it.
class cSteadyBoss : public cBoss {
public:
    using cBoss::cBoss;
    void BreakRandomPart(int part) override;
};
