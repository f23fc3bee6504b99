#pragma once
// EnemySpawner: the horde is not scripted in waves. Once per second of game time the spawner
// estimates the squad's damage per second, scales it by the difficulty over the distance travelled,
// bounds it by the level's power limits and adds it to its budget; then it spends the budget on
// zombies drawn from the level's weighted list, each costing its health at the level it spawns with.
// Total zombie health thus keeps pace with the squad's firepower.
//
// Spending places zombies while the remaining budget exceeds the cost of the zombie just placed; the
// budget may go negative, the overdraft is paid back by the following ticks. A zombie that would cost
// nothing (a health record reading 0 or less) could never exhaust the budget: it is not placed, the
// tick's spending ends, and the record and level are logged.
//
// Spawning stops for good when a zombie reaches the gates (GatesReachedByEnemyEvent) or when the
// last unit dies.

#include "engine/assets/Curve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"

#include <string>

namespace game
{

class EnemySpawner : public engine::Behaviour
{
public:
    // Authored: the factor on the squad's strength; overwritten from the curve on every tick when
    // useDifficultyCurve is set.
    float difficultyMultiplier = 1.0f;
    // Authored: radius of the disc around the spawn point in which zombies appear (world units).
    float spawnRadius = 5.0f;
    // Authored: difficulty over the distance travelled (world units ÷ 5), clamped to [0, 1].
    engine::Curve levelDifficultyByTime;
    bool useDifficultyCurve = true;
    // Authored: the centre of the spawn disc, carried along by the battle rig; its z measures the
    // distance travelled.
    engine::ObjectRef<engine::GameObject> spawnPointTransform;

    // Seconds of game time between ticks.
    static constexpr float SpawnTickTime = 1.0f;
    // Zombies due beyond the end of the level's road appear this far before its end (world units).
    static constexpr float RoadEndMargin = 1.0f;

    // The last raw squad damage per second, and the last bounded estimate (health points per second).
    float TeamPower() const { return teamPower; }
    float LevelPower() const { return teamDPS; }
    // The spawn budget left after the last tick (health points).
    float SpawnBudget() const { return totalUnitsDPS; }

    // Raised for every zombie a spawner of this world places, once it is registered as placed and
    // before it is revived and shown.
    static engine::Event<>& onSpawn();

    // Stops the spawning for good.
    void HandleGatesReached();
    void HandleAllUnitsDead();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Routine SpawnRoutine();
    void Estimate();
    void Spend();
    void StopSpawning();
    engine::Vector3 SpawnPoint() const;
    static engine::Vector3 OnTheRoad(engine::Vector3 position);

    float startPosZ = 0.0f;
    float totalUnitsDPS = 0.0f;
    float teamDPS = 0.0f;
    float teamPower = 0.0f;
    bool stopped = false;
    engine::RoutineHandle spawnRoutine;
    engine::Subscription gatesReached;
    engine::Subscription allUnitsDead;
};

} // namespace game
