// The enemy spawner: once a second its budget grows by the squad's damage per second, scaled by the
// difficulty over the distance travelled and bounded by the level's power limits; it spends the budget
// on zombies costing their health, stops at the gates or with the squad, and does not hang on a zombie
// that costs nothing.

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/GatesReachedByEnemyEvent.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Enemies/EnemySpawner.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/RoadSpawner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "tests/game/Zombies/HordeFixture.h"

#include <string>
#include <vector>

namespace
{

using testing_support::PrintTo;

// Runs the spawner in a launched test world and compares its budget and the size of the horde
// after a counted number of frames. Prepare writes the zombie, unit and level records, launches,
// selects the level and places the squad; MakeSpawner follows, and a test may then move the spawn
// point before the first tick. Squad damage, difficulty and the level's bounds go in, and the
// results are read from the spawner and from EnemyManager. The frame counts assume 60 frames to
// the second.
class EnemySpawning : public testing_support::HordeFixture
{
protected:
    // A squad whose entries each have the given damage per second (all weapon stats 1, one shot per
    // magazine: DPS = dpsMultiplier ÷ 2), a level with the given power limits and zombies of
    // `zombieHealth`, launched and selected.
    void Prepare(const std::vector<float>& unitDps, float minPower, float maxPower, float zombieHealth)
    {
        // No gain per level, so a zombie costs exactly zombieHealth even though the level asks for
        // enemy level 1.
        WriteZombie({zombieHealth, 0.0f});
        for (std::size_t i = 0; i < unitDps.size(); ++i)
        {
            // Squad member i is later initialised from roster.at(i), so each needs a record of its
            // own. Doubling cancels the halving in the damage formula: 40 is stored as 80, and 80
            // ÷ 2 is 40 again.
            Write("Unit Settings/" + std::to_string(i) + "_Gunner",
                  nlohmann::json{{"type", "UnitSettings"},
                                 {"unitName", "Gunner"},
                                 {"isUnlockedFromStart", true},
                                 {"dpsMultiplier", unitDps[i] * 2.0f},
                                 {"weapon", "Weapons/Test Gun"},
                                 {"stats", "Character Settings/Units/Gunner"}}
                      .dump());
        }
        Write("Level Settings/Test/Level 1",
              nlohmann::json{{"type", "LevelSettings"},
                             {"isUnlockedFromStart", true},
                             {"seed", 1},
                             {"locationName", "Test"},
                             {"levelTiles", 2},
                             {"minPower", minPower},
                             {"maxPower", maxPower},
                             {"enemyLevel", 1},
                             {"enemyPrefabs", {{{"probability", 1}, {"item", game::ZombieTemplates::Small}}}},
                             {"roadTilePrefabs", {{{"probability", 1}, {"item", "Road Tiles/Test"}}}},
                             {"roadFinishPrefab", "Road Tiles/Test Finish"}}
                  .dump());
        Launch();
        game::UnitSettings::SetWeaponShotCountSource([](std::string_view) { return 1; });
        game::LevelManager::SelectLevel(
            engine::Assets::Load<game::LevelSettings>("Level Settings/Test/Level 1"));
        const auto& roster = game::UnitManager::UnitDataArray();
        for (std::size_t i = 0; i < unitDps.size(); ++i)
        {
            engine::GameObject* object = engine::Templates::Instantiate(game::UnitManager::unitBase());
            object->transform.SetPosition({static_cast<float>(i), 0.0f, 0.0f});
            object->GetComponent<game::Unit>()->Init(roster.at(i), false);
        }
    }

    // The spawner with its spawn point at z 40 and a difficulty rising from `start` to `end` over
    // the first 50 units of the road.
    game::EnemySpawner* MakeSpawner(float start, float end)
    {
        engine::ConstructionScope scope;
        spawnPoint = engine::GameObject::Create("Spawn Point");
        spawnPoint->transform.SetPosition({0.0f, 0.0f, 40.0f});
        auto* spawner = engine::GameObject::Create("Enemy Spawner")->AddComponent<game::EnemySpawner>();
        spawner->spawnPointTransform = spawnPoint;
        // The last key is at 10 but is reached after 50 units, so one step along the curve is 5
        // units of road.
        spawner->levelDifficultyByTime = engine::Curve({{0.0f, start, 0.0f, 0.0f}, {10.0f, end, 0.0f, 0.0f}});
        return spawner;
    }

    // Up to just after the first tick, then one more second per further tick.
    static void RunToFirstTick() { RunFrames(65); }
    // RunToFirstTick stops five frames past the first tick, and 60 more frames stop five past the
    // next, so one tick falls in each call.
    static void RunOneTick() { RunFrames(60); }
    // The horde's present size, not a running total: a zombie that dies leaves the list.
    static std::size_t Spawned() { return game::EnemyManager::EnemySpawned().size(); }

