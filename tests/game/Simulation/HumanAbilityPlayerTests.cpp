// The human ability player: it presses a ready ability only after a reaction time, and at times
// forgets it for a while, drawing only from its own stream.

#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Simulation/AbilityAutoPlayer.h"
#include "Simulation/BattleSimulation.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

constexpr float Step = 1.0f / 60.0f;

// Game seconds from the battle's start to the player's first press; below 0 when none came.
double FirstPress(std::uint32_t seed, engine::Random* reactions)
{
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    game::SimulatedWorld world(seed, Step, nullptr);
    std::string problem;
    if (!game::BattleSimulation::StartLevel(game::BattleSimulation::LevelPath(1), problem))
    {
        ADD_FAILURE() << problem;
        return -1.0;
    }
    for (int i = 0; i < 300 && engine::SceneManager::ActiveScene().name != "Gameplay"; ++i)
    {
        engine::World::Frame(Step);
    }
    game::AbilityAutoPlayer* player =
        engine::GameObject::Create("Ability Player")->AddComponent<game::AbilityAutoPlayer>();
    player->SetReactionStream(reactions);
    const double start = engine::Time::GameClock();
    while (engine::Time::GameClock() - start < 120.0)
    {
        engine::World::Frame(Step);
        if (player->UseCount() > 0)
        {
            return engine::Time::GameClock() - start;
        }
    }
    return -1.0;
}

TEST(HumanAbilityPlayer, PressesOnlyAfterAReactionAndSometimesMuchLater)
{
    int inOneReaction = 0;
    int later = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed)
    {
        // The battle is the same up to the ready moment: the person's draws are their own.
        const double ready = FirstPress(seed, nullptr);
        ASSERT_GE(ready, 0.0) << "the ability gets ready in the battle, seed " << seed;
        engine::Random reactions(seed);
        const double pressed = FirstPress(seed, &reactions);
        ASSERT_GE(pressed, 0.0) << seed;
        const double reaction = pressed - ready;
        EXPECT_GE(reaction, game::AbilityAutoPlayer::MinReaction - Step) << seed;
        inOneReaction += reaction <= game::AbilityAutoPlayer::MaxReaction + Step ? 1 : 0;
        later += reaction > game::AbilityAutoPlayer::MaxReaction + Step ? 1 : 0;
    }
    EXPECT_GT(inOneReaction, 0);
    EXPECT_GT(later, 0) << "a forgotten moment waits for another reaction";
}

} // namespace
