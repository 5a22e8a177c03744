#include "game/level/simulatebot.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tick.h"
#include "game/level/level.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/boss.h"
#include "game/objects/brick.h"
#include "game/objects/bullets.h"
#include "game/objects/projectile.h"
#include "game/objects/robot.h"

namespace {

constexpr int kLaunchPause = 8;  // ticks a held ball waits before launch
constexpr int kIdleBounces = 3;  // bounces without progress before the bot varies its aim
constexpr int kRepress = 12;     // scroller: ticks between presses of the fire button
// Dangers: how far ahead the bot looks (ticks), the room it leaves around
// each, the bat's depth below its centre, and the half sizes of a bomb and
// a bullet, and a robot's reach from its centre (half the long side of its
// body).
constexpr int kLookAhead = 4;
constexpr float kDangerMargin = 1.5f;
constexpr float kBatDepth = 2;
constexpr float kBombReach = 3;
constexpr float kBulletReach = 1;
constexpr float kRobotReach = 4;
// Scroller: the gun's muzzles sit this share of the bat's width either side
// of its centre (cBat::FireGun); a muzzle this close to a brick's centre
// hits it; capsules this far above the bat line are caught now.
constexpr float kMuzzleShare = 0.4f;
constexpr float kAlign = 2.f;
constexpr float kCatchHeight = 4.f;
// Scroller: the bot fires at bricks at most this far above the bat (about
// a second of the bullets' climb).
constexpr float kFireHeight = 50.f;

// Folds x into [lo, hi] as a ball bouncing between two walls would.
float Fold(float x, float lo, float hi) {
    const float w = hi - lo;
    if (w <= 0) return lo;
    float t = std::fmod(x - lo, 2 * w);
    if (t < 0) t += 2 * w;
    return lo + (t <= w ? t : 2 * w - t);
}

int CountBricks(cLevel& level) {
    int n = 0;
    for (cObject* o : level.Objects(e_TypeBrick))
        if (!o->IsIn(eBrickState::Destroyed) && level.CountsForCompletion(o)) ++n;
    return n;
}

}  // namespace

void cAutoPlayer::Think(cLevel& level, std::vector<vok::sInputEvent>& events) {
    if (level.GetGameType() == eGameType::Scroller) {
        if (cBat* bat = level.GetBat()) ThinkScroller(level, *bat, events);
        return;
    }
    if (m_ButtonDown) {
        events.push_back({vok::e_InputButtonUp, vok::ButtonCode(vok::eMouseButton::Left)});
        m_ButtonDown = false;
    }
    cBat* bat = level.GetBat();
    if (!bat || level.GetState() != e_LevelPlaying || !bat->IsIn(eBatState::Life)) return;
    std::vector<sDanger> dangers;
    FindDangers(level, *bat, &dangers);
    const float minX = level.GetBatMinX(), maxX = level.GetBatMaxX();
    if (!bat->GetHeldBalls().empty()) {
        if (++m_HoldTicks >= kLaunchPause) {
            events.push_back({vok::e_InputButtonDown, vok::ButtonCode(vok::eMouseButton::Left)});
            m_ButtonDown = true;
            m_HoldTicks = 0;
        }
        if (!dangers.empty())
            SteerTo(level, *bat, SafeX(dangers, bat->GetPosition().x, 1, 0, false, minX, maxX), events);
        return;
    }
    CountBounces(level, bat->GetBaseTop());
    float crossing = 0, seconds = 0;
    cBall* ball = PickBall(level, *bat, &crossing, &seconds);
    if (!ball) {
        if (!dangers.empty())
            SteerTo(level, *bat, SafeX(dangers, bat->GetPosition().x, 1, 0, false, minX, maxX), events);
        return;
    }
    const float half = bat->GetWidth() / 2;
    float batX = crossing;
    vec3 target;
    if (half > 0 && m_Idle >= kIdleBounces) {
        // Aiming straight has stopped paying (a brick behind steel, say):
        // try a spread of angles until something breaks again.
        batX = crossing - 0.85f * half * std::sin(m_Idle * 2.3f);
    } else if (half > 0 && PickTarget(level, &target)) {
        // The bat sends a ball away from a focus point below its top: put
        // that point on the line from the target through the crossing.
        const cBalance& b = level.GetBalance();
        const vec3 hit(crossing, bat->GetBaseTop() + ball->GetRadius(), 0);
        const float rise = std::max(1.f, target.y - hit.y);
        for (float h : {b.fBatH0, b.fBatH1}) {
            const float depth = hit.y - (bat->GetBaseTop() - h);
            const float off = std::clamp((target.x - hit.x) * depth / rise, -0.9f * half, 0.9f * half);
            batX = crossing - off;
            if ((std::fabs(off) / half < b.fBatK0) == (h == b.fBatH0)) break;
        }
    }
    if (!dangers.empty()) {
        // A falling ball is met anywhere the bat still spans its crossing.
        const bool falling = ball->GetDirection().y < 0;
        const float reach = 0.9f * half;
        batX = SafeX(dangers, batX, falling ? crossing - reach : 1, falling ? crossing + reach : 0,
                     falling && seconds < kLookAhead * vok::kTickTime, minX, maxX);
    }
    const float speed = level.GetHost().GetSettings().fMouseSpeed;
    if (speed <= 0) return;
    const int counts =
        std::clamp(static_cast<int>(std::lround((batX - bat->GetPosition().x) / speed)), -32000, 32000);
    if (counts != 0) events.push_back({vok::e_InputMouseMove, vok::PackMouseMove(counts, 0)});
}

