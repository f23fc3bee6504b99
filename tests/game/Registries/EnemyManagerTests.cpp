// The horde registry: the target a unit picks by score, and the clearing of the level once the gates
// were reached and the last placed zombie is gone, also across the registry reset of a new battle.

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/GatesReachedByEnemyEvent.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Helpers/StaticManagerResetter.h"
#include "engine/core/GameObject.h"
#include "support/BattleFixture.h"
#include "support/CasePrinting.h"
#include "support/TestZombie.h"

#include <ostream>
#include <string>
#include <vector>

using game::EnemyManager;
using testing_support::MakeTestZombie;
using testing_support::TestZombie;

namespace
{

using testing_support::PrintTo;

// --- Target choice ---------------------------------------------------------------------------------------

struct TargetCase
{
    const char* name;
    std::vector<engine::Vector3> zombies; // in order of entry into the battle area
    float unitX;
    int chosen; // index into zombies; -1 for none
};

class EnemyTarget : public testing_support::BattleFixture, public testing::WithParamInterface<TargetCase>
{
};

TEST_P(EnemyTarget, IsTheSmallestZPlusLaneDistanceWithTiesKeepingTheEarlierOne)
{
    const TargetCase& target = GetParam();
    std::vector<TestZombie*> zombies;
    for (const engine::Vector3& position : target.zombies)
    {
        zombies.push_back(MakeTestZombie("Zombie " + std::to_string(zombies.size()), position));
        EnemyManager::AddEnemy(zombies.back());
    }
    game::IEnemy* expected = target.chosen < 0 ? nullptr : zombies[static_cast<std::size_t>(target.chosen)];
    EXPECT_EQ(EnemyManager::GetEnemy({target.unitX, 0.0f, 2.0f}), expected);
    EXPECT_EQ(EnemyManager::EnemyAvailable(), !target.zombies.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scores, EnemyTarget,
    testing::Values(
        TargetCase{"scores 21 and 22: the first", {{1, 0, 20}, {5, 0, 17}}, 0.0f, 0},
        TargetCase{"the unit's own lane wins over a nearer zombie", {{1, 0, 20}, {5, 0, 17}}, 5.0f, 1},
        TargetCase{"a tie keeps the earlier one", {{2, 0, 10}, {-2, 0, 10}, {0, 0, 13}}, 0.0f, 0},
        TargetCase{"the height of the aim point does not count", {{0, 9, 10}, {0, 0, 11}}, 0.0f, 0},
        TargetCase{"no zombie in the area: none", {}, 0.0f, -1}));

// --- Clearing the level ------------------------------------------------------------------------------------

struct ClearedCounter
{
    int published = 0;
    void Count() { ++published; }
};

class LevelClearing : public testing_support::BattleFixture
{
protected:
    ClearedCounter cleared;
    std::vector<engine::Subscription> subscriptions;
    void SetUp() override
    {
        BattleFixture::SetUp();
        EnemyManager::Init();
        subscriptions.push_back(game::PubSubManager::RegisterListener<game::LevelClearedEvent>(
            game::Action::Bind<&ClearedCounter::Count>(&cleared)));
    }
    // A zombie placed by the spawner, inside the battle area.
    static TestZombie* Place(const std::string& name)
    {
        TestZombie* zombie = MakeTestZombie(name, {0, 0, 20});
        EnemyManager::AddEnemySpawned(zombie);
        EnemyManager::AddEnemy(zombie);
        return zombie;
    }
    static void ReachGates() { game::PubSubManager::Publish(game::GatesReachedByEnemyEvent{}); }
};

TEST_F(LevelClearing, WithFivePlacedZombiesAliveTheLevelClearsOnceWhenTheFifthDiesOrLeaves)
{
    std::vector<TestZombie*> zombies;
    for (int i = 0; i < 5; ++i)
    {
        zombies.push_back(Place("Zombie " + std::to_string(i)));
    }
    ReachGates();
    EXPECT_TRUE(EnemyManager::waitForLastEnemyOnLevel());
    zombies[0]->Damage(100.0f);
    EnemyManager::RemoveEnemy(zombies[1]); // walked out of the battle area
    zombies[2]->Damage(100.0f);
    engine::World::DestroyImmediate(&zombies[3]->GetGameObject());
    EXPECT_EQ(cleared.published, 0);

    EnemyManager::RemoveEnemy(zombies[4]); // the last one leaves the area
    EXPECT_EQ(cleared.published, 1);
    EXPECT_FALSE(EnemyManager::waitForLastEnemyOnLevel());
    zombies[4]->Damage(100.0f); // and dies outside it
    zombies[1]->Damage(100.0f);
    EXPECT_EQ(cleared.published, 1);
}

TEST_F(LevelClearing, GatesReachedWithNoPlacedZombieLeftClearAtOnceAndAZombieNotPlacedNeverHoldsItUp)
{
    TestZombie* wanderer = MakeTestZombie("Wanderer", {0, 0, 20});
    EnemyManager::AddEnemy(wanderer); // in the area, a target, but not placed by the spawner
    TestZombie* placed = Place("Placed");
    placed->Damage(100.0f);
    EXPECT_EQ(cleared.published, 0) << "the gates were not reached yet";

    ReachGates();
    EXPECT_EQ(cleared.published, 1);
    EXPECT_FALSE(EnemyManager::waitForLastEnemyOnLevel());
    EXPECT_EQ(EnemyManager::GetEnemy({0, 0, 0}), wanderer);
    wanderer->Damage(100.0f);
    EXPECT_EQ(cleared.published, 1);
}

TEST_F(LevelClearing, AZombieOfTheLastBattleGoingAfterTheResetDoesNotClearTheNewLevel)
{
    // Battle one ends while it waits for its last zombie.
    TestZombie* old = Place("Old");
    ReachGates();
    ASSERT_TRUE(EnemyManager::waitForLastEnemyOnLevel());

    // The battle scene of the next battle wakes.
    engine::GameObject::Create("Game State")->AddComponent<game::StaticManagerResetter>();
    EXPECT_TRUE(EnemyManager::EnemyList().empty());
    EXPECT_TRUE(EnemyManager::EnemySpawned().empty());
    EXPECT_FALSE(EnemyManager::waitForLastEnemyOnLevel());

    TestZombie* fresh = Place("Fresh");
    old->Damage(100.0f);
    engine::World::DestroyImmediate(&old->GetGameObject());
    EXPECT_EQ(cleared.published, 0);
    EXPECT_EQ(EnemyManager::GetEnemy({0, 0, 0}), fresh);

    ReachGates();
    fresh->Damage(100.0f);
    EXPECT_EQ(cleared.published, 1);
}

} // namespace
