// The particles of a running level: the smoke trails of shells and bombs,
// the fire and smoke of meteors, the glowing tail of every ball, the flash
// of every explosion, the sparks of a brick or robot that takes a hit and
// of a robot that breaks down, and the smoke behind every flying piece of a
// broken mesh.
//
// Model. The effects follow the level's objects from the outside: every
// frame they walk the object list, give an object of a kind with a trail its
// emitters the first time they see it, move the emitters with it, and
// release them once the object is gone. Explosions and hits start one-shot
// bursts. Nothing here changes an object or draws from the game's
// generator, so the simulation steps the same with or without a screen.
//
// Ownership. The effects own their particle system and every emitter handle
// they hand out, keyed by the object's handle (handles carry a generation,
// so a handle reused for a new object is a new key).
//
//   cLevelEffects fx;
//   each frame: fx.Update(level, dt);   after the alpha pass: fx.Render();
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/effects/particles.h"

class cLevel;
class cObject;
namespace vok {
class cBreak;
}

class cLevelEffects {
public:
    void Update(cLevel& level, float dt);
    void Render() { m_System.Render(); }
    // Every emitter and particle goes (a level that ends or restarts).
    void Clear();

    cParticleSystem& GetParticles() { return m_System; }
    // Objects that currently have emitters or are remembered (tests).
    int CountFollowed() const { return static_cast<int>(m_Followed.size()); }

private:
    struct sFollow {
        sEmitterHandle first, second;
        std::vector<sEmitterHandle> pieces;  // broken meshes: one per flying piece
        float damage = 0;                    // bricks and robots: the damage last seen
        int state = 0;                       // robots: the state last seen; bullets: the shots seen
        bool seen = false;
    };
    void Start(cObject& o, sFollow& f);
    void Follow(cObject& o, sFollow& f);
    void FollowPieces(const vok::cBreak& pieces, const mat4& world, sFollow& f);
    void Release(sFollow& f);

    std::unordered_map<uint32_t, sFollow> m_Followed;
    cParticleSystem m_System;
    cParticleRandom m_Random;  // spark counts: visual only
};
