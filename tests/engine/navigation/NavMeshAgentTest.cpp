// Navigation agents: arriving and stopping, the limits of their motion, their facing, paths around
// crates and gaps, surviving rebuilds, repeating exactly, and frozen time.

#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/navigation/NavigationTestSupport.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <vector>

namespace
{

using engine::NavigationPathStatus;
using engine::NavMeshAgent;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using testing_support::FrameStep;
using testing_support::GroundDistance;
using testing_support::NavigationFixture;

// Sends agents along roads made of boxes and checks how they start, turn, stop and recover from
// changes to the ground. Sources are added first, Build turns them into ground, an agent gets a
// destination, and frames are then stepped while its transform, velocity and path are sampled.
// Halted ends most walks: it wants a path and almost no speed. That is also true of an agent that
// has its path but has not yet sped up, so tests step some frames before they wait on it.
bool Halted(const NavMeshAgent& agent)
{
    return agent.HasPath() && agent.Velocity().Magnitude() < 1e-3f;
}

// A straight road of two tiles, z 0..40.
class Agents : public NavigationFixture
{
protected:
    // The base fixture comes first, then the surface, its sources and the build, because ground
    // exists only after Build. Tests on this fixture can therefore make an agent at once; those
    // that need another track reset the world or use NavigationFixture.
    void SetUp() override
    {
        NavigationFixture::SetUp();
        MakeSurface();
        AddRoadTile(0);
        AddRoadTile(1);
        surface->Build();
    }
};

// ----------------------------------------------------------------------------------------------

struct StoppingCase
{
    // How far from the destination, in world units, the agent should come to rest.
    float stoppingDistance;
    // Whether the agent slows down ahead of the stopping distance or starts to brake only once
    // inside it.
    bool autoBraking;
};

// Lets the test framework print a failing case in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const StoppingCase& c)
{
    return out << "stopping distance " << c.stoppingDistance
               << (c.autoBraking ? ", braking" : ", no braking");
}

class NavMeshAgentStopping : public Agents, public testing::WithParamInterface<StoppingCase>
{
};

TEST_P(NavMeshAgentStopping, an_agent_halts_its_stopping_distance_short_of_its_destination)
{
    const StoppingCase c = GetParam();
    // From z 3 to the destination at z 33 is a straight 30 units, well inside the road's 0..40.
    NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, 3.0f});
    agent->stoppingDistance = c.stoppingDistance;
    agent->autoBraking = c.autoBraking;
    const Vector3 destination{0.0f, 0.0f, 33.0f};
    agent->SetDestination(destination);
    // SetDestination only makes the request. The path is worked out in a later frame, so it is
    // pending here.
    EXPECT_TRUE(agent->PathPending());

    // Gets the agent past its start, where a path without speed would already count as halted.
    RunFrames(10);
    RunUntil([&] { return Halted(*agent); }, 60 * 20);

    const float distance = GroundDistance(agent->GetTransform().Position(), destination);
    EXPECT_EQ(agent->PathStatus(), NavigationPathStatus::Complete);
    // Together with the braking check below, a case of 2.7 has to end between 2.6 and 2.75 units
    // from the destination.
    EXPECT_LE(agent->RemainingDistance(), c.stoppingDistance + 0.05f);
    EXPECT_LE(distance, c.stoppingDistance + 0.05f);
    if (c.autoBraking)
    {
        EXPECT_GE(distance, c.stoppingDistance - 0.1f) << "braking ends on the stopping distance";
    }
    else
    {
        // It brakes only once inside, from full speed: it runs on by speed² / (2 acceleration).
        const float runOn = agent->speed * agent->speed / (2.0f * agent->acceleration);
        // At speed 3.5 and acceleration 8, for example, the run-on is 12.25 / 16, about 0.77
        // units, so a stop at 2.7 may end as near as about 1.83.
        EXPECT_GE(distance, c.stoppingDistance - runOn - 0.1f);
    }
}

// The distance 2.7 is run with and without braking, so those two cases differ in nothing else.
INSTANTIATE_TEST_SUITE_P(Distances, NavMeshAgentStopping,
                         testing::Values(StoppingCase{0.0f, true}, StoppingCase{1.0f, true},
                                         StoppingCase{2.7f, true}, StoppingCase{2.7f, false}));

