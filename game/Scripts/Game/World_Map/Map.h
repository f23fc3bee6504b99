#pragma once
// Map: one location's world map, made from the location's map template. On creation it lays one
// LevelSpot per level of its location along its road: with n levels and a = offset, level i sits at
// the fraction a / 2 + (1 − a) / n × (i + 0.5) of the road's length, so the spots are evenly apart
// and the ends of the road stay free. Without a spot template, a location, a road or levels it lays
// nothing and shows an empty map.

#include "Scripts/Game/World_Map/RoadCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{

class LevelSettings;
class LevelSpot;
class LocationSettings;

class Map : public engine::Behaviour
{
public:
    // Authored (by the map's template).
    float offset = 0.1f;
    LocationSettings* locationSettings = nullptr;
    std::string levelSpotPrefab;
    RoadCurve road;
    engine::ObjectRef<engine::GameObject> levelsHolder;

    // Where level `index` of `count` sits along the road, as a fraction of its length.
    static float SpotFraction(int index, int count, float offset);

    void GenerateLevelSpots();
    // Every spot's UpdateState: run on each entry into the location.
    void RefreshLevelSpots();
    // Level → its spot, in map order.
    const std::vector<std::pair<LevelSettings*, engine::ObjectRef<LevelSpot>>>& levelSpots() const
    {
        return spots;
    }
    LevelSpot* SpotOf(const LevelSettings* level) const;

protected:
    void Awake() override;

private:
    std::vector<std::pair<LevelSettings*, engine::ObjectRef<LevelSpot>>> spots;
};

} // namespace game
