// Readable events in test failures.
#pragma once

#include <ostream>

#include "engine/input/input.h"

namespace vok {
inline void PrintTo(const cInputEvent& e, std::ostream* os) { *os << "{" << e.m_Kind << ", " << e.m_Code << "}"; }
}  // namespace vok