// ----------------------------------------------------------------------------------------------

struct LimitsCase
{
    float speed;
    float acceleration;
};

std::ostream& operator<<(std::ostream& out, const LimitsCase& c)
{
    return out << "speed " << c.speed << ", acceleration " << c.acceleration;
}

class NavMeshAgentLimits : public Agents, public testing::WithParamInterface<LimitsCase>
{
};

// Checks the limits after each frame rather than at the end, so a single jump or spike fails with
// its frame number.
TEST_P(NavMeshAgentLimits, an_agent_never_exceeds_its_speed_or_its_acceleration)
{
    const LimitsCase c = GetParam();
    NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, 2.0f});
    agent->speed = c.speed;
    agent->acceleration = c.acceleration;
    // The 35 units leave ample room to reach top speed: speed 2 at acceleration 1 needs only 2 * 2
    // / (2 * 1) = 2 units.
    agent->SetDestination({0.0f, 0.0f, 37.0f});

    const float slack = 1e-3f;
    Vector3 lastPosition = agent->GetTransform().Position();
    Vector3 lastVelocity = Vector3::Zero();
    float topSpeed = 0.0f;
    // The first frames are exempt from the halt check, because an agent with a path but no speed
    // yet would end the loop at once. The frame count bounds the loop if the agent never arrives.
    for (int frame = 0; frame < 60 * 30 && !(frame > 10 && Halted(*agent)); ++frame)
    {
        RunFrames(1);
        const Vector3 position = agent->GetTransform().Position();
        const Vector3 velocity = agent->Velocity();
        ASSERT_LE(velocity.Magnitude(), c.speed * (1.0f + slack)) << "frame " << frame;
        // Checks the distance really covered as well as the reported velocity, since a clamped
        // velocity could hide a jump of the transform.
        ASSERT_LE(GroundDistance(position, lastPosition) / FrameStep, c.speed * (1.0f + slack))
            << "frame " << frame;
        // The difference is taken between vectors, so braking and turning are held to the limit as
        // well as speeding up. The last velocity starts at zero, which brings the first frame
        // under the check too.
        ASSERT_LE((velocity - lastVelocity).Magnitude() / FrameStep, c.acceleration * (1.0f + slack) + slack)
            << "frame " << frame;
        topSpeed = std::max(topSpeed, velocity.Magnitude());
        lastPosition = position;
        lastVelocity = velocity;
    }
    // Without this, an agent that crawled or never moved would pass the upper limits above.
    EXPECT_GE(topSpeed, 0.98f * c.speed) << "the road is long enough to reach top speed";
    // Also shows that the loop ended by arriving and not by running out of frames.
    EXPECT_LE(agent->RemainingDistance(), 0.05f);
}

// From sluggish to abrupt: the time to reach top speed is 2 seconds, about 0.44 and 0.2.
INSTANTIATE_TEST_SUITE_P(Limits, NavMeshAgentLimits,
                         testing::Values(LimitsCase{2.0f, 1.0f}, LimitsCase{3.5f, 8.0f},
                                         LimitsCase{6.0f, 30.0f}));

// ----------------------------------------------------------------------------------------------

class NavMeshAgentRotation : public Agents, public testing::WithParamInterface<bool>
{
};

