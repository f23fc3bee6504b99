#pragma once
// A clean, empty world for engine tests: reset before and after each test, so objects, routines,
// scenes, clocks and world services never leak from one test into the next.

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace testing_support
{

// The fixed step of headless runs.
inline constexpr float FrameStep = 1.0f / 60.0f;

class WorldFixture : public ::testing::Test
{
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }

    static void RunFrames(int frames, float step = FrameStep)
    {
        for (int i = 0; i < frames; ++i)
        {
            engine::World::Frame(step);
        }
    }
};

} // namespace testing_support
