#pragma once
// MapScreenReaders: the screen readers of the main page's location carousel and world map
// (LocationsScreenManager, LocationPreview, MapReward, UILevelPicker), and the world maps' record
// types. Process-wide, once, from ScreenReaders::Register.

namespace game
{

class MapScreenReaders
{
public:
    static void Register();
};

} // namespace game