TEST_P(NavMeshAgentRotation, with_update_rotation_the_body_turns_toward_its_motion_at_its_angular_speed)
{
    const bool updateRotation = GetParam();
    NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, 3.0f});
    agent->updateRotation = updateRotation;
    // The body starts a quarter turn away from the road's direction, so at 90 degrees a second the
    // turn takes about one second.
    agent->angularSpeed = 90.0f;
    const Quaternion facingRight = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    // Facing along +x while the way leads along +z makes the turn large enough to measure.
    agent->GetTransform().SetRotation(facingRight);
    agent->SetDestination({0.0f, 0.0f, 35.0f});

    Quaternion last = facingRight;
    for (int frame = 0; frame < 120; ++frame)
    {
        RunFrames(1);
        const Quaternion now = agent->GetTransform().Rotation();
        // Holds in both cases: with rotation on it caps the turn per frame, with rotation off the
        // angle should stay at zero. The 0.01 degrees allow for float error.
        ASSERT_LE(Quaternion::Angle(last, now), 90.0f * FrameStep + 0.01f) << "frame " << frame;
        last = now;
    }
    if (updateRotation)
    {
        const Vector3 forward = agent->GetTransform().Forward();
        const Vector3 motion = agent->Velocity().Normalized();
        // The dot product of two unit vectors is the cosine of the angle between them, so this
        // asks for less than 3 degrees. The agent is still walking at this point, so its motion
        // has a direction.
        EXPECT_GT(Vector3::Dot(forward, motion), std::cos(3.0f * engine::Mathf::Deg2Rad));
    }
    else
    {
        // Exact equality, because with updateRotation off the agent must not write the rotation at
        // all.
        EXPECT_EQ(agent->GetTransform().Rotation(), facingRight);
    }
}

INSTANTIATE_TEST_SUITE_P(Rotation, NavMeshAgentRotation, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& test) { return test.param ? "on" : "off"; });

// ----------------------------------------------------------------------------------------------

using NavMeshAgentPaths = NavigationFixture;

// A wall across the road leaves a passage of two units on the right (x 3..5).
TEST_F(NavMeshAgentPaths, an_agent_walks_around_a_wall_with_its_remaining_distance_shrinking)
{
    MakeSurface();
    AddRoadTile(0);
    AddRoadTile(1);
    // The sizes are half extents: centred at x -1 the wall covers x -5..3 and z 19.5..20.5. It
    // must be added before Build to be cut out of the ground.
    AddCrate({-1.0f, 0.0f, 20.0f}, {4.0f, 1.0f, 0.5f});
    surface->Build();
    NavMeshAgent* agent = MakeAgent({-2.0f, 0.0f, 10.0f});
    const Vector3 destination{-2.0f, 0.0f, 30.0f};
    agent->SetDestination(destination);
    // Gives the path request time to be answered before its status is read.
    RunFrames(2);
    ASSERT_EQ(agent->PathStatus(), NavigationPathStatus::Complete);

    float remaining = agent->RemainingDistance();
    // Keeping 0.4 clear of the wall, the way turns near x 3.4: two legs of about 10.6 and 1.8 past
    // the wall make about 23.
    EXPECT_GT(remaining, 22.0f) << "the way round is longer than the straight 20";
    for (int frame = 0; frame < 60 * 15 && !Halted(*agent); ++frame)
    {
        RunFrames(1);
        const Vector3 position = agent->GetTransform().Position();
        // The wall is grown by 0.4 on its open sides, so the agent's centre may not be at x below
        // 3.4 while z is within 0.9 of 20. The left side needs no check, as the wall reaches the
        // road's edge there.
        ASSERT_FALSE(position.x < 3.0f + 0.4f && std::fabs(position.z - 20.0f) < 0.5f + 0.4f)
            << "through the wall at " << testing::PrintToString(position);
        const float now = agent->RemainingDistance();
        // Compared with the previous frame and not with the start, so even a brief detour or a
        // replan to a longer way fails.
        ASSERT_LE(now, remaining + 1e-3f) << "frame " << frame;
        remaining = now;
    }
    // Also catches a loop that ended early on a halt short of the destination.
    EXPECT_LE(GroundDistance(agent->GetTransform().Position(), destination), 0.05f);
}

TEST_F(NavMeshAgentPaths, an_agent_sent_across_a_gap_stops_at_its_near_edge_on_a_partial_path)
{
    MakeSurface();
    AddRoadTile(0);
    surface->AddBox({0.0f, -0.5f, 34.0f}, {testing_support::RoadHalfWidth, 0.5f, 10.0f}); // z 24..44
    surface->Build();
    NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, 5.0f});
    // The destination lies on real ground beyond a gap of 4 units, from z 20 to 24. It can be
    // located but not reached, which makes the path partial rather than invalid.
    agent->SetDestination({0.0f, 0.0f, 34.0f});
    RunFrames(10);
    RunUntil([&] { return Halted(*agent); }, 60 * 15);

    EXPECT_EQ(agent->PathStatus(), NavigationPathStatus::Partial);
    EXPECT_TRUE(agent->HasPath());
    const float z = agent->GetTransform().Position().z;
    // The road ends at z 20 and the agent's centre stays its clearance back from that edge, so it
    // comes to rest a little before 20.
    EXPECT_LT(z, 20.0f);
    EXPECT_GT(z, 18.5f);
}