cBall* cAutoPlayer::PickBall(cLevel& level, const cBat& bat, float* crossingX, float* seconds) {
    vec3 lo(level.GetBatMinX(), 0, 0), hi(level.GetBatMaxX(), 0, 0);
    const bool box = level.GetFieldBox(&lo, &hi);
    cBall* best = nullptr;
    float bestTime = 0;
    for (cObject* o : level.Objects(e_TypeBall)) {
        auto* ball = static_cast<cBall*>(o);
        if (!ball->IsIn(eBallState::Flying)) continue;
        const vec3 p = ball->GetPosition();
        const vec3 d = ball->GetDirection();
        const float line = bat.GetBaseTop() + ball->GetRadius();
        // Falling balls by time to the bat line; rising ones after them, lowest first.
        const float time = d.y < 0 ? (p.y - line) / (-d.y * std::max(1.f, ball->GetSpeed())) : 1e6f + p.y;
        if (best && time >= bestTime) continue;
        best = ball;
        bestTime = time;
        *seconds = time;
        float x = p.x;
        if (d.y < 0) x += d.x * ball->GetSpeed() * std::max(0.f, time);
        const float r = ball->GetRadius();
        *crossingX = box ? Fold(x, lo.x + r, hi.x - r) : x;
    }
    return best;
}

bool cAutoPlayer::PickTarget(cLevel& level, vec3* target) {
    if (level.HasBoss()) {
        for (cObject* o : level.Objects(e_TypeBoss))
            if (!o->IsIn(eBossState::Dying)) {
                *target = o->GetPosition();
                return true;
            }
        return false;
    }
    std::vector<vec3> bricks;
    for (cObject* o : level.Objects(e_TypeBrick))
        if (!o->IsIn(eBrickState::Destroyed) && level.CountsForCompletion(o))
            bricks.push_back(o->GetPosition());
    if (bricks.empty()) return false;
    *target = bricks[static_cast<size_t>(m_Turn) % bricks.size()];
    return true;
}

// A bounce off the bat that destroyed nothing (and hurt no boss) since the
// previous one turns the bot to the next target.
void cAutoPlayer::CountBounces(cLevel& level, float batLine) {
    std::map<unsigned, float> now;
    bool bounced = false;
    for (cObject* o : level.Objects(e_TypeBall)) {
        const float dy = static_cast<cBall*>(o)->GetDirection().y;
        const auto it = m_LastDirY.find(o->GetHandle());
        if (it != m_LastDirY.end() && it->second < 0 && dy > 0 && o->GetPosition().y < batLine + 5)
            bounced = true;
        now[o->GetHandle()] = dy;
    }
    m_LastDirY.swap(now);
    if (!bounced) return;
    // A boss worn down is progress too (its prize bricks soon run out).
    const int bricks = CountBricks(level);
    const float damage = level.GetBossDamage();
    if (bricks == m_LastBricks && damage == m_LastBossDamage) {
        ++m_Turn;
        ++m_Idle;
    } else {
        m_Idle = 0;
    }
    m_LastBricks = bricks;
    m_LastBossDamage = damage;
}

