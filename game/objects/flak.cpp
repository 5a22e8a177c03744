/*
 * Runs the flak turret and the game-wide command queue it draws from. Each Tick advances the yaw
 * and pitch tweens by one fixed tick. A Ready turret takes the first command meant for it, turns
 * toward the target and enters Firing; once the turn ends, FireShot sends two shots kShotDelay
 * apart and returns the turret to Ready. Without a command it aims at random points. OnStateChange
 * sets turning rates and sounds for each change and refuses Destroyed.
 */
#include "game/objects/flak.h"

#include <cmath>
#include <deque>

#include "game/objects/bonus.h"
#include "game/objects/projectile.h"
#include "game/objects/world.h"
#include "game/rules/random.h"
#include "engine/base/tick.h"

namespace {

using vok::kTickTime;
constexpr float kIdleRate = 0.2f;

// The queue is a function-local static, so every turret shares one queue.
std::deque<sFlakCommand>& Queue() {
    static std::deque<sFlakCommand> queue;
    return queue;
}

// The repair sounds take turns with the repairers'.
int g_RepairTurn = 0;

}  // namespace

bool PushFlakCommand(const sFlakCommand& command) {
    // When the queue is full, the new command is dropped.
    if (Queue().size() >= kMaxFlakCommands) return false;
    Queue().push_back(command);
    return true;
}

void ClearFlakCommands() { Queue().clear(); }

size_t CountFlakCommands() { return Queue().size(); }

cFlak::cFlak(cWorld* level) : cBrick(level) {
    // Idle turning is slow; entering Firing raises both rates.
    m_Yaw.rate = m_Pitch.rate = kIdleRate;
    m_Yaw.Reset(0);
    m_Pitch.Reset(0);
}

bool cFlak::OnStateChange(int oldState, int newState) {
    const auto from = static_cast<eFlakState>(oldState), to = static_cast<eFlakState>(newState);
    if (to == eFlakState::Destroyed) return false;
    // Leaving Firing slows the gun back to the idle rate.
    if (from == eFlakState::Firing) m_Yaw.SetRate(kIdleRate), m_Pitch.SetRate(kIdleRate);
    if (from == eFlakState::Off && m_Owner) {
        m_Owner->PlaySound(g_RepairTurn ? "repair1" : "repair0");
        // The flag flips between 0 and 1, so successive repairs of any turrets alternate their
        // sounds.
        g_RepairTurn ^= 1;
    }
    if (to == eFlakState::Firing) {
        m_Yaw.SetRate(1.35f);
        m_Pitch.SetRate(1.0f);
        // With zero shots and a zero timer, the first shot leaves on the first tick after the turn
        // ends.
        m_Shots = 0;
        m_FireTimer = 0;
    }
    if (to == eFlakState::Off && m_Owner) m_Owner->PlaySound("breakage");
    return cBrick::OnStateChange(oldState, newState);
}

void cFlak::SetYaw(float angle, bool immediate) {
    if (immediate)
        m_Yaw.Reset(angle);
    else
        m_Yaw.SetTarget(angle);
}

void cFlak::SetPitch(float angle, bool immediate) {
    if (immediate)
        m_Pitch.Reset(angle);
    else
        m_Pitch.SetTarget(angle);
}

void cFlak::AimAt(const vec3& d, bool immediate) {
    // The angle is unwrapped to within pi of the current yaw: from 3.0 toward -3.0 it becomes
    // 3.283, a turn of 0.283 instead of 6.0.
    float yaw = std::atan2(d.y, d.x);
    // The shorter way round.
    while (yaw - m_Yaw.current > vok::kPi) yaw -= 2 * vok::kPi;
    while (yaw - m_Yaw.current < -vok::kPi) yaw += 2 * vok::kPi;
    SetYaw(yaw, immediate);
}

vec3 cFlak::GetYawDirection() const { return {std::cos(m_Yaw.current), std::sin(m_Yaw.current), 0}; }

bool cFlak::GetMuzzle(vec3* first, vec3* second) const {
    if (!first && !second) return false;
    // Without the turret's gun surface both shots leave from the centre
    // (there are no meshes in a headless game).
    const vec3 p = GetPosition();
    if (first) *first = p;
    if (second) *second = p;
    return false;
}

