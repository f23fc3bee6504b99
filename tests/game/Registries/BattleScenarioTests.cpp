// A battle-like scene with stand-in zombies: the registry reset, the squad on its line, the battle
// area with its trigger volume. Zombies walking in become targets by score, the level clears once
// after the gates when the last placed zombie is gone, and the death of the last unit loses it.

#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/GatesReachedByEnemyEvent.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "Scripts/Game/Characters/Enemies/EnemyAreaTrigger.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSpawner.h"
#include "Scripts/Helpers/SetGameStateOnAwake.h"
#include "Scripts/Helpers/StaticManagerResetter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "support/BattleFixture.h"
#include "support/TestZombie.h"

#include <vector>

using game::EnemyManager;
using game::GameState;
using game::GameStateManager;
using game::Unit;
using game::UnitManager;
using testing_support::MakeTestZombie;
using testing_support::TestZombie;

namespace
{

// Plays short battles by moving and damaging test zombies and units, then reads the registries,
// the game state and two call counters, one for a cleared level and one for a lost squad. The
// setup order matters: stats and roster entries are written before the launch, the team is picked
// after it, and the counters are subscribed before the scene is built. Zombies start outside the
// area, and a move shows in the enemy registry after the next frame.
struct Counter
{
    int calls = 0;
    void Count() { ++calls; }
};

class Battle : public testing_support::BattleFixture
{
protected:
    Counter cleared;
    Counter allDead;
    // Declared after the counters whose addresses the listeners hold, so it is destroyed before
    // them.
    std::vector<engine::Subscription> subscriptions;
    std::vector<Unit*> squad; // left to right
    // Starts capturing when the fixture is constructed, before SetUp, so errors from the launch
    // and the scene building count as well.
    engine::Log::Capture log;

    void SetUp() override
    {
        BattleFixture::SetUp();
        WriteStats("Units/Gunner", {100.0f, 20.0f}, {3.0f, 0.5f}, {5.0f, 1.0f}, true);
        for (const char* entry : {"0_Left", "1_Middle", "2_Right"})
        {
            WriteRosterEntry(entry, "Units/Gunner");
        }
        Launch();
        SelectTeam({0, 1, 2});
        subscriptions.push_back(game::PubSubManager::RegisterListener<game::LevelClearedEvent>(
            game::Action::Bind<&Counter::Count>(&cleared)));
        subscriptions.push_back(UnitManager::onAllUnitsDead().Add<&Counter::Count>(&allDead));

        {
            // The components' fields are assigned after AddComponent but still inside this scope,
            // which closes with the block, before the first frame runs.
            engine::ConstructionScope scene;
            engine::GameObject* state = engine::GameObject::Create("Game State");
            state->AddComponent<game::SetGameStateOnAwake>()->gameState = GameState::Game;
            state->AddComponent<game::StaticManagerResetter>();
            // For three units a range of 2 gives x of about -1.33, 0 and 1.33, the centres of
            // three equal parts of the span from -2 to 2. The scores in the test below are worked
            // out from these positions.
            engine::GameObject::Create("Unit Spawner")->AddComponent<game::UnitSpawner>()->spawnRange = 2.0f;
            engine::GameObject* area = engine::GameObject::Create("Enemy Area");
            auto* volume = area->AddComponent<engine::BoxCollider>();
            volume->isTrigger = true;
            volume->center = {0.0f, 0.0f, 25.0f};
            volume->size = {20.0f, 6.0f, 40.0f}; // z from 5 to 45
            area->AddComponent<game::EnemyAreaTrigger>();
        }
        RunFrames(1);
        for (const auto& unit : UnitManager::Units())
        {
            // Kept as a separate list because the registry loses units as they die, which would
            // shift the indexes the tests use.
            squad.push_back(unit.Get());
        }
    }