void cAutoPlayer::SteerTo(cLevel& level, const cBat& bat, float x, std::vector<vok::sInputEvent>& events) {
    const float speed = level.GetHost().GetSettings().fMouseSpeed;
    if (speed <= 0) return;
    const int counts = std::clamp(static_cast<int>(std::lround((x - bat.GetPosition().x) / speed)), -32000, 32000);
    if (counts != 0) events.push_back({vok::e_InputMouseMove, vok::PackMouseMove(counts, 0)});
}

void cAutoPlayer::ThinkScroller(cLevel& level, cBat& bat, std::vector<vok::sInputEvent>& events) {
    const int left = vok::ButtonCode(vok::eMouseButton::Left);
    const bool playing = level.GetState() == e_LevelPlaying && bat.IsIn(eBatState::Life);
    ++m_Ticks;
    if (m_ButtonDown && (!playing || m_Ticks % kRepress == 0)) {
        // Let go now and then: the next press fires the laser or cannon.
        events.push_back({vok::e_InputButtonUp, left});
        m_ButtonDown = false;
        return;
    }
    if (!playing) return;
    const float line = bat.GetPosition().y;
    const float batX = bat.GetPosition().x;
    const float muzzle = kMuzzleShare * bat.GetWidth();
    // A capsule about to pass the bat line is caught first: the guns live
    // on the ammunition it brings.
    const cObject* capsule = nullptr;
    for (cObject* o : level.Objects(e_TypeBonus)) {
        const float y = o->GetPosition().y;
        if (y < line - 1 || y > line + kCatchHeight) continue;
        if (!capsule || y < capsule->GetPosition().y) capsule = o;
    }
    // The formation brick nearest the bottom, led by its drift while the
    // bullets climb to it.
    std::map<unsigned, vec3> now;
    const cObject* lowest = nullptr;
    float aim = 0;
    const float bullet = std::max(1.f, level.GetBalance().fSpeedGunBullet);
    for (cObject* o : level.Objects(e_FamilyBrick)) {
        if (o->GetType() == e_TypeGate || o->IsIn(eBrickState::Destroyed)) continue;
        const vec3 p = o->GetPosition();
        now[o->GetHandle()] = p;
        if (p.y < line + 1 || (lowest && p.y >= lowest->GetPosition().y)) continue;
        const auto it = m_LastPos.find(o->GetHandle());
        const float vx = it == m_LastPos.end() ? 0.f : (p.x - it->second.x) / vok::kTickTime;
        lowest = o;
        aim = p.x + vx * (p.y - line) / bullet;
    }
    m_LastPos.swap(now);
    float x = batX;
    if (capsule) {
        x = capsule->GetPosition().x;
    } else if (lowest) {
        // One muzzle under the brick: the one the bat reaches with the
        // shorter move and that stays inside the field.
        const float a = std::clamp(aim - muzzle, level.GetBatMinX(), level.GetBatMaxX());
        const float b = std::clamp(aim + muzzle, level.GetBatMinX(), level.GetBatMaxX());
        const bool aFits = std::fabs(a + muzzle - aim) < kAlign, bFits = std::fabs(b - muzzle - aim) < kAlign;
        x = aFits && (!bFits || std::fabs(a - batX) <= std::fabs(b - batX)) ? a : bFits ? b : aim;
    }
    SteerTo(level, bat, x, events);
    // Fire only with a muzzle under a target low enough for the lead to
    // hold: the ammunition is short.
    const float at = std::clamp(x, level.GetBatMinX(), level.GetBatMaxX());
    const bool aligned = lowest && lowest->GetPosition().y - line < kFireHeight && std::min(std::fabs(at - muzzle - aim), std::fabs(at + muzzle - aim)) < kAlign;
    if (aligned && !m_ButtonDown) {
        events.push_back({vok::e_InputButtonDown, left});
        m_ButtonDown = true;
    } else if (!aligned && m_ButtonDown) {
        events.push_back({vok::e_InputButtonUp, left});
        m_ButtonDown = false;
    }
}

