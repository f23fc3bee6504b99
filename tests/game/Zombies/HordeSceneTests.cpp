// The real horde in the real "Gameplay" scene of level 1: the authored zombies, their controller and
// the spawner's settings load cleanly, and zombies come from ahead of the battle area.

#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Enemies/EnemySpawner.h"
#include "Scripts/Game/Characters/Enemies/Zombie.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/GameFixture.h"

#include <string>

namespace
{

class HordeScene : public testing_support::GameFixture
{
};

TEST_F(HordeScene, TheFirstLevelsZombiesArriveFromAheadOfTheSquad)
{
    game::Game::Launch();
    RunFrames(120);
    engine::Log::Capture capture; // the pools and the scene are built during the load
    game::LevelManager::SelectLevel(game::LevelManager::levelSettings().front());
    game::LevelManager::LoadScene(game::SceneType::Game);
    RunFrames(30);
    ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");
    const float rigZ = engine::GameObject::Find("Game Movement")->transform.Position().z;

    RunFrames(150);

    ASSERT_FALSE(game::EnemyManager::EnemySpawned().empty());
    for (const game::EnemyHandle& enemy : game::EnemyManager::EnemySpawned())
    {
        auto* zombie = dynamic_cast<game::Zombie*>(enemy.Get());
        ASSERT_TRUE(zombie);
        EXPECT_EQ(zombie->GetGameObject().name, "Zombie Small");
        EXPECT_TRUE(zombie->IsAlive());
        EXPECT_GT(zombie->Position().z, rigZ + 30.0f);
        EXPECT_TRUE(zombie->Animator() && zombie->Animator()->RuntimeAnimatorController());
    }
    // They walk down the track toward the squad.
    game::Zombie* first = dynamic_cast<game::Zombie*>(game::EnemyManager::EnemySpawned().front().Get());
    const float arrivedAt = first->GetTransform().Position().z;
    RunFrames(120);
    EXPECT_LT(first->GetTransform().Position().z, arrivedAt - 1.0f);

    for (const engine::LogLine& line : capture.Lines())
    {
        const bool aboutTheHorde = line.tag == "spawner" ||
                                   line.message.find("Zombie") != std::string::npos ||
                                   line.message.find("Enemy Spawner") != std::string::npos;
        EXPECT_FALSE(line.level == engine::LogLevel::Error && aboutTheHorde) << line.message;
    }
}

} // namespace
