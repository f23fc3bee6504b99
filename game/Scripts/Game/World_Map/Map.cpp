/*
 * Lays the level spots along a location's road and keeps them paired with their levels. Awake
 * generates them once, RefreshLevelSpots later passes UpdateState on to each, and SpotOf searches
 * the same list. New spots are only initialised, so they take on a look at the first refresh.
 */
#include "Scripts/Game/World_Map/Map.h"

#include "Scripts/Game/Level_Generation/LocationSettings.h"
#include "Scripts/Game/World_Map/LevelSpot.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game
{

float Map::SpotFraction(int index, int count, float offset)
{
    if (count <= 0)
    {
        return 0.0f;
    }
    // With offset 0.1 and 5 levels the step is 0.18, so the spots run from 0.05 + 0.09 = 0.14 to
    // 0.86.
    const float step = (1.0f - offset) / static_cast<float>(count);
    return offset / 2.0f + step * (static_cast<float>(index) + 0.5f);
}

void Map::Awake()
{
    GenerateLevelSpots();
}

void Map::GenerateLevelSpots()
{
    // Spots that already exist end the call too, so calling this again adds no duplicates.
    if (!spots.empty() || levelSpotPrefab.empty() || !locationSettings || !road.IsValid())
    {
        return;
    }
    const std::vector<LevelSettings*> levels = locationSettings->LevelSettings();
    engine::Transform* holder = levelsHolder ? &levelsHolder->transform : &GetTransform();
    const int count = static_cast<int>(levels.size());
    for (int i = 0; i < count; ++i)
    {
        // The road is in the map's own space.
        const engine::Vector3 local = road.PointAtFraction(SpotFraction(i, count, offset));
        const engine::Vector3 world = GetTransform().TransformPoint(local);
        engine::GameObject* object =
            engine::Templates::Instantiate(levelSpotPrefab, world, GetTransform().Rotation(), holder);
        LevelSpot* spot = object ? object->GetComponent<LevelSpot>() : nullptr;
        if (!spot)
        {
            engine::Log::Error("map", "the spot template \"{}\" made no LevelSpot; the map stays empty",
                               levelSpotPrefab);
            if (object)
            {
                engine::World::Destroy(object);
            }
            // Gives up instead of trying the next level, as they all use the same template.
            return;
        }
        spot->Init(levels[static_cast<std::size_t>(i)]);
        spots.emplace_back(levels[static_cast<std::size_t>(i)], spot);
    }
}

void Map::RefreshLevelSpots()
{
    for (const auto& [level, spot] : spots)
    {
        // The reference is empty once its spot has been destroyed.
        if (LevelSpot* live = spot.Get())
        {
            live->UpdateState();
        }
    }
}

LevelSpot* Map::SpotOf(const LevelSettings* level) const
{
    for (const auto& [spotLevel, spot] : spots)
    {
        if (spotLevel == level)
        {
            return spot.Get();
        }
    }
    return nullptr;
}

} // namespace game
