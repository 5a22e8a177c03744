// The piece animator: a list of piece matrices that a motion model moves for
// a fixed time, after which the pieces are dropped. Robots keep one for the
// parts they lose; a mesh break uses one for the surfaces of its mesh.
//
//   vok::cBreak pieces;
//   pieces.SetPiece(0, partMatrix);
//   pieces.SetPhysics(level->CreateBreakPhysics(eBreakMotion::Random));
//   pieces.Start(1.0f);
//   while (pieces.Update(1.f / 30) == vok::eBreakStep::Running) Draw(pieces.GetPiece(0));
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/vmath.h"

namespace vok {

enum class eBreakStep : int { Idle = 0, Running = 1, Done = 2 };

class cBreak {
public:
    // How the pieces move. The owner of the animator sets the time left.
    class cPhysics {
    public:
        virtual ~cPhysics() = default;
        // A piece starts moving (its matrix may be changed).
        virtual void Init(int piece, mat4& m) = 0;
        // One step of dt seconds for a piece.
        virtual void Advance(float dt, int piece, mat4& m) = 0;
        float GetRemaining() const { return m_Remaining; }
        void SetRemaining(float t) { m_Remaining = t; }

    private:
        float m_Remaining = 0;
    };

    // Replaces the motion model.
    void SetPhysics(std::unique_ptr<cPhysics> physics) { m_Physics = std::move(physics); }
    cPhysics* GetPhysics() const { return m_Physics.get(); }
    // Piece i := m (the list grows as needed; gaps stay empty).
    void SetPiece(int i, const mat4& m);
    // Runs the motion for `duration` seconds from the pieces as they are
    // (nothing without a motion).
    void Start(float duration);
    // Idle: no motion, or not running; Running; Done: the time ran out on
    // this step, and the pieces are gone.
    eBreakStep Update(float dt);
    // Piece i while it is active, else the identity.
    mat4 GetPiece(int i) const;
    // i = -1: the motion runs; otherwise it runs and piece i exists.
    bool IsPieceActive(int i) const;
    void ClearPieces() { m_Pieces.clear(); }
    int GetPieceCount() const { return static_cast<int>(m_Pieces.size()); }

private:
    std::vector<std::optional<mat4>> m_Pieces;
    std::unique_ptr<cPhysics> m_Physics;
};

}  // namespace vok
