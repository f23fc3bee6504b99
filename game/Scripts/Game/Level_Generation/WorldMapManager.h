#pragma once
// WorldMapManager: loads the campaign's level records at launch with their saved states and numbers
// them 1, 2, ... in resource path order ("Location 1/Level 1" is 1, "Location 3/Level 9" is 27).

#include <vector>

namespace game
{

class LevelSettings;
struct LevelPassedEvent;

class WorldMapManager
{
public:
    // Launch initializer.
    static void InitLevelSettings();

    // Every level record in resource path order.
    static const std::vector<LevelSettings*>& levelSettings();

    // Completes the given level unconditionally (nothing in the game publishes LevelPassedEvent).
    static void LevelComplete(const LevelPassedEvent& data);
};

} // namespace game