bool cFlak::TakeCommand() {
    auto& queue = Queue();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        bool mine = it->flak == 0 || it->flak == GetHandle();
        if (!mine && m_Owner) {
            cObject* o = m_Owner->GetObject(it->flak);
            // Commands meant for a turret that no longer exists, is not a flak or is Off are taken
            // over, so they do not stay queued.
            mine = !m_Owner->IsObject(it->flak) || o->GetType() != e_TypeFlak || o->IsIn(eFlakState::Off);
        }
        if (!mine) continue;
        m_Command = *it;
        // The command leaves the queue even if its target turns out to be gone.
        queue.erase(it);
        return true;
    }
    return false;
}

bool cFlak::ReadTarget(vec3* target) {
    // A zero target handle means the command aims at its fixed point.
    if (!m_Command.target) {
        *target = m_Command.point;
        return true;
    }
    if (!m_Owner || !m_Owner->IsObject(m_Command.target)) return false;
    *target = m_Owner->GetObject(m_Command.target)->GetPosition();
    return true;
}

void cFlak::StartCommand() {
    vec3 target;
    // When the target object is gone, the taken command is simply dropped and the turret stays
    // Ready.
    if (!ReadTarget(&target)) return;
    // Pinning both tweens at their current angles stops any idle turn before the new aim is set.
    m_Yaw.SetTarget(m_Yaw.current);
    m_Pitch.SetTarget(m_Pitch.current);
    // Capsules leave level; shells leave at a random pitch between 0 and pi/4.
    SetPitch(m_Command.mode == eFlakMode::Capsule ? 0.f : Random(0, vok::kPi / 4), false);
    AimAt(Normalize(target - GetPosition()), false);
    SetState(eFlakState::Firing);
}

void cFlak::IdleAim() {
    if (!m_Owner) return;
    const float r1 = Random(-1, 1), r2 = Random(-1, 1);
    // x lies in [-5,5] and y within 1.5 times the level bottom either way; r1 0.5, r2 -1 and
    // bottom -10 give (2.5, 15, 0).
    const vec3 target(5 * r1, 1.5f * r2 * m_Owner->GetBottom(), 0);
    AimAt(Normalize(target - GetPosition()), false);
    SetPitch(Random(0, vok::kPi / 4), false);
}

void cFlak::FireShot() {
    // The first shot sets the timer, so the second shot comes 0.08 s later.
    if (m_Shots == 0) m_FireTimer = kShotDelay;
    vec3 target;
    if (!ReadTarget(&target)) {
        // If the target is lost, firing ends early.
        SetState(eFlakState::Ready);
        return;
    }
    vec3 muzzles[2];
    GetMuzzle(&muzzles[0], &muzzles[1]);
    const vec3 muzzle = muzzles[m_Shots == 0 ? 0 : 1];
    ++m_Shots;
    // Ready is set after the second shot but before that shot's projectile is made.
    if (m_Shots >= 2) SetState(eFlakState::Ready);
    if (m_Command.mode == eFlakMode::Capsule) {
        m_Owner->AddBonus(m_Command.bonus, muzzle, Normalize(target - muzzle), -1);
    } else if (m_Command.mode == eFlakMode::Shell) {
        std::vector<vec3> path;
        // The path reaches 70% of the way to the target; if no path is made, the shot still counts
        // but nothing is fired.
        if (!m_Owner->MakeLightningPath(&path, muzzle, muzzle + (target - muzzle) * 0.7f, ePathShape::Random))
            return;
        cObject* shell = m_Owner->GetObject(m_Owner->AddShell("s300", path, GetHandle()));
        // Only a command with a target object makes the shell home.
        if (m_Command.target && shell->GetType() == e_TypeShell)
            static_cast<cShell*>(shell)->SetTarget(m_Command.target, 0);
    }
}

void cFlak::Tick() {
    // A Destroyed turret skips the brick's tick.
    if (!IsIn(eFlakState::Destroyed)) cBrick::Tick();
    // A turret that is Off neither turns nor fires.
    if (IsIn(eFlakState::Off) || !m_Owner) return;
    m_Yaw.Advance(kTickTime);
    m_Pitch.Advance(kTickTime);
    if (IsIn(eFlakState::Ready)) {
        if (TakeCommand())
            StartCommand();
        else if (!IsTurning())
            IdleAim();
    } else if (IsIn(eFlakState::Firing) && !IsTurning()) {
        // The fire timer runs only while the gun is not turning.
        m_FireTimer -= kTickTime;
        if (m_FireTimer <= 0) FireShot();
    }
}
