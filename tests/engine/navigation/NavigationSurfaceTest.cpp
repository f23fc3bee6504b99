// The navigation surface: which ground it makes of its sources, which tiles a track advance rebuilds,
// and on which frame a requested rebuild is swapped in.

#include "engine/navigation/NavigationSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSource.h"
#include "engine/navigation/NavigationTestSupport.h"
#include "support/CasePrinting.h"
#include "support/Probe.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace
{

using engine::GameObject;
using engine::Navigation;
using engine::Vector3;
using engine::World;
using testing_support::NavigationFixture;
using testing_support::PrintTo;

// Builds navigation surfaces from boxes, crates and source components, then samples points to
// learn where there is ground and on which frame it comes or goes. GroundAt is the probe: it
// reports whether the mesh has a spot within the given distance of a point and drops the spot
// itself. Build changes the mesh at once, while Rebuild requests a change that is swapped in some
// frames later, so those tests step frames before they probe. Added, moved or removed sources have
// no effect until one of the two is called.
bool GroundAt(Vector3 point, float within = 0.3f)
{
    Vector3 found;
    return Navigation::SamplePosition(point, within, found);
}

// ----------------------------------------------------------------------------------------------

struct GroundCase
{
    // Becomes part of the test's name, so it is limited to letters, digits and underscores.
    const char* name;
    Vector3 point;
    // How far from the point the sample may find ground; too large a value would reach past the
    // edge being tested.
    float within;
    bool ground;
};

class NavigationSurfaceGround : public NavigationFixture, public testing::WithParamInterface<GroundCase>
{
};

// Two road tiles (z 0..40), a gap of 4 across the whole road, one more tile (z 44..64), and a wreck
// 4 × 3 × 4 on the first stretch at (2, z 20): tall and wide enough that its hollow inside would be
// ground if its footprint were not cut out.
TEST_P(NavigationSurfaceGround, the_surface_is_ground_only_where_an_agent_fits)
{
    MakeSurface();
    AddRoadTile(0);
    AddRoadTile(1);
    // Centred at z 54 with a half length of 10. Its top is at y 0, level with the road tiles, so
    // the gap is all that separates them.
    surface->AddBox({0.0f, -0.5f, 54.0f}, {testing_support::RoadHalfWidth, 0.5f, 10.0f});
    // Covers x 0..4 and z 18..22, which leaves x -5..0 of the road open beside it.
    AddCrate({2.0f, 0.0f, 20.0f}, {2.0f, 1.5f, 2.0f});
    surface->Build();

    EXPECT_EQ(GroundAt(GetParam().point, GetParam().within), GetParam().ground);
}

// The point at x 4.95 is still over the road, which ends at 5, but too near the edge for an
// agent's centre. Its shorter reach of 0.15 keeps the sample from finding the ground further in.
// The top of the wreck at y 3 is no ground either.
INSTANTIATE_TEST_SUITE_P(Points, NavigationSurfaceGround,
                         testing::Values(GroundCase{"road_middle", {0.0f, 0.0f, 10.0f}, 0.3f, true},
                                         GroundCase{"beside_the_wreck", {-2.5f, 0.0f, 20.0f}, 0.3f, true},
                                         GroundCase{"beyond_the_gap", {0.0f, 0.0f, 50.0f}, 0.3f, true},
                                         GroundCase{"in_the_gap", {0.0f, 0.0f, 42.0f}, 0.3f, false},
                                         GroundCase{"under_the_wreck", {2.0f, 0.0f, 20.0f}, 0.3f, false},
                                         GroundCase{"on_the_wreck", {2.0f, 3.0f, 20.0f}, 0.3f, false},
                                         GroundCase{"at_the_road_edge", {4.95f, 0.0f, 10.0f}, 0.15f, false},
                                         GroundCase{"past_the_end", {0.0f, 0.0f, 70.0f}, 0.3f, false}),
                         [](const testing::TestParamInfo<GroundCase>& test)
                         { return std::string(test.param.name); });

// ----------------------------------------------------------------------------------------------

using NavigationSurfaceBuilds = NavigationFixture;

TEST_F(NavigationSurfaceBuilds, a_track_advance_rebuilds_only_the_tiles_at_its_two_ends)
{
    MakeSurface();
    // The source ids are kept so that the oldest tile can be removed later.
    std::vector<std::uint32_t> tiles;
    for (int k = 0; k < 8; ++k)
    {
        tiles.push_back(AddRoadTile(k));
    }
    surface->Build();
    const int tilesBefore = surface->LastBuild().tileCount;

    surface->RemoveSource(tiles.front());
    AddRoadTile(8);
    surface->Build();

    // Tiles of 16 units from z = -8: the first goes, the one it shared with road tile 1 and the
    // last one (now reaching tile 8) change, one more is added for tile 8, the 8 between stay.
    const engine::NavigationBuildResult& result = surface->LastBuild();
    EXPECT_EQ(result.tilesRemoved, 1);
    EXPECT_EQ(result.tilesBuilt, 3);
    EXPECT_EQ(result.tilesKept, 8);
    // Eight kept and three built make 11, the same as before: z 0..160 and z 20..180 both span 11
    // tiles of this grid.
    EXPECT_EQ(result.tileCount, tilesBefore);
    // Looks at the ground itself as well as the counts: z 10 was on the removed tile and z 170 is
    // on the new one.
    EXPECT_FALSE(GroundAt({0.0f, 0.0f, 10.0f}));
    EXPECT_TRUE(GroundAt({0.0f, 0.0f, 170.0f}));
}

TEST_F(NavigationSurfaceBuilds, tile_objects_bring_their_ground_where_they_stand_at_the_build)
{
    MakeSurface();
    GameObject* tile = GameObject::Create("Road Tile");
    tile->transform.SetPosition({0.0f, 0.0f, 30.0f});
    // Turned a quarter about up, its local z runs along world x: the tile lies across the road,
    // 20 along x and 10 along z.
    tile->transform.SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto* source = tile->AddComponent<engine::NavigationSource>();
    // Half a unit down with a height of 1 puts the top of the box at the object's own height.
    source->center = {0.0f, -0.5f, 0.0f};
    source->size = {10.0f, 1.0f, 20.0f};
    surface->Build();
    // x 8 is ground only if the quarter turn was applied, since unturned the box ends at x 5. In
    // the same way z 36 is past the turned box, which ends at z 35.
    EXPECT_TRUE(GroundAt({8.0f, 0.0f, 30.0f}));
    EXPECT_FALSE(GroundAt({0.0f, 0.0f, 36.0f}));

    tile->transform.SetPosition({0.0f, 0.0f, 80.0f});
    EXPECT_TRUE(GroundAt({8.0f, 0.0f, 30.0f})) << "the mesh changes at the next build, not before";
    surface->Build();
    EXPECT_FALSE(GroundAt({8.0f, 0.0f, 30.0f}));
    EXPECT_TRUE(GroundAt({8.0f, 0.0f, 80.0f}));

    // The source of an inactive object adds no ground at the next build.
    tile->SetActive(false);
    surface->Build();
    EXPECT_FALSE(GroundAt({8.0f, 0.0f, 80.0f}));
}

// The road update destroys the oldest tile (its object goes at the end of the frame) and rebuilds in
// the same frame: the rebuild already leaves that tile out.
TEST_F(NavigationSurfaceBuilds, a_tile_destroyed_in_the_frame_of_the_request_is_left_out_of_that_rebuild)
{
    MakeSurface(2);
    auto layTile = [](float z)
    {
        GameObject* tile = GameObject::Create("Road Tile");
        tile->transform.SetPosition({0.0f, 0.0f, z});
        // The source sits on a child, so destroying the tile has to be noticed through its parent.
        GameObject* ground = GameObject::Create("Ground", &tile->transform);
        auto* source = ground->AddComponent<engine::NavigationSource>();
        source->center = {0.0f, -0.5f, 0.0f};
        source->size = {10.0f, 1.0f, 20.0f};
        return tile;
    };
    GameObject* oldest = layTile(10.0f);
    layTile(30.0f);
    surface->Build();
    ASSERT_TRUE(GroundAt({0.0f, 0.0f, 10.0f}));

    // The object lives on until the end of the frame, so the request below is made while the tile
    // still exists.
    World::Destroy(oldest);
    surface->Rebuild();
    // The two frames of this surface's rebuild.
    RunFrames(2);

    EXPECT_FALSE(GroundAt({0.0f, 0.0f, 10.0f}));
    EXPECT_TRUE(GroundAt({0.0f, 0.0f, 30.0f}));
}

// ----------------------------------------------------------------------------------------------

struct TimingCase
{
    int rebuildFrames;
    // Zero checks that the swap counts frames and does not wait for scaled time.
    float timeScale;
    bool requestedInsideFrame; // from a behaviour's Update, or between frames
};

std::ostream& operator<<(std::ostream& out, const TimingCase& c)
{
    return out << c.rebuildFrames << " frames, time scale " << c.timeScale
               << (c.requestedInsideFrame ? ", inside a frame" : ", between frames");
}

class NavigationRebuildTiming : public NavigationFixture, public testing::WithParamInterface<TimingCase>
{
};

TEST_P(NavigationRebuildTiming, a_rebuild_is_swapped_in_exactly_rebuild_frames_after_the_request)
{
    const TimingCase timing = GetParam();
    MakeSurface(timing.rebuildFrames);
    AddRoadTile(0);
    AddRoadTile(1);
    surface->Build();
    // Moves the clock off frame 0, because 0 means not yet requested and not yet seen in the
    // variables below.
    RunFrames(3);
    engine::Time::SetTimeScale(timing.timeScale);
    // The tile at z 40..60 marks the rebuild: the point at z 50 becomes ground when the swap
    // happens.
    AddRoadTile(2);

    std::uint64_t requestFrame = 0;
    auto request = [&]
    {
        surface->Rebuild();
        requestFrame = engine::Time::FrameCount();
    };
    if (timing.requestedInsideFrame)
    {
        // Makes the request from inside a running frame. The callback captures locals by
        // reference, so it must not outlive this test.
        testing_support::MakeProbe("Track")->onUpdate = [&](testing_support::Probe& probe)
        {
            // Destroy may take effect only later, so the check keeps a further update from making
            // a second request.
            if (requestFrame == 0)
            {
                request();
                World::Destroy(&probe);
            }
        };
        RunFrames(1);
    }
    else
    {
        request();
    }
    ASSERT_NE(requestFrame, 0u);
    const std::uint64_t expected = requestFrame + static_cast<std::uint64_t>(timing.rebuildFrames);
    EXPECT_EQ(surface->RebuildCompletionFrame(), expected);

    const std::uint64_t versionBefore = Navigation::SurfaceVersion();
    std::uint64_t groundFrame = 0;
    // Goes on a few frames past the expected one, so a late swap is reported with its real frame
    // and a missing one still ends the loop.
    while (groundFrame == 0 && engine::Time::FrameCount() < expected + 5)
    {
        RunFrames(1);
        if (GroundAt({0.0f, 0.0f, 50.0f}))
        {
            groundFrame = engine::Time::FrameCount();
        }
    }
    EXPECT_EQ(groundFrame, expected);
    // One request means one swap, however many frames it was spread over.
    EXPECT_EQ(Navigation::SurfaceVersion(), versionBefore + 1);
    EXPECT_FALSE(surface->IsRebuilding());
}

INSTANTIATE_TEST_SUITE_P(Frames, NavigationRebuildTiming,
                         testing::Values(TimingCase{1, 1.0f, false}, TimingCase{3, 1.0f, false},
                                         TimingCase{6, 1.0f, true}, TimingCase{3, 0.0f, true},
                                         TimingCase{4, 0.0f, false}));

struct SecondRequestCase
{
    int delayFrames; // frames between the first and the second request
    // Counted from the first request, not from the second.
    int firstDone;   // frames after the first request on which each change is ground
    int secondDone;
};

std::ostream& operator<<(std::ostream& out, const SecondRequestCase& c)
{
    return out << "second request " << c.delayFrames << " frames later";
}

class NavigationRebuildQueue : public NavigationFixture, public testing::WithParamInterface<SecondRequestCase>
{
};

// With rebuildFrames 3: a second request in the same frame joins the first; one made while the first
// is under way waits for it and then takes its own 3 frames.
TEST_P(NavigationRebuildQueue, a_request_during_a_rebuild_follows_it)
{
    const SecondRequestCase c = GetParam();
    MakeSurface(3);
    AddRoadTile(0);
    surface->Build();
    RunFrames(2);

    // The base for the recorded offsets, taken before the first request.
    const std::uint64_t first = engine::Time::FrameCount();
    AddRoadTile(1);
    surface->Rebuild();
    // A delay of 0 runs no frame, so both requests fall in the same one.
    RunFrames(c.delayFrames);
    AddRoadTile(2);
    surface->Rebuild();

    std::uint64_t firstGround = 0;
    std::uint64_t secondGround = 0;
    // Twelve frames are well past the latest expected swap at 6. A tile that never appears leaves
    // its value at 0 and fails below.
    while (engine::Time::FrameCount() < first + 12)
    {
        RunFrames(1);
        if (firstGround == 0 && GroundAt({0.0f, 0.0f, 30.0f}))
        {
            // Kept from the first frame on which the tile is ground; later frames do not overwrite
            // it.
            firstGround = engine::Time::FrameCount() - first;
        }
        if (secondGround == 0 && GroundAt({0.0f, 0.0f, 50.0f}))
        {
            secondGround = engine::Time::FrameCount() - first;
        }
    }
    EXPECT_EQ(firstGround, static_cast<std::uint64_t>(c.firstDone));
    EXPECT_EQ(secondGround, static_cast<std::uint64_t>(c.secondDone));
}

// With a delay of 2 the second change comes at 6 and not at 5, because its 3 frames start when the
// first rebuild is done at 3.
INSTANTIATE_TEST_SUITE_P(Requests, NavigationRebuildQueue,
                         testing::Values(SecondRequestCase{0, 3, 3}, SecondRequestCase{1, 3, 6},
                                         SecondRequestCase{2, 3, 6}));

// ----------------------------------------------------------------------------------------------

enum class Removal
{
    RemoveData,
    Deactivate,
    Destroy,
};

std::ostream& operator<<(std::ostream& out, Removal removal)
{
    switch (removal)
    {
    case Removal::RemoveData:
        return out << "RemoveData";
    case Removal::Deactivate:
        return out << "Deactivate";
    case Removal::Destroy:
        return out << "Destroy";
    }
    return out;
}

class NavigationSurfaceRemoval : public NavigationFixture, public testing::WithParamInterface<Removal>
{
};

// Three ways for a surface to go, all with the same result at once and in the frames after.
TEST_P(NavigationSurfaceRemoval, a_surface_that_goes_takes_its_ground_and_its_agents_off_it)
{
    MakeSurface();
    AddRoadTile(0);
    surface->Build();
    engine::NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, 10.0f});
    // The agent joins the surface during a frame, so one must run before the check that it is on
    // it.
    RunFrames(1);
    ASSERT_TRUE(agent->IsOnSurface());

    switch (GetParam())
    {
    case Removal::RemoveData:
        surface->RemoveData();
        break;
    case Removal::Deactivate:
        surface->GetGameObject().SetActive(false);
        break;
    case Removal::Destroy:
        // The immediate form, because the checks below run before another frame. The surface
        // pointer must not be used after this.
        World::DestroyImmediate(&surface->GetGameObject());
        break;
    }

    EXPECT_FALSE(Navigation::HasSurface());
    EXPECT_FALSE(GroundAt({0.0f, 0.0f, 10.0f}));
    EXPECT_FALSE(agent->IsOnSurface());
    // Further frames must not put the agent back on ground that no longer exists.
    RunFrames(5);
    EXPECT_FALSE(agent->IsOnSurface());
}

INSTANTIATE_TEST_SUITE_P(Ways, NavigationSurfaceRemoval,
                         testing::Values(Removal::RemoveData, Removal::Deactivate, Removal::Destroy));

} // namespace