TEST_F(NavMeshAgentPaths, a_destination_with_no_surface_near_it_gives_no_path_and_no_motion)
{
    MakeSurface();
    AddRoadTile(0);
    surface->Build();
    NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, 5.0f});
    const Vector3 start = agent->GetTransform().Position();
    // The point is 30 units above the road, too high for the ground below to be taken as the
    // destination.
    agent->SetDestination({0.0f, 30.0f, 10.0f});
    // A fixed number of frames, since Halted needs a path and would never become true here.
    RunFrames(30);

    EXPECT_EQ(agent->PathStatus(), NavigationPathStatus::Invalid);
    EXPECT_FALSE(agent->HasPath());
    // Infinity keeps a test such as remaining distance below some limit from reading as an arrival
    // when there is no path.
    EXPECT_EQ(agent->RemainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_LT(GroundDistance(agent->GetTransform().Position(), start), 1e-4f);
}

// ----------------------------------------------------------------------------------------------

using NavMeshAgentPlacement = Agents;

TEST_F(NavMeshAgentPlacement, an_agent_enabled_before_any_surface_is_placed_by_the_first_build)
{
    // Throws away the surface that SetUp built, so the agent is enabled with no ground at all.
    engine::World::Reset();
    NavMeshAgent* agent = MakeAgent({0.0f, 0.5f, 10.0f});
    agent->SetDestination({0.0f, 0.0f, 15.0f});
    RunFrames(3);
    EXPECT_FALSE(agent->IsOnSurface());
    EXPECT_EQ(agent->PathStatus(), NavigationPathStatus::Invalid);

    MakeSurface();
    AddRoadTile(0);
    surface->Build();
    // The agent was made half a unit above the ground and is placed on it in the first frame after
    // the build.
    RunFrames(1);
    EXPECT_TRUE(agent->IsOnSurface());
    EXPECT_LT(std::fabs(agent->GetTransform().Position().y), 0.25f) << "placed on the ground";
    // SetDestination is not called again: the request made before there was ground is still
    // followed.
    RunUntil([&] { return Halted(*agent); }, 60 * 10);
    EXPECT_LE(GroundDistance(agent->GetTransform().Position(), {0.0f, 0.0f, 15.0f}), 0.05f);
}

enum class MoveKind
{
    Transform,
    Warp,
};

// The test framework finds this by argument lookup and uses it to print the parameter.
void PrintTo(MoveKind kind, std::ostream* out)
{
    *out << (kind == MoveKind::Transform ? "by transform" : "by warp");
}

class NavMeshAgentMoves : public Agents, public testing::WithParamInterface<MoveKind>
{
};

// Moving the transform from outside and calling Warp must have the same outcome: the agent goes on
// to its old destination from the new place.
TEST_P(NavMeshAgentMoves, an_agent_put_elsewhere_walks_on_from_there)
{
    NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, 3.0f});
    const Vector3 destination{0.0f, 0.0f, 36.0f};
    agent->SetDestination(destination);
    RunFrames(30);

    // Ahead of the agent and 3 units to the side, so its old path no longer fits and a new way is
    // needed.
    const Vector3 put{3.0f, 0.0f, 25.0f};
    if (GetParam() == MoveKind::Transform)
    {
        agent->GetTransform().SetPosition(put);
    }
    else
    {
        EXPECT_TRUE(agent->Warp(put));
    }
    RunFrames(1);
    // Walking resumes within that frame, so the match is not exact: at 3.5 units a second, one
    // frame of 1/60 covers about 0.06.
    EXPECT_LT(GroundDistance(agent->GetTransform().Position(), put), 0.1f);
    EXPECT_EQ(agent->Destination(), destination);
    RunUntil([&] { return Halted(*agent); }, 60 * 10);
    EXPECT_LE(GroundDistance(agent->GetTransform().Position(), destination), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Moves, NavMeshAgentMoves, testing::Values(MoveKind::Transform, MoveKind::Warp),
                         [](const testing::TestParamInfo<MoveKind>& test)
                         { return test.param == MoveKind::Transform ? "by_transform" : "by_warp"; });

