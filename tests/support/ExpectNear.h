#pragma once
// ExpectNear: every component of a vector within a tolerance of the expected one, as EXPECT_NEAR is
// for one float. A failure is reported at the caller's line, with both vectors whole and the offset.

#include "engine/core/Math.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iomanip>
#include <sstream>

namespace testing_support
{

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f,
                       const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    const engine::Vector3 off = actual - expected;
    // Asked this way round so that a NaN anywhere fails.
    if (std::fabs(off.x) <= tolerance && std::fabs(off.y) <= tolerance && std::fabs(off.z) <= tolerance)
    {
        return;
    }
    // Nine digits tell apart floats closer than a tight tolerance; the tolerance reads as written.
    std::ostringstream message;
    auto print = [&message](engine::Vector3 v)
    {
        message << std::setprecision(9) << "(" << v.x << ", " << v.y << ", " << v.z << ")"
                << std::setprecision(6);
    };
    print(actual);
    message << " is not within " << tolerance << " of ";
    print(expected);
    message << ": off by ";
    print(off);
    ADD_FAILURE_AT(file, line) << message.str();
}

} // namespace testing_support
