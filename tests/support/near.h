// Comparing vectors within a tolerance, component by component, so that a
// failure names the component that is off.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/vmath.h"

namespace testsupport {

inline void ExpectNear(const vec3& a, const vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace testsupport