TEST_F(NavMeshAgentPlacement, a_warp_far_from_the_surface_leaves_the_agent_off_it_where_it_was_put)
{
    NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, 3.0f});
    RunFrames(1);
    // The road ends at x 5, so the nearest ground is 35 units away.
    const Vector3 away{40.0f, 0.0f, 10.0f};
    EXPECT_FALSE(agent->Warp(away));
    EXPECT_FALSE(agent->IsOnSurface());
    // Warp returns false but still moves the object, and the exact comparisons show that it is not
    // pulled back to the road.
    EXPECT_EQ(agent->GetTransform().Position(), away);
    RunFrames(5);
    EXPECT_EQ(agent->GetTransform().Position(), away);
    // A failed warp is not final: a later one onto the road puts the agent back on the surface.
    EXPECT_TRUE(agent->Warp({1.0f, 0.0f, 10.0f}));
}

TEST_F(NavMeshAgentPlacement, agents_beyond_the_crowd_capacity_wait_off_the_surface_until_a_slot_frees)
{
    engine::World::Reset();
    // Set after the reset and before the surface and agents are made, so the limit of 2 already
    // holds when the third agent asks for a slot.
    engine::Navigation::Configure({.maxAgents = 2});
    MakeSurface();
    AddRoadTile(0);
    surface->Build();
    // Capturing starts before the agents exist, so a warning given as early as their creation is
    // counted too.
    engine::Log::Capture log;
    NavMeshAgent* first = MakeAgent({-2.0f, 0.0f, 5.0f}, "First");
    NavMeshAgent* second = MakeAgent({0.0f, 0.0f, 5.0f}, "Second");
    NavMeshAgent* third = MakeAgent({2.0f, 0.0f, 5.0f}, "Third");
    third->SetDestination({2.0f, 0.0f, 15.0f});
    RunFrames(10);

    EXPECT_TRUE(first->IsOnSurface());
    EXPECT_TRUE(second->IsOnSurface());
    EXPECT_FALSE(third->IsOnSurface());
    // Ten frames of waiting bring one warning, not one a frame, and it names the agent that was
    // left out.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Third\""));

    // Disabling the first agent gives up its slot, and the waiting one takes it within the next
    // frame.
    first->SetEnabled(false);
    RunFrames(1);
    EXPECT_TRUE(third->IsOnSurface());
    // The second and third agents now fill both slots.
    EXPECT_EQ(engine::Navigation::ActiveAgentCount(), 2);
    RunUntil([&] { return Halted(*third); }, 60 * 10);
    EXPECT_LE(GroundDistance(third->GetTransform().Position(), {2.0f, 0.0f, 15.0f}), 0.05f);
}

// ----------------------------------------------------------------------------------------------

using NavMeshAgentRebuilds = NavigationFixture;

