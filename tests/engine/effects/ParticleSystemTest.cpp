// ParticleSystem simulated headless: bursts and emission over a cycle, the end of a system that does
// not loop, looping, stopping, the pool's bound, playing on enable and with children, and seeds.

#include "engine/effects/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "support/MathPrinting.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using engine::GameObject;
using engine::ParticleSystem;
using engine::World;
using testing_support::PrintTo;

// A coarse step in seconds, so that the expected counts can be worked out by hand.
constexpr float Step = 0.1f;

// MakeSystem builds an effect with its settings in place before it wakes. The tests then run whole
// frames and read the counts and states back.
class ParticleSystemTest : public testing_support::WorldFixture
{
protected:
    // A system configured before it wakes, as a template copy does.
    static ParticleSystem* MakeSystem(const std::function<void(ParticleSystem&)>& configure,
                                      engine::Transform* parent = nullptr, std::string name = "Effect")
    {
        // Declared first, so the scope ends after configure has run. A system that plays on waking
        // then starts with these settings and not the defaults.
        engine::ConstructionScope scope;
        GameObject* object = GameObject::Create(std::move(name), parent);
        auto* system = object->AddComponent<ParticleSystem>();
        configure(*system);
        return system;
    }
};

// The count and state expected after a number of frames, for a cycle of one second that does not
// loop.
struct EmissionCase
{
    const char* name;
    int burst;
    float rate;
    float lifetime;
    int frames; // of 0.1 s
    int alive;
    bool playing;
};

// The fixture base already is a testing::Test, so the parameter is mixed in through
// WithParamInterface.
class ParticleEmissionTest : public ParticleSystemTest, public testing::WithParamInterface<EmissionCase>
{
};

TEST_P(ParticleEmissionTest, a_one_second_cycle_emits_its_burst_and_rate_then_ends_with_its_last_particle)
{
    const EmissionCase& emission = GetParam();
    ParticleSystem* system = MakeSystem(
        [&](ParticleSystem& s)
        {
            s.duration = 1.0f;
            s.burstCount = emission.burst;
            s.emissionRate = emission.rate;
            // Equal ends of the range take chance out of the lifetime, so the counts are exact.
            s.startLifetime = {emission.lifetime, emission.lifetime};
        });
    // A rate of 20 per second over 5 frames gives 10 particles; over 15 frames it gives 20, since
    // emission ends at 1 s. At 10 per second with a lifetime of 0.25 s, those aged 0, 0.1 and 0.2
    // s are alive, which makes 3. Lifetimes such as 0.55 and 0.25 fall between frames, so rounding
    // cannot shift a death to another frame.
    RunFrames(emission.frames, Step);
    EXPECT_EQ(system->ParticleCount(), emission.alive);
    EXPECT_EQ(system->IsPlaying(), emission.playing);
    // Nothing calls Stop here, so playing and alive must change together: the system goes on
    // playing past its cycle until the last particle is gone.
    EXPECT_EQ(system->IsAlive(), emission.playing);
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, ParticleEmissionTest,
    testing::Values(EmissionCase{"burst_at_the_start", 5, 0.0f, 0.55f, 1, 5, true},
                    EmissionCase{"burst_dies_while_the_cycle_runs", 5, 0.0f, 0.55f, 7, 0, true},
                    EmissionCase{"ends_with_the_cycle_once_empty", 5, 0.0f, 0.55f, 10, 0, false},
                    EmissionCase{"rate_over_half_a_cycle", 0, 20.0f, 5.0f, 5, 10, true},
                    EmissionCase{"rate_stops_at_the_end_of_the_cycle", 0, 20.0f, 5.0f, 15, 20, true},
                    EmissionCase{"old_particles_die_while_new_ones_come", 3, 10.0f, 0.25f, 8, 3, true},
                    EmissionCase{"ended_once_the_last_particle_is_gone", 3, 10.0f, 0.25f, 14, 0, false}),
    [](const testing::TestParamInfo<EmissionCase>& param) { return std::string(param.param.name); });

TEST_F(ParticleSystemTest, a_looping_system_bursts_every_cycle_until_stopped_and_its_particles_live_out)
{
    ParticleSystem* system = MakeSystem(
        [](ParticleSystem& s)
        {
            s.duration = 0.5f;
            s.looping = true;
            s.burstCount = 4;
            s.emissionRate = 0.0f;
            s.startLifetime = {0.75f, 0.75f};
        });
    RunFrames(18, Step); // bursts at 0, 0.5, 1.0 and 1.5 s; the first two have died
    EXPECT_TRUE(system->IsPlaying());
    // The bursts at 1.0 and 1.5 s are the ones still alive, four particles each.
    EXPECT_EQ(system->ParticleCount(), 8) << "two bursts within a lifetime";

    // A plain Stop ends emission but leaves the particles, so the system is alive while no longer
    // playing.
    system->Stop();
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsAlive());
    // The clock would now be at 2.1 s, past the burst due at 2.0 s. The burst from 1.0 s has died,
    // so the 4 left are those from 1.5 s.
    RunFrames(3, Step);
    EXPECT_EQ(system->ParticleCount(), 4) << "no new burst after the stop";
    RunFrames(5, Step);
    EXPECT_FALSE(system->IsAlive());

    system->Play();
    // Playing again starts a new cycle from zero, so the burst comes in the very next frame.
    EXPECT_EQ(system->CycleTime(), 0.0f);
    RunFrames(1, Step);
    EXPECT_EQ(system->ParticleCount(), 4);
    // Unlike the plain Stop above, this form removes the living particles at once.
    system->Stop(true, true);
    EXPECT_EQ(system->ParticleCount(), 0);
}

