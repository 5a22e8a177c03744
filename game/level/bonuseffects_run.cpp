// The effects behind single catches and the ones that go on while a bonus
// runs: bombardment, meteor shower, brick lightning, flak commands, bonus
// bricks and the flaks' help shots. Every random draw here is part of the
// level's seeded sequence, so the order of the steps is part of the
// behaviour.
#include <algorithm>
#include <cmath>

#include "game/level/bonuseffects.h"
#include "game/level/level.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/bonus_reflector.h"
#include "game/objects/brick.h"
#include "game/objects/flak.h"
#include "game/objects/projectile.h"
#include "game/objects/wall.h"
#include "game/rules/random.h"

namespace {

// Delay added at each hop of the lightning chain: a link two hops from the bat waits 0.2 s.
constexpr float kLightningStep = 0.1f;
// How long a bolt stays visible before it strikes its target.
constexpr float kBoltTime = 0.4f;
// The least height (y) a brick must sit above the previous one to be the next hop, so each branch
// climbs.
constexpr float kLightningRise = 4;
// The widest gap allowed between the bounding spheres of two linked bricks.
constexpr float kLightningReach = 10;

// Distance in the x–y plane; z is ignored.
float FlatDistance(const vec3& a, const vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The radius of the sphere around a brick's first bound.
float BoundingRadius(cObject* o) {
    // An object without bounds counts as a point. Otherwise the result is half the diagonal of the
    // first bound's box: size (2, 1, 1) gives about 1.22.
    if (o->GetBoundCount() == 0) return 0;
    const vec3 s = o->GetBound(0)->GetSize() * 0.5f;
    return s.Length();
}

}  // namespace

// The balls are collected first, so the balls added below are never split again in the same pass.
// Each old ball stays and gains two copies turned ±45° about z, so one ball becomes three.
void cBonusEffects::TripleBall() {
    std::vector<cBall*> balls;
    for (cObject* o : m_Level)
        if (o->GetType() == e_TypeBall) balls.push_back(static_cast<cBall*>(o));
    for (cBall* old : balls) {
        // A ball moving down splits around straight up instead; with base (0, 1, 0), +45° gives
        // about (-0.707, 0.707, 0) and -45° gives (0.707, 0.707, 0).
        const vec3 base = old->GetDirection().y < 0 ? vec3(0, 1, 0) : old->GetDirection();
        for (float degrees : {-45.f, 45.f}) {
            const float a = degrees * vok::kPi / 180;
            const vec3 d(base.x * std::cos(a) - base.y * std::sin(a),
                         base.x * std::sin(a) + base.y * std::cos(a), base.z);
            auto* ball = static_cast<cBall*>(m_Level.GetObject(m_Level.AddBall("")));
            ball->SetDirection(Normalize(d));
            ball->SetSpeed(old->GetSpeed());
            ball->SetPosition(old->GetPosition());
        }
    }
}

// Handles are collected before any command is sent. Each robot gets a shell command through the
// level's overridable CommandFlak, without rotation, so no flak is named. The robots' gate
// countdowns are then raised by the balance's time.
void cBonusEffects::DestroyRobots() {
    std::vector<tHandle> robots;
    for (cObject* o : m_Level)
        if (o->IsType(e_FamilyRobot)) robots.push_back(o->GetHandle());
    for (tHandle h : robots) m_Level.CommandFlak(h, false);
    m_Level.RaiseGateCountdowns(m_Level.GetBalance().fTimeDestroyRobots, e_FamilyRobot);
}

// The sound plays before any check, so a failed placement still sounds.
void cBonusEffects::PlaceReflector() {
    m_Level.PlaySound("bonus_good");
    const tHandle field = m_Level.GetFieldWall();
    if (!m_Level.IsObject(field) || m_Level.GetObject(field)->GetType() != e_TypeWall) return;
    const std::vector<vec3>& outline = static_cast<cWall*>(m_Level.GetObject(field))->GetPoints();
    if (outline.empty()) return;
    // Each reflector already present lowers the new one by 0.5: with two present, y is the bottom
    // minus 6.
    const float y =
        m_Level.GetBottom() - 5 - 0.5f * static_cast<float>(m_Level.CountObjects(e_TypeReflector));
    float left = 0, right = 0;
    const auto cast = [&](float at) {
        return m_Level.RayToWall(&left, {0, at, 0}, {-1, 0, 0}) &&
               m_Level.RayToWall(&right, {0, at, 0}, {1, 0, 0});
    };
    // The span is measured by rays from x = 0 to the walls on both sides, and left is negated to
    // become the start. If that fails, the rays are cast again just above the higher end of the
    // field's outline and the spans from that height are used, while the reflector still goes at
    // y.
    if (!cast(y) && !cast(std::max(outline.front().y, outline.back().y) + 0.5f)) return;
    m_Level.Spawn<cReflector>(vec3(-left, y, 0), vec3(right, y, 0));
}

// Only damaged bricks are touched; undamaged ones are left as they are.
void cBonusEffects::RepairBricks() {
    for (cObject* o : m_Level) {
        if (!o->IsType(e_FamilyBrick)) continue;
        auto* brick = static_cast<cBrick*>(o);
        if (brick->GetDamage() != 0) brick->SetDamage(0);
    }
}

// The clock starts full, so UpdateBonusBricks hands out the first prize on its next call.
void cBonusEffects::StartBonusBricks() {
    m_BonusBrickClock = m_Level.GetBalance().fTimeBonusBricks;
    m_BonusBrickCount = m_Level.GetBalance().nBonusBricks;
}

// The help, bombing and meteor clocks start at their interval, so the first shot, bomb or meteor
// comes on the next update with a nonzero dt.
void cBonusEffects::StartHelp() { m_HelpClock = m_Level.GetBalance().fTimeHelpDelta; }

void cBonusEffects::StartBombing() { m_BombClock = m_Level.GetBalance().fTimeBombingDelta; }

void cBonusEffects::StartMeteors() { m_MeteorClock = m_Level.GetBalance().fTimeMeteorDelta; }

// Each interval one random brick that counts for completion and has no prize gets the Score prize.
// With nBonusBricks 3 that is three prizes, one interval apart, and then the bonus ends. It also
// ends early when no brick is left to take one.
void cBonusEffects::UpdateBonusBricks(float dt) {
    if (m_BonusBrickCount <= 0) return;
    m_BonusBrickClock += dt;
    if (m_BonusBrickClock < m_Level.GetBalance().fTimeBonusBricks) return;
    m_BonusBrickClock = 0;
    std::vector<cBrick*> candidates;
    for (cObject* o : m_Level)
        if (o->GetType() == e_TypeBrick && m_Level.CountsForCompletion(o) &&
            static_cast<cBrick*>(o)->GetPrize() == 0)
            candidates.push_back(static_cast<cBrick*>(o));
    if (candidates.empty()) {
        m_Level.OnBonusEnd(e_BonusBricks);
        return;
    }
    candidates[RandomIndex(static_cast<int>(candidates.size()))]->SetPrize(e_BonusScore);
    m_Level.PlaySound("brick_prize");
    if (--m_BonusBrickCount < 1) m_Level.OnBonusEnd(e_BonusBricks);
}

// The countdown runs first, so the last frame fires no shot. Each interval a random prize-less
// brick that counts for completion is shelled by the flaks in turn. With no target left, the timer
// is zeroed and the bonus ends at once.
void cBonusEffects::UpdateHelp(float dt) {
    float& timer = Timer(e_BonusHelp, e_BonusTimerMode);
    CountDown(timer, e_BonusHelp, dt);
    if (timer <= 0) return;
    m_HelpClock += dt;
    if (m_HelpClock <= m_Level.GetBalance().fTimeHelpDelta) return;
    m_HelpClock = 0;
    std::vector<tHandle> candidates;
    for (cObject* o : m_Level)
        if (m_Level.CountsForCompletion(o) && static_cast<cBrick*>(o)->GetPrize() == 0)
            candidates.push_back(o->GetHandle());
    if (candidates.empty()) {
        timer = 0;
        m_Level.OnBonusEnd(e_BonusHelp);
        return;
    }
    m_Level.CommandFlak(candidates[RandomIndex(static_cast<int>(candidates.size()))], true);
}

// The random x is drawn before the ray. A column with no wall above it costs the interval, since
// the clock is already reset. The bomb is placed where the upward ray meets the wall.
void cBonusEffects::UpdateBombing(float dt) {
    CountDown(Timer(e_BonusBombing, e_BonusTimerLevel), e_BonusBombing, dt);
    if (GetTimer(e_BonusBombing, e_BonusTimerLevel) <= 0) return;
    m_BombClock += dt;
    if (m_BombClock <= m_Level.GetBalance().fTimeBombingDelta) return;
    m_BombClock = 0;
    const float x = Random(m_Level.GetBatMinX(), m_Level.GetBatMaxX());
    float d = 0;
    if (!m_Level.RayToWall(&d, {x, m_Level.GetBottom(), 0}, {0, 1, 0})) return;
    auto* bomb = m_Level.Spawn<cBomb>(0);
    bomb->SetPosition(x, m_Level.GetBottom() + d, 0);
}

// Candidates are collidable, undestroyed objects of the brick family other than flaks and gates.
void cBonusEffects::UpdateMeteors(float dt) {
    CountDown(Timer(e_BonusMeteor, e_BonusTimerLevel), e_BonusMeteor, dt);
    if (GetTimer(e_BonusMeteor, e_BonusTimerLevel) <= 0) return;
    m_MeteorClock += dt;
    if (m_MeteorClock <= m_Level.GetBalance().fTimeMeteorDelta) return;
    m_MeteorClock = 0;
    std::vector<cObject*> candidates;
    for (cObject* o : m_Level) {
        const uint32_t type = o->GetType();
        if (o->IsType(e_FamilyBrick) && o->GetCollisionGroup() != eCollisionGroup::None &&
            !o->IsIn(eBrickState::Destroyed) && type != e_TypeFlak && type != e_TypeGate)
            candidates.push_back(o);
    }
    vec3 target;
    // With ten or more candidates, the target is the midpoint of two random ones; both draws may
    // pick the same brick. With fewer, the target is a random point in the field box. The random
    // draws come before the camera check, so they are used up even when no meteor spawns.
    if (candidates.size() >= 10) {
        const int n = static_cast<int>(candidates.size());
        const int i = RandomIndex(n), j = RandomIndex(n);
        target = (candidates[i]->GetPosition() + candidates[j]->GetPosition()) * 0.5f;
    } else {
        vec3 lo, hi;
        if (!m_Level.GetFieldBox(&lo, &hi)) return;
        const float x = Random(lo.x, hi.x);
        const float y = Random(lo.y, hi.y);
        target = {x, y, 0};
    }
    vec3 eye, view, up, right;
    if (!m_Level.GetCameraView(&eye, &view, &up, &right)) return;
    const vec3 normal = Cross(right, up);
    const float facing = Dot(normal, view);
    if (std::fabs(facing) <= 1.1920929e-7f) return;
    // Puts start on the plane through the eye whose normal is right × up, on the line through the
    // target along the view. Dot(start - eye, normal) works out to 0, and the meteor flies along
    // the view to the target. The guard above skips views almost parallel to that plane.
    const vec3 start = target + view * (Dot(eye - target, normal) / facing);
    auto* meteor = m_Level.Spawn<cMeteor>();
    meteor->SetDirection(view);
    meteor->SetPosition(start);
}

// A linear scan of both ends of every link; the bat counts too, as the first link's from.
bool cBonusEffects::IsLightningTarget(tHandle handle) const {
    for (const sLightningLink& link : m_Lightning)
        if (link.from == handle || link.to == handle) return true;
    return false;
}

// Only one chain runs at a time. The brick nearest the bat in x–y starts it (ties keep the first
// found), and handle 0 stands for none chosen yet. The first link waits one step; the branches
// wait one more at each hop.
void cBonusEffects::StartLightning() {
    if (!m_Lightning.empty()) return;
    cBat* bat = m_Level.GetBat();
    std::vector<tHandle> candidates;
    for (cObject* o : m_Level)
        if (m_Level.CountsForCompletion(o)) candidates.push_back(o->GetHandle());
    if (candidates.empty() || !bat) return;
    tHandle nearest = 0;
    float best = 0;
    for (tHandle h : candidates) {
        const float d = FlatDistance(m_Level.GetObject(h)->GetPosition(), bat->GetPosition());
        if (nearest == 0 || d < best) {
            nearest = h;
            best = d;
        }
    }
    m_Lightning.push_back({bat->GetHandle(), nearest, kLightningStep, -1});
    ExtendLightning(nearest, candidates, kLightningStep);
}

// The candidate list is shared by the whole recursion. The current brick is zeroed out of it, so
// no brick becomes the source twice. A neighbour must rise at least kLightningRise and lie within
// kLightningReach. E.g. 12 apart with radii of 1.2 each leaves a gap of 9.6, which is linked.
void cBonusEffects::ExtendLightning(tHandle brick, std::vector<tHandle>& candidates, float delay) {
    cObject* b = m_Level.GetObject(brick);
    std::vector<tHandle> near;
    for (tHandle& c : candidates) {
        if (c == 0) continue;
        if (c == brick) {
            c = 0;
            continue;
        }
        cObject* o = m_Level.GetObject(c);
        const vec3 pc = o->GetPosition(), pb = b->GetPosition();
        if (pc.y < pb.y + kLightningRise || IsLightningTarget(c)) continue;
        if (FlatDistance(pc, pb) - BoundingRadius(o) - BoundingRadius(b) <= kLightningReach)
            near.push_back(c);
    }
    if (near.empty()) return;
    std::vector<tHandle> picks;
    // Three draws, with duplicates dropped, give one to three branches, each followed depth-first
    // with its delay one step longer.
    for (int k = 0; k < 3; ++k) {
        const tHandle n = near[RandomIndex(static_cast<int>(near.size()))];
        if (std::find(picks.begin(), picks.end(), n) == picks.end()) picks.push_back(n);
    }
    for (tHandle n : picks) {
        m_Lightning.push_back({brick, n, delay, -1});
        ExtendLightning(n, candidates, delay + kLightningStep);
    }
}

// Each link waits out its delay. The bolt then shows (beam 0) with a sound for kBoltTime, and when
// that runs out the target brick takes 1 damage. So hop one strikes at 0.5 s and hop two at 0.6 s.
// A link whose end object is gone stops quietly.
void cBonusEffects::UpdateLightning(float dt) {
    if (m_Lightning.empty()) return;
    bool active = false;
    for (size_t i = 0; i < m_Lightning.size(); ++i) {
        sLightningLink& link = m_Lightning[i];
        if (link.timer <= 0) continue;
        active = true;
        link.timer -= dt;
        if (link.timer > 0) continue;
        if (!m_Level.IsObject(link.to)) {
            link.timer = 0;
        } else if (link.beam < 0) {
            if (!m_Level.IsObject(link.from)) {
                link.timer = 0;
            } else {
                link.beam = 0;
                m_Level.PlaySound("lighting");
                link.timer = kBoltTime;
            }
        } else {
            link.beam = -1;
            cObject* to = m_Level.GetObject(link.to);
            if (to->IsType(e_FamilyBrick)) static_cast<cBrick*>(to)->Damage(1);
        }
    }
    // The check uses the state from before this frame's countdown, so the chain is cleared and
    // ended on the update after its last strike.
    if (!active) {
        ClearLightning();
        m_Level.OnBonusEnd(e_BonusBrickLightning);
    }
}

// Rotating commands pick the flaks in turn: with three flaks the turn goes 0, 1, 2, 0. The flak
// list is rebuilt on each call, so a turn past a shrunken list names no flak once and then wraps.
// Non-rotating commands name no flak and leave the turn as it was.
void cBonusEffects::CommandFlak(tHandle target, bool rotate) {
    tHandle chosen = 0;
    if (rotate) {
        std::vector<tHandle> flaks;
        for (cObject* o : m_Level)
            if (o->GetType() == e_TypeFlak) flaks.push_back(o->GetHandle());
        if (m_FlakTurn < static_cast<int>(flaks.size())) chosen = flaks[m_FlakTurn];
        ++m_FlakTurn;
        if (m_FlakTurn >= static_cast<int>(flaks.size())) m_FlakTurn = 0;
    }
    sFlakCommand command;
    command.mode = eFlakMode::Shell;
    command.target = target;
    command.flak = chosen;
    PushFlakCommand(command);
}