// The track of three tiles advances by one while an agent walks toward the end of the road, to a
// destination on the tile being added.
TEST_F(NavMeshAgentRebuilds, an_agent_keeps_walking_through_a_rebuild_and_reaches_the_ground_it_added)
{
    // The argument is the number of frames a rebuild takes, which the swap frame below relies on.
    MakeSurface(4);
    const std::uint32_t oldest = AddRoadTile(0);
    AddRoadTile(1);
    AddRoadTile(2);
    surface->Build();
    // Starts on the third tile, z 40..60, so removing the oldest tile, z 0..20, takes no ground
    // from under it.
    NavMeshAgent* agent = MakeAgent({-2.0f, 0.0f, 42.0f});
    const Vector3 destination{-2.0f, 0.0f, 70.0f};
    agent->SetDestination(destination);
    RunFrames(30);
    // The destination at z 70 lies past the road's end, so the agent heads for the nearest point
    // it can reach.
    ASSERT_EQ(agent->PathStatus(), NavigationPathStatus::Partial) << "the road ends at 60";

    surface->RemoveSource(oldest);
    AddRoadTile(3);
    surface->Rebuild();
    const std::uint64_t swapFrame = surface->RebuildCompletionFrame();
    ASSERT_EQ(swapFrame, Time::FrameCount() + 4);

    float lastSpeed = agent->Velocity().Magnitude();
    while (Time::FrameCount() < swapFrame + 30)
    {
        RunFrames(1);
        ASSERT_TRUE(agent->IsOnSurface()) << "frame " << Time::FrameCount();
        const float speed = agent->Velocity().Magnitude();
        // Speed may fall in a frame by no more than acceleration times the frame step. An agent
        // taken off the old mesh and restarted on the new one would drop to zero and fail.
        ASSERT_GE(speed, lastSpeed - agent->acceleration * FrameStep - 1e-3f)
            << "no stop at the swap, frame " << Time::FrameCount();
        lastSpeed = speed;
        // Until the swap the old mesh stays in use, so the path cannot reach the new tile yet.
        if (Time::FrameCount() < swapFrame)
        {
            ASSERT_EQ(agent->PathStatus(), NavigationPathStatus::Partial) << "frame " << Time::FrameCount();
        }
    }
    // The path was extended onto the new tile without another call to SetDestination.
    EXPECT_EQ(agent->PathStatus(), NavigationPathStatus::Complete);
    EXPECT_EQ(agent->Destination(), destination);
    RunUntil([&] { return Halted(*agent); }, 60 * 15);
    EXPECT_LE(GroundDistance(agent->GetTransform().Position(), destination), 0.05f);
}

TEST_F(NavMeshAgentRebuilds,
       an_agent_whose_ground_is_dropped_waits_off_the_surface_and_walks_on_when_it_returns)
{
    MakeSurface(2);
    const std::uint32_t oldest = AddRoadTile(0);
    AddRoadTile(1);
    surface->Build();
    // Stands on the tile about to be removed, with its destination on the other one.
    NavMeshAgent* agent = MakeAgent({2.0f, 0.0f, 4.0f});
    const Vector3 destination{2.0f, 0.0f, 30.0f};
    agent->SetDestination(destination);
    RunFrames(20);
    const float before = agent->GetTransform().Position().z;

    surface->RemoveSource(oldest);
    surface->Rebuild();
    // Two frames are what this surface's rebuild takes, so the swap has just happened.
    RunFrames(2);
    EXPECT_FALSE(agent->IsOnSurface());
    // The destination outlives the loss of ground and path; the walk below depends on it.
    EXPECT_TRUE(agent->HasDestination());
    EXPECT_EQ(agent->PathStatus(), NavigationPathStatus::Invalid);
    const Vector3 waiting = agent->GetTransform().Position();
    // It kept walking on the old ground while the rebuild was under way, so it waits further on
    // than where it was at the request.
    EXPECT_GT(waiting.z, before);
    RunFrames(10);
    EXPECT_EQ(agent->GetTransform().Position(), waiting) << "it stays where the ground left it";

    // Puts the same stretch of ground back under the waiting agent.
    AddRoadTile(0);
    surface->Rebuild();
    RunFrames(2);
    EXPECT_TRUE(agent->IsOnSurface());
    RunUntil([&] { return Halted(*agent); }, 60 * 15);
    EXPECT_LE(GroundDistance(agent->GetTransform().Position(), destination), 0.05f);
}

// ----------------------------------------------------------------------------------------------

