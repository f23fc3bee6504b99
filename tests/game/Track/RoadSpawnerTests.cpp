// RoadSpawner: which tiles a level's road gets and where, which ones stay, and where the walkable
// ground is afterwards, with stand-in tile templates and a rig moved along z by hand. Every frame of
// these tests lasts one second of game time, so each frame after the first runs exactly one road
// update.

#include "Generated/TagIds.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/RoadSpawner.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/physics/Collider.h"
#include "support/CasePrinting.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using engine::GameObject;
using game::LevelSettings;
using game::RoadSpawner;
using testing_support::PrintTo;

constexpr const char* StraightA = "Test Road/Straight A";
constexpr const char* StraightB = "Test Road/Straight B";
constexpr const char* Finish = "Test Road/Finish";

// Every tile placed in the world, as "<template path>@<z>", in order of placement.
struct Placements
{
    std::vector<std::string> tiles;
};

std::vector<std::string>& PlacedTiles()
{
    return engine::WorldState<Placements>::Get().tiles;
}

// Notes its tile once the copy stands where the road put it.
class PlacedTile : public engine::Behaviour
{
protected:
    void Awake() override
    {
        PlacedTiles().push_back(fmt::format("{}@{}", GetGameObject().name, GetTransform().Position().z));
    }
};

// A stand-in tile: a 10 x 30 road box tagged "Ground" and nothing else.
GameObject* BuildTile(const char* path)
{
    GameObject* tile = GameObject::Create(path);
    tile->AddComponent<PlacedTile>();
    GameObject* ground = GameObject::Create("Ground", &tile->transform);
    ground->tag = std::string(game::TagIds::Ground);
    auto* box = ground->AddComponent<engine::BoxCollider>();
    box->size = {10, 1, 30};
    box->center = {0, -0.5f, 15};
    return tile;
}

class RoadSpawnerTest : public testing_support::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        for (const char* path : {StraightA, StraightB, Finish})
        {
            engine::Templates::Register(path, [path] { return BuildTile(path); });
        }
        level.seed = 7;
        level.roadTilePrefabs = {{1.0f, StraightA}, {1.0f, StraightB}};
        level.roadFinishPrefab = Finish;
        game::LevelManager::SelectLevel(&level);
    }

    // The rig at `rigZ` and the spawner following it; the road starts with the next frame.
    RoadSpawner* MakeRoad(float rigZ, engine::NavigationSurface* surface = nullptr)
    {
        rig = GameObject::Create("Game Movement");
        rig->transform.SetPosition({0, 0, rigZ});
        auto* spawner = GameObject::Create("Road Spawner")->AddComponent<RoadSpawner>();
        spawner->gameMovement = rig;
        spawner->navMeshSurface = surface;
        spawner->offset = 30.0f;
        return spawner;
    }

    // Moves the rig to `z` and lets one road update run.
    void UpdateAt(float z)
    {
        rig->transform.SetPosition({0, 0, z});
        engine::World::Frame(1.0f);
    }

    static std::vector<float> KeptZ(const RoadSpawner& spawner)
    {
        std::vector<float> z;
        for (const engine::ObjectRef<GameObject>& tile : spawner.Roads())
        {
            z.push_back(tile->transform.Position().z);
        }
        return z;
    }

    LevelSettings level;
    GameObject* rig = nullptr;
};

struct LayingCase
{
    const char* name;
    int levelTiles;
    // Where the rig is at the start, then before each further update.
    std::vector<float> rigPath;
    // "road@z" or "finish@z" for every tile placed, in order.
    std::vector<std::string> placed;
    std::vector<float> kept;
    float roadLength;
};

class RoadLaying : public RoadSpawnerTest, public testing::WithParamInterface<LayingCase>
{
};

TEST_P(RoadLaying, PlacesTheLevelsTilesAlongTheRigsPathAndKeepsTheNewestThree)
{
    const LayingCase& param = GetParam();
    level.levelTiles = param.levelTiles;
    RoadSpawner* spawner = MakeRoad(param.rigPath.front());
    engine::World::Frame(1.0f);
    for (std::size_t i = 1; i < param.rigPath.size(); ++i)
    {
        UpdateAt(param.rigPath[i]);
    }
    // The rig running on past the end changes nothing more.
    UpdateAt(param.rigPath.back() + 300.0f);
    std::vector<std::string> placed;
    for (const std::string& tile : PlacedTiles())
    {
        placed.push_back((tile.rfind(Finish, 0) == 0 ? "finish" : "road") + tile.substr(tile.find('@')));
    }
    EXPECT_EQ(placed, param.placed);
    EXPECT_EQ(KeptZ(*spawner), param.kept);
    EXPECT_EQ(RoadSpawner::RoadLength(), param.roadLength);
    EXPECT_TRUE(spawner->IsFinished());
}

