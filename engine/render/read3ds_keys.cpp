/*
 * Turns 3ds keyframe tracks into per-frame placement matrices. Position, scale and float tracks
 * become Kochanek-Bartels splines: keys are added, Prepare derives the tangents, and Eval blends
 * neighbouring keys with Hermite weights. Rotation keys are relative turns, so cRotation splines
 * their running angle sum and composes whole turns for finished keys with a partial turn for the
 * current one. MakeFrameMatrices samples all three tracks at whole frames 0 to count - 1 and
 * combines them after the base matrix.
 */
#include "engine/render/read3ds_keys.h"

#include <algorithm>
#include <cmath>

namespace vok {

namespace {

// A Kochanek-Bartels spline over keys of T: each key keeps its incoming
// tangent (at the end of the segment before it) and its outgoing tangent (at
// the start of the segment after it).
template <class T>
class cSpline {
public:
    void Add(const sTcb& tcb, const T& value) {
        m_Tcb.push_back(tcb);
        m_Value.push_back(value);
    }

    // This must run after the last Add and before any Eval. Eval reads m_In and m_Out, which are
    // sized here.
    void Prepare() {
        const size_t n = m_Value.size();
        m_In.assign(n, T{});
        m_Out.assign(n, T{});
        if (n < 2) return;
        if (n == 2) {
            // With two keys both tangents are the difference, scaled by the first key's tension.
            // Example: values 0 and 10 with tension 0 give tangents of 10, which is a straight
            // line.
            m_Out[0] = m_In[1] = (m_Value[1] - m_Value[0]) * (1 - m_Tcb[0].tension);
            return;
        }
        for (size_t i = 1; i + 1 < n; ++i) Inner(i);
        // End tangents continue the neighbouring inner tangent: 1.5 times the difference minus
        // half of that tangent, then scaled by the end key's own tension.
        m_Out[0] = (m_Value[1] - m_Value[0]) * 1.5f - m_In[1] * 0.5f;
        m_Out[0] = m_Out[0] * (1 - m_Tcb[0].tension);
        m_In[n - 1] = (m_Value[n - 1] - m_Value[n - 2]) * 1.5f - m_Out[n - 2] * 0.5f;
        m_In[n - 1] = m_In[n - 1] * (1 - m_Tcb[n - 1].tension);
    }

    T Eval(float f) const {
        const size_t n = m_Value.size();
        if (n == 0) return T{};
        // Frames outside the keys clamp to the first or last value.
        if (n == 1 || f <= m_Tcb[0].frame) return m_Value[0];
        if (f >= m_Tcb[n - 1].frame) return m_Value[n - 1];
        const size_t i = Segment(f);
        const float span = static_cast<float>(m_Tcb[i + 1].frame - m_Tcb[i].frame);
        // Keys that share a frame make a zero span, so the later value is returned.
        if (span <= 0) return m_Value[i + 1];
        // Example: keys at frames 0, 10 and 20 with f = 15 give segment 1 and u = 0.5.
        const float u = (f - m_Tcb[i].frame) / span;
        return Hermite(m_Value[i], m_Value[i + 1], m_Out[i], m_In[i + 1], u);
    }

    size_t Size() const { return m_Value.size(); }
    const T& Value(size_t i) const { return m_Value[i]; }
    // The key that starts the segment holding f (f inside the keys).
    size_t Segment(float f) const {
        size_t i = 0;
        while (i + 2 < m_Tcb.size() && f >= m_Tcb[i + 1].frame) ++i;
        return i;
    }

private:
    // Tangents of an inner key, with the keyframer's correction for
    // unevenly spaced neighbours.
    void Inner(size_t i) {
        const sTcb& p = m_Tcb[i - 1];
        const sTcb& c = m_Tcb[i];
        const sTcb& x = m_Tcb[i + 1];
        float fp = 1, fn = 1;
        const float dt = 0.5f * static_cast<float>(x.frame - p.frame);
        if (dt > 0) {
            // Example: keys at frames 0, 10 and 40 give dt = 20, fp = 0.5 and fn = 1.5. Continuity
            // then pulls both toward 1.
            fp = static_cast<float>(c.frame - p.frame) / dt;
            fn = static_cast<float>(x.frame - c.frame) / dt;
            const float cc = std::fabs(c.continuity);
            fp = fp + cc - cc * fp;
            fn = fn + cc - cc * fn;
        }
        const float cm = 1 - c.continuity, tm = 0.5f * (1 - c.tension);
        const float cp = 2 - cm, bm = 1 - c.bias, bp = 2 - bm;
        const T before = m_Value[i] - m_Value[i - 1];
        const T after = m_Value[i + 1] - m_Value[i];
        // The incoming and outgoing tangents weight the differences before and after the key by
        // tension, continuity and bias.
        m_In[i] = before * (tm * cm * bp * fp) + after * (tm * cp * bm * fp);
        m_Out[i] = before * (tm * cp * bp * fn) + after * (tm * cm * bm * fn);
    }

