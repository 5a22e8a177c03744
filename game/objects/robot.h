// Robots: the opponents that walk about the playing field. Movers in the
// contact pass; balls, bullets and lasers damage them, explosions and shells
// destroy them at once.
//
//   cRobot          walking, turning, sway, shaking and knock-back when hit,
//                   parts that break off, dying (the pieces fly for 1 s, then
//                   the robot reports itself to the level and goes)
//   cGateRobot      comes out of a gate brick, may walk home and sink back
//                   into a gate; balls hit it where it is seen (view body)
//   cWalkingRobot   wanders: its heading meanders within +-pi/2
//
// The kinds (guard, kamikaze, provider, repairer) are in robotkinds.h, the
// gate in gate.h. States (eRobotState): Created, Emerging (started, rising
// out of its gate), Active, Dying, EnteringGate, Acting (the kind's
// action).
//
// A robot killed by the player is "scored": the level counts it for the
// player. Robots that leave quietly (home through a gate, out at the bottom
// of the field, or cleared away by the level) are not.
#pragma once

#include <string>

#include "engine/base/tween.h"
#include "engine/physics/body.h"
#include "engine/physics/break.h"
#include "engine/render/animations.h"
#include "game/objects/object.h"

enum class eRobotState : int {
    Created = -1,
    Emerging = 0,
    Active = 1,
    Dying = 2,
    EnteringGate = 3,
    Acting = 4
};

enum class eBreakMotion : int;

class cRobot : public cObject {
public:
    // Part numbers, in the order of their surface names.
    enum {
        e_PartBase,
        e_PartHead,
        e_PartLeftHand,
        e_PartRightHand,
        e_PartLeftLeg,
        e_PartRightLeg,
        e_PartCount
    };
    static const char* const kPartNames[e_PartCount];
    static constexpr float kBreakTime = 1.0f;

    explicit cRobot(cWorld* level);

    uint32_t GetType() const override { return e_TypeRobot; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(static_cast<int>(i)); }
    unsigned GetBoundCount() const override { return static_cast<unsigned>(m_Body.GetBoundCount()); }
    // The body's bounds and the damage taken, as a number beside the robot.
    void RenderDebug() override;
    void Tick() override;
    void Update(float dt) override;
    bool CanCollide(cObject* other) override;
    void OnCollide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;

    virtual void SetBase(const std::string& baseName, const std::string& bodyName);
    virtual void FindParts();
    // Walks to p along the walk tween, starting from the current position.
    virtual void MoveTo(const vec3& p);
    virtual void SetSpeed(float v);
    virtual float GetSpeed() const { return m_Walk.rate; }
    virtual void SetMaxDamage(float x) { m_MaxDamage = x; }
    virtual float GetMaxDamage() const { return m_MaxDamage; }
    virtual void SetDamage(float x);
    virtual float GetDamage() const { return m_Damage; }
    virtual void AddDamage(float x) { SetDamage(m_Damage + x); }
    virtual void RemoveDamage(float x) { SetDamage(m_Damage - x); }
    virtual void SetFrozen(bool on) { m_Frozen = on; }
    bool IsFrozen() const { return m_Frozen; }
    virtual void Walk(float dt);
    virtual bool IsTurning() const { return m_Heading.target != m_Heading.current; }
    virtual bool IsMoving() const { return m_Walk.IsRunning(); }
    virtual void Shake(const vec3& direction);
    virtual void Push(const vec3& direction, float strength);
    virtual bool IsPushed() const { return m_Push.IsRunning(); }
    virtual void UpdatePush(float dt);
    virtual void SetHeading(float angle) { m_Heading.SetTarget(angle); }
    virtual float GetHeading() const { return m_Heading.current; }
    virtual void FaceObject(tHandle handle);
    virtual void FaceDirection(const vec3& v);
    virtual vec3 GetDirection() const;
    virtual float GetMinY() const;
    virtual float GetMaxY() const { return 3.4028235e38f; }
    virtual void BreakPart(int part);
    virtual void SetBreakOnDeath(bool on) { m_BreakOnDeath = on; }
    virtual void HitEffect(const vec3& point, eBreakMotion kind);
    virtual void SetScored(bool on) { m_Scored = on; }
    virtual bool IsScored() const { return m_Scored; }