// Two groups cross each other around a crate while the track advances under them.
class NavMeshAgentCrossing : public NavigationFixture
{
protected:
    // Plays one fixed scenario from a clean world and returns a position and a facing for each
    // agent in each frame: 16 agents make 32 vectors a frame. Two runs can be compared only
    // because all input depends on the loop counters alone.
    std::vector<Vector3> Run()
    {
        // Clears what the previous run left behind, or the second run would start from another
        // state.
        engine::World::Reset();
        MakeSurface(3);
        const std::uint32_t oldest = AddRoadTile(0);
        AddRoadTile(1);
        AddRoadTile(2);
        AddCrate({0.5f, 0.0f, 30.0f}, {1.5f, 1.0f, 1.5f});
        surface->Build();
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 8; ++i)
        {
            const float x = -3.5f + static_cast<float>(i);
            // Start positions are staggered in steps of 0.3, so the agents do not meet in neat
            // rows.
            NavMeshAgent* north = MakeAgent({x, 0.0f, 22.0f + 0.3f * static_cast<float>(i % 3)});
            north->speed = 3.0f + 0.1f * static_cast<float>(i);
            // The mirrored x makes the lanes cross: the agent starting at x -3.5 heads for 3.5.
            north->SetDestination({-x, 0.0f, 45.0f});
            NavMeshAgent* south = MakeAgent({x, 0.0f, 40.0f - 0.3f * static_cast<float>(i % 2)});
            south->SetDestination({x * 0.5f, 0.0f, 24.0f});
            agents.push_back(north);
            agents.push_back(south);
        }
        std::vector<Vector3> trace;
        for (int frame = 0; frame < 420; ++frame)
        {
            // The track advances in the middle of the walk, so the comparison covers a rebuild
            // swapped in under moving agents.
            if (frame == 120)
            {
                surface->RemoveSource(oldest);
                AddRoadTile(3);
                surface->Rebuild();
            }
            if (frame == 200)
            {
                // Index 3 is the second agent of the south group, as the groups alternate in the
                // list. Its new destination at z 65 is on the tile added 80 frames earlier.
                agents[3]->SetDestination({3.0f, 0.0f, 65.0f});
            }
            RunFrames(1);
            for (NavMeshAgent* agent : agents)
            {
                trace.push_back(agent->GetTransform().Position());
                trace.push_back(agent->GetTransform().Forward());
            }
        }
        return trace;
    }
};

TEST_F(NavMeshAgentCrossing, the_same_inputs_and_frame_step_give_bit_identical_motion)
{
    const std::vector<Vector3> first = Run();
    const std::vector<Vector3> second = Run();
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes rather than values, so a difference in the last bit of a float fails, and so
    // does 0 against -0.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vector3)), 0);
    // Sanity: they did move, and stayed finite.
    EXPECT_GT(GroundDistance(first[first.size() - 32], first[0]), 5.0f);
    // Two runs with the same NaN bits would pass the byte comparison, so the values are checked as
    // well.
    for (const Vector3& v : first)
    {
        ASSERT_TRUE(testing_support::IsFinite(v));
    }
}

// ----------------------------------------------------------------------------------------------

using NavMeshAgentTime = Agents;

TEST_F(NavMeshAgentTime, at_time_scale_zero_agents_hold_still_and_walk_on_when_time_runs_again)
{
    NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, 3.0f});
    const Vector3 destination{0.0f, 0.0f, 30.0f};
    agent->SetDestination(destination);
    RunFrames(60);
    const Vector3 position = agent->GetTransform().Position();
    const Quaternion rotation = agent->GetTransform().Rotation();

    Time::SetTimeScale(0.0f);
    // A new destination given while time stands still must be kept without moving or turning the
    // agent.
    agent->SetDestination({1.0f, 0.0f, 32.0f});
    RunFrames(30);
    EXPECT_EQ(agent->GetTransform().Position(), position);
    EXPECT_EQ(agent->GetTransform().Rotation(), rotation);
    // A frame step of zero would turn a velocity computed by division into NaN or infinity.
    EXPECT_TRUE(testing_support::IsFinite(agent->Velocity()));
    // With time stopped the new path may or may not have been worked out yet; both are accepted.
    EXPECT_TRUE(std::isfinite(agent->RemainingDistance()) || agent->PathPending());

    Time::SetTimeScale(1.0f);
    RunUntil([&] { return Halted(*agent); }, 60 * 15);
    // This is the destination given while time was frozen, not the first one.
    EXPECT_LE(GroundDistance(agent->GetTransform().Position(), {1.0f, 0.0f, 32.0f}), 0.05f);
}

} // namespace
