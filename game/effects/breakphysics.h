// How broken pieces fly: three motions on a common base that shrinks every
// piece to 29/30 of its size per 1/30 s. Radial pieces burst away from the
// origin and slow down, fountain pieces leap up and fall back, collapsing
// pieces drift out and are pulled back to the origin at the end. Every
// random choice draws from the game's one generator.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/break.h"

class cBreakPhysics : public vok::cBreak::cPhysics {
public:
    struct sPiece {
        vec3 velocity;
        vec3 spinAxis;
        float spinAngle = 0;
    };

    void Init(int piece, mat4& m) override;
    void Advance(float dt, int piece, mat4& m) override;

    void SetOrigin(const vec3& origin) { m_Origin = origin; }
    const vec3& GetOrigin() const { return m_Origin; }
    const sPiece& GetState(int piece);

protected:
    sPiece& State(int piece);
    // Turns the piece about its spin axis by its spin angle.
    void Spin(int piece, mat4& m);

    vec3 m_Origin;
    std::vector<sPiece> m_States;
};

class cRadialPhysics : public cBreakPhysics {
public:
    void Init(int piece, mat4& m) override;
    void Advance(float dt, int piece, mat4& m) override;
};

class cFountainPhysics : public cBreakPhysics {
public:
    void Init(int piece, mat4& m) override;
    void Advance(float dt, int piece, mat4& m) override;
};

class cCollapsPhysics : public cBreakPhysics {
public:
    void Init(int piece, mat4& m) override;
    void Advance(float dt, int piece, mat4& m) override;
};

// The three motions; Random draws one of them from the game's generator.
enum class eBreakMotion : int { Random = -1, Radial = 0, Fountain = 1, Collapse = 2 };

// The motion of a kind (fountain for a number that names none).
std::unique_ptr<cBreakPhysics> MakeBreakPhysics(eBreakMotion kind);