    static T Hermite(const T& p0, const T& p1, const T& t0, const T& t1, float u) {
        const float u2 = u * u, u3 = u2 * u;
        // These are the cubic Hermite weights: u = 0 gives p0 and u = 1 gives p1.
        return p0 * (2 * u3 - 3 * u2 + 1) + p1 * (-2 * u3 + 3 * u2) + t0 * (u3 - 2 * u2 + u) + t1 * (u3 - u2);
    }

    std::vector<sTcb> m_Tcb;
    std::vector<T> m_Value, m_In, m_Out;
};

template <class K>
auto MakeSpline(const std::vector<K>& keys) {
    // The spline's type is the key's value type, so vector and float keys share this code.
    cSpline<decltype(K::value)> s;
    for (const K& k : keys) s.Add(k.tcb, k.value);
    s.Prepare();
    return s;
}

mat4 KeyRotation(const vec3& axis, float angle) {
    // A near-zero axis gives the identity rather than a rotation about an undefined axis.
    if (axis.Length() <= kEpsilon) return mat4();
    return mat4::RotationAxis(axis, -angle);
}

// Rotation keys as a spline of the accumulated angle, so that the segment's
// own key turns from 0 at its start to its full angle at its end.
class cRotation {
public:
    explicit cRotation(const std::vector<sRotKey>& keys) : m_Keys(keys) {
        float sum = 0;
        mat4 composed;
        for (const sRotKey& k : keys) {
            sum += k.angle;
            // Example: keys of 30 and 60 give running angles 30 and 90, and m_Composed holds the
            // turn after each key.
            m_Angles.Add(k.tcb, sum);
            composed = composed * KeyRotation(k.axis, k.angle);
            m_Composed.push_back(composed);
        }
        m_Angles.Prepare();
    }

    mat4 Eval(float f) const {
        const size_t n = m_Keys.size();
        if (n == 0) return mat4();
        if (n == 1 || f <= m_Keys[0].tcb.frame) return m_Composed[0];
        if (f >= m_Keys[n - 1].tcb.frame) return m_Composed[n - 1];
        const size_t i = m_Angles.Segment(f);
        // Partial is the angle turned since key i, applied about the next key's axis after the
        // turns already finished.
        const float partial = m_Angles.Eval(f) - m_Angles.Value(i);
        return m_Composed[i] * KeyRotation(m_Keys[i + 1].axis, partial);
    }

private:
    // This refers to the caller's vector, so the keys must outlive this object.
    const std::vector<sRotKey>& m_Keys;
    cSpline<float> m_Angles;
    std::vector<mat4> m_Composed;
};

template <class K>
int LastFrame(const std::vector<K>& keys) {
    return keys.empty() ? 0 : keys.back().tcb.frame;
}

}  // namespace

vec3 EvalTrack(const std::vector<sVecKey>& keys, float f) { return MakeSpline(keys).Eval(f); }

float EvalTrack(const std::vector<sFloatKey>& keys, float f) { return MakeSpline(keys).Eval(f); }

mat4 EvalRotation(const std::vector<sRotKey>& keys, float f) { return cRotation(keys).Eval(f); }

int TrackFrameCount(const sObjectTracks& t) {
    // The count never falls below 1, even when every track is empty.
    return std::max({LastFrame(t.position), LastFrame(t.rotation), LastFrame(t.scale), 1});
}

std::vector<mat4> MakeFrameMatrices(const mat4& base, const sObjectTracks& tracks, int count) {
    const auto position = MakeSpline(tracks.position);
    const auto scale = MakeSpline(tracks.scale);
    const cRotation rotation(tracks.rotation);
    std::vector<mat4> frames;
    frames.reserve(std::max(count, 1));
    for (int f = 0; f < std::max(count, 1); ++f) {
        // A missing scale track means unit scale.
        const vec3 s = scale.Size() ? scale.Eval(static_cast<float>(f)) : vec3(1, 1, 1);
        // Row vectors apply left to right: the base first, then scale, then rotation, then the
        // added translation.
        mat4 m = base * mat4::Scale(s) * rotation.Eval(static_cast<float>(f));
        m.SetTranslation(m.Translation() + position.Eval(static_cast<float>(f)));
        frames.push_back(m);
    }
    return frames;
}

}  // namespace vok
