#pragma once
// WorldMapTemplates: the world maps' templates, registered under their resource paths: every
// WorldMapSettings under "World Maps" ("World Maps/Park") builds a Map of its location with its
// scenery, and every LevelSpotSettings ("World Maps/Level Spot") a LevelSpot with its three looks,
// its badge, its effects and the collider the level picker's ray hits.

namespace game
{

class WorldMapTemplates
{
public:
    // Per world, once (later calls change nothing): the templates belong to the world.
    static void Register();
};

} // namespace game
