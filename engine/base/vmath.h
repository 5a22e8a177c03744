// Geometry shared by the whole game: two- and three-component vectors and a
// 4x4 matrix used with row vectors (v' = v * M, translation in elements 12..14,
// A * B applies A first). Everything is single precision.
#pragma once

#include <cmath>

namespace vok {

constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kPi = 3.14159265358979f;

struct vec2 {
    float x = 0, y = 0;
    constexpr vec2() = default;
    constexpr vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr vec2 operator+(const vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr vec2 operator-(const vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr vec2 operator-() const { return {-x, -y}; }
    constexpr vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr vec2 operator/(float s) const { return {x / s, y / s}; }
    vec2& operator+=(const vec2& o) { x += o.x; y += o.y; return *this; }
    vec2& operator-=(const vec2& o) { x -= o.x; y -= o.y; return *this; }
    vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const vec2& o) const { return !(*this == o); }
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct vec3 {
    float x = 0, y = 0, z = 0;
    constexpr vec3() = default;
    constexpr vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr vec3 operator+(const vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr vec3 operator-(const vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr vec3 operator-() const { return {-x, -y, -z}; }
    constexpr vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    vec3& operator+=(const vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    vec3& operator-=(const vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const vec3& o) const { return !(*this == o); }
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float LengthSq() const { return x * x + y * y + z * z; }
};

inline constexpr vec2 operator*(float s, const vec2& v) { return v * s; }
inline constexpr vec3 operator*(float s, const vec3& v) { return v * s; }

inline constexpr float Dot(const vec2& a, const vec2& b) { return a.x * b.x + a.y * b.y; }
inline constexpr float Dot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr vec3 Cross(const vec3& a, const vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(const vec3& a, const vec3& b) { return (a - b).Length(); }

// A vector too short to have a direction normalises to zero, not to NaN.
inline vec3 Normalize(const vec3& v) {
    const float len = v.Length();
    return len > kEpsilon ? v / len : vec3{};
}
inline vec2 Normalize(const vec2& v) {
    const float len = v.Length();
    return len > kEpsilon ? v / len : vec2{};
}

// Rotation of v about the unit axis w by angle a (right-handed).
inline vec3 RotateAxis(const vec3& v, const vec3& w, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return v * c + Cross(w, v) * s + w * (Dot(w, v) * (1 - c));
}

struct mat4 {
    float m[16];

    mat4() { SetIdentity(); }
    // For results that are written in full at once.
    enum eNoInit { kNoInit };
    explicit mat4(eNoInit) {}
    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    float& at(int row, int col) { return m[row * 4 + col]; }
    float at(int row, int col) const { return m[row * 4 + col]; }

    void SetIdentity() {
        for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.f : 0.f;
    }
    vec3 Translation() const { return {m[12], m[13], m[14]}; }
    void SetTranslation(const vec3& t) { m[12] = t.x; m[13] = t.y; m[14] = t.z; }

    static mat4 Identity() { return mat4(); }
    static mat4 Translate(const vec3& t) { mat4 r; r.SetTranslation(t); return r; }
    static mat4 Scale(const vec3& s) { mat4 r; r.m[0] = s.x; r.m[5] = s.y; r.m[10] = s.z; return r; }
    static mat4 RotationAxis(const vec3& axis, float angle);
    // About one axis: the same turn as RotationAxis, with exact zeros and ones.
    static mat4 RotationX(float a);
    static mat4 RotationY(float a);
    static mat4 RotationZ(float a);
    // Right-handed view and projection, depth -1..1.
    static mat4 LookAt(const vec3& eye, const vec3& target, const vec3& up);
    static mat4 Perspective(float fovY, float aspect, float zNear, float zFar);
    static mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // Inline: the contact pass multiplies matrices for every bound it boxes.
    mat4 operator*(const mat4& b) const {
        mat4 r(kNoInit);
        for (int i = 0; i < 4; ++i) {
            const float a0 = m[i * 4], a1 = m[i * 4 + 1], a2 = m[i * 4 + 2], a3 = m[i * 4 + 3];
            for (int j = 0; j < 4; ++j) r.m[i * 4 + j] = a0 * b.m[j] + a1 * b.m[4 + j] + a2 * b.m[8 + j] + a3 * b.m[12 + j];
        }
        return r;
    }
    mat4& operator*=(const mat4& b) { return *this = *this * b; }
    bool operator==(const mat4& o) const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i]) return false;
        return true;
    }

    float Determinant() const;
    // General cofactor inverse; a (nearly) singular matrix inverts to the identity.
    mat4 Inverse() const;
    // The inverse of the upper-left 3 x 3 part (rotation and scale) with no
    // translation; a (nearly) singular part inverts to the identity.
    mat4 LinearInverse() const;
    mat4 Transposed() const;
};

// Point (w = 1) and direction (w = 0) through a matrix, row-vector style.
inline vec3 TransformPoint(const vec3& v, const mat4& M) {
    return {v.x * M.m[0] + v.y * M.m[4] + v.z * M.m[8] + M.m[12],
            v.x * M.m[1] + v.y * M.m[5] + v.z * M.m[9] + M.m[13],
            v.x * M.m[2] + v.y * M.m[6] + v.z * M.m[10] + M.m[14]};
}
inline vec3 TransformVector(const vec3& v, const mat4& M) {
    return {v.x * M.m[0] + v.y * M.m[4] + v.z * M.m[8],
            v.x * M.m[1] + v.y * M.m[5] + v.z * M.m[9],
            v.x * M.m[2] + v.y * M.m[6] + v.z * M.m[10]};
}

}  // namespace vok

using vok::mat4;
using vok::vec2;
using vok::vec3;
