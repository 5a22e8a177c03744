// One input event as the input devices report it and widgets receive it.
#pragma once

#include <cstdint>
#include <vector>

namespace vok {

enum eInputKind {
    e_InputKeyDown = 1,     // code: keyboard scan code
    e_InputKeyUp = 2,       // code: keyboard scan code
    e_InputButtonDown = 3,  // code: the button (eMouseButton)
    e_InputButtonUp = 4,    // code: the button (eMouseButton)
    e_InputMouseMove = 5,   // code: x movement in the low 16 bits, y in the high 16 bits, both signed
    e_InputMouseWheel = 6,  // code: wheel delta
};

// The mouse buttons as button events carry them in their code.
enum class eMouseButton : int { Left = 0, Right = 1, Middle = 2 };
constexpr int kMouseButtons = 3;
inline int ButtonCode(eMouseButton button) { return static_cast<int>(button); }

struct sInputEvent {
    int kind = 0;
    int code = 0;
};

inline bool operator==(const sInputEvent& a, const sInputEvent& b) { return a.kind == b.kind && a.code == b.code; }
inline bool operator!=(const sInputEvent& a, const sInputEvent& b) { return !(a == b); }

using cInputEvents = std::vector<sInputEvent>;

// Packs one mouse movement the way e_InputMouseMove carries it.
inline int PackMouseMove(int dx, int dy) {
    return static_cast<int>((static_cast<uint32_t>(dx) & 0xFFFFu) |
                            ((static_cast<uint32_t>(dy) & 0xFFFFu) << 16));
}
inline int MouseMoveX(int code) { return static_cast<int16_t>(static_cast<uint32_t>(code) & 0xFFFFu); }
inline int MouseMoveY(int code) { return static_cast<int16_t>(static_cast<uint32_t>(code) >> 16); }

}  // namespace vok
