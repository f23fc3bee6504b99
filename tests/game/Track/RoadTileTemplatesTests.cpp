// The track tile templates against the authored levels and "Road Tiles/Settings": every tile a level
// can lay is a walkable road with cover spots and solid props, and every finish tile has its gates.

#include "Generated/LayerIds.h"
#include "Generated/TagIds.h"
#include "Scripts/Game/Cover/Cover.h"
#include "Scripts/Game/Level_Generation/Gates.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/RoadTileSettings.h"
#include "Scripts/Game/Level_Generation/RoadTileTemplates.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "support/GameFixture.h"
#include "support/ResourceTreeFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

using engine::BoxCollider;
using engine::GameObject;
using game::RoadTileSettings;

// Adds nothing to GameFixture; it gives these tests their own suite name and runs them against the
// authored resources.
class AuthoredRoadTiles : public testing_support::GameFixture
{
};

TEST_F(AuthoredRoadTiles, EveryTileALevelLaysIsAWalkableRoadWithCoversAndEveryFinishHasGates)
{
    // Opened before the first asset is loaded, so that errors logged while loading levels and
    // settings are in the count at the end, along with those from building the tiles.
    engine::Log::Capture capture;
    // Sets, because several levels may share a tile: a path listed by two levels is checked once,
    // and the counts below are of distinct paths.
    std::set<std::string> roadTiles;
    std::set<std::string> finishTiles;
    for (game::LevelSettings* level : engine::Assets::LoadAll<game::LevelSettings>("Level Settings"))
    {
        for (const game::ProbabilitySceneObject& entry : level->RoadTilePrefabs())
        {
            roadTiles.insert(entry.Item());
        }
        finishTiles.insert(level->RoadFinishPrefab());
    }
    // These two numbers follow the authored levels. A level that brings in a new tile path, or
    // drops the last use of one, changes them.
    ASSERT_EQ(roadTiles.size(), 9u);
    ASSERT_EQ(finishTiles.size(), 3u);
    const RoadTileSettings* settings = engine::Assets::Load<RoadTileSettings>(RoadTileSettings::AssetPath);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(game::RoadTileTemplates::TileLength(), settings->tileLength);

    std::vector<std::string> paths(roadTiles.begin(), roadTiles.end());
    paths.insert(paths.end(), finishTiles.begin(), finishTiles.end());
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        ASSERT_TRUE(engine::Templates::IsRegistered(path));
        // Placed at z 60 instead of the origin, so a template that ignores the position it is
        // given fails the checks below, which are all made in world space.
        GameObject* tile = engine::Templates::Instantiate(path, {0, 0, 60}, engine::Quaternion::Identity());
        ASSERT_NE(tile, nullptr);

        std::vector<BoxCollider*> boxes;
        tile->GetComponentsInChildren(boxes);
        int grounds = 0;
        int props = 0;
        for (const BoxCollider* box : boxes)
        {
            const GameObject& owner = box->GetGameObject();
            if (box->isTrigger)
            {
                // Trigger boxes are the volumes of covers and gates, not solid geometry. They are
                // checked through their own components further down.
                continue;
            }
            if (owner.CompareTag(game::TagIds::Ground))
            {
                ++grounds;
                // The road's top at y = 0 from the tile's start to its end, the road's full width.
                const engine::Vector3 center = owner.transform.TransformPoint(box->center);
                // Only the box's centre goes through the transform; the half sizes are added as
                // they are, which holds while the ground is neither scaled nor rotated. For
                // example, a centre at y -0.5 with a height of 1 gives -0.5 + 0.5 = 0.
                EXPECT_FLOAT_EQ(center.y + box->size.y * 0.5f, 0.0f);
                EXPECT_FLOAT_EQ(center.z - box->size.z * 0.5f, 60.0f);
                EXPECT_FLOAT_EQ(box->size.z, settings->tileLength);
                EXPECT_FLOAT_EQ(box->size.x, settings->roadWidth);
            }
            else
            {
                ++props;
                // A box that is neither a trigger nor tagged as ground counts as a prop, so it has
                // to be on the solid layer.
                EXPECT_EQ(owner.layer, game::LayerIds::SolidIndex) << owner.name;
            }
        }
        EXPECT_EQ(grounds, 1);
        EXPECT_GT(props, 0);
        // This goes through the settings' entry for the tile and not the built objects, because
        // the rule is about prop names in the data.
        for (const RoadTileSettings::Prop& prop : settings->FindTile(path)->props)
        {
            EXPECT_FALSE(RoadTileSettings::IsRoadsideThing(prop.name)) << prop.name << " on the road";
        }

        std::vector<game::Cover*> covers;
        tile->GetComponentsInChildren(covers);
        // Asked of finish tiles too, since the loop runs over both kinds.
        EXPECT_GE(covers.size(), 2u);
        for (const game::Cover* cover : covers)
        {
            // The volume has to be on the cover's own object; a box on a child would not be found
            // here.
            const BoxCollider* volume = cover->GetGameObject().GetComponent<BoxCollider>();
            ASSERT_NE(volume, nullptr);
            EXPECT_TRUE(volume->isTrigger);
            const engine::Vector3 spot = cover->GetTransform().Position();
            // The limits apply to the cover's position, not to the extent of its volume, and the
            // edges count as inside. On a road 10 wide, x may run from -5 to 5.
            EXPECT_LE(std::abs(spot.x), settings->roadWidth * 0.5f);
            EXPECT_GE(spot.z, 60.0f);
            EXPECT_LE(spot.z, 60.0f + settings->tileLength);
        }

        std::vector<game::Gates*> gates;
        tile->GetComponentsInChildren(gates);
        if (finishTiles.count(path))
        {
            ASSERT_EQ(gates.size(), 1u);
            // Has to hold before the next lines, which reach through the reference.
            ASSERT_TRUE(gates.front()->collider);
            EXPECT_TRUE(gates.front()->collider->isTrigger);
            EXPECT_EQ(&gates.front()->collider->GetGameObject(), &gates.front()->GetGameObject());
            // The field is a general collider, so its size is read through a cast. The cast does
            // no check at run time and relies on the templates giving the gates a box.
            EXPECT_GE(static_cast<const BoxCollider*>(gates.front()->collider.Get())->size.x,
                      settings->roadWidth)
                << "nobody walks past the gates";
        }
        else
        {
            // Gates on an ordinary tile would end the level as soon as a unit got that far.
            EXPECT_TRUE(gates.empty());
        }
    }
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

