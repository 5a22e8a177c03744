// A mesh that falls apart: every surface of the mesh flies off as a piece
// for one second, shrinking, drawn in a material and tint, and then the
// object ends itself. Destroyed bricks leave one behind (the debris mesh in
// the brick's skin and colour).
#pragma once

#include <string>

#include "engine/physics/break.h"
#include "game/objects/object.h"

class cMeshBreak : public cObject {
public:
    static constexpr float kFlightTime = 1.0f;

    // The pieces start at the first frame placement of each surface of the
    // mesh named `mesh` (none without a mesh manager or such a mesh).
    cMeshBreak(const vec3& tint, cWorld* level, const std::string& mesh, const std::string& material);

    uint32_t GetType() const override { return e_TypeMeshBreak; }
    void Tick() override;
    bool OnStateChange(int oldState, int newState) override;

    const std::string& GetMeshName() const { return m_Mesh; }
    const std::string& GetMaterialName() const { return m_Material; }
    const vec3& GetTint() const { return m_Tint; }
    const vok::cBreak& GetPieces() const { return m_Break; }

private:
    std::string m_Mesh, m_Material;
    vec3 m_Tint;
    vok::cBreak m_Break;
};