void cAutoPlayer::FindDangers(cLevel& level, const cBat& bat, std::vector<sDanger>* out) {
    const float ahead = kLookAhead * vok::kTickTime;
    const float half = bat.GetWidth() / 2;
    const float top = bat.GetBaseTop() + kDangerMargin;
    const float bottom = bat.GetPosition().y - kBatDepth - kDangerMargin;
    std::map<unsigned, vec3> now;
    // p now, v per second, r its half size.
    auto add = [&](const vec3& p, const vec3& v, float r) {
        const vec3 then = p + v * ahead;
        if (std::min(p.y, then.y) - r > top || std::max(p.y, then.y) + r < bottom) return;
        out->push_back({std::min(p.x, then.x) - r - half - kDangerMargin, std::max(p.x, then.x) + r + half + kDangerMargin});
    };
    auto velocity = [&](const cObject* o) {
        const vec3 p = o->GetPosition();
        now[o->GetHandle()] = p;
        const auto it = m_LastPos.find(o->GetHandle());
        return it == m_LastPos.end() ? vec3() : (p - it->second) * (1 / vok::kTickTime);
    };
    for (cObject* o : level.Objects(e_TypeBoss)) {
        auto* boss = static_cast<cBoss*>(o);
        const vec3 v = velocity(o);
        if (!boss->IsIn(eBossState::Dying) && boss->CanCollide(&const_cast<cBat&>(bat)))
            add(o->GetPosition(), v, boss->GetRadius());
    }
    for (cObject* o : level.Objects(e_FamilyShell)) {
        const vec3 v = velocity(o);
        if (o->GetType() == e_TypeBomb && static_cast<cBomb*>(o)->IsHeld()) continue;
        const float r = o->GetType() == e_TypeShell ? static_cast<cShell*>(o)->GetRadius() : kBombReach;
        add(o->GetPosition(), v, r);
    }
    // A kamikaze strikes only while it dives (its action); before that it
    // stands and turns, and the bat may pass beneath it.
    for (cObject* o : level.Objects(e_TypeKamikaze)) {
        const vec3 v = velocity(o);
        if (o->IsIn(eRobotState::Acting)) add(o->GetPosition(), v, kRobotReach);
    }
    for (cObject* o : level.Objects(e_TypeExplosion))
        add(o->GetPosition(), vec3(), static_cast<cExplosion*>(o)->GetRadius());
    for (cObject* o : level.Objects(e_TypeBullets)) {
        auto* bullets = static_cast<cBullets*>(o);
        if (bullets->GetDirection().y >= 0) continue;  // the bat's own, or aimed away
        const vec3 v = bullets->GetDirection() * bullets->GetSpeed();
        for (const cBullets::sBullet& b : bullets->GetBullets()) add(b.position, v, kBulletReach);
    }
    m_LastPos.swap(now);
}

float cAutoPlayer::SafeX(const std::vector<sDanger>& dangers, float want, float catchLo, float catchHi, bool urgent,
                         float minX, float maxX) {
    auto free = [&](float x) {
        for (const sDanger& d : dangers)
            if (x > d.lo && x < d.hi) return false;
        return true;
    };
    want = std::clamp(want, minX, maxX);
    if (free(want)) return want;
    // The candidates: the edges of every danger, and the field's ends.
    std::vector<float> spots = {minX, maxX};
    for (const sDanger& d : dangers)
        for (float x : {d.lo - 0.01f, d.hi + 0.01f})
            if (x >= minX && x <= maxX) spots.push_back(x);
    float best = want, bestCost = 1e9f;
    bool found = false;
    for (float x : spots) {
        if (!free(x)) continue;
        // Keeping the ball comes first, then the shortest move.
        const bool catches = catchLo <= catchHi && x >= catchLo && x <= catchHi;
        const float cost = std::fabs(x - want) + (catchLo <= catchHi && !catches ? 1000.f : 0.f);
        if (cost < bestCost) {
            best = x;
            bestCost = cost;
            found = true;
        }
    }
    if (!found) return want;
    if (urgent && bestCost >= 1000.f) return want;  // no free place keeps the ball: keep the ball
    return best;
}
