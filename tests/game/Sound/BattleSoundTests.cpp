// A whole battle with a sound device open (OpenAL's silent null output): the menu and battle music,
// the weapons' shots and the jingle of the end are heard, every sound has a recipe, and the battle
// plays exactly as it does without sound.

#include "Simulation/BattleSimulation.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

const bool nullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

bool Heard(const std::string& clip)
{
    const std::vector<std::string>& heard = engine::AudioDevice::ClipsHeard();
    return std::find(heard.begin(), heard.end(), clip) != heard.end();
}

TEST(BattleSound, ABattleIsHeardAndPlaysTheSameAsWithoutSound)
{
    ASSERT_TRUE(nullDriver);
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    game::Game::RegisterContent();
    game::BattleRequest request;
    request.level = game::BattleSimulation::LevelPath(1);
    request.maxTime = 120.0f;
    game::BattleResult silent = game::BattleSimulation::Run(request);

    if (!engine::AudioDevice::Open())
    {
        GTEST_SKIP() << "OpenAL has no output here, not even its null driver";
    }
    engine::Log::Capture capture;
    game::BattleResult heard = game::BattleSimulation::Run(request);
    EXPECT_GT(engine::AudioDevice::SoundsStarted(), 20);
    EXPECT_TRUE(Heard("Menu Soundtrack"));
    EXPECT_TRUE(Heard("Gameplay Soundtrack"));
    EXPECT_TRUE(Heard("Rifle Shot"));
    ASSERT_NE(heard.outcome, game::BattleOutcome::Timeout) << "the first level ends well within two minutes";
    EXPECT_TRUE(Heard(heard.outcome == game::BattleOutcome::Won ? "Win" : "Lose"))
        << "the end has its jingle";
    EXPECT_FALSE(capture.Contains("recipe"));
    EXPECT_EQ(engine::AudioDevice::VoicesInUse(), 0) << "the battle's world is gone, and its sounds with it";
    engine::AudioDevice::Close();

    EXPECT_EQ(heard.outcome, silent.outcome);
    EXPECT_EQ(heard.kills, silent.kills);
    EXPECT_EQ(heard.zombiesSpawned, silent.zombiesSpawned);
    EXPECT_EQ(heard.duration, silent.duration);
}

} // namespace
