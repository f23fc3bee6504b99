#pragma once
// EnemySpawnerSettings ("Gameplay/Enemy Spawner"): the authored numbers of the battle scene's enemy
// spawner and where its spawn point rides on the battle rig.
//
//   {"type": "EnemySpawnerSettings", "difficultyMultiplier": 1.0, "spawnRadius": 5.0,
//    "useDifficultyCurve": true, "spawnPointOffset": [0.0, 0.0, 40.0],
//    "levelDifficultyByTime": [{"time": 0, "value": 0.6}, {"time": 20, "value": 1.0}]}

#include "engine/assets/Assets.h"
#include "engine/assets/Curve.h"
#include "engine/core/Math.h"

namespace game
{

class EnemySpawner;

class EnemySpawnerSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "EnemySpawnerSettings";
    static constexpr const char* Path = "Gameplay/Enemy Spawner";

    float difficultyMultiplier = 1.0f;
    // World units. [Limit: >= 0]
    float spawnRadius = 5.0f;
    bool useDifficultyCurve = true;
    engine::Curve levelDifficultyByTime = engine::Curve::Constant(1.0f);
    // The spawn point relative to the battle rig (world units): ahead of the battle area, so zombies
    // walk into it.
    engine::Vector3 spawnPointOffset{0.0f, 0.0f, 40.0f};

    // Copies the numbers onto a spawner.
    void Apply(EnemySpawner& spawner) const;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
