#include "engine/effects/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

constexpr float Gravity = 9.81f;
// A cycle shorter than this is treated as this long, so a looping system with no duration cannot
// spin through endless cycles in one frame.
constexpr float ShortestCycle = 0.001f;
// Bound on the cycles one frame runs (a debugger break on a fast looping effect).
constexpr int MaxCyclesPerFrame = 16;
// What is left of a frame step after reaching the end of a cycle by float subtraction; less than
// this is rounding, not time, and must not start the next cycle a frame early.
constexpr float TimeDust = 1e-6f;

struct EffectsState
{
    Random random{0xef5eedu};
    // Scratch list for Play/Stop/Clear with children; those run at events, never nested.
    std::vector<ParticleSystem*> systems;
};

EffectsState& Effects()
{
    return WorldState<EffectsState>::Get();
}

float Draw(Random& random, ParticleRange range)
{
    return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

} // namespace

Random& ParticleSystem::RandomStream()
{
    return Effects().random;
}

template <class Step> void ParticleSystem::ForSystems(bool withChildren, Step step)
{
    if (!withChildren)
    {
        step(*this);
        return;
    }
    std::vector<ParticleSystem*>& systems = Effects().systems;
    systems.clear();
    GetGameObject().GetComponentsInChildren(systems);
    if (std::find(systems.begin(), systems.end(), this) == systems.end())
    {
        // An inactive object's own system is still told; its inactive children are not.
        systems.insert(systems.begin(), this);
    }
    for (ParticleSystem* system : systems)
    {
        step(*system);
    }
    systems.clear();
}

void ParticleSystem::Play(bool withChildren)
{
    ForSystems(withChildren, [](ParticleSystem& system) { system.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear)
{
    ForSystems(withChildren, [clear](ParticleSystem& system) { system.StopSelf(clear); });
}

void ParticleSystem::Clear(bool withChildren)
{
    ForSystems(withChildren, [](ParticleSystem& system) { system.aliveCount = 0; });
}

void ParticleSystem::PlaySelf()
{
    if (playing)
    {
        return;
    }
    EnsurePool();
    playing = true;
    stopped = false;
    delayLeft = std::max(startDelay, 0.0f);
    cycleTime = 0.0f;
    emittedInCycle = 0;
    burstDue = true;
}

void ParticleSystem::StopSelf(bool clear)
{
    playing = false;
    stopped = true;
    burstDue = false;
    if (clear)
    {
        aliveCount = 0;
    }
}

bool ParticleSystem::IsEmitting() const
{
    return playing && !stopped && delayLeft <= 0.0f &&
           (looping || cycleTime < std::max(duration, ShortestCycle));
}

void ParticleSystem::Emit(int count)
{
    EnsurePool();
    for (int i = 0; i < count; ++i)
    {
        EmitOne();
    }
}

void ParticleSystem::EnsurePool()
{
    std::size_t capacity = static_cast<std::size_t>(std::max(maxParticles, 0));
    if (pool.size() != capacity)
    {
        pool.resize(capacity);
        aliveCount = std::min(aliveCount, static_cast<int>(capacity));
    }
}

void ParticleSystem::EmitOne()
{
    if (aliveCount >= static_cast<int>(pool.size()))
    {
        return;
    }
    Random& random = RandomStream();
    const Transform& transform = GetTransform();
    Quaternion rotation = transform.Rotation();

    // Uniform over the cone's cap: the cosine of the polar angle is uniform.
    float halfAngle = Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    float cosine = random.Range(std::cos(halfAngle), 1.0f);
    float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    float turn = random.Range(0.0f, 2.0f * Mathf::PI);
    Vector3 direction = rotation * Vector3{sine * std::cos(turn), sine * std::sin(turn), cosine};
    Vector2 spot = random.InsideUnitCircle() * shapeRadius;

    Particle& particle = pool[static_cast<std::size_t>(aliveCount++)];
    particle.position = transform.Position() + rotation * Vector3{spot.x, spot.y, 0.0f};
    particle.velocity = direction * Draw(random, startSpeed);
    particle.age = 0.0f;
    particle.lifetime = std::max(Draw(random, startLifetime), 0.0f);
    particle.size = Draw(random, startSize);
    particle.color = startColor;
}

void ParticleSystem::Simulate(float seconds)
{
    // Age and move the particles alive; the dead are swapped out of the live range.
    for (int i = 0; i < aliveCount;)
    {
        Particle& particle = pool[static_cast<std::size_t>(i)];
        particle.age += seconds;
        if (particle.age >= particle.lifetime)
        {
            particle = pool[static_cast<std::size_t>(--aliveCount)];
            continue;
        }
        particle.velocity.y -= Gravity * gravityModifier * seconds;
        particle.position += particle.velocity * seconds;
        ++i;
    }

    if (!playing || stopped)
    {
        return;
    }
    float left = seconds;
    if (delayLeft > 0.0f)
    {
        delayLeft -= left;
        if (delayLeft > 0.0f)
        {
            return;
        }
        left = -delayLeft;
        delayLeft = 0.0f;
    }
    const float cycle = std::max(duration, ShortestCycle);
    for (int cycles = 0; cycles < MaxCyclesPerFrame; ++cycles)
    {
        if (cycleTime >= cycle)
        {
            // A finished cycle of a system that does not loop: it ends with its last particle.
            if (aliveCount == 0)
            {
                playing = false;
                stopped = true;
            }
            return;
        }
        if (burstDue)
        {
            burstDue = false;
            for (int i = 0; i < burstCount; ++i)
            {
                EmitOne();
            }
        }
        float step = std::min(left, cycle - cycleTime);
        cycleTime += step;
        left -= step;
        if (left < TimeDust)
        {
            left = 0.0f;
        }
        // Counted from the start of the cycle rather than summed per frame, so a cycle emits
        // rate x duration particles whatever the frame steps and their rounding.
        float owed = std::max(emissionRate, 0.0f) * cycleTime;
        int due = static_cast<int>(std::floor(owed + 1e-4f)) - emittedInCycle;
        for (int i = 0; i < due; ++i)
        {
            EmitOne();
        }
        emittedInCycle += std::max(due, 0);
        if (cycleTime < cycle)
        {
            return;
        }
        if (!looping)
        {
            cycleTime = cycle;
            if (aliveCount == 0)
            {
                playing = false;
                stopped = true;
            }
            return;
        }
        cycleTime = 0.0f;
        emittedInCycle = 0;
        burstDue = true;
        if (left <= 0.0f)
        {
            return;
        }
    }
}

void ParticleSystem::Update()
{
    if (!playing && aliveCount == 0)
    {
        return;
    }
    Simulate(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

namespace
{
struct EnabledParticleSystems
{
    std::vector<ParticleSystem*> systems;
};
} // namespace

const std::vector<ParticleSystem*>& ParticleSystem::EnabledSystems()
{
    return WorldState<EnabledParticleSystems>::Get().systems;
}

void ParticleSystem::OnEnable()
{
    WorldState<EnabledParticleSystems>::Get().systems.push_back(this);
    if (playOnAwake)
    {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable()
{
    // An inactive effect shows nothing; a pooled one starts clean when it is used again.
    StopSelf(true);
    auto& systems = WorldState<EnabledParticleSystems>::Get().systems;
    auto found = std::find(systems.begin(), systems.end(), this);
    if (found != systems.end())
    {
        systems.erase(found);
    }
}

} // namespace engine
