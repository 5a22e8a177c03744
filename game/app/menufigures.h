// The figures that cross the menu hall now and then: upright quads with one
// cell of the picture "effect_bosses" (2 x 2 figures), each dragging a thin
// smoke trail. A figure flies in a straight line from its start to its end
// and is gone when it arrives; it faces the camera (its quad stands in the
// x-z plane) and is mirrored when it travels towards -x, so it always looks
// ahead.
//
// Ownership. The batch owns its quads and its menu particle system; each
// figure holds the handle of its trail emitter, released when the figure
// arrives or the batch is cleared (or destroyed).
//
//   cMenuFigures figures;
//   figures.AddFigure(kind, size, {100, 25, 0}, {-100, 22, 5}, 0.03f);
//   each 30 Hz tick: figures.Step();  each frame: figures.Update(dt);
//   in the 3D pass: figures.Draw();
#pragma once

#include <vector>

#include "engine/base/vmath.h"
#include "game/effects/particles.h"
#include "game/effects/spritebatch.h"

class cMenuFigures : public cSpriteBatch {
public:
    static constexpr int kCapacity = 30;

    cMenuFigures();
    ~cMenuFigures() override;

    // Launches a figure of picture cell `kind` (0..3) with half-size `size`;
    // `speed` is the share of the crossing flown per second. Returns its slot.
    int AddFigure(int kind, float size, const vec3& start, const vec3& end, float speed);
    // One 30 Hz step of every figure; arrived ones are freed.
    void Step();
    // The trails' particles, every frame.
    void Update(float dt) { m_Trails.Update(dt); }
    // The quads (alpha-tested and blended, tinted) and the trails.
    void Draw();
    // Frees every figure and its trail.
    void Clear();

    float GetProgress(int slot) const { return m_Figures[static_cast<size_t>(slot)].path.progress; }
    const cParticleSystem& GetTrails() const { return m_Trails; }

private:
    struct sFigure {
        sCrossing path;
        sEmitterHandle trail;
    };
    void Place(int slot);
    void Free(int slot);

    std::vector<sFigure> m_Figures;
    cParticleSystem m_Trails{eParticleSet::Menu};
};
