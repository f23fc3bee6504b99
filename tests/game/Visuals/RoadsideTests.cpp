// The roadside of the real tiles: whatever the tile's position picks, every tree, bench, lamp post
// and traffic light stands on the verge, clear of the asphalt the squad fights on.

#include "Scripts/Game/Level_Generation/RoadTileSettings.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "support/GameFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{

using engine::GameObject;

class TileRoadside : public testing_support::GameFixture, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        engine::Application::SetPresenting(true);
    }
};

TEST_P(TileRoadside, StandsOnTheVergeWhereverTheTileLies)
{
    const game::RoadTileSettings* settings =
        engine::Assets::Load<game::RoadTileSettings>(game::RoadTileSettings::AssetPath);
    ASSERT_NE(settings, nullptr);
    // The kerb is part of the road's edge: nothing roadside stands on it either.
    const float edge = settings->roadWidth * 0.5f + 0.3f;
    std::set<std::string> kinds;
    int placed = 0;
    // Many positions, so that every kind a location lists comes up at many spots and turns.
    for (int k = 0; k < 40; ++k)
    {
        GameObject* tile = engine::Templates::Instantiate(GetParam());
        tile->transform.SetPosition({0.0f, 0.0f, settings->tileLength * static_cast<float>(k)});
        RunFrames(1);
        for (engine::Transform* child : tile->transform.Children())
        {
            const auto* renderer = child->GetGameObject().GetComponent<engine::MeshRenderer>();
            if (child->GetGameObject().name != "Roadside" || !renderer || !renderer->mesh)
            {
                continue;
            }
            ++placed;
            kinds.insert(renderer->mesh->name);
            float nearest = INFINITY;
            for (const engine::MeshVertex& vertex : renderer->mesh->vertices)
            {
                nearest = std::min(nearest, std::fabs(child->TransformPoint(vertex.position).x));
            }
            EXPECT_GE(nearest, edge) << renderer->mesh->name << " of tile " << k << " reaches over the road";
        }
        engine::World::Destroy(tile);
    }
    EXPECT_GT(placed, 0);
    EXPECT_GE(kinds.size(), 4u) << "the location's mix of roadside things";
}

INSTANTIATE_TEST_SUITE_P(Locations, TileRoadside,
                         testing::Values("Road Tiles/Park Trees", "Road Tiles/City Crossing",
                                         "Road Tiles/Polygon Bunker"));

} // namespace
