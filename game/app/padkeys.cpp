/*
 * Rewrites pad events as keyboard events: buttons become Enter, Space or Escape, and the d-pad and
 * left stick become the four arrow keys. Translate copies each event into a new list and swaps it
 * in, so the event order is kept. SetDirection tracks which sources hold each direction and emits
 * a key only when the first source presses or the last one releases.
 */
#include "game/app/padkeys.h"

#include "engine/input/devices.h"
#include "engine/input/input.h"

namespace {

// The keys (the game's scan codes).
constexpr int kEnter = 0x1C, kEscape = 0x01, kSpace = 0x39;
constexpr int kArrows[] = {0xC8, 0xD0, 0xCB, 0xCD};  // up, down, left, right
// Pad buttons as the input reports a standard pad.
constexpr int kButtonA = 0, kButtonB = 1, kButtonStart = 7;
constexpr int kFromPov = 1, kFromStick = 2;
// Stick travel (of the full range) that presses and that releases.
constexpr float kPress = 0.5f, kRelease = 0.33f;

float StickValue(int code) {
    // Code 0 gives -1, a code equal to centre gives 0, and twice centre gives 1.
    const float centre = (vok::cJoystick::kAxisMax - vok::cJoystick::kAxisMin) / 2.f;
    return (static_cast<float>(code) - centre) / centre;
}

}  // namespace

void cPadKeys::SetDirection(int source, int direction, bool on, vok::cInputEvents* out) {
    const int before = m_Held[static_cast<size_t>(direction)];
    const int after = on ? (before | source) : (before & ~source);
    m_Held[static_cast<size_t>(direction)] = after;
    // Worked case: the d-pad holds up (1) and the stick adds itself (3), so no second key down
    // goes out. The d-pad lets go (2): no key up. The stick lets go (0): key up.
    if ((before != 0) != (after != 0))
        out->push_back({after ? vok::e_InputKeyDown : vok::e_InputKeyUp, kArrows[direction]});
}

void cPadKeys::Translate(vok::cInputEvents* events, bool playing) {
    if (!events) return;
    vok::cInputEvents out;
    out.reserve(events->size());
    for (const vok::sInputEvent& e : *events) {
        switch (e.kind) {
            case vok::e_JoyButtonDown:
            case vok::e_JoyButtonUp: {
                const bool down = e.kind == vok::e_JoyButtonDown;
                int key = 0;
                if (e.code == kButtonA) {
                    // The release goes out as the key the press was.
                    if (down) m_AButtonKey = playing ? kSpace : kEnter;
                    key = m_AButtonKey;
                } else if (e.code == kButtonB || e.code == kButtonStart) {
                    key = kEscape;
                }
                // A key of 0 (an A release with no press before it, or any other button) keeps the
                // pad event as it is.
                if (key)
                    out.push_back({down ? vok::e_InputKeyDown : vok::e_InputKeyUp, key});
                else
                    out.push_back(e);
                break;
            }
            case vok::e_JoyPov: {
                // Hundredths of a degree clockwise from north; -1 centred.
                const int pov = e.code;
                // Boundaries belong to both neighbours: 4500 is up and right, 9000 is right alone,
                // and -1 releases all four.
                const bool centred = pov < 0 || pov >= 36000;
                const bool up = !centred && (pov >= 31500 || pov <= 4500);
                const bool right = !centred && pov >= 4500 && pov <= 13500;
                const bool down = !centred && pov >= 13500 && pov <= 22500;
                const bool left = !centred && pov >= 22500 && pov <= 31500;
                SetDirection(kFromPov, e_Up, up, &out);
                SetDirection(kFromPov, e_Down, down, &out);
                SetDirection(kFromPov, e_Left, left, &out);
                SetDirection(kFromPov, e_Right, right, &out);
                break;
            }
            case vok::e_JoyAxisX:
            case vok::e_JoyAxisY: {
                const float v = StickValue(e.code);
                const bool x = e.kind == vok::e_JoyAxisX;
                const int lower = x ? e_Left : e_Up, upper = x ? e_Right : e_Down;
                for (const int d : {lower, upper}) {
                    const float along = d == lower ? -v : v;
                    const bool held = (m_Held[static_cast<size_t>(d)] & kFromStick) != 0;
                    // A direction presses above 0.5 and releases only below 0.33, so values in
                    // between leave it as it is. For example, an X value of -0.4 keeps left held
                    // if it was held.
                    if (!held && along > kPress) SetDirection(kFromStick, d, true, &out);
                    if (held && along < kRelease) SetDirection(kFromStick, d, false, &out);
                }
                break;
            }
            default:
                out.push_back(e);
                break;
        }
    }
    events->swap(out);
}
