/*
 * Implements the three break motions over a per-piece state vector that grows on demand. Init
 * fills a piece's velocity, spin axis and spin angle from random draws. Each Advance turns and
 * moves the piece's matrix, updates its velocity, and ends with the base step that shrinks it.
 */
#include "game/effects/breakphysics.h"

#include "game/rules/random.h"

namespace {

// One random draw: RandomBits() scaled by 1/32768.
float Draw() { return static_cast<float>(RandomBits()) / 32768.f; }

// The spin axis for a direction: (0, 0, 1) x d, left as long as it is.
vec3 SpinAxis(const vec3& d) { return {-d.y, d.x, 0}; }

// A turn about an axis that need not be of unit length (the rotation rule
// applied to it as it is).
mat4 TurnAbout(const vec3& w, float a) {
    mat4 r;
    // Each unit axis is rotated by the turn to give one row of the result; only the upper 3 x 3
    // entries of r are set here.
    const vec3 rows[3] = {vok::RotateAxis({1, 0, 0}, w, a), vok::RotateAxis({0, 1, 0}, w, a),
                          vok::RotateAxis({0, 0, 1}, w, a)};
    for (int i = 0; i < 3; ++i) {
        r.m[i * 4 + 0] = rows[i].x;
        r.m[i * 4 + 1] = rows[i].y;
        r.m[i * 4 + 2] = rows[i].z;
    }
    return r;
}

void AddTranslation(mat4& m, const vec3& d) { m.SetTranslation(m.Translation() + d); }

}  // namespace

cBreakPhysics::sPiece& cBreakPhysics::State(int piece) {
    // A negative index uses piece 0's record. An index past the end grows the vector, so a piece
    // never passed to Init gets a default record whose spin angle is 0.
    if (piece < 0) piece = 0;
    if (static_cast<int>(m_States.size()) <= piece) m_States.resize(static_cast<size_t>(piece) + 1);
    return m_States[static_cast<size_t>(piece)];
}

const cBreakPhysics::sPiece& cBreakPhysics::GetState(int piece) { return State(piece); }

void cBreakPhysics::Init(int piece, mat4&) { State(piece); }

// Each 1/30 s step leaves 29/30 of the size.
void cBreakPhysics::Advance(float dt, int, mat4& m) {
    const float k = 29 * dt;
    m = mat4::Scale({k, k, k}) * m;
}

void cBreakPhysics::Spin(int piece, mat4& m) {
    const sPiece& s = State(piece);
    m = TurnAbout(s.spinAxis, s.spinAngle) * m;
}

void cRadialPhysics::Init(int piece, mat4& m) {
    sPiece& s = State(piece);
    vec3 d = Normalize(m_Origin - m.Translation());
    // All three draws are taken before use and applied to z, y, x; keeping this order keeps the
    // pieces a given generator state produces.
    const float r1 = Draw(), r2 = Draw(), r3 = Draw();
    d = Normalize(d + vec3(r3 - 0.5f, r2 - 0.5f, r1 - 0.5f));
    s.velocity = d * (40 + 40 * Draw());
    s.spinAxis = SpinAxis(d);
    s.spinAngle = 0.05f + 0.05f * Draw();
}

void cRadialPhysics::Advance(float dt, int piece, mat4& m) {
    Spin(piece, m);
    sPiece& s = State(piece);
    AddTranslation(m, s.velocity * dt);
    // Dividing by 40 * dt slows the piece: at dt = 1/30 the divisor is 4/3, so three quarters of
    // the velocity is kept.
    s.velocity = s.velocity / (40 * dt);
    cBreakPhysics::Advance(dt, piece, m);
}

void cFountainPhysics::Init(int piece, mat4&) {
    sPiece& s = State(piece);
    const float r1 = Draw(), r2 = Draw(), r3 = Draw();
    s.velocity = {16 * r3 - 8, 16 * r2 - 8, 20 * r1 + 30};
    s.spinAxis = SpinAxis(Normalize(s.velocity));
    s.spinAngle = 0.1f + 0.2f * Draw();
}

void cFountainPhysics::Advance(float dt, int piece, mat4& m) {
    Spin(piece, m);
    sPiece& s = State(piece);
    AddTranslation(m, s.velocity * dt);
    s.velocity.z -= 70 * dt;
    cBreakPhysics::Advance(dt, piece, m);
}

void cCollapsPhysics::Init(int piece, mat4& m) {
    sPiece& s = State(piece);
    vec3 d = Normalize(m_Origin - m.Translation());
    const float r1 = Draw(), r2 = Draw(), r3 = Draw();
    d = Normalize(d + vec3(0.6f * r3 - 0.3f, 0.6f * r2 - 0.3f, 0.6f * r1 - 0.3f));
    s.velocity = d * (10 + 10 * Draw());
    s.spinAxis = SpinAxis(d);
    s.spinAngle = 0.1f + 0.2f * Draw();
}

void cCollapsPhysics::Advance(float dt, int piece, mat4& m) {
    sPiece& s = State(piece);
    // Once GetRemaining() is under 0.4, each step adds 75 * dt toward the origin. Unlike the other
    // motions, this one moves before it turns.
    if (GetRemaining() < 0.4f) s.velocity += Normalize(m_Origin - m.Translation()) * (75 * dt);
    AddTranslation(m, s.velocity * dt);
    Spin(piece, m);
    cBreakPhysics::Advance(dt, piece, m);
}

std::unique_ptr<cBreakPhysics> MakeBreakPhysics(eBreakMotion kind) {
    // RandomBits() % 3 gives 0, 1 or 2, which are Radial, Fountain and Collapse; Fountain is
    // reached through the default branch.
    if (kind == eBreakMotion::Random) kind = static_cast<eBreakMotion>(RandomBits() % 3);
    switch (kind) {
        case eBreakMotion::Radial:
            return std::make_unique<cRadialPhysics>();
        case eBreakMotion::Collapse:
            return std::make_unique<cCollapsPhysics>();
        default:
            return std::make_unique<cFountainPhysics>();
    }
}
