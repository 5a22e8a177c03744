/*
 * Runs the standard mode on top of cLevel with two counters and a state machine driven by Tick.
 * m_BallCount rises in AddBall, including balls added by bonuses, and falls as balls are
 * destroyed. m_BrickCount rises for each counting brick AddBrick creates and falls when one is
 * destroyed or dropped outside the field. Tick reads these counters to move between states, and
 * OnStateChange carries out each transition's side effects (new ball, lost life, crash) before
 * passing it to the base. Robot spawns keep to the balance caps, and providers rebuild bricks from
 * the lines recorded when plain bricks were destroyed.
 */
#include "game/level/impact.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/base/inputevent.h"
#include "engine/base/log.h"
#include "engine/base/tick.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/boss.h"
#include "game/objects/brick.h"
#include "game/objects/brick_kinds.h"
#include "game/objects/gate.h"
#include "game/objects/robotkinds.h"
#include "game/rules/random.h"

namespace {

using vok::kTickTime;
// Seconds the bat may fly away after a win before the level ends itself.
constexpr float kFinishFlight = 10;
// Height at which the flying-away bat ends the level early; TickFinish checks this together with
// the flight time, and whichever comes first wins.
constexpr float kFinishHeight = 150;
// Bosses hold their attacks this long after the bat is lost.
constexpr float kBossPause = 7;

}  // namespace

// These are static, so every cImpact shares them and Clear does not touch them; TickFinish and
// TickPlaying reset them to 0 themselves.
float cImpact::s_FinishClock = 0;
float cImpact::s_HintClock = 0;

cImpact::cImpact() : cLevel("impact") {}

// The base ticks first, so objects and states are current; only the four active states do anything
// here.
void cImpact::Tick() {
    cLevel::Tick();
    switch (GetState()) {
        case e_LevelStart:
            // The start state waits for the bat to reach Life before play begins.
            if (cBat* bat = GetBat())
                if (bat->IsIn(eBatState::Life)) SetState(e_LevelPlaying);
            break;
        case e_LevelPlaying:
            TickPlaying();
            break;
        case e_LevelLostLife:
            TickLostLife();
            break;
        case e_LevelFinish:
            TickFinish();
            break;
        default:
            break;
    }
}

// While a boss is present, neither hints nor the brick-count win apply.
void cImpact::TickPlaying() {
    if (HasBoss()) return;
    // The hint clock only runs with kHintBricks (5) or fewer counting bricks left; every kHintTime
    // (7) seconds, one rotating flak fires at the first counting brick found.
    if (m_BrickCount <= kHintBricks) {
        s_HintClock += kTickTime;
        if (s_HintClock >= kHintTime) {
            for (cObject* o : Objects(e_TypeBrick))
                if (CountsForCompletion(o)) {
                    CommandFlak(o->GetHandle(), true);
                    break;
                }
            s_HintClock = 0;
        }
    }
    // Win once the count drops below 1, that is, to 0 or lower.
    if (m_BrickCount < 1) {
        SetResult(e_ResultWon);
        SetState(e_LevelFinish);
    }
}

// The bat glides to the centre by dividing its x by 1.05 each tick. From x = 10 it takes 48 ticks
// to get below 1, which the int cast reads as 0. Only then does the level restart, or finish lost
// when no lives remain.
void cImpact::TickLostLife() {
    cBat* bat = GetBat();
    if (!bat) return;
    const vec3 p = bat->GetPosition();
    if (static_cast<int>(p.x) != 0) {
        bat->SetPosition(p.x / 1.05f, p.y, p.z);
    } else if (GetLives() > 0) {
        SetState(e_LevelStart);
        bat->SetState(eBatState::Birth);
    } else {
        SetResult(e_ResultLost);
        SetState(e_LevelFinish);
    }
}

