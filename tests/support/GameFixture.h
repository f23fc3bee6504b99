#pragma once
// A clean world with the game's content registered and the real resource tree, saving into memory.

#include "Game.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace testing_support
{

class GameFixture : public ::testing::Test
{
protected:
    void SetUp() override { NewWorld(); }
    void TearDown() override { engine::World::Reset(); }

    // A fresh world on the real resource tree with the game's content registered (also what a test
    // that relaunches the game starts again from).
    static void NewWorld()
    {
        engine::World::Reset();
        engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
        game::Game::RegisterContent();
    }

    static void RunFrames(int frames, float step = 1.0f / 60.0f)
    {
        for (int i = 0; i < frames; ++i)
        {
            engine::World::Frame(step);
        }
    }
};

} // namespace testing_support
