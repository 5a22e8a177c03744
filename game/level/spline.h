// Key-framed curves of points: the paths of moving brick groups, the flight
// paths of shells and the camera tracks of scenes.
//
//   curve<vec3>                  steps: the value of the key at or after t
//   curve_Spline<vec3>           adds an end mode (extend, clamp, loop)
//   curve_CatmullRomSpline<vec3> a uniform Catmull-Rom spline through the
//                                keys; beyond the ends the keys continue in
//                                a straight line (or wrap in loop mode)
//
// Keys are kept sorted by time. Searches remember the last key they found
// and try it and the next one first, since successive evaluations usually
// move forward by at most one key.
#pragma once

#include <cmath>
#include <vector>

#include "engine/base/vmath.h"

template <class T>
class curve {
public:
    virtual ~curve() = default;

    // Inserts before any key with an equal time; returns the key's index.
    virtual int AddKey(const T& value, float time) {
        const int i = SearchIndex(time);
        m_Times.insert(m_Times.begin() + i, time);
        m_Values.insert(m_Values.begin() + i, value);
        m_Dirty = true;
        return i;
    }
    virtual void RemoveKey(int index) {
        if (index < 0 || index >= GetKeyCount()) return;
        m_Times.erase(m_Times.begin() + index);
        m_Values.erase(m_Values.begin() + index);
        m_Cached = -1;
        m_Dirty = true;
    }
    virtual void Clear() {
        m_Times.clear();
        m_Values.clear();
        m_Cached = -1;
        m_Dirty = true;
    }
    // The value of the key at or after t; the last key's beyond the end.
    virtual T Evaluate(float t) const {
        if (m_Values.empty()) return T();
        const int i = SearchIndex(t);
        return m_Values[i < GetKeyCount() ? i : GetKeyCount() - 1];
    }
    virtual T Derivative(float /*t*/) const { return T(); }
    virtual T SecondDerivative(float /*t*/) const { return T(); }
    virtual bool IsPastEnd(float t) const { return !m_Times.empty() && m_Times.back() <= t; }

    int GetKeyCount() const { return static_cast<int>(m_Times.size()); }
    float GetKeyTime(int i) const { return m_Times[i]; }
    const T& GetKeyValue(int i) const { return m_Values[i]; }
    bool IsDirty() const { return m_Dirty; }

    // The first key whose time is not below t, or the key count.
    int SearchIndex(float t) const {
        const int n = GetKeyCount();
        for (int k = m_Cached; k >= 0 && k <= m_Cached + 1; ++k) {
            if (k > n) break;
            if (IsSearchIndex(k, t)) return m_Cached = k;
        }
        int lo = 0, hi = n;  // the answer lies in [lo, hi]
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (m_Times[mid] < t)
                lo = mid + 1;
            else
                hi = mid;
        }
        return m_Cached = lo;
    }

protected:
    bool IsSearchIndex(int k, float t) const {
        const int n = GetKeyCount();
        return (k == n || m_Times[k] >= t) && (k == 0 || m_Times[k - 1] < t);
    }

    std::vector<float> m_Times;
    std::vector<T> m_Values;
    mutable int m_Cached = -1;
    bool m_Dirty = true;
};

template <class T>
class curve_Spline : public curve<T> {
public:
    enum { e_Extend = 0, e_Clamp = 1, e_Loop = 2 };

    bool IsPastEnd(float t) const override { return m_EndMode == e_Loop ? false : curve<T>::IsPastEnd(t); }
    virtual void SetEndMode(int mode) {
        m_EndMode = mode;
        this->m_Dirty = true;
    }
    virtual int GetEndMode() const { return m_EndMode; }
    virtual void SetLoopTime(float t) {
        m_LoopTime = t;
        this->m_Dirty = true;
    }
    virtual float GetLoopTime() const { return m_EndMode == e_Loop ? m_LoopTime : 0.f; }

protected:
    int m_EndMode = e_Extend;
    float m_LoopTime = 0;
};

template <class T>
class curve_CatmullRomSpline : public curve_Spline<T> {
public:
    T Evaluate(float t) const override { return Sum(t, 0); }
    T Derivative(float t) const override { return Sum(t, 1); }
    T SecondDerivative(float t) const override { return Sum(t, 2); }