// A won level waits until no bonus object is left before the bat flies away. A lost level waits
// until GetBat returns null.
void cImpact::TickFinish() {
    cBat* bat = GetBat();
    if (GetResult() == e_ResultWon && bat) {
        if (bat->IsIn(eBatState::FlyingAway)) {
            s_FinishClock += kTickTime;
            if (s_FinishClock > kFinishFlight || bat->GetPosition().y >= kFinishHeight) {
                s_FinishClock = 0;
                EndSelf();
            }
        } else if (CountObjects(e_TypeBonus) == 0) {
            bat->SetState(eBatState::FlyingAway);
        }
    } else if (GetResult() == e_ResultLost && !bat) {
        EndSelf();
    }
}

// The counters and objects are cleared before the host is told; switching to e_LevelNone then
// makes Tick do nothing further.
void cImpact::EndSelf() {
    Clear();
    GetHost().EndLevel(*this);
    SetState(e_LevelNone);
}

// Every ball goes through here, including those TripleBall adds, so the count stays in step with
// the balls destroyed later.
cLevel::tHandle cImpact::AddBall(const std::string& mode) {
    ++m_BallCount;
    return cLevel::AddBall(mode);
}

// A failed add (handle 0) or a brick that does not count leaves the count unchanged.
cLevel::tHandle cImpact::AddBrick(const std::string& line) {
    const tHandle h = cLevel::AddBrick(line);
    if (h && CountsForCompletion(GetObject(h))) ++m_BrickCount;
    return h;
}

void cImpact::Clear() {
    m_BrickCount = 0;
    m_BallCount = 0;
    cLevel::Clear();
}

// Only plain bricks record their text line, so AddProvider can rebuild exactly those; other
// counting brick-family objects just lower the count. Losing the last ball starts the lost-life
// sequence, except in the finish state.
bool cImpact::OnObjectDestroyed(cObject* object) {
    if (object && object->IsType(e_FamilyBrick) && CountsForCompletion(object)) {
        if (object->GetType() == e_TypeBrick) DestroyedBricks().push_back(object->ToString());
        --m_BrickCount;
    } else if (object && object->GetType() == e_TypeBall) {
        --m_BallCount;
        if (m_BallCount <= 0 && GetState() != e_LevelFinish) SetState(e_LevelLostLife);
    }
    return cLevel::OnObjectDestroyed(object);
}

// On lost life, every ball, bomb, shell and non-boss robot is ended, robots are marked unscored,
// and each boss holds its attacks for kBossPause (7) seconds. All of this runs before the base
// handler.
bool cImpact::OnStateChange(eLevelState oldState, eLevelState newState) {
    cBat* bat = GetBat();
    if (newState == e_LevelStart) {
        // The attached ball is counted through AddBall like any other.
        AddBall("attach");
        if (bat) bat->SetState(eBatState::Birth);
    } else if (newState == e_LevelLostLife) {
        LoseLife(1);
        if (bat) bat->SetState(eBatState::Death);
        for (cObject* o : *this) {
            const uint32_t type = o->GetType();
            const bool robot = o->IsType(e_FamilyRobot) && !o->IsType(e_TypeBoss);
            // The level clears the robots away: the player did not destroy them.
            if (robot) static_cast<cRobot*>(o)->SetScored(false);
            if (o->GetType() == e_TypeBoss) static_cast<cBoss*>(o)->DelayAttacks(kBossPause);
            if (type == e_TypeBall || type == e_TypeBomb || type == e_TypeShell || robot)
                o->SetState(eObjectState::Ended);
        }
    } else if (newState == e_LevelFinish && GetResult() == e_ResultLost) {
        if (bat) bat->SetState(eBatState::Crashing);
    }
    return cLevel::OnStateChange(oldState, newState);
}