    // A zombie waiting far down the track, outside the battle area.
    static TestZombie* Zombie(const char* name, bool placedBySpawner)
    {
        TestZombie* zombie = MakeTestZombie(name, {0.0f, 0.0f, 100.0f});
        if (placedBySpawner)
        {
            // Marks the zombie as one the level has to wait for. It becomes a target only once it
            // is inside the area.
            EnemyManager::AddEnemySpawned(zombie);
        }
        return zombie;
    }
    static void WalkTo(TestZombie* zombie, engine::Vector3 position)
    {
        zombie->GetTransform().SetPosition(position);
    }
};

TEST_F(Battle, ZombiesInTheAreaAreTargetsByScoreAndTheLastPlacedOneLeavingAfterTheGatesClearsTheLevelOnce)
{
    ASSERT_EQ(squad.size(), 3u);
    ASSERT_EQ(GameStateManager::CurrentState(), GameState::Game);
    TestZombie* leftLane = Zombie("Left Lane", true);
    TestZombie* rightLane = Zombie("Right Lane", true);
    TestZombie* stray = Zombie("Stray", false);
    RunFrames(1);
    EXPECT_FALSE(EnemyManager::EnemyAvailable());

    WalkTo(leftLane, {-2.0f, 0.0f, 20.0f});
    WalkTo(rightLane, {2.0f, 0.0f, 20.5f});
    WalkTo(stray, {0.0f, 0.0f, 30.0f});
    RunFrames(1);
    // The stray counts here as well: being in the area is enough to be a target.
    ASSERT_EQ(EnemyManager::EnemyList().size(), 3u);
    // The score is z plus the sideways distance. For the left unit at x = -1.33 the left zombie
    // gives 20 + 0.67 and the right one 20.5 + 3.33. The stray scores at least 30 and is not
    // chosen.
    EXPECT_EQ(EnemyManager::GetEnemy(squad[0]->GetTransform().Position()), leftLane);  // 20.67 against 23.83
    EXPECT_EQ(EnemyManager::GetEnemy(squad[1]->GetTransform().Position()), leftLane);  // 22 against 22.5
    EXPECT_EQ(EnemyManager::GetEnemy(squad[2]->GetTransform().Position()), rightLane); // 21.17 against 23.33

    leftLane->Damage(100.0f);
    // No frame runs after the kill, so a dead zombie must stop being a target at once. The right
    // one at 23.83 now beats the stray at 31.33.
    EXPECT_EQ(EnemyManager::GetEnemy(squad[0]->GetTransform().Position()), rightLane);

    // One placed zombie is still in the area, so the level has to wait instead of clearing now.
    game::PubSubManager::Publish(game::GatesReachedByEnemyEvent{});
    WalkTo(stray, {0.0f, 0.0f, 100.0f}); // not placed: its going changes nothing
    RunFrames(1);
    EXPECT_EQ(cleared.calls, 0);
    // The area ends at z = 45, so 60 is outside. Leaving counts like dying, although the zombie is
    // still alive.
    WalkTo(rightLane, {2.0f, 0.0f, 60.0f}); // the last placed zombie walks out of the area
    RunFrames(1);
    EXPECT_EQ(cleared.calls, 1);
    EXPECT_FALSE(EnemyManager::EnemyAvailable());

    // The same zombie now dies outside the area, which must not clear the level a second time.
    rightLane->Damage(100.0f);
    RunFrames(2);
    EXPECT_EQ(cleared.calls, 1);
    EXPECT_EQ(allDead.calls, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(Battle, KillingTheLastUnitLosesTheBattle)
{
    ASSERT_EQ(squad.size(), 3u);
    // The middle unit is left alive, so two deaths and a frame must not end the battle.
    squad[0]->Damage(1000.0f);
    squad[2]->Damage(1000.0f);
    RunFrames(1);
    EXPECT_EQ(allDead.calls, 0);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Game);

    // The loss is checked without running a frame: the last death itself has to notify the
    // listener, change the game state and empty the registry.
    squad[1]->Damage(1000.0f);
    EXPECT_EQ(allDead.calls, 1);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::LevelFailed);
    EXPECT_TRUE(UnitManager::Units().empty());
}

} // namespace
