#pragma once
// Shared ground for the navigation tests: a road laid from box tiles like the battle track (10 units
// wide, top at y = 0, running along +z), and agents placed on it.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSurface.h"
#include "support/MathPrinting.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace testing_support
{

inline constexpr float RoadHalfWidth = 5.0f;
inline constexpr float TileLength = 20.0f;

// Horizontal distance: agents stand on the voxelised ground, a cell height or so above the box tops.
inline float GroundDistance(engine::Vector3 a, engine::Vector3 b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

inline bool IsFinite(engine::Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class NavigationFixture : public WorldFixture
{
protected:
    engine::NavigationSurface* MakeSurface(int rebuildFrames = 4)
    {
        surface = engine::GameObject::Create("Surface")->AddComponent<engine::NavigationSurface>();
        surface->settings.rebuildFrames = rebuildFrames;
        return surface;
    }

    // Road tile k spans z = k × TileLength .. (k + 1) × TileLength.
    std::uint32_t AddRoadTile(int k)
    {
        float centerZ = (static_cast<float>(k) + 0.5f) * TileLength;
        return surface->AddBox({0.0f, -0.5f, centerZ}, {RoadHalfWidth, 0.5f, TileLength * 0.5f});
    }

    // A solid crate standing on the road.
    std::uint32_t AddCrate(engine::Vector3 center, engine::Vector3 halfExtents)
    {
        return surface->AddBox({center.x, halfExtents.y, center.z}, halfExtents,
                               engine::Quaternion::Identity(), engine::NavigationArea::Obstacle);
    }

    engine::NavMeshAgent* MakeAgent(engine::Vector3 position, const std::string& name = "Agent")
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform.SetPosition(position);
        return object->AddComponent<engine::NavMeshAgent>();
    }

    // Runs frames until `done` holds or `maxFrames` have run; returns the frames run.
    template <class Done> static int RunUntil(Done done, int maxFrames)
    {
        for (int frame = 1; frame <= maxFrames; ++frame)
        {
            RunFrames(1);
            if (done())
            {
                return frame;
            }
        }
        return maxFrames;
    }

    engine::NavigationSurface* surface = nullptr;
};

} // namespace testing_support