// Skips ball factories, destroyed bricks, undamaged bricks (damage 0) and bricks a repairer
// already targets. The first eligible gate is returned at once; otherwise a random eligible brick
// is returned, or 0 when there is none.
cLevel::tHandle cImpact::PickRandomBrick() {
    std::vector<tHandle> targets;
    for (cObject* o : *this)
        if (o->GetType() == e_TypeRepairer) targets.push_back(static_cast<cRepairer*>(o)->GetTarget());
    std::vector<tHandle> found;
    for (cObject* o : Objects(e_TypeBrick)) {
        if (o->GetType() == e_TypeBallFactory || o->IsIn(eBrickState::Destroyed)) continue;
        if (static_cast<cBrick*>(o)->GetDamage() == 0) continue;
        if (std::find(targets.begin(), targets.end(), o->GetHandle()) != targets.end()) continue;
        if (o->GetType() == e_TypeGate) return o->GetHandle();
        found.push_back(o->GetHandle());
    }
    if (found.empty()) return 0;
    return found[RandomIndex(static_cast<int>(found.size()))];
}

// Gates are kept even outside the field. Any other brick positioned outside stops colliding and,
// if it counted, no longer holds back the win.
void cImpact::DropOutsideBricks() {
    for (cObject* o : Objects(e_TypeBrick)) {
        if (o->GetType() == e_TypeGate || IsInsideField(o->GetPosition())) continue;
        if (CountsForCompletion(o)) --m_BrickCount;
        o->SetCollisionGroup(eCollisionGroup::None);
    }
}

// Gate bricks are made as cGate objects; every other kind goes to the base.
cBrick* cImpact::MakeBrick(eBrickKind kind) {
    if (kind == eBrickKind::Gate) return Spawn<cGate>();
    return cLevel::MakeBrick(kind);
}

// Guards and kamikazes are refused once their count reaches the balance cap; unknown names are
// logged and return 0.
cLevel::tHandle cImpact::AddRobot(const std::string& name) {
    if (GetState() == e_LevelFinish) return 0;
    const cBalance& b = GetBalance();
    if (name == "provider") return AddProvider();
    if (name == "repairer") return AddRepairer();
    if (name == "guard") return CountObjects(e_TypeGuard) >= b.nGuardMax ? 0 : (Spawn<cGuard>())->GetHandle();
    if (name == "kamikaze")
        return CountObjects(e_TypeKamikaze) >= b.nKamikazeMax ? 0 : (Spawn<cKamikaze>())->GetHandle();
    LogWarning("cLevel", "AddRobot: param unknown: %s\n", name.c_str());
    return 0;
}

// Needs spare provider capacity, at least one recorded destroyed-brick line and at least 6
// counting bricks. The line is removed from the list, so each line is reused only once. The
// rebuilt brick goes through AddBrick, which raises m_BrickCount again, and is given strength 1;
// the provider starts at its position carrying it.
cLevel::tHandle cImpact::AddProvider() {
    std::vector<std::string>& lines = DestroyedBricks();
    if (CountObjects(e_TypeProvider) >= GetBalance().nProviderMax || lines.empty() || m_BrickCount < 6)
        return 0;
    const int i = RandomIndex(static_cast<int>(lines.size()));
    const std::string line = lines[i];
    lines.erase(lines.begin() + i);
    const tHandle h = AddBrick(line);
    if (!IsObject(h)) return 0;
    cObject* brick = GetObject(h);
    static_cast<cBrick*>(brick)->SetStrength(1);
    auto* provider = Spawn<cProvider>();
    provider->MoveTo(brick->GetPosition());
    provider->SetCargo(h);
    return provider->GetHandle();
}

// A repairer that finds no target dies at once, breaking nothing and scoring nothing, and 0 is
// returned.
cLevel::tHandle cImpact::AddRepairer() {
    if (CountObjects(e_TypeRepairer) >= GetBalance().nRepairerMax) return 0;
    auto* repairer = Spawn<cRepairer>();
    if (repairer->ChooseTarget()) return repairer->GetHandle();
    repairer->SetBreakOnDeath(false);
    repairer->SetScored(false);
    repairer->SetState(eRobotState::Dying);
    return 0;
}