    bool HasPart(int part) const { return part >= 0 && part < e_PartCount && m_Parts[part] >= 0; }
    bool IsShaking() const { return m_ShakeTimer >= 0; }
    float GetSway() const { return m_Sway; }
    const mat4& GetRenderMatrix() const { return m_Render; }
    vec3 GetRenderPosition() const { return m_Render.Translation(); }
    const vec3& GetWalkTarget() const { return m_Walk.target; }
    const std::string& GetBaseName() const { return m_BaseName; }
    // The robot's copy of the clips of its mesh ("base" walks, "attack").
    const vok::cAnimations& GetBodyAnimation() const { return m_BodyAnimation; }
    vok::cAnimations& GetBodyAnimation() { return m_BodyAnimation; }
    // Pieces of broken parts still flying.
    bool IsBreaking() const { return m_Breaker.IsPieceActive(-1); }
    // The parts that broke off, in flight (piece p is part p's surface).
    const vok::cBreak& GetBreaker() const { return m_Breaker; }

protected:
    // The direction of motion of a projectile that hit the robot.
    static vec3 MotionOf(cObject* other);
    void TurnWorld();
    void ReflectOffWall(cObject* wall);
    void UpdateRenderMatrix(float dt);

    std::string m_BaseName;
    int m_Parts[e_PartCount] = {-1, -1, -1, -1, -1, -1};
    vok::cBody m_Body;
    vok::cAnimations m_BodyAnimation;
    float m_MaxDamage = 0, m_Damage = 0;
    bool m_Frozen = false;
    vok::cTween m_Heading;
    vok::cVecTween m_Walk;
    mat4 m_Render;
    float m_Sway = 0, m_SwaySign = 1;
    float m_ShakeTimer = -1, m_ShakeAmplitude = 0, m_ShakeAngle = 0;
    vok::cVecTween m_Push;
    vok::cBreak m_Breaker;  // broken-off parts in flight
    bool m_BreakOnDeath = true, m_Scored = true;
    bool m_Reported = false;
};

class cGateRobot : public cRobot {
public:
    explicit cGateRobot(cWorld* level) : cRobot(level) {}

    uint32_t GetType() const override { return e_TypeGateRobot; }
    vok::cBound* GetBound(unsigned i) const override;
    unsigned GetBoundCount() const override;
    bool TestCollision(float* distance, int* myBound, int* otherBound, cObject* other) override;
    void OnCollide(cObject* other) override;
    void Tick() override;
    void Update(float dt) override;
    bool CanCollide(cObject* other) override;
    void SetBase(const std::string& baseName, const std::string& bodyName) override;
    // Also the view body (where balls hit it as the camera sees it), in cyan.
    void RenderDebug() override;

    virtual void SetGate(tHandle gate) { m_Gate = gate; }
    virtual tHandle GetGate() const { return m_Gate; }
    virtual bool IsGateUsable();
    virtual void HoldGate();
    virtual void ReleaseGate();
    virtual bool IsGateOpen();
    virtual void GoHome();
    virtual void PlaceViewBody();

    float GetEmergence() const { return m_Emergence; }
    bool IsHoming() const { return m_Homing; }

protected:
    // Where the camera looks from; false while the level has no camera (the
    // view body then stays where the body is).
    virtual bool GetEye(vec3* eye) const;
    class cGate* FindGate(tHandle handle);

    tHandle m_Gate = 0;
    float m_Emergence = 0;
    bool m_Homing = false;
    vok::cBody m_ViewBody;
    bool m_UseViewBody = true;
};

class cWalkingRobot : public cGateRobot {
public:
    explicit cWalkingRobot(cWorld* level);

    uint32_t GetType() const override { return e_TypeWalkingRobot; }
    void Tick() override;
    void Update(float dt) override;
    bool OnStateChange(int oldState, int newState) override;
    void SetHeading(float angle) override;
    float GetHeading() const override { return m_Heading.current + m_Meander.current; }
    float GetMeander() const { return m_Meander.current; }

protected:
    vok::cTween m_Meander;
};

// The level's part in a robot's death: a robot the player destroyed while
// the level plays holds back its kind at every gate, counts for the level
// statistics and the player's robot counter, and every nDeadRobots-th
// earns a life. Robots that left quietly are not counted.
void CountRobotKill(cWorld& level, cRobot* robot);
// The finish of a level without a boss: every robot leaves a score capsule
// where it stands and vanishes (not counted as destroyed).
void TurnRobotsIntoBonuses(cWorld& level);