// Here the settings come from text written by the test itself, so the loader can be given broken
// data without touching the authored file.
class RoadTileSettingsData : public testing_support::ResourceTreeFixture
{
};

TEST_F(RoadTileSettingsData, BadNumbersAreReportedAndReplacedAndThingsOffTheRoadAreLeftOut)
{
    // What is wrong with each entry: the length is negative and the cover size has a zero side. Of
    // the covers, x 6 lies beyond half the width (8 / 2 = 4), z 31 lies past the tile's end, and
    // "left" is not a vector. The prop "Flat" has no height, and the last tile repeats the path of
    // the first.
    Write("Road Tiles/Settings", R"({"type": "RoadTileSettings", "tileLength": -5, "roadWidth": 8,
        "groundThickness": 1, "coverSize": [1, 0, 1], "gatesCenter": [0, 2, 24], "gatesSize": [8, 4, 1],
        "tiles": [{"path": "Road Tiles/Park Straight",
                   "covers": [[0, 0, 10], [6, 0, 10], [0, 0, 31], "left"],
                   "props": [{"name": "Barrier", "center": [0, 0.5, 12], "size": [2, 1, 0.5]},
                             {"name": "Flat", "center": [0, 0.5, 14], "size": [2, 0, 0.5]}]},
                  {"path": "Road Tiles/Park Straight", "covers": []}]})");
    engine::Log::Capture capture;
    const RoadTileSettings* settings = engine::Assets::Load<RoadTileSettings>(RoadTileSettings::AssetPath);
    ASSERT_NE(settings, nullptr);

    // A freshly constructed object supplies the expected values, so changing a default needs no
    // change here.
    const RoadTileSettings defaults;
    EXPECT_EQ(settings->tileLength, defaults.tileLength);
    EXPECT_EQ(settings->coverSize, defaults.coverSize);
    ASSERT_EQ(settings->tiles.size(), 1u) << "a repeated tile keeps its first entry";
    const RoadTileSettings::Layout& tile = settings->tiles.front();
    // One bad cover does not cost the tile its good ones: the spot at x 0, z 10 survives its three
    // rejected neighbours.
    EXPECT_EQ(tile.covers, (std::vector<engine::Vector3>{{0, 0, 10}}));
    ASSERT_EQ(tile.props.size(), 1u);
    EXPECT_EQ(tile.props.front().name, "Barrier");
    // tileLength, coverSize, three covers, one prop, the repeated tile.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 7);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Road Tiles/Settings"));
}

TEST_F(RoadTileSettingsData, ARoadsideThingOnTheRoadIsReportedButKeptForTheBattle)
{
    // Both roadside things stand within the road, whose half width is 5: the tree covers x -3.4 to
    // -2.6 and the traffic light 3.75 to 4.25. The sandbags are on the road as well, but their
    // name is not a roadside one.
    Write("Road Tiles/Settings", R"({"type": "RoadTileSettings", "tileLength": 30, "roadWidth": 10,
        "groundThickness": 1, "coverSize": [1, 2, 1],
        "gatesCenter": [0, 2, 24], "gatesSize": [10, 4, 1],
        "tiles": [{"path": "Road Tiles/Park Trees", "covers": [[0, 0, 10]],
                   "props": [{"name": "Tree", "center": [-3, 1.5, 8], "size": [0.8, 3, 0.8]},
                             {"name": "Sandbags", "center": [0, 0.4, 11], "size": [2, 0.8, 0.6]},
                             {"name": "Traffic Light", "center": [4, 1.5, 18], "size": [0.5, 3, 0.5]}]}]})");
    engine::Log::Capture capture;
    const RoadTileSettings* settings = engine::Assets::Load<RoadTileSettings>(RoadTileSettings::AssetPath);
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->tiles.size(), 1u);
    EXPECT_EQ(settings->tiles.front().props.size(), 3u) << "moving a box would change the battle";
    // Two reports for three props: the sandbags must not cause one.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"Tree\""));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"Traffic Light\""));
}

} // namespace
