/*
 * Converts squad strength into zombies once per tick: Estimate adds the bounded squad DPS to the
 * budget totalUnitsDPS, then Spend draws zombies and subtracts the health of each at its random
 * level. What is left, positive or negative, carries over to the next tick. Start launches the
 * routine; the gates event or the death of the last unit sets the stopped flag and ends it, and
 * nothing here clears that flag, so enabling the object again does not resume spawning. SpawnPoint
 * serves both as the centre of placement and as the measure of distance travelled.
 */
#include "Scripts/Game/Characters/Enemies/EnemySpawner.h"

#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/GatesReachedByEnemyEvent.h"
#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/RoadSpawner.h"
#include "Scripts/Helpers/ProbabilityUtility.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game
{

namespace
{
// The zombie level of a spawn: uniform in [clamp(L - 1), clamp(L + 2)) with clamp to [0, 10]; equal
// bounds give that value.
int DrawEnemyLevel(int levelEnemyLevel)
{
    // The upper bound is excluded: level 5 draws 4, 5 or 6, level 10 has bounds 9 and 10 and gives
    // 9, and level 12 has both bounds at 10 and gives 10.
    const int low = std::clamp(levelEnemyLevel - 1, 0, 10);
    const int high = std::clamp(levelEnemyLevel + 2, 0, 10);
    return engine::Random::Shared().Range(low, high);
}

// The character behind a pooled zombie copy: the one that is also an enemy.
Character* FindCharacter(engine::GameObject& object)
{
    for (const auto& component : object.Components())
    {
        auto* character = dynamic_cast<Character*>(component.get());
        if (character && dynamic_cast<IEnemy*>(component.get()))
        {
            return character;
        }
    }
    return nullptr;
}

struct SpawnerNotifications
{
    engine::Event<> spawn;
};
} // namespace

engine::Event<>& EnemySpawner::onSpawn()
{
    return engine::WorldState<SpawnerNotifications>::Get().spawn;
}

void EnemySpawner::Awake()
{
    startPosZ = SpawnPoint().z;
    if (LevelSettings* level = LevelManager::SelectedLevel())
    {
        // The weighted list is prepared here, ahead of the first draw from it in Spend.
        ProbabilityUtility::InitializeProbabilityInList(level->EnemyPrefabs());
    }
}

void EnemySpawner::OnEnable()
{
    gatesReached = PubSubManager::RegisterListener<GatesReachedByEnemyEvent>(
        Action::Bind<&EnemySpawner::HandleGatesReached>(this));
    allUnitsDead = UnitManager::onAllUnitsDead().Add<&EnemySpawner::HandleAllUnitsDead>(this);
}

void EnemySpawner::OnDisable()
{
    gatesReached.Reset();
    allUnitsDead.Reset();
}

void EnemySpawner::Start()
{
    // The listeners are registered in OnEnable, so a stop may already have arrived before the
    // routine exists.
    if (!stopped)
    {
        spawnRoutine = StartRoutine(SpawnRoutine());
    }
}

void EnemySpawner::HandleGatesReached()
{
    StopSpawning();
}

void EnemySpawner::HandleAllUnitsDead()
{
    StopSpawning();
}

void EnemySpawner::StopSpawning()
{
    // StopRoutine ends a running routine; the flag covers the case where Start has not launched it
    // yet.
    stopped = true;
    StopRoutine(spawnRoutine);
}

engine::Vector3 EnemySpawner::SpawnPoint() const
{
    const engine::GameObject* point = spawnPointTransform.Get();
    return point ? point->transform.Position() : GetTransform().Position();
}

engine::Routine EnemySpawner::SpawnRoutine()
{
    co_await engine::WaitForSeconds{SpawnTickTime};
    while (true)
    {
        // Estimate runs first so that Spend already has this tick's income.
        Estimate();
        Spend();
        co_await engine::WaitForSeconds{SpawnTickTime};
    }
}

void EnemySpawner::Estimate()
{
    if (useDifficultyCurve)
    {
        // Measured from the z stored in Awake: 50 units travelled read the curve at 10.
        const float travelled = (SpawnPoint().z - startPosZ) / 5.0f;
        difficultyMultiplier = std::clamp(levelDifficultyByTime.Evaluate(travelled), 0.0f, 1.0f);
    }
    float raw = 0.0f;
    for (const engine::ObjectRef<Unit>& unit : UnitManager::Units())
    {
        if (Unit* living = unit.Get())
        {
            // A unit without a data entry adds nothing to the squad's strength.
            if (const UnitSettings* entry = UnitManager::GetUnitData(living))
            {
                raw += entry->DPS();
            }
        }
    }
    teamPower = raw;
    const LevelSettings* level = LevelManager::SelectedLevel();
    const float scaled = raw * difficultyMultiplier;
    // With a raw DPS of 200, a multiplier of 0.5 and limits 20 to 80, the scaled 100 becomes 80.
    // The lower limit is applied last, so a weak squad, or a curve value of 0, still earns
    // MinPower per tick.
    teamDPS = level ? std::max(level->MinPower(), std::min(scaled, level->MaxPower())) : scaled;
    totalUnitsDPS += teamDPS;
}

void EnemySpawner::Spend()
{
    LevelSettings* level = LevelManager::SelectedLevel();
    // A budget still in debt places nothing; it has to climb above 0 through later estimates
    // first.
    if (!level || totalUnitsDPS <= 0.0f)
    {
        return;
    }
    float cost = 0.0f;
    // The body runs before the test, so a budget of 20 still buys a zombie costing 30 and ends at
    // -10. The test subtracts the last cost once more: from 100 with zombies at 30, the budget
    // goes 70, 40, 10 and then stops, because 10 - 30 is below 0; the 10 is kept.
    do
    {
        const std::string& templatePath = ProbabilityUtility::GetRandomItem(level->EnemyPrefabs());
        const int enemyLevel = DrawEnemyLevel(level->EnemyLevel());
        engine::GameObject* object = PoolingManager::GetPooledObject(templatePath);
        Character* zombie = object ? FindCharacter(*object) : nullptr;
        if (!zombie)
        {
            // Once per template and cause: the spawner asks again every tick.
            engine::Assets::ReportOnce("spawner",
                                       fmt::format("\"{}\" gives no zombie; this tick spawns nothing more",
                                                   engine::ClipForLog(templatePath)));
            return;
        }
        const game::CharacterSettings* settings = zombie->CharacterSettings();
        cost = settings ? settings->HealthAt(enemyLevel) : 0.0f;
        // Written as a negation so that a cost that is not a number is refused too; it would fail
        // a plain cost <= 0 test and spoil the budget.
        if (!(cost > 0.0f))
        {
            // The copy stays inactive and so stays free in its pool.
            engine::Assets::ReportOnce("spawner",
                                       fmt::format("\"{}\" at level {} costs {} (its health); a zombie that "
                                                   "costs nothing would never use up the budget, so this "
                                                   "tick spawns nothing more",
                                                   engine::ClipForLog(templatePath), enemyLevel, cost));
            return;
        }
        totalUnitsDPS -= cost;

        const engine::Vector2 offset = engine::Random::Shared().InsideUnitCircle() * spawnRadius;
        // The flat disc is laid on the ground: its x offsets x, its y offsets z, and the height
        // stays that of the spawn point.
        object->transform.SetPosition(OnTheRoad(SpawnPoint() + engine::Vector3{offset.x, 0.0f, offset.y}));
        EnemyManager::AddEnemySpawned(dynamic_cast<IEnemy*>(zombie));
        onSpawn().Invoke();
        // Stats and revival come before activation, so the reused copy does not appear with the
        // health or dead state of its last life.
        zombie->UpdateStats(enemyLevel);
        zombie->ReInit();
        object->SetActive(true);
    } while (totalUnitsDPS - cost > 0.0f);
}

engine::Vector3 EnemySpawner::OnTheRoad(engine::Vector3 position)
{
    // Near the end of a level the spawn disc runs past the last tile. A zombie placed there would
    // never reach walkable ground, never walk and never die, and the level could not be cleared.
    // An endless road has no end to keep to.
    const LevelSettings* level = LevelManager::SelectedLevel();
    const float roadEnd = level && level->IsEndless() ? 0.0f : RoadSpawner::RoadLength();
    // A length of 0 switches the limit off. On a road of 200 units, z 203 is pulled back to 199,
    // while z 150 is left as it is; x and y never change.
    if (roadEnd > 0.0f && position.z > roadEnd - RoadEndMargin)
    {
        position.z = roadEnd - RoadEndMargin;
    }
    return position;
}

} // namespace game