// The rate asks for 100 particles a frame against room for 30, and a lifetime of 10 s keeps them
// from dying within the test. The pool is therefore full from the start, and Emit must add nothing
// to it.
TEST_F(ParticleSystemTest, the_pool_bounds_the_particles_alive)
{
    ParticleSystem* system = MakeSystem(
        [](ParticleSystem& s)
        {
            s.looping = true;
            s.emissionRate = 1000.0f;
            s.startLifetime = {10.0f, 10.0f};
            s.maxParticles = 30;
        });
    RunFrames(10, Step);
    EXPECT_EQ(system->ParticleCount(), 30);
    system->Emit(5);
    EXPECT_EQ(system->ParticleCount(), 30);
}

TEST_F(ParticleSystemTest, a_start_delay_holds_the_first_burst)
{
    ParticleSystem* system = MakeSystem(
        [](ParticleSystem& s)
        {
            s.startDelay = 0.35f;
            s.burstCount = 2;
            s.emissionRate = 0.0f;
        });
    // Three frames reach 0.3 s, still inside the delay of 0.35 s: the system counts as playing but
    // not as emitting.
    RunFrames(3, Step);
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_EQ(system->ParticleCount(), 0);
    RunFrames(1, Step);
    EXPECT_EQ(system->ParticleCount(), 2);
    // The fourth frame ends at 0.4 s. The cycle starts when the delay is over, so the 0.05 s
    // beyond it is carried into the cycle and not lost.
    EXPECT_NEAR(system->CycleTime(), 0.05f, 1e-5f);
}

TEST_F(ParticleSystemTest, a_pooled_effect_plays_again_from_the_start_each_time_it_is_enabled)
{
    ParticleSystem* system = MakeSystem(
        [](ParticleSystem& s)
        {
            s.burstCount = 3;
            s.emissionRate = 0.0f;
            s.startLifetime = {5.0f, 5.0f};
        });
    RunFrames(4, Step);
    ASSERT_EQ(system->ParticleCount(), 3);

    system->GetGameObject().SetActive(false);
    EXPECT_FALSE(system->IsAlive()) << "an inactive effect shows nothing";
    system->GetGameObject().SetActive(true);
    EXPECT_TRUE(system->IsPlaying());
    // Particles live for 5 s here, so 3 and not 6 proves that switching the effect off dropped the
    // old ones.
    RunFrames(1, Step);
    EXPECT_EQ(system->ParticleCount(), 3);
    // One step and not five: the cycle began again instead of going on from before.
    EXPECT_NEAR(system->CycleTime(), Step, 1e-6f);
}

TEST_F(ParticleSystemTest, playing_an_effect_plays_the_systems_of_its_active_children)
{
    // These systems do not play on waking, so whatever plays below was started through the root.
    auto idle = [](ParticleSystem& s)
    {
        s.playOnAwake = false;
        s.burstCount = 1;
        s.emissionRate = 0.0f;
    };
    ParticleSystem* root = MakeSystem(idle, nullptr, "Explosion");
    ParticleSystem* smoke = MakeSystem(idle, &root->GetTransform(), "Smoke");
    ParticleSystem* sparks = MakeSystem(idle, &root->GetTransform(), "Sparks");
    // Switched off before the root plays, so Play must pass it over.
    sparks->GetGameObject().SetActive(false);

    root->Play();
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_TRUE(smoke->IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying());
    root->Stop();
    EXPECT_FALSE(smoke->IsPlaying());
    // With false, Play starts the root alone and leaves the children stopped.
    root->Play(false);
    EXPECT_FALSE(smoke->IsPlaying());
}

TEST_F(ParticleSystemTest, particles_leave_within_the_cone_and_repeat_for_a_seed)
{
    auto emit = [&](std::uint32_t seed)
    {
        // Each run starts from an empty world, and the seed is set before the system emits. Draws
        // by an earlier effect would otherwise shift the shared random stream.
        World::Reset();
        ParticleSystem::RandomStream().SetSeed(seed);
        ParticleSystem* system = MakeSystem(
            [](ParticleSystem& s)
            {
                s.burstCount = 50;
                s.emissionRate = 0.0f;
                s.shapeAngle = 30.0f;
                s.startSpeed = {2.0f, 4.0f};
                s.startLifetime = {5.0f, 5.0f};
            });
        // Moved before the first frame, so the burst leaves from this point and travel can be
        // measured from it.
        system->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        RunFrames(2, Step); // emitted in the first frame, moved in the second
        std::vector<engine::Vector3> positions;
        for (int i = 0; i < system->ParticleCount(); ++i)
        {
            engine::Vector3 travel = system->Particles()[i].position - engine::Vector3{1.0f, 2.0f, 3.0f};
            // The particles have moved for one step only, so distance over Step is the start
            // speed: 0.2 to 0.4 units stand for 2 to 4 units per second.
            float speed = travel.Magnitude() / Step;
            EXPECT_GE(speed, 2.0f - 1e-3f);
            EXPECT_LE(speed, 4.0f + 1e-3f);
            // The cone opens along +z. For a unit direction, z is the cosine of the angle to that
            // axis, so staying within 30 degrees means z of at least about 0.866.
            EXPECT_GE(travel.Normalized().z, std::cos(30.0f * engine::Mathf::Deg2Rad) - 1e-4f);
            positions.push_back(system->Particles()[i].position);
        }
        return positions;
    };
    std::vector<engine::Vector3> first = emit(3);
    // Without this check, two empty lists would count as a perfect repeat.
    ASSERT_EQ(first.size(), 50u);
    // Exact equality is meant: the same seed must give the same draws in the same order, and
    // another seed a different set.
    EXPECT_EQ(emit(3), first);
    EXPECT_NE(emit(4), first);
}

} // namespace
