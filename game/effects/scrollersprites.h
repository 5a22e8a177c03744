// The machines that cross a scroller stage's sky now and then: cells of the
// picture "effect_robots" (4 x 2 of them) flying far behind the field, each
// turned along its straight path and gone when it arrives. Every 5 to 7 s a
// new one sets off from beyond one side of the field towards the other.
//
// Model. They are scenery: the drawing side steps them at 30 Hz and takes
// their choices from its own generator, so a stage plays the same, ball for
// ball, with or without them.
//
// Ownership. The batch owns its quads; the level's effects own the batch
// and clear it when the stage ends.
//
//   cScrollerSprites sprites;
//   each 30 Hz tick of a running stage: sprites.Tick(fieldMin, fieldMax);
//   in the 3D pass, before the field: sprites.Draw();
#pragma once

#include <vector>

#include "engine/base/vmath.h"
#include "game/effects/particles.h"
#include "game/effects/spritebatch.h"

class cScrollerSprites : public cSpriteBatch {
public:
    static constexpr int kCapacity = 30;
    // How far behind the field they fly.
    static constexpr float kDepth = -30;

    cScrollerSprites();

    // Launches a sprite of picture cell `cell` (0..7) with half-size `size`;
    // `speed` is the share of the crossing flown per second. Returns its slot.
    int AddSprite(int cell, float size, const vec3& start, const vec3& end, float speed);
    // One 30 Hz step: the launch countdown over the field box, then every
    // sprite moves on; arrived ones are freed.
    void Tick(const vec3& fieldMin, const vec3& fieldMax);
    // The quads, alpha-tested and blended, behind everything solid.
    void Draw();
    void Clear();

    float GetProgress(int slot) const { return m_Sprites[static_cast<size_t>(slot)].progress; }

private:
    void Place(int slot);
    float Uniform(float lo, float hi) { return lo + (hi - lo) * m_Random.Next(); }

    std::vector<sCrossing> m_Sprites;
    cParticleRandom m_Random;  // visual only
    float m_Countdown = 0;
};
