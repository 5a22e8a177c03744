// Values that move linearly towards a target at a fixed rate (units per
// second). Advance reports 0 when idle, 1 while moving and 2 on arrival.
#pragma once

#include <cmath>

#include "engine/base/vmath.h"

namespace vok {

class cTween {
public:
    float start = 0, target = 0, current = 0;
    float rate = 1, elapsed = 0, duration = 0;

    void Reset(float v) { start = target = current = v; elapsed = duration = 0; }
    void SetTarget(float t) {
        start = current;
        target = t;
        duration = rate > 0 ? std::fabs(t - start) / rate : 0.f;
        elapsed = 0;
        if (duration < kEpsilon) { current = target; duration = 0; }
    }
    void SetRate(float r) { rate = r; SetTarget(target); }
    int Advance(float dt) {
        if (elapsed == duration) return 0;
        elapsed += dt;
        if (elapsed >= duration) { elapsed = duration; current = target; return 2; }
        current = start + (target - start) * elapsed / duration;
        return 1;
    }
    bool IsRunning() const { return current != target; }
};

class cVecTween {
public:
    vec3 start, target, current;
    float rate = 1, elapsed = 0, duration = 0;

    void Reset(const vec3& p) { start = target = current = p; elapsed = duration = 0; }
    void SetTarget(const vec3& t) {
        start = current;
        target = t;
        duration = rate > 0 ? Distance(t, start) / rate : 0.f;
        elapsed = 0;
        if (duration < kEpsilon) { current = target; duration = 0; }
    }
    void SetRate(float r) { rate = r; SetTarget(target); }
    int Advance(float dt) {
        if (elapsed == duration) return 0;
        elapsed += dt;
        if (elapsed >= duration) { elapsed = duration; current = target; return 2; }
        current = start + (target - start) * (elapsed / duration);
        return 1;
    }
    bool IsRunning() const { return current != target; }
};

}  // namespace vok
