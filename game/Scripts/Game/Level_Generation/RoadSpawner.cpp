/*
 * Lays road tiles ahead of the battle rig and rebuilds the navigation surface under those it
 * keeps. Start prepares the weighted tile list and the timer and runs the first update itself;
 * after that Update just ticks the timer, whose trigger calls HandleRoadUpdate. An update
 * generates, trims and then rebuilds, so the surface is made from the trimmed list. tileCounter
 * gives the next tile both its index and its position, while roads holds the tiles still kept.
 */
#include "Scripts/Game/Level_Generation/RoadSpawner.h"

#include "Generated/TagIds.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Helpers/ProbabilityUtility.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/physics/Collider.h"

#include <string>

namespace game
{

namespace
{
struct RoadState
{
    float roadLength = 0.0f;
};
} // namespace

float RoadSpawner::RoadLength()
{
    return engine::WorldState<RoadState>::Get().roadLength;
}

void RoadSpawner::Start()
{
    LevelSettings* level = LevelManager::SelectedLevel();
    if (!level)
    {
        engine::Log::Error("levels", "the road spawner found no selected level; no road is laid");
        return;
    }
    // The first update below already draws from this list, so it has to be initialised before
    // that.
    ProbabilityUtility::InitializeProbabilityInList(level->RoadTilePrefabs(), level->Seed());
    nextTileTimer.emplace(TileCheckInterval);
    // Subscribed before the first update, because that update may already place the finish tile
    // and reset this subscription.
    tileCheck = nextTileTimer->onTrigger.Add<&RoadSpawner::HandleRoadUpdate>(this);
    HandleRoadUpdate();
    engine::WorldState<RoadState>::Get().roadLength = offset * level->LevelTiles();
}

void RoadSpawner::Update()
{
    // Empty when Start found no selected level.
    if (nextTileTimer)
    {
        nextTileTimer->Tick();
    }
}

void RoadSpawner::HandleRoadUpdate()
{
    LevelSettings* level = LevelManager::SelectedLevel();
    if (!level || finished)
    {
        return;
    }
    const bool placed = GenerateTiles(*level);
    RemoveOldTiles();
    if (placed)
    {
        RebuildNavigation();
    }
}

bool RoadSpawner::GenerateTiles(LevelSettings& level)
{
    const engine::GameObject* rig = gameMovement.Get();
    if (!rig)
    {
        // finished stays false here, so the next update tries again.
        return false;
    }
    bool placed = false;
    // With an offset of 30 and the rig at z = 35, tiles 0, 1 and 2 are placed in one update (35 >
    // 30), and tile 3 waits until z passes 60.
    while (!finished && rig->transform.Position().z > offset * static_cast<float>(tileCounter - 1))
    {
        const engine::Vector3 position{0.0f, 0.0f, offset * static_cast<float>(tileCounter)};
        engine::GameObject* tile = nullptr;
        // With levelTiles = 4, indices 0 to 2 are drawn from the list and index 3 is the finish;
        // with levelTiles = 1 the finish is the first tile.
        if (level.IsEndless() || level.levelTiles - 1 > tileCounter)
        {
            const std::string& path =
                ProbabilityUtility::GetRandomItem(level.RoadTilePrefabs(), level.Seed());
            tile = engine::Templates::Instantiate(path, position, engine::Quaternion::Identity(),
                                                  &GetTransform());
        }
        else
        {
            tile = engine::Templates::Instantiate(level.RoadFinishPrefab(), position,
                                                  engine::Quaternion::Identity(), &GetTransform());
            // The finish ends the road: without stopping here, a rig already beyond it (a short level,
            // a late start) would lay a second finish after the first.
            finished = true;
            tileCheck.Reset();
        }
        // A missing template is logged by Instantiate; its place still counts, so the road keeps its
        // length and the finish its index.
        if (tile)
        {
            roads.emplace_back(tile);
        }
        ++tileCounter;
        placed = true;
    }
    return placed;
}

void RoadSpawner::RemoveOldTiles()
{
    while (roads.size() > static_cast<std::size_t>(MaxTileCount))
    {
        // A tile that is already gone still has its entry erased below, so the loop ends.
        if (engine::GameObject* oldest = roads.front().Get())
        {
            engine::World::Destroy(oldest);
        }
        roads.erase(roads.begin());
    }
}

void RoadSpawner::RebuildNavigation()
{
    engine::NavigationSurface* surface = navMeshSurface.Get();
    if (!surface || roads.empty())
    {
        return;
    }
    if (const engine::GameObject* oldest = roads.front().Get())
    {
        surface->GetTransform().SetPosition(oldest->transform.Position());
    }
    surface->ClearSources();
    for (const engine::ObjectRef<engine::GameObject>& road : roads)
    {
        const engine::GameObject* tile = road.Get();
        if (!tile)
        {
            continue;
        }
        boxScratch.clear();
        tile->GetComponentsInChildren(boxScratch);
        for (const engine::BoxCollider* box : boxScratch)
        {
            if (box->isTrigger || !box->IsEnabled())
            {
                continue;
            }
            const engine::Transform& at = box->GetTransform();
            const engine::NavigationArea area = box->GetGameObject().CompareTag(TagIds::Ground)
                                                    ? engine::NavigationArea::Walkable
                                                    : engine::NavigationArea::Obstacle;
            // The box is passed as half extents in world scale: an edge of 10 gives 5 at scale 1
            // and 10 at scale 2.
            surface->AddBox(at.TransformPoint(box->center),
                            engine::Vector3::Scale(box->size * 0.5f, at.LossyScale()), at.Rotation(), area);
        }
    }
    surface->Rebuild();
}

} // namespace game
