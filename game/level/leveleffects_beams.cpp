// The beams of a running level (the rest of the effects are
// leveleffects.cpp): every frame the four beam batches are emptied and
// placed again from what the level holds now, so a beam never outlives the
// ball, bolt or reflector it belongs to. Only the clock that scrolls the
// pictures and picks the lightning's frame runs on.
#include <cmath>

#include "game/level/level.h"
#include "game/level/leveleffects.h"
#include "game/objects/ball.h"
#include "game/objects/bat.h"
#include "game/objects/bonus.h"
#include "game/objects/bonus_reflector.h"

namespace {

// The pictures move once a tick: the aiming line's pattern runs out from
// the ball, the pull beam's runs the other way, quicker.
constexpr float kTicksPerSecond = 30;
constexpr float kPointerScroll = -0.03f, kPullScroll = 0.1f;
// How often each picture repeats along its beam.
constexpr float kPointerRepeats = 2, kPullRepeats = 1, kReflectorRepeats = 11;
// The lightning flickers through a strip of 16 pictures, 30 a second; all
// bolts show the same one.
constexpr int kLightningFrames = 16;

float Wrapped(float u) { return u - std::floor(u); }

bool IsFalling(const cLevel& level, const cBall& ball) {
    const float y = ball.GetPosition().y, bottom = level.GetBottom();
    return ball.GetState() == static_cast<int>(eBallState::Flying) && ball.GetDirection().y < 0 &&
           y > bottom && y < bottom + level.GetBalance().fDistBatAttraction;
}

}  // namespace

void cLevelEffects::PlaceBeams(cLevel& level, float dt) {
    for (cBeamBatch& b : m_Beams) b.ClearSlots();
    m_BeamClock += dt;
    const float ticks = m_BeamClock * kTicksPerSecond;
    cBat* bat = level.GetBat();

    // The aiming line of every held ball, up to the wall it points at.
    cBeamBatch& pointers = Beams(eBeams::Pointer);
    if (bat) {
        for (const cObject::tHandle h : bat->GetHeldBalls()) {
            const cObject* o = level.GetObject(h);
            if (!o || o->GetType() != e_TypeBall) continue;
            const vec3 from = o->GetPosition(), d = static_cast<const cBall*>(o)->GetDirection();
            float distance = 0;
            if (!level.RayToWall(&distance, from, d)) continue;
            pointers.PlaceBeam(pointers.AddBeam(kPointerRepeats), from, std::atan2(d.y, d.x), distance);
        }
    }
    pointers.Scroll(Wrapped(ticks * kPointerScroll));

    // The pull beam from every falling ball that the attraction bends.
    cBeamBatch& pulls = Beams(eBeams::Pull);
    if (bat && level.IsBonusRunning(e_BonusBatAttraction)) {
        for (cObject* o : level.Objects(e_TypeBall)) {
            if (!IsFalling(level, *static_cast<const cBall*>(o))) continue;
            pulls.SetBeam(pulls.AddBeam(kPullRepeats), bat->GetPosition(), o->GetPosition());
        }
    }
    pulls.Scroll(Wrapped(ticks * kPullScroll));

    // A bolt along every lightning link that carries one.
    cBeamBatch& bolts = Beams(eBeams::Lightning);
    const sCell frame = CellOf(kLightningFrames, 1, static_cast<int>(ticks) % kLightningFrames);
    for (const cLevel::sLightningLink& link : level.GetLightningLinks()) {
        if (link.beam < 0) continue;
        const cObject* from = level.GetObject(link.from);
        const cObject* to = level.GetObject(link.to);
        if (!from || !to) continue;
        const int slot = bolts.TakeSlot();
        bolts.SetCell(slot, frame);
        bolts.SetBeam(slot, to->GetPosition(), from->GetPosition());
    }

    // The reflector's ray between its ends.
    cBeamBatch& rays = Beams(eBeams::Reflector);
    for (cObject* o : level.Objects(e_TypeReflector)) {
        if (o->GetState() < 0 || o->GetBoundCount() == 0) continue;
        const auto* r = static_cast<const cReflector*>(o);
        rays.SetBeam(rays.AddBeam(kReflectorRepeats), r->GetB(), r->GetA());
    }
}
