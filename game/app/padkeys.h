// The game pad as keys: the pad's events become the key presses the menus
// and the level already understand, so a pad drives every screen and the
// bat without any of them knowing about pads.
//
// - A: Enter in the menus (it presses the control with the key focus, or
//   the screen's own Enter), Space while a level is played (launch, fire);
// - B and Start: Escape (back, pause);
// - the d-pad and the left stick: the arrow keys (they move the key focus
//   in the menus and steer the bat in a level). A stick direction is held
//   beyond half its travel and let go below a third, so a resting stick
//   never jitters.
//
// Other pad events are kept as they are; keyboard and mouse events pass
// through untouched.
#pragma once

#include <array>

#include "engine/base/inputevent.h"

class cPadKeys {
public:
    // Rewrites the pad events of `events` in place; `playing` tells whether
    // a level is being played (A fires instead of pressing Enter).
    void Translate(vok::cInputEvents* events, bool playing);

private:
    enum eDirection { e_Up, e_Down, e_Left, e_Right, e_DirectionCount };
    void SetDirection(int source, int direction, bool on, vok::cInputEvents* out);

    // Which source holds each direction: bit 0 the d-pad, bit 1 the stick.
    std::array<int, e_DirectionCount> m_Held{};
    int m_AButtonKey = 0;  // the key the A button went down as
};
