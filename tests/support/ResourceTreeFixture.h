#pragma once
// A game world whose resource tree is a fresh temporary folder that each test fills with the records
// it needs, so a test shows its data next to what it checks. The tree goes with the fixture.

#include "Game.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace testing_support
{

class ResourceTreeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static std::atomic<int> counter = 0;
        // Test cases may run as separate processes side by side: the process id keeps their trees apart.
        root = std::filesystem::temp_directory_path() /
               ("roadsquad-resources-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        engine::World::Reset();
        engine::Assets::SetRoot(root.string());
        game::Game::RegisterContent();
    }
    void TearDown() override
    {
        engine::World::Reset();
        std::filesystem::remove_all(root);
    }

    // Writes `json` as the asset at `resourcePath` ("Level Settings/Location 1/Level 1").
    void Write(const std::string& resourcePath, const std::string& json) const
    {
        std::filesystem::path file = root / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << json;
    }

    std::filesystem::path root;
};

} // namespace testing_support
