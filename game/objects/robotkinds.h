// The four robots that gates release.
//
//   cGuard     walks about; a ball that hits it makes it turn and shoot a
//              lightning shell back; under the robot-score bonus it drops
//              score capsules, under the evil-guard bonus it shoots the bat
//   cKamikaze  walks about, then (after a while, or at once when hit) dives
//              down the field at the bat
//   cProvider  carries a destroyed brick back to its place, then goes home
//   cRepairer  walks to damaged bricks (gates first) and repairs them
//
// Each kind sets its speed and hit points from the balance when it starts
// (eRobotState::Emerging); its action is eRobotState::Acting.
#pragma once

#include "game/objects/robot.h"

class cGuard : public cWalkingRobot {
public:
    explicit cGuard(cWorld* level);

    uint32_t GetType() const override { return e_TypeGuard; }
    void Tick() override;
    void OnCollide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;

    // A lightning shell from the guard to p.
    virtual void ShootAt(const vec3& p);
    tHandle GetTarget() const { return m_Target; }

private:
    void TickActive();

    tHandle m_Target = 0;
    float m_DropClock = 0;
    float m_ShotClock = 0;
};

class cKamikaze : public cWalkingRobot {
public:
    explicit cKamikaze(cWorld* level);

    uint32_t GetType() const override { return e_TypeKamikaze; }
    void Tick() override;
    void Update(float dt) override;
    bool CanCollide(cObject* other) override;
    void OnCollide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;
    float GetMinY() const override;

private:
    float m_AttackClock = 0;
};

class cProvider : public cGateRobot {
public:
    explicit cProvider(cWorld* level);

    uint32_t GetType() const override { return e_TypeProvider; }
    void Tick() override;
    void Update(float dt) override;
    void OnCollide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;

    // Stored only when the handle names an object.
    virtual void SetCargo(tHandle cargo);
    virtual void PlaceCargo();
    tHandle GetCargo() const { return m_Cargo; }

private:
    tHandle m_Cargo = 0;
    vok::cVecTween m_CargoMotion;
};

class cRepairer : public cGateRobot {
public:
    explicit cRepairer(cWorld* level);

    uint32_t GetType() const override { return e_TypeRepairer; }
    void Tick() override;
    void OnCollide(cObject* other) override;
    bool OnStateChange(int oldState, int newState) override;

    virtual tHandle GetTarget() const { return m_Target; }
    // Stands still at p and is knocked back from there.
    virtual void ResetAt(const vec3& p);
    // Keeps a target that is still damaged, else asks the level for one;
    // walks to it. False when there is nothing to repair.
    bool ChooseTarget();

private:
    void TickRepair();

    tHandle m_Target = 0;
    float m_RepairClock = 0;
};

// The hit reaction shared by providers and repairers: the hands and legs
// break off by the damage taken.
void BreakCarrierParts(cRobot& robot, cObject* other);
