#pragma once
// RoadSpawner: lays the battle's road along world +z ahead of the battle rig, one tile of `offset`
// world units at a time, and keeps the walkable navigation mesh under the newest tiles.
//
// At the start of the scene the selected level's tile list is initialised with the level's seed
// (the seed's generator restarts, so a replay lays the same tiles), and the road is updated once;
// after that it is updated once per second of game time. An update:
//   1. places tile k = tileCounter at (0, 0, offset × k), a child of this object, while the rig's
//      z is beyond offset × (tileCounter − 1): a tile drawn from the level's weighted list, or,
//      for the last tile of a finite level (index levelTiles − 1), the level's finish tile;
//   2. destroys the oldest tiles until MaxTileCount remain;
//   3. if a tile was placed, moves the navigation surface to the oldest remaining tile and rebuilds
//      it from the boxes of the remaining tiles: "Ground"-tagged solid boxes are walkable, the other
//      solid boxes (props) are cut out; trigger volumes (covers, gates) are not geometry.
// Placing the finish tile ends the road: the update that placed it still removes and rebuilds, and
// no update runs after it. Endless levels never place one.

#include "Scripts/Helpers/Timer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <optional>
#include <vector>

namespace engine
{
class BoxCollider;
class NavigationSurface;
} // namespace engine

namespace game
{

class LevelSettings;

class RoadSpawner : public engine::Behaviour
{
public:
    // Tiles kept at once.
    static constexpr int MaxTileCount = 3;
    // Seconds of game time between road updates.
    static constexpr float TileCheckInterval = 1.0f;

    // Length of the current level's road: offset × levelTiles (world units); set at the road's start
    // and read by the level progress bar.
    static float RoadLength();

    // Authored. The battle rig whose z drives the road.
    engine::ObjectRef<engine::GameObject> gameMovement;
    // Authored. The surface moved and rebuilt under the tiles; none leaves navigation alone.
    engine::ObjectRef<engine::NavigationSurface> navMeshSurface;
    // Authored. Length of one tile along z (world units). [Limit: > 0]
    float offset = 30.0f;

    // Tiles placed so far.
    int TileCounter() const { return tileCounter; }
    // The tiles kept, oldest first.
    const std::vector<engine::ObjectRef<engine::GameObject>>& Roads() const { return roads; }
    // True once the finish tile is placed: the road no longer changes.
    bool IsFinished() const { return finished; }

protected:
    void Start() override;
    void Update() override;

private:
    void HandleRoadUpdate();
    // Places the tiles the rig has come close to; true when it placed any.
    bool GenerateTiles(LevelSettings& level);
    void RemoveOldTiles();
    void RebuildNavigation();

    int tileCounter = 0;
    bool finished = false;
    std::optional<Timer> nextTileTimer;
    engine::Subscription tileCheck;
    std::vector<engine::ObjectRef<engine::GameObject>> roads;
    std::vector<engine::BoxCollider*> boxScratch;
};

} // namespace game
