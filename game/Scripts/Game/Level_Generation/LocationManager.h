#pragma once
// LocationManager: loads the location records at launch ("1_Park", "2_CIty", "3_Polygon", in resource
// path order) with their completion flags, and links each to its last level.

#include <vector>

namespace game
{

class LocationSettings;

class LocationManager
{
public:
    // Launch initializer; runs after WorldMapManager.InitLevelSettings has loaded the levels' states.
    static void LoadLastOpenedLevel();

    // Every location record in resource path order.
    static const std::vector<::game::LocationSettings*>& LocationSettings();
};

} // namespace game
