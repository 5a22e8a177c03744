// Values that move linearly towards a target at a fixed rate (units per
// second): a float (cTween) or a point (cVecTween), one template for both.
// SetTarget starts a move from where the value is; Advance steps it by game
// time and says whether it is idle, still moving or has just arrived.
#pragma once

#include <cmath>

#include "engine/base/vmath.h"

namespace vok {

// What one Advance did.
enum class eTweenStep { Idle = 0, Moving = 1, Arrived = 2 };

// How far apart two values are, and the value a fraction of the way between
// them (kept as each kind always computed it, so replays stay the same).
inline float TweenSpan(float a, float b) { return std::fabs(a - b); }
inline float TweenSpan(const vec3& a, const vec3& b) { return Distance(a, b); }
inline float TweenBetween(float from, float to, float elapsed, float duration) {
    return from + (to - from) * elapsed / duration;
}
inline vec3 TweenBetween(const vec3& from, const vec3& to, float elapsed, float duration) {
    return from + (to - from) * (elapsed / duration);
}

template <class T>
class cLinearTween {
public:
    T start{}, target{}, current{};
    float rate = 1, elapsed = 0, duration = 0;

    // By value: callers pass the tween's own fields (SetTarget(start)).
    void Reset(T v) {
        start = target = current = v;
        elapsed = duration = 0;
    }
    void SetTarget(T t) {
        start = current;
        target = t;
        duration = rate > 0 ? TweenSpan(t, start) / rate : 0.f;
        elapsed = 0;
        if (duration < kEpsilon) {
            current = target;
            duration = 0;
        }
    }
    void SetRate(float r) {
        rate = r;
        SetTarget(target);
    }
    eTweenStep Advance(float dt) {
        if (elapsed == duration) return eTweenStep::Idle;
        elapsed += dt;
        if (elapsed >= duration) {
            elapsed = duration;
            current = target;
            return eTweenStep::Arrived;
        }
        current = TweenBetween(start, target, elapsed, duration);
        return eTweenStep::Moving;
    }
    bool IsRunning() const { return current != target; }
};

using cTween = cLinearTween<float>;
using cVecTween = cLinearTween<vec3>;

}  // namespace vok