// The mode's bonus timers only run while playing.
void cImpact::Update(float dt) {
    cLevel::Update(dt);
    if (GetState() == e_LevelPlaying) GetBonusEffects().UpdateMode(dt);
}

bool cImpact::OnBonus(int kind) {
    // The base's bonuses take priority; only kinds the base rejects reach the mode.
    if (cLevel::OnBonus(kind)) return true;
    if (GetBonusEffects().Catch(kind, e_BonusOwnerMode)) return true;
    LogWarning("cImpact", "OnBonus: unknown bonus %i\n", kind);
    return false;
}

bool cImpact::OnBonusEnd(int kind) {
    // For e_BonusAll the mode's bonuses are ended as well, even when the base reports success.
    const bool base = cLevel::OnBonusEnd(kind);
    if (base && kind != e_BonusAll) return true;
    return GetBonusEffects().End(kind, e_BonusOwnerMode);
}

// ---------------------------------------------------------------------------
// Cheat keys and the debug overlay

void cImpact::OnInput(int kind, int code) {
    // The cheat keys act after the base input, and only in cheat mode.
    cLevel::OnInput(kind, code);
    if (!IsCheatMode()) return;
    const bool shift = IsKeyHeld(kKeyLeftShift) || IsKeyHeld(kKeyRightShift);
    // Codes 2 to 10 add the digits 1 to 9, and code 11 adds 0. At most 9 digits are kept, so the
    // number always fits an int (at most 999999999). Example: with Shift held, codes 3 then 11
    // give "20", and releasing Shift catches bonus 20.
    if (kind == vok::e_InputKeyDown && shift && code >= 2 && code <= 11 && m_CheatDigits.size() < 9) {
        m_CheatDigits += static_cast<char>(code == 11 ? '0' : '0' + code - 1);
    } else if (kind == vok::e_InputKeyDown && code == kKeyDelete) {
        DestroyAllForCheat();
    } else if (kind == vok::e_InputKeyUp && (code == kKeyLeftShift || code == kKeyRightShift) &&
               !m_CheatDigits.empty()) {
        const int bonus = std::atoi(m_CheatDigits.c_str());
        m_CheatDigits.clear();
        OnBonus(bonus);
    }
}

// On a boss level only bosses are ended; otherwise every brick-family object is. Objects already
// in collision group None are skipped.
void cImpact::DestroyAllForCheat() {
    const bool bosses = HasBoss();
    for (cObject* o : *this) {
        const bool target = bosses ? o->IsType(e_TypeBoss) : o->IsType(e_FamilyBrick);
        if (target && o->GetCollisionGroup() != eCollisionGroup::None) o->SetState(eObjectState::Ended);
    }
}

// Builds four overlay lines: the two counters, the object count, the state name and the player's
// upgrades.
std::vector<sDebugLine> cImpact::GetDebugLines() {
    char line[128];
    std::vector<sDebugLine> lines;
    std::snprintf(line, sizeof line, "Balls: %i, Bricks: %i", m_BallCount, m_BrickCount);
    lines.push_back({line, 585, 15});
    std::snprintf(line, sizeof line, "Objects: %i", CountObjects(0));
    lines.push_back({line, 570, 15});
    std::snprintf(line, sizeof line, "State: %s", GetLevelStateName(GetState()));
    lines.push_back({line, 555, 13});
    const cPlayer& p = GetPlayer();
    std::snprintf(line, sizeof line, "RPG: BatSize=%i, Ammo=%i, Power=%i, Defence=%i",
                  p.GetUpgrade(e_UpgradeBatSize), p.GetUpgrade(e_UpgradeAmmo), p.GetUpgrade(e_UpgradePower),
                  p.GetUpgrade(e_UpgradeDefence));
    lines.push_back({line, 540, 13});
    return lines;
}
