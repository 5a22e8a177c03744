/*
 * Moves a sparse list of piece matrices with a replaceable motion model, for a countdown that the
 * model itself holds. Start hands each present piece to Init, Update steps each piece and counts
 * down, and once time runs out the pieces are dropped.
 */
#include "engine/physics/break.h"

namespace vok {

void cBreak::SetPiece(int i, const mat4& m) {
    if (i < 0) return;
    if (static_cast<int>(m_Pieces.size()) <= i) m_Pieces.resize(static_cast<size_t>(i) + 1);
    m_Pieces[static_cast<size_t>(i)] = m;
}

void cBreak::Start(float duration) {
    if (!m_Physics) return;
    m_Physics->SetRemaining(duration);
    for (size_t i = 0; i < m_Pieces.size(); ++i)
        if (m_Pieces[i]) m_Physics->Init(static_cast<int>(i), *m_Pieces[i]);
}

eBreakStep cBreak::Update(float dt) {
    if (!m_Physics || m_Physics->GetRemaining() == 0) return eBreakStep::Idle;
    for (size_t i = 0; i < m_Pieces.size(); ++i)
        if (m_Pieces[i]) m_Physics->Advance(dt, static_cast<int>(i), *m_Pieces[i]);
    // With 0.05 s left and dt 1/30, left is about 0.017 and the step is Running. The next step
    // goes below zero, so the time is pinned to 0 and later calls return Idle.
    const float left = m_Physics->GetRemaining() - dt;
    if (left > 0) {
        m_Physics->SetRemaining(left);
        return eBreakStep::Running;
    }
    m_Physics->SetRemaining(0);
    m_Pieces.clear();
    return eBreakStep::Done;
}

bool cBreak::IsPieceActive(int i) const {
    const bool running = m_Physics && m_Physics->GetRemaining() != 0;
    if (i == -1) return running;
    // Checking the bounds first keeps out-of-range indices from reaching the vector, and gaps
    // (empty optionals) count as inactive.
    return running && i >= 0 && i < static_cast<int>(m_Pieces.size()) && m_Pieces[static_cast<size_t>(i)];
}

mat4 cBreak::GetPiece(int i) const { return IsPieceActive(i) ? *m_Pieces[static_cast<size_t>(i)] : mat4(); }

}  // namespace vok
