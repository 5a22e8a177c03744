#include "game/level/simulatebot.h"

#include <algorithm>
#include <cmath>

#include "game/level/level.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/boss.h"
#include "game/objects/brick.h"

namespace {

constexpr int kLaunchPause = 8;  // ticks a held ball waits before launch
constexpr int kIdleBounces = 3;  // bounces without progress before the bot varies its aim
constexpr int kRepress = 12;     // scroller: ticks between presses of the fire button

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
    float dodge = 0;
    if (level.HasBoss() && DodgeBoss(level, *bat, &dodge)) {
        // A boss charges: out of its way first, the ball second.
        SteerTo(level, *bat, dodge, events);
        return;
    }
    if (!bat->GetHeldBalls().empty()) {
        if (++m_HoldTicks >= kLaunchPause) {
            events.push_back({vok::e_InputButtonDown, vok::ButtonCode(vok::eMouseButton::Left)});
            m_ButtonDown = true;
            m_HoldTicks = 0;
        }
        return;
    }
    CountBounces(level, bat->GetBaseTop());
    float crossing = 0;
    cBall* ball = PickBall(level, *bat, &crossing);
    if (!ball) return;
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
    const float speed = level.GetHost().GetSettings().fMouseSpeed;
    if (speed <= 0) return;
    const int counts =
        std::clamp(static_cast<int>(std::lround((batX - bat->GetPosition().x) / speed)), -32000, 32000);
    if (counts != 0) events.push_back({vok::e_InputMouseMove, vok::PackMouseMove(counts, 0)});
}

cBall* cAutoPlayer::PickBall(cLevel& level, const cBat& bat, float* crossingX) {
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

// A bounce off the bat that destroyed nothing since the previous one turns
// the bot to the next target.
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
    const int bricks = CountBricks(level);
    if (bricks == m_LastBricks) {
        ++m_Turn;
        ++m_Idle;
    } else {
        m_Idle = 0;
    }
    m_LastBricks = bricks;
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
        events.push_back({vok::e_InputButtonUp, left});
        m_ButtonDown = false;
        return;
    }
    if (!playing) return;
    if (!m_ButtonDown) {
        events.push_back({vok::e_InputButtonDown, left});
        m_ButtonDown = true;
    }
    const float line = bat.GetPosition().y;
    const float half = bat.GetWidth() / 2;
    // A capsule the bat can still reach before it falls past.
    const float reach = level.GetHost().GetSettings().fMouseSpeed > 0 ? 60.f : 0.f;
    const cObject* catchMe = nullptr;
    for (cObject* o : level.Objects(e_TypeBonus)) {
        const vec3 p = o->GetPosition();
        if (p.y < line || p.y > line + 35) continue;
        if (std::fabs(p.x - bat.GetPosition().x) > reach) continue;
        if (!catchMe || p.y < catchMe->GetPosition().y) catchMe = o;
    }
    // The formation brick nearest the bottom.
    const cObject* lowest = nullptr;
    for (cObject* o : level.Objects(e_FamilyBrick)) {
        if (o->GetType() == e_TypeGate || o->IsIn(eBrickState::Destroyed)) continue;
        if (!lowest || o->GetPosition().y < lowest->GetPosition().y) lowest = o;
    }
    float x = bat.GetPosition().x;
    if (catchMe && (!lowest || lowest->GetPosition().y > line + 25))
        x = catchMe->GetPosition().x;
    else if (lowest)
        x = lowest->GetPosition().x + (half > 0 ? 0.f : 0.f);
    else if (catchMe)
        x = catchMe->GetPosition().x;
    SteerTo(level, bat, x, events);
}

// Where the bat stands clear of a charging boss (it runs at the point the
// bat held when the charge began); false when no boss charges.
bool cAutoPlayer::DodgeBoss(cLevel& level, const cBat& bat, float* x) {
    for (cObject* o : level.Objects(e_TypeBoss)) {
        auto* boss = static_cast<cBoss*>(o);
        if (!boss->IsIn(eBossState::Charge) || boss->GetPosition().y < bat.GetPosition().y) continue;
        const float aim = boss->GetWalkTarget().x;
        const float clear = 2 * boss->GetRadius() + bat.GetWidth() / 2;
        const float left = aim - clear, right = aim + clear;
        const bool roomLeft = left > level.GetBatMinX();
        const bool roomRight = right < level.GetBatMaxX();
        // Away from the side the boss comes from.
        if (roomLeft && (!roomRight || boss->GetPosition().x > aim))
            *x = left;
        else
            *x = right;
        return true;
    }
    return false;
}
