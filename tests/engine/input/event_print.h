// Readable events in test failures.
#pragma once

#include <ostream>

#include "engine/input/input.h"

namespace vok {
inline void PrintTo(const sInputEvent& e, std::ostream* os) { *os << "{" << e.kind << ", " << e.code << "}"; }
}  // namespace vok
