/*
 * Builds 4x4 matrices stored as 16 floats in row-vector form: a point is multiplied as v * M. Rows
 * 0 to 2 hold the images of the axes, and m[12..14] holds the translation. The file makes
 * rotations, a view matrix, two projections with clip depth from -1 to 1, the transpose and two
 * inverses. The builders start from a default mat4, treat it as the identity and overwrite only
 * the entries they need. Both inverses return a default mat4 when the determinant is within
 * kEpsilon of zero.
 */
#include "engine/base/vmath.h"

namespace vok {

mat4 mat4::RotationAxis(const vec3& axis, float angle) {
    // Rows are the images of the basis vectors, so v * R rotates v.
    const vec3 w = Normalize(axis);
    // Only the upper 3x3 is filled, and the fourth row and column keep their defaults, so the
    // rotation carries no translation.
    mat4 r;
    // RotateAxis is given the unit axis, and each basis vector's image becomes one row.
    const vec3 ex = RotateAxis({1, 0, 0}, w, angle);
    const vec3 ey = RotateAxis({0, 1, 0}, w, angle);
    const vec3 ez = RotateAxis({0, 0, 1}, w, angle);
    const vec3 rows[3] = {ex, ey, ez};
    for (int i = 0; i < 3; ++i) {
        r.m[i * 4 + 0] = rows[i].x;
        r.m[i * 4 + 1] = rows[i].y;
        r.m[i * 4 + 2] = rows[i].z;
    }
    return r;
}

namespace {
// Rows i and j of an identity take (c, s) and (-s, c).
mat4 PlaneRotation(int i, int j, float a) {
    const float c = std::cos(a), s = std::sin(a);
    mat4 r;
    r.m[i * 4 + i] = c;
    // For RotationZ, the pair (0, 1) gives rows (c, s, 0) and (-s, c, 0). At 90 degrees, (1, 0, 0)
    // becomes (0, 1, 0): the first axis turns towards the second.
    r.m[i * 4 + j] = s;
    r.m[j * 4 + i] = -s;
    r.m[j * 4 + j] = c;
    return r;
}
}  // namespace

mat4 mat4::RotationX(float a) { return PlaneRotation(1, 2, a); }
// The pair is (2, 0), not (0, 2), so z turns towards x, keeping the cycle x to y, y to z, z to x.
mat4 mat4::RotationY(float a) { return PlaneRotation(2, 0, a); }
mat4 mat4::RotationZ(float a) { return PlaneRotation(0, 1, a); }

mat4 mat4::LookAt(const vec3& eye, const vec3& target, const vec3& up) {
    // s points right and u is the corrected up. The columns take s, u and -f, so the camera looks
    // along its own -z.
    const vec3 f = Normalize(target - eye);
    const vec3 s = Normalize(Cross(f, up));
    const vec3 u = Cross(s, f);
    mat4 r;
    r.m[0] = s.x;  r.m[1] = u.x;  r.m[2] = -f.x;
    r.m[4] = s.y;  r.m[5] = u.y;  r.m[6] = -f.y;
    r.m[8] = s.z;  r.m[9] = u.z;  r.m[10] = -f.z;
    // The translation row is -eye expressed in that basis. m[14] has a plus sign because the third
    // column holds -f.
    r.m[12] = -Dot(s, eye);
    r.m[13] = -Dot(u, eye);
    r.m[14] = Dot(f, eye);
    return r;
}

mat4 mat4::Perspective(float fovY, float aspect, float zNear, float zFar) {
    // fovY is in radians, as std::tan takes it.
    const float f = 1.f / std::tan(fovY * 0.5f);
    mat4 r;
    // Every entry is zeroed because the default holds 1 in m[15], which must be 0 here.
    for (float& v : r.m) v = 0;
    r.m[0] = f / aspect;
    r.m[5] = f;
    // After the divide by w, a point at z = -zNear ends at depth -1 and one at z = -zFar ends at
    // +1.
    r.m[10] = (zFar + zNear) / (zNear - zFar);
    // The -1 in m[11] puts -z into w, the perspective divisor.
    r.m[11] = -1;
    r.m[14] = 2 * zFar * zNear / (zNear - zFar);
    return r;
}

mat4 mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
    mat4 r;
    r.m[0] = 2 / (rt - l);
    r.m[5] = 2 / (t - b);
    // x from l to rt, y from b to t and z from -n to -f each map onto -1..1.
    r.m[10] = -2 / (f - n);
    r.m[12] = -(rt + l) / (rt - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

mat4 mat4::Transposed() const {
    mat4 r;
    // For a pure rotation the transpose is also the inverse.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[j * 4 + i] = m[i * 4 + j];
    return r;
}

namespace {
// Cofactors of the whole matrix; inv[i] is the adjugate entry at index i.
void Adjugate(const float* a, float* inv) {
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
}
}  // namespace

float mat4::Determinant() const {
    float inv[16];
    Adjugate(m, inv);
    // This is a Laplace expansion along row 0: each entry of m's first row times the matching
    // adjugate entry at 0, 4, 8 and 12.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

mat4 mat4::Inverse() const {
    mat4 r;
    Adjugate(m, r.m);
    const float det = m[0] * r.m[0] + m[1] * r.m[4] + m[2] * r.m[8] + m[3] * r.m[12];
    // The threshold is absolute and is not scaled by the size of the entries.
    if (std::fabs(det) < kEpsilon) return mat4();
    const float inv = 1.f / det;
    // Dividing the adjugate by the determinant gives the inverse.
    for (float& v : r.m) v *= inv;
    return r;
}

// Inverts only the upper 3x3 by the same cofactor method. The fourth row and column keep the
// default, so any translation is dropped, not inverted.
mat4 mat4::LinearInverse() const {
    const float* a = m;
    mat4 r;
    r.m[0] = a[5] * a[10] - a[9] * a[6];
    r.m[4] = -a[4] * a[10] + a[8] * a[6];
    r.m[8] = a[4] * a[9] - a[8] * a[5];
    r.m[1] = -a[1] * a[10] + a[9] * a[2];
    r.m[5] = a[0] * a[10] - a[8] * a[2];
    r.m[9] = -a[0] * a[9] + a[8] * a[1];
    r.m[2] = a[1] * a[6] - a[5] * a[2];
    r.m[6] = -a[0] * a[6] + a[4] * a[2];
    r.m[10] = a[0] * a[5] - a[4] * a[1];
    // This is the determinant of the 3x3, expanded along its first row.
    const float det = a[0] * r.m[0] + a[1] * r.m[4] + a[2] * r.m[8];
    if (std::fabs(det) < kEpsilon) return mat4();
    const float inv = 1.f / det;
    // Only the nine linear entries are scaled, and m[15] stays at its default.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i * 4 + j] *= inv;
    return r;
}

}  // namespace vok
