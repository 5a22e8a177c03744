// The flak turret: a brick that is never destroyed and turns its gun to
// fire at what the game commands. Commands wait in one game-wide queue
// (at most kMaxFlakCommands): a Capsule command fires a bonus capsule of a
// kind at a point, a Shell command a shell along a jagged path, homing on a
// target object.
// Without commands a working turret idly aims about the field.
//
// States (eFlakState): Ready, Firing (turning and firing a command, two
// shots 0.08 s apart), Off (SetActive(false)); Destroyed is refused.
#pragma once

#include <cstddef>

#include "engine/base/tween.h"
#include "game/objects/brick.h"

enum class eFlakState : int { Created = -1, Started = 0, Ready = 1, Destroyed = 2, Firing = 3, Off = 4 };
// What a command fires.
enum class eFlakMode : int { Capsule = 1, Shell = 2 };

struct sFlakCommand {
    eFlakMode mode = eFlakMode::Shell;
    int bonus = 0;  // capsule kind of eFlakMode::Capsule
    cObject::tHandle target = 0;
    vec3 point;                 // aimed at when there is no target object
    cObject::tHandle flak = 0;  // the flak meant; 0 any
};

constexpr size_t kMaxFlakCommands = 500;

// Appends a command; false (dropped) when the queue is full.
bool PushFlakCommand(const sFlakCommand& command);
void ClearFlakCommands();
size_t CountFlakCommands();

class cFlak : public cBrick {
public:
    static constexpr float kShotDelay = 0.08f;

    explicit cFlak(cWorld* level);

    uint32_t GetType() const override { return e_TypeFlak; }
    void Tick() override;
    bool OnStateChange(int oldState, int newState) override;

    bool IsReady() const { return !IsTurning(); }
    void SetActive(bool on) { SetState(on ? eFlakState::Ready : eFlakState::Off); }
    bool IsTurning() const { return m_Yaw.IsRunning() || m_Pitch.IsRunning(); }
    void SetYaw(float angle, bool immediate);
    float GetYaw() const { return m_Yaw.current; }
    void SetPitch(float angle, bool immediate);
    float GetPitch() const { return m_Pitch.current; }
    void AimAt(const vec3& direction, bool immediate);
    vec3 GetYawDirection() const;
    // The two muzzles in the world; false without a gun to take them from
    // (a turret without its mesh fires from its centre).
    bool GetMuzzle(vec3* first, vec3* second) const;
    // Takes the first queued command meant for this turret (or for any, or
    // for a turret that is gone or switched off).
    bool TakeCommand();
    const sFlakCommand& GetCommand() const { return m_Command; }
    int GetShotCount() const { return m_Shots; }

private:
    void StartCommand();
    void FireShot();
    void IdleAim();
    bool ReadTarget(vec3* target);

    vok::cTween m_Yaw, m_Pitch;
    sFlakCommand m_Command;
    float m_FireTimer = 0;
    int m_Shots = 0;
};
