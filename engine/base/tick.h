// The fixed step of the simulation: every widget's Tick, the GUI's tick and
// the level's rules advance by this much game time, 30 times a second,
// whatever the frame rate. Replays and the headless simulation depend on it.
#pragma once

namespace vok {

constexpr float kTickTime = 1.f / 30.f;  // seconds

}  // namespace vok