    engine::GameObject* spawnPoint = nullptr;
};

struct PowerCase
{
    const char* name;
    std::vector<float> unitDps;
    float difficultyStart;
    float difficultyEnd;
    // How far the spawn point is moved beyond z 40 after the spawner is made.
    float travelled;
    float minPower;
    float maxPower;
    float teamPower;
    float levelPower;
};

class SpawnerPower : public EnemySpawning, public ::testing::WithParamInterface<PowerCase>
{
};

TEST_P(SpawnerPower, TheBudgetGrowsByTheSquadsScaledDamageWithinTheLevelsBounds)
{
    const PowerCase& power = GetParam();
    // A price of 1000 is far above every maxPower in the table, so the first zombie leaves the
    // budget negative and no second follows. With a levelPower of 15 the budget ends at 15 - 1000
    // = -985.
    Prepare(power.unitDps, power.minPower, power.maxPower, 1000.0f);
    game::EnemySpawner* spawner = MakeSpawner(power.difficultyStart, power.difficultyEnd);
    spawnPoint->transform.SetPosition({0.0f, 0.0f, 40.0f + power.travelled});

    RunToFirstTick();

    EXPECT_FLOAT_EQ(spawner->TeamPower(), power.teamPower);
    EXPECT_FLOAT_EQ(spawner->LevelPower(), power.levelPower);
    ASSERT_EQ(Spawned(), 1u) << "a positive budget always buys one zombie";
    EXPECT_FLOAT_EQ(spawner->SpawnBudget(), power.levelPower - 1000.0f) << "the overdraft carries over";
}

// 40 × 0.5 = 20 is cut to 15; two units of 20 also give 20, which fits; 4 × 0.5 = 2 and an empty
// squad's 0 are raised to 10. At 50 units the difficulty is 1, giving 40 where the start value
// would give 10. In the last row a difficulty of 2 would give 80, which the maximum of 100 would
// let through, so 40 shows the limit on the difficulty itself.
INSTANTIATE_TEST_SUITE_P(
    Spawner, SpawnerPower,
    ::testing::Values(
        PowerCase{"CappedByMaxPower", {40.0f}, 0.5f, 0.5f, 0.0f, 10.0f, 15.0f, 40.0f, 15.0f},
        PowerCase{"ScaledBetweenTheBounds", {20.0f, 20.0f}, 0.5f, 0.5f, 0.0f, 10.0f, 30.0f, 40.0f, 20.0f},
        PowerCase{"RaisedToMinPower", {4.0f}, 0.5f, 0.5f, 0.0f, 10.0f, 30.0f, 4.0f, 10.0f},
        PowerCase{"WithoutASquadStillMinPower", {}, 0.5f, 0.5f, 0.0f, 10.0f, 30.0f, 0.0f, 10.0f},
        PowerCase{"HarderFurtherDownTheRoad", {40.0f}, 0.25f, 1.0f, 50.0f, 5.0f, 100.0f, 40.0f, 40.0f},
        PowerCase{"DifficultyAboveOneCountsAsOne", {40.0f}, 2.0f, 2.0f, 0.0f, 5.0f, 100.0f, 40.0f, 40.0f}),
    [](const ::testing::TestParamInfo<PowerCase>& powerCase) { return powerCase.param.name; });

struct SpawnCount
{
    int heard = 0;
    void Spawned() { ++heard; }
};

TEST_F(EnemySpawning, EachTickSpendsWhileTheRestExceedsTheCostOfTheZombieJustPlaced)
{
    // 40 × 0.5 = 20 is capped at 15, so each tick adds 15 and each zombie costs 10.
    Prepare({40.0f}, 10.0f, 15.0f, 10.0f);
    game::EnemySpawner* spawner = MakeSpawner(0.5f, 0.5f);
    SpawnCount spawns;
    // The subscription is given a pointer to spawns, which is declared first and therefore
    // destroyed last.
    const engine::Subscription counting = game::EnemySpawner::onSpawn().Add<&SpawnCount::Spawned>(&spawns);
    // Five frames short of the first tick. The 10 that follow make 65, the same offset past the
    // tick that RunOneTick counts on.
    RunFrames(55);
    EXPECT_EQ(Spawned(), 0u) << "the first tick comes after a second";

    RunFrames(10); // 15: one zombie, 5 left, and 5 - 10 is not above 0
    EXPECT_EQ(Spawned(), 1u);
    EXPECT_FLOAT_EQ(spawner->SpawnBudget(), 5.0f);
    RunOneTick(); // 20: one, 10 left, and 10 - 10 stops
    EXPECT_EQ(Spawned(), 2u);
    EXPECT_FLOAT_EQ(spawner->SpawnBudget(), 10.0f);
    RunOneTick(); // 25: two, 15 then 5
    EXPECT_EQ(Spawned(), 4u);
    EXPECT_FLOAT_EQ(spawner->SpawnBudget(), 5.0f);
    EXPECT_EQ(spawns.heard, 4) << "every placed zombie is announced once";

    for (const game::EnemyHandle& zombie : game::EnemyManager::EnemySpawned())
    {
        const engine::Vector3 offset = zombie->Position() - engine::Vector3{0.0f, 1.2f, 40.0f};
        EXPECT_LE(std::sqrt(offset.x * offset.x + offset.z * offset.z), spawner->spawnRadius + 1e-4f);
        EXPECT_TRUE(zombie->IsAlive());
    }
}

enum class Stop
{
    GatesReached,
    AllUnitsDead,
};

void PrintTo(Stop stop, std::ostream* out)
{
    *out << (stop == Stop::GatesReached ? "at the gates" : "with the squad");
}

class SpawnerStop : public EnemySpawning, public ::testing::WithParamInterface<Stop>
{
};

TEST_P(SpawnerStop, SpawningEndsForGood)
{
    Prepare({40.0f}, 10.0f, 15.0f, 10.0f);
    MakeSpawner(0.5f, 0.5f);
    RunToFirstTick();
    ASSERT_EQ(Spawned(), 1u);

    if (GetParam() == Stop::GatesReached)
    {
        game::PubSubManager::Publish(game::GatesReachedByEnemyEvent{});
    }
    else
    {
        // The squad is this one gunner with 100 health, so a single blow of a million wipes it
        // out.
        game::UnitManager::Units().front()->Damage(1e6f);
    }
    // Four more seconds: a running spawner would buy at least one zombie on each of the four
    // ticks.
    RunFrames(240);
    EXPECT_EQ(Spawned(), 1u);
}

// Test names may not contain spaces, so the texts of PrintTo cannot serve here.
INSTANTIATE_TEST_SUITE_P(Spawner, SpawnerStop, ::testing::Values(Stop::GatesReached, Stop::AllUnitsDead),
                         [](const ::testing::TestParamInfo<Stop>& stop)
                         { return stop.param == Stop::GatesReached ? "AtTheGates" : "WithTheSquad"; });

TEST_F(EnemySpawning, AZombieThatCostsNothingEndsTheTicksSpendingAndIsReported)
{
    // Zero health makes the price zero, so buying would never bring the budget down.
    Prepare({40.0f}, 10.0f, 15.0f, 0.0f);
    engine::Log::Capture capture;
    game::EnemySpawner* spawner = MakeSpawner(0.5f, 0.5f);

    RunToFirstTick(); // an endless spending loop would never return from here
    EXPECT_EQ(Spawned(), 0u);
    EXPECT_FLOAT_EQ(spawner->SpawnBudget(), 15.0f) << "nothing was spent";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"Zombies/Zombie Small\" at level"));

    RunOneTick();
    EXPECT_EQ(Spawned(), 0u);
    EXPECT_FLOAT_EQ(spawner->SpawnBudget(), 30.0f) << "later ticks go on adding";
}

TEST_F(EnemySpawning, ZombiesDueBeyondTheEndOfTheRoadAppearBeforeIt)
{
    // Equal bounds fix the tick at 100 whatever the squad's damage. At a price of 10 the ninth
    // zombie leaves 10, and 10 - 10 is not above 0, so nine are due.
    Prepare({40.0f}, 100.0f, 100.0f, 10.0f);
    // Two tiles of 30: the road ends at z 60, short of the spawn disc around z 80.
    auto* road = engine::GameObject::Create("Road Spawner")->AddComponent<game::RoadSpawner>();
    road->gameMovement = engine::GameObject::Create("Game Movement");
    MakeSpawner(1.0f, 1.0f);
    spawnPoint->transform.SetPosition({0.0f, 0.0f, 80.0f});

    RunToFirstTick();
    // The limit of 60 in the loop means something only if the road really has this length, and the
    // loop would pass unchecked on an empty horde.
    ASSERT_EQ(game::RoadSpawner::RoadLength(), 60.0f);
    ASSERT_GE(Spawned(), 5u);
    for (const auto& zombie : game::EnemyManager::EnemySpawned())
    {
        EXPECT_LT(zombie.Get()->Position().z, 60.0f);
    }
}

} // namespace