    // Length of the path between two times (Romberg integration of the
    // speed over five rows).
    float GetLength(float t1, float t2) const {
        float R[5][5];
        const float h0 = t2 - t1;
        R[0][0] = 0.5f * h0 * (Speed(t1) + Speed(t2));
        for (int row = 1; row < 5; ++row) {
            const int n = 1 << row;
            const float h = h0 / n;
            float sum = 0;
            for (int k = 1; k < n; k += 2) sum += Speed(t1 + h * k);
            R[row][0] = 0.5f * R[row - 1][0] + h * sum;
            float factor = 4;
            for (int col = 1; col <= row; ++col, factor *= 4)
                R[row][col] = R[row][col - 1] + (R[row][col - 1] - R[row - 1][col - 1]) / (factor - 1);
        }
        return R[4][4];
    }
    // Re-times the keys so that the path is travelled at constant speed in
    // `total` seconds. False (and nothing changes) when the path has no
    // length or fewer than two keys.
    bool SetDurationByLength(float total) {
        const int n = this->GetKeyCount();
        if (n < 2) return false;
        std::vector<float> lengths(n - 1);
        float sum = 0;
        for (int i = 0; i + 1 < n; ++i) {
            lengths[i] = GetLength(this->m_Times[i], this->m_Times[i + 1]);
            sum += lengths[i];
        }
        if (!(sum > 0) || !std::isfinite(sum)) return false;
        float t = 0;
        this->m_Times[0] = 0;
        for (int i = 1; i < n; ++i) {
            t += lengths[i - 1] * total / sum;
            this->m_Times[i] = t;
        }
        this->m_Times[n - 1] = total;
        this->m_Cached = -1;
        this->m_Dirty = true;
        return true;
    }

private:
    float Speed(float t) const { return Derivative(t).Length(); }

    // Key i, extended beyond the ends or wrapped in loop mode.
    float KeyTime(int i) const {
        const int n = this->GetKeyCount();
        const std::vector<float>& T_ = this->m_Times;
        if (this->m_EndMode == curve_Spline<T>::e_Loop) {
            const int w = Wraps(i, n);
            return T_[i - w * n] + w * LoopPeriod();
        }
        if (i < 0) return T_[0] + (T_[1] - T_[0]) * i;
        if (i > n - 1) return T_[n - 1] + (T_[n - 1] - T_[n - 2]) * (i - n + 1);
        return T_[i];
    }
    T KeyValue(int i) const {
        const int n = this->GetKeyCount();
        const std::vector<T>& P = this->m_Values;
        if (this->m_EndMode == curve_Spline<T>::e_Loop) return P[i - Wraps(i, n) * n];
        if (i < 0) return P[0] + (P[1] - P[0]) * static_cast<float>(i);
        if (i > n - 1) return P[n - 1] + (P[n - 1] - P[n - 2]) * static_cast<float>(i - n + 1);
        return P[i];
    }
    static int Wraps(int i, int n) { return i >= 0 ? i / n : -((-i + n - 1) / n); }
    float LoopPeriod() const { return this->m_Times.back() - this->m_Times.front() + this->m_LoopTime; }

    // order 0: the point, 1: the first, 2: the second derivative.
    T Sum(float t, int order) const {
        const int n = this->GetKeyCount();
        if (n == 0) return T();
        if (n == 1) return order == 0 ? this->m_Values[0] : T();
        if (this->m_EndMode == curve_Spline<T>::e_Clamp)
            t = std::fmin(std::fmax(t, this->m_Times.front()), this->m_Times.back());
        int shift = 0;
        if (this->m_EndMode == curve_Spline<T>::e_Loop) {
            const float period = LoopPeriod();
            if (period > 0) {
                const float k = std::floor((t - this->m_Times.front()) / period);
                shift = static_cast<int>(k) * n;
                t -= k * period;
            }
        }
        const int c = this->SearchIndex(t) + shift;
        const int a = c - 1;
        const float span = KeyTime(a + 1) - KeyTime(a);
        if (!(span > 0)) return order == 0 ? KeyValue(a + 1) : T();
        const float u = (t + (shift / n) * LoopPeriodOrZero() - KeyTime(a)) / span;
        float w[4];
        Weights(u, order, w);
        const float scale = order == 0 ? 1.f : order == 1 ? 1.f / span : 1.f / (span * span);
        return (KeyValue(c - 2) * w[0] + KeyValue(c - 1) * w[1] + KeyValue(c) * w[2] + KeyValue(c + 1) * w[3]) *
               scale;
    }
    float LoopPeriodOrZero() const { return this->m_EndMode == curve_Spline<T>::e_Loop ? LoopPeriod() : 0.f; }

    static void Weights(float u, int order, float w[4]) {
        const float u2 = u * u, u3 = u2 * u;
        if (order == 0) {
            w[0] = (-u3 + 2 * u2 - u) / 2;
            w[1] = (3 * u3 - 5 * u2 + 2) / 2;
            w[2] = (-3 * u3 + 4 * u2 + u) / 2;
            w[3] = (u3 - u2) / 2;
        } else if (order == 1) {
            w[0] = -1.5f * u2 + 2 * u - 0.5f;
            w[1] = 4.5f * u2 - 5 * u;
            w[2] = -4.5f * u2 + 4 * u + 0.5f;
            w[3] = 1.5f * u2 - u;
        } else {
            w[0] = 2 - 3 * u;
            w[1] = 9 * u - 5;
            w[2] = 4 - 9 * u;
            w[3] = 3 * u - 1;
        }
    }
};
