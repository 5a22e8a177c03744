// The ball: a mover that flies in a straight line in the field plane at a
// set speed, bounces off walls, bricks and robots, is sent back by the bat,
// and is lost when it falls below the level's death line.
//
// States (eBallState): Created, Started (becomes Flying in the same Tick),
// Flying, Lost (reported to the level and removed at the next Tick), Held
// on the bat. A bounce never turns the ball at once: Reflect moves it to where
// it would be had it turned at the contact point and stores the new
// direction, which the next Update adopts.
//
// Angle limits keep every bounced direction at least 0.05 off the vertical
// and 0.2 off the horizontal (before normalising), so a ball cannot travel
// for ever straight up and down or between the side walls.
//
// No closed path lasts either: the ball counts its bounces since it last hit
// something it wears down (a brick that counts for completion, a robot, a
// boss). Past kIdleBounces, every bounce off a wall, the reflector, steel or
// the bat turns by a small random angle from the level's shared generator,
// until the ball hits something again. Play that makes progress never gets
// there, so it draws nothing and is unchanged.
#pragma once

#include "engine/base/tween.h"
#include "engine/physics/body.h"
#include "game/objects/object.h"

enum class eBallState : int { Created = -1, Started = 0, Flying = 1, Lost = 2, Held = 3 };
// The size classes of the small- and big-ball bonuses.
enum class eBallSize : int { Normal = 0, Small = 1, Big = 2 };

class cBall : public cObject {
public:
    static constexpr float kMinDirX = 0.05f;
    static constexpr float kMinDirY = 0.2f;
    static constexpr float kWatchdogTime = 5;
    static constexpr int kIdleBounces = 80;
    static constexpr float kIdleTurn = 0.1f;  // radians, either way

    explicit cBall(cWorld* level);

    uint32_t GetType() const override { return e_TypeBall; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(static_cast<int>(i)); }
    unsigned GetBoundCount() const override { return static_cast<unsigned>(m_Body.GetBoundCount()); }
    void Tick() override;
    void Update(float dt) override;
    bool CanCollide(cObject* other) override;
    void OnCollide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;
    void SetPosition(float x, float y, float z) override;
    using cObject::SetPosition;
    bool TryMove(const vec3& d) override;

    // Speed changes of the speed bonuses, smoothed by the speed tween.
    void SpeedUp();
    void SpeedDown();
    void SetDefence(bool on) { m_Defence = on; }
    bool IsDefence() const { return m_Defence; }
    void SetExplosive(bool on) { m_Explosive = on; }
    bool IsExplosive() const { return m_Explosive; }
    void SetCrazy(bool on) { m_Crazy = on; }
    bool IsCrazy() const { return m_Crazy; }
    void SetBlinking(bool on) { m_Blinking = on; }
    void SetDrunk(bool on);
    void SetDirection(float x, float y, float z);
    void SetDirection(const vec3& d) { SetDirection(d.x, d.y, d.z); }
    void SetSpeed(float s) { m_Speed = s; }
    const vec3& GetDirection() const { return m_Direction; }
    const vec3& GetPendingDirection() const { return m_Pending; }
    float GetSpeed() const { return m_Speed; }
    float GetRadius() const;
    int GetIdleBounces() const { return m_IdleBounces; }
    void SetSize(eBallSize size);
    // Every 5 seconds: a ball found outside the field goes back to the bat.
    void CheckInsideField(float dt);
    // Bounce off a contact normal with `distance` of the step left; `turn`
    // adds a small random turn (see kIdleBounces).
    void Reflect(float distance, const vec3& normal, bool turn = false);

    // The direction with the angle limits applied, normalised.
    static vec3 LimitAngle(vec3 d);

    // What drawing reads: the display scale, the spin, the blink cycle.
    float GetSizeFactor() const { return m_SizeTween.current; }
    float GetSpinAngle() const { return m_SpinAngle; }
    const vec3& GetSpinAxis() const { return m_SpinAxis; }
    bool IsBlinking() const { return m_Blinking; }
    float GetBlinkClock() const { return m_BlinkClock; }

private:
    void PullTowardsBat();
    void MakeBricksJump();
    // Normal and remaining distance of the contact with `other` (its bound
    // `only` when given, else the first bound that meets).
    bool ContactGeometry(cObject* other, int only, vec3* normal, float* remaining, vec3* entry);
    bool ContactWithBound(cObject* other, int theirs, vec3* normal, float* remaining, vec3* entry);
    void EntryContact(const vok::cBound& a, const mat4& placement, const vok::cBound& b, const mat4& B,
                      vec3* normal, float* remaining, vec3* entry);
    void HitBat(cObject* bat, const vec3& entry);
    void HandleContact(cObject* other, const vec3& n, float d, const vec3& entry);
    void KeepOffFieldWall();
    // Counts a bounce off `other`; true when the bounce is to be turned.
    bool CountBounce(cObject* other);
    vec3 IdleTurn(const vec3& d) const;

    bool m_Defence = false;
    bool m_Explosive = false;
    vok::cTween m_SpeedTween;
    bool m_Crazy = false;
    bool m_Blinking = false;
    float m_BlinkClock = 0;
    float m_JumpScanClock = 0;  // time since the last look for bricks to jump
    bool m_Drunk = false;
    float m_DrunkClock = 0;
    vec3 m_Direction{0, 1, 0};
    vec3 m_SpinAxis{1, 0, 0};
    float m_Speed = 0;
    float m_SpinAngle = 0;
    vok::cTween m_SizeTween;
    vok::cBody m_Body;
    vec3 m_Pending;
    float m_Watchdog = kWatchdogTime;
    float m_LockCooldown = 0;
    int m_IdleBounces = 0;
};
