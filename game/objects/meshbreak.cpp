/*
 * Breaks a registered mesh into pieces, one per surface, each starting at that surface's first
 * frame. The pieces get random break motion from the level and run for kFlightTime. The object is
 * Live from construction, so Tick only watches for the break to finish or its pieces to stop.
 * Ending it makes OnStateChange report it to the level and queue its removal.
 */
#include "game/objects/meshbreak.h"

#include "engine/base/tick.h"
#include "engine/render/mesh.h"
#include "game/effects/breakphysics.h"
#include "game/objects/world.h"

namespace {
using vok::kTickTime;
}

cMeshBreak::cMeshBreak(const vec3& tint, cWorld* level, const std::string& mesh, const std::string& material)
    : cObject(level), m_Mesh(mesh), m_Material(material), m_Tint(tint) {
    if (const vok::cMesh* m = vok::FindRegisteredMesh(mesh))
        for (size_t i = 0; i < m->m_Surfaces.size(); ++i)
            m_Break.SetPiece(static_cast<int>(i), m->m_Surfaces[i].m_Frames.front());
    if (level) m_Break.SetPhysics(level->CreateBreakPhysics(eBreakMotion::Random));
    m_Break.Start(kFlightTime);
    SetState(eObjectState::Live);
}

void cMeshBreak::Tick() {
    cObject::Tick();
    if (m_Break.Update(kTickTime) == vok::eBreakStep::Done || !m_Break.IsPieceActive(-1))
        SetState(eObjectState::Ended);
}

bool cMeshBreak::OnStateChange(int, int newState) {
    const auto to = static_cast<eObjectState>(newState);
    if (to == eObjectState::Ended && m_Owner) {
        m_Owner->OnObjectDestroyed(this);
        Remove();
    }
    return true;
}
