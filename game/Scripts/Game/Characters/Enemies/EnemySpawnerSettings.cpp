/*
 * Loads the spawner's tuning record and copies its difficulty numbers, curve and radius onto an
 * EnemySpawner. The spawn point offset is read too, but Apply leaves it on the record.
 */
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

namespace
{
// The multiplier scales the squad's strength into the zombies' budget; the radius is in world units.
constexpr engine::FloatRange DifficultyMultiplierRange{0.0f, 100.0f};
constexpr engine::FloatRange SpawnRadiusRange{0.0f, 100.0f};
} // namespace

void EnemySpawnerSettings::Read(engine::AssetReader& reader)
{
    reader.Read("difficultyMultiplier", difficultyMultiplier, DifficultyMultiplierRange, false);
    reader.Read("spawnRadius", spawnRadius, SpawnRadiusRange, false);
    reader.Read("useDifficultyCurve", useDifficultyCurve, false);
    // The flag read just above is handed on here, where the other reads pass false, so this line
    // must stay below it; earlier, it would see the flag's previous value.
    engine::Curve::Read(reader, "levelDifficultyByTime", levelDifficultyByTime, useDifficultyCurve);
    reader.Read("spawnPointOffset", spawnPointOffset, false);
}

} // namespace game
