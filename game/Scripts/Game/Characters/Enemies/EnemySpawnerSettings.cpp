#include "Scripts/Game/Characters/Enemies/EnemySpawnerSettings.h"

#include "Scripts/Game/Characters/Enemies/EnemySpawner.h"

#include <fmt/format.h>

namespace game
{

void EnemySpawnerSettings::Apply(EnemySpawner& spawner) const
{
    spawner.difficultyMultiplier = difficultyMultiplier;
    spawner.spawnRadius = spawnRadius;
    spawner.useDifficultyCurve = useDifficultyCurve;
    spawner.levelDifficultyByTime = levelDifficultyByTime;
}

void EnemySpawnerSettings::Read(engine::AssetReader& reader)
{
    reader.Read("difficultyMultiplier", difficultyMultiplier, false);
    reader.Read("spawnRadius", spawnRadius, false);
    reader.Read("useDifficultyCurve", useDifficultyCurve, false);
    engine::Curve::Read(reader, "levelDifficultyByTime", levelDifficultyByTime, useDifficultyCurve);
    reader.Read("spawnPointOffset", spawnPointOffset, false);
}

void EnemySpawnerSettings::Validate(engine::AssetReader& reader)
{
    if (!(spawnRadius >= 0.0f))
    {
        reader.Error("spawnRadius", fmt::format("must not be negative but is {}; using 5", spawnRadius));
        spawnRadius = 5.0f;
    }
}

} // namespace game
