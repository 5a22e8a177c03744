// What is fired or dropped during play, and the blast they end in.
//
//   cExplosion   a one-tick blast sphere: on its second tick it hits every
//                brick, robot and the bat its sphere touches; on its third
//                it sounds and goes.
//   cShell       follows a path (the jagged paths of MakeLightningPath) or
//                homes on a target; explodes at the end.
//   cBomb        falls straight down, exploding on each brick or robot it
//                crosses (at most once per 0.06 s) until it hits the bat or
//                leaves the field.
//   cMeteor      flies in from the viewer and gets one chance to hit, where
//                it crosses the play plane.
//   cCannonBall  the bat's cannon: a 2 s arc 15 units high onto its target.
//
// Every projectile ends in eObjectState::Ended; its next Tick reports it to
// the level and removes it (shells and cannon balls explode first). Bodies
// come from the body manager by the base name, or stand-ins of the game's
// sizes.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/body.h"
#include "game/objects/object.h"

class cExplosion : public cObject {
public:
    cExplosion(cWorld* level, float radius);

    uint32_t GetType() const override { return e_TypeExplosion; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(static_cast<int>(i)); }
    unsigned GetBoundCount() const override { return 1; }
    void Tick() override;
    float GetRadius() const { return m_Radius; }

private:
    void Blast();

    vok::cBody m_Body;
    float m_Radius;
};

// Makes an explosion of `radius` at p (its first tick comes with the
// level's next Tick).
cExplosion* MakeExplosion(cWorld* level, const vec3& p, float radius);

class cShellBase : public cObject {
public:
    cShellBase(cWorld* level, tHandle owner);

    uint32_t GetType() const override { return e_TypeShellBase; }
    vok::cBound* GetBound(unsigned i) const override { return m_Body.GetBound(static_cast<int>(i)); }
    unsigned GetBoundCount() const override { return static_cast<unsigned>(m_Body.GetBoundCount()); }
    bool CanCollide(cObject* other) override { return other->GetHandle() != m_Shooter; }

    // Mesh, material and body of one name.
    virtual void SetBase(const std::string& name);
    virtual void SetBase(const std::string& mesh, const std::string& body, const std::string& material);
    virtual void CreateTrail() {}
    tHandle GetOwnerHandle() const { return m_Shooter; }
    const std::string& GetBaseName() const { return m_Mesh; }
    const std::string& GetMaterialName() const { return m_Material; }

protected:
    // The common end (eObjectState::Ended): report and remove.
    void EndSelf();
    // The y size of the first bound (the blast radius of bombs and meteors).
    float GetFirstBoundHeight() const;

    vok::cBody m_Body;
    std::string m_Mesh, m_Material;
    tHandle m_Shooter;
};

class cShell : public cShellBase {
public:
    static constexpr float kDefaultSpeed = 30;

    cShell(cWorld* level, tHandle owner);

    uint32_t GetType() const override { return e_TypeShell; }
    void Tick() override;
    void Update(float dt) override;

    void SetRadius(float r) { m_Radius = r; }
    float GetRadius() const { return m_Radius; }
    // A path through `points` at `speed` (0 keeps the shell's speed); needs
    // two points and a length.
    void SetPath(const std::vector<vec3>& points, float speed);
    bool HasPath() const { return m_Keys.size() >= 2; }
    void SetTarget(tHandle target, float speed);
    tHandle GetTarget() const { return m_Target; }
    void SetFlightDirection(const vec3& v);
    const vec3& GetFlightDirection() const { return m_Direction; }
    float GetSpeed() const { return m_Speed; }
    // The path's point at time t (clamped to the path).
    vec3 PathPoint(float t) const;
    vec3 PathTangent(float t) const;
    float GetPathTime() const { return HasPath() ? m_Keys.back().time : 0; }
    // Where the shell is drawn: turned along its flight.
    const mat4& GetRenderMatrix() const { return m_Render; }

private:
    struct sKey {
        float time;
        vec3 point;
    };
    void Home();

    float m_Radius = 0;
    std::vector<sKey> m_Keys;
    float m_Elapsed = 0;
    tHandle m_Target = 0;
    vec3 m_Direction;
    float m_Speed = kDefaultSpeed;
    mat4 m_Orientation;
    mat4 m_Render;
};

class cBomb : public cShellBase {
public:
    static constexpr float kRetestTime = 0.06f;

    cBomb(cWorld* level, tHandle owner);

    uint32_t GetType() const override { return e_TypeBomb; }
    void Tick() override;
    void Update(float dt) override;
    bool CanCollide(cObject* other) override;
    bool TestCollision(float* distance, int* myBound, int* otherBound, cObject* other) override;
    bool UsesBoundContacts() const override { return false; }
    void OnCollide(cObject* other) override;
    float GetFallSpeed() const { return m_FallSpeed; }
    // A held bomb (a boss carries it) waits unstarted until let go.
    void Hold(bool on) { m_Held = on; }
    bool IsHeld() const { return m_Held; }

private:
    float m_FallSpeed = 0;
    float m_ContactTimer = 0;
    bool m_Tested = false;
    bool m_Held = false;
};

class cMeteor : public cShellBase {
public:
    static constexpr float kSpeed = 40;
    static constexpr float kFloor = -100;

    explicit cMeteor(cWorld* level);

    uint32_t GetType() const override { return e_TypeMeteor; }
    void Tick() override;
    void Update(float dt) override;
    bool CanCollide(cObject* other) override;
    bool TestCollision(float* distance, int* myBound, int* otherBound, cObject* other) override;
    bool UsesBoundContacts() const override { return false; }
    void OnCollide(cObject* other) override;
    void SetDirection(const vec3& d) { m_Direction = d; }
    const vec3& GetDirection() const { return m_Direction; }
    bool WasTested() const { return m_Tested; }
    // Where the meteor is drawn: tumbling about its spin axis.
    mat4 GetRenderMatrix() const { return mat4::RotationAxis(m_SpinAxis, m_Spin) * GetWorld(); }

private:
    vec3 m_Direction{0, 0, -1};
    vec3 m_SpinAxis;
    float m_Spin = 0;
    bool m_Tested = false;
};

class cCannonBall : public cShellBase {
public:
    static constexpr float kFlightTime = 2;
    static constexpr float kHeight = 15;

    explicit cCannonBall(cWorld* level);

    uint32_t GetType() const override { return e_TypeCannonBall; }
    void Tick() override;
    void Update(float dt) override;
    void SetTarget(float x, float y) { m_Target = {x, y, 0}; }
    const vec3& GetTarget() const { return m_Target; }

private:
    vec3 m_Target;
    vec3 m_Start;
    float m_Time = 0;
};
