// The particles of a running level: the smoke trails of shells, bombs and
// cannon balls, the fire and smoke of meteors, the glowing tail of every
// ball, the flash of every explosion (and of an explosive brick as it
// breaks), the sparks of a brick or robot that takes a hit and of a robot
// that breaks down, the smoke behind every flying piece of a
// broken mesh, the blasts of the bricks a won scroller stage demolishes,
// the exhaust of a bat that flies away after a won level and
// the smoke and fire of one that crashes, the trails of a boss's lasers as
// they take aim, the smoke of a boss tumbling away, the sparks of a broken gate and
// the shine of a bonus brick's prize and of the reflector's ends, the
// machines crossing a scroller stage's sky; and the
// beams: the aiming line of every held ball, the pull beam of a ball that
// the bat draws in, the lightning bolts between bricks and the reflector's
// ray.
//
// Model. The effects follow the level's objects from the outside: every
// frame they walk the object list, give an object of a kind with a trail its
// emitters the first time they see it, move the emitters with it, and
// release them once the object is gone. Explosions and hits start one-shot
// bursts. The beams are placed anew every frame from what the level shows
// (held balls, the running attraction, the lightning links that carry a
// bolt, the reflectors); only their pictures' scroll and frame clocks are
// kept. Nothing here changes an object or draws from the game's generator,
// so the simulation steps the same with or without a screen.
//
// Ownership. The effects own their particle system and every emitter handle
// they hand out, keyed by the object's handle (handles carry a generation,
// so a handle reused for a new object is a new key).
//
//   cLevelEffects fx;
//   each frame: fx.Update(level, dt);
//   after the alpha pass: fx.Render();  then the beams: fx.GetBeams(...)
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/effects/particles.h"
#include "game/effects/scrollersprites.h"
#include "game/effects/spritebatch.h"

class cLevel;
class cObject;
class cBat;
class cBoss;
namespace vok {
class cBreak;
}

// More live balls than this are a crowd: their tails and glows shrink and
// thin out, and the balls are drawn coarser, so that a ball factory or a
// multi-ball bonus gone wild does not bury the field under overdraw.
inline constexpr int kCrowdedBalls = 16;
// The scale of the balls' tails (size and rate) and glows (size) for a
// number of live balls: 1 up to kCrowdedBalls, then the square root of
// kCrowdedBalls over the count, never below kMinCrowdScale.
inline constexpr float kMinCrowdScale = 0.5f;
float CrowdScale(int balls);

// The beam batches, in drawing order.
enum class eBeams { Lightning, Pull, Pointer, Reflector };
constexpr int kBeamKinds = 4;

class cLevelEffects {
public:
    // A boss's laser parts (cBoss::e_BossLaser on).
    static constexpr int kLaserParts = 3;
    // Sparks of a broken gate's burst.
    static constexpr int kGateSparks = 15;
    cLevelEffects();
    void Update(cLevel& level, float dt);
    void Render() { m_System.Render(); }
    // Every emitter and particle goes (a level that ends or restarts).
    void Clear();

    cParticleSystem& GetParticles() { return m_System; }
    const cBeamBatch& GetBeams(eBeams kind) const { return m_Beams[static_cast<size_t>(kind)]; }
    // The machines crossing a scroller stage's sky, drawn before the field.
    cScrollerSprites& GetSky() { return m_Sky; }
    // The balls the last Update saw (live or not, held or flying).
    int GetBallCount() const { return m_Balls; }
    // Objects that currently have emitters or are remembered (tests).
    int CountFollowed() const { return static_cast<int>(m_Followed.size()); }

private:
    struct sFollow {
        sEmitterHandle first, second;
        std::vector<sEmitterHandle> pieces;              // broken meshes: one per flying piece
        std::array<sEmitterHandle, kLaserParts> lasers;  // bosses: a trail per laser part
        float damage = 0;                                // bricks and robots: the damage last seen
        int state = 0;       // bricks, robots: the state last seen; bullets: the shots seen
        float clock = 0;     // crashing bats, broken gates: time to the next burst
        int prize = -1;      // bricks: the prize when first seen (-1: not yet)
        int parts = 0;       // bosses: the parts standing when last seen
        bool brick = false;  // a brick
        vec3 position;       // bricks: where last seen
        bool seen = false;
    };
    void Start(cObject& o, sFollow& f);
    void Follow(cObject& o, sFollow& f);
    void FollowPieces(const vok::cBreak& pieces, const mat4& world, sFollow& f);
    void FollowBat(const cBat& bat, sFollow& f);
    void FollowBrick(cObject& o, sFollow& f);
    // A boss's laser trails and its smoking death tumble.
    void FollowBoss(const cBoss& boss, sFollow& f);
    void Release(sFollow& f);
    // A brick demolished by a won scroller stage: a blast with sparks.
    void GoOff(const vec3& p);
    // Beams (leveleffects_beams.cpp).
    void PlaceBeams(cLevel& level, float dt);
    // The sky of a scroller stage.
    void StepSky(cLevel& level, float dt);
    cBeamBatch& Beams(eBeams kind) { return m_Beams[static_cast<size_t>(kind)]; }

    std::unordered_map<uint32_t, sFollow> m_Followed;
    cParticleSystem m_System;
    cParticleRandom m_Random;  // spark counts: visual only
    std::vector<cBeamBatch> m_Beams;
    cScrollerSprites m_Sky;
    float m_SkyClock = 0;   // time not yet stepped by the sky's 30 Hz ticks
    float m_Dt = 0;         // the step of the running Update
    bool m_Finale = false;  // a won scroller stage demolishing its bricks
    int m_Balls = 0;        // balls in the level at the running Update
    int m_Pieces = 0;       // smoking pieces of broken meshes, counted by the running Update
    float m_PieceRate = 0;  // each piece's smoke rate for the running Update
    float m_BeamClock = 0;  // the beams' scroll and frames
};
