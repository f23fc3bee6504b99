#pragma once
// MapScenery: the look of a world map around its spots: the ground in the location's colours with a
// few darker patches, the road ribbon with kerbs and a dashed middle line along the map's curve, and
// the location's roadside things (LocationVisualSettings::decorations) on both sides of it. Built on
// the first frame a window presents; where each thing stands follows from the map's name and its
// place along the road (a hash), so a map always looks the same.

#include "Scripts/Game/Visuals/SceneVisual.h"
#include "Scripts/Game/World_Map/RoadCurve.h"

namespace game
{

class WorldMapSettings;

class MapScenery : public SceneVisual
{
public:
    // The map's template record; the scenery stays empty without one.
    const WorldMapSettings* settings = nullptr;

protected:
    void BuildVisual() override;
};

} // namespace game