INSTANTIATE_TEST_SUITE_P(
    Track, RoadLaying,
    testing::Values(LayingCase{"FiveTilesStepByStepEndWithTheFinishAt120",
                               5,
                               {0, 30, 60, 90, 120, 150},
                               {"road@0", "road@30", "road@60", "road@90", "finish@120"},
                               {60, 90, 120},
                               150},
                    LayingCase{"ARigFarAheadGetsTheWholeLevelInOneUpdateWithOneFinish",
                               5,
                               {500},
                               {"road@0", "road@30", "road@60", "road@90", "finish@120"},
                               {60, 90, 120},
                               150},
                    // A one-tile level whose rig starts beyond 0: the loop would go on after the finish and
                    // lay another one at 30.
                    LayingCase{
                        "AOneTileLevelWithTheRigAheadGetsOneFinishOnly", 1, {40}, {"finish@0"}, {0}, 30}),
    [](const testing::TestParamInfo<LayingCase>& test) { return test.param.name; });

TEST_F(RoadSpawnerTest, AnEndlessRoadNeverFinishesAndKeepsTheThreeNewestTiles)
{
    level.levelTiles = 2;
    level.isEndless = true;
    RoadSpawner* spawner = MakeRoad(0);
    engine::World::Frame(1.0f);
    UpdateAt(150);
    EXPECT_EQ(PlacedTiles().size(), 6u);
    EXPECT_EQ(KeptZ(*spawner), (std::vector<float>{90, 120, 150}));
    EXPECT_FALSE(spawner->IsFinished());
    EXPECT_TRUE(std::none_of(PlacedTiles().begin(), PlacedTiles().end(),
                             [](const std::string& tile) { return tile.rfind(Finish, 0) == 0; }));
}

TEST_F(RoadSpawnerTest, AfterTheFifthTileOfALongLevelTheWalkableGroundIsUnderTheNewestThreeOnly)
{
    level.levelTiles = 9;
    GameObject* navigation = GameObject::Create("Navigation");
    auto* surface = navigation->AddComponent<engine::NavigationSurface>();
    RoadSpawner* spawner = MakeRoad(0, surface);
    engine::World::Frame(1.0f);
    for (float z : {30.0f, 60.0f, 90.0f, 120.0f})
    {
        UpdateAt(z);
    }
    ASSERT_EQ(PlacedTiles().size(), 5u);
    EXPECT_EQ(KeptZ(*spawner), (std::vector<float>{60, 90, 120}));
    EXPECT_EQ(navigation->transform.Position().z, 60.0f);

    // Rebuilds complete a few frames after the request; the rig stands still meanwhile.
    for (int frame = 0; frame <= surface->settings.rebuildFrames; ++frame)
    {
        UpdateAt(120);
    }
    ASSERT_FALSE(surface->IsRebuilding());
    engine::Vector3 onSurface;
    EXPECT_TRUE(engine::Navigation::SamplePosition({0, 0, 75}, 1.0f, onSurface));
    EXPECT_TRUE(engine::Navigation::SamplePosition({0, 0, 145}, 1.0f, onSurface));
    EXPECT_FALSE(engine::Navigation::SamplePosition({0, 0, 45}, 1.0f, onSurface))
        << "the ground of a removed tile is gone from the mesh";
}

TEST_F(RoadSpawnerTest, ReplayingALevelLaysTheSameTiles)
{
    level.levelTiles = 12;
    auto layRoad = [&]
    {
        PlacedTiles().clear();
        RoadSpawner* spawner = MakeRoad(0);
        engine::World::Frame(1.0f);
        UpdateAt(400);
        std::vector<std::string> tiles = PlacedTiles();
        engine::World::Destroy(&spawner->GetGameObject());
        engine::World::Destroy(rig);
        engine::World::Frame(1.0f);
        return tiles;
    };

    const std::vector<std::string> first = layRoad();
    const std::vector<std::string> replay = layRoad();
    ASSERT_EQ(first.size(), 12u);
    EXPECT_EQ(replay, first);
    // Both templates come up, so the sequence says something about the draws.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                            [](const std::string& t) { return t.rfind(StraightA, 0) == 0; }));
    EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                            [](const std::string& t) { return t.rfind(StraightB, 0) == 0; }));
}

} // namespace
