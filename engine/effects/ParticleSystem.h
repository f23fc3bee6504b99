#pragma once
// ParticleSystem: an effect that emits particles for a while (muzzle flashes, hits, explosions,
// upgrade sparkles). It simulates headless exactly as in the window: playing state, time, emission
// and every particle's position, size and age, so the window only has to draw what is here and a
// seed means the same effect everywhere. Nothing is drawn by this class.
//
// Timing follows game time (real time with `unscaledTime`), in the behaviour update. A cycle lasts
// `duration` seconds after `startDelay`; at its start `burstCount` particles appear, then
// `emissionRate` per second until it ends. A looping system starts the next cycle at once; a system
// that does not loop stops emitting and ends once its last particle has died.
//
// Particles live in a pool of `maxParticles` made when the system is first played (or when the
// capacity is changed and it is played again); a full pool emits nothing more, and simulation never
// allocates. Positions are in world space: a moving emitter leaves its particles behind.
// Random draws (directions, lifetimes, sizes) come from the effects' own random stream, never from
// the game's shared one, so adding an effect to a template never shifts a battle's draws.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{

class Random;

// A value drawn uniformly between two constants each time it is used (both equal: a constant).
struct ParticleRange
{
    float min = 1.0f;
    float max = 1.0f;
};

struct Particle
{
    Vector3 position; // world units
    Vector3 velocity; // world units per second
    float age = 0.0f; // seconds since emission
    float lifetime = 1.0f;
    float size = 1.0f; // world units
    Color color;
};

class ParticleSystem : public Behaviour
{
public:
    // --- Authored ------------------------------------------------------------------------------------
    // Seconds of one emission cycle. [Limit: > 0]
    float duration = 1.0f;
    bool looping = false;
    // Plays whenever the object is enabled (also on every reuse from a pool).
    bool playOnAwake = true;
    // Seconds between Play and the first cycle.
    float startDelay = 0.0f;
    // Particles per second during a cycle.
    float emissionRate = 10.0f;
    // Particles at the start of each cycle.
    int burstCount = 0;
    // Seconds a particle lives, its speed (world units per second) and size (world units).
    ParticleRange startLifetime{1.0f, 1.0f};
    ParticleRange startSpeed{5.0f, 5.0f};
    ParticleRange startSize{1.0f, 1.0f};
    Color startColor;
    // Particles leave along the emitter's forward axis, spread within this cone (half angle, degrees;
    // 180 emits in every direction), from a random point within `shapeRadius` of the emitter.
    float shapeAngle = 25.0f;
    float shapeRadius = 0.0f;
    // Multiplies world gravity (9.81 world units per second squared, down).
    float gravityModifier = 0.0f;
    int maxParticles = 100;
    bool unscaledTime = false;

    // --- Control -------------------------------------------------------------------------------------
    // Starts a cycle from the beginning unless already playing; with `withChildren` the systems on
    // child objects play too (as an effect made of several systems expects).
    void Play(bool withChildren = true);
    // Stops emitting; with `clear` the particles alive are removed too, otherwise they live out.
    void Stop(bool withChildren = true, bool clear = false);
    // Removes the particles alive.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once (within the pool's capacity), playing or not.
    void Emit(int count);

    // Played and not stopped, and (when not looping) still emitting or with particles alive.
    bool IsPlaying() const { return playing; }
    // Within a cycle and not stopped.
    bool IsEmitting() const;
    // Playing or with particles alive.
    bool IsAlive() const { return playing || aliveCount > 0; }
    // Seconds into the current cycle (0 before the start delay has passed).
    float CycleTime() const { return cycleTime; }
    int ParticleCount() const { return aliveCount; }
    // The live particles, in no particular order; valid until the next frame.
    const Particle* Particles() const { return pool.data(); }

    // The world's stream for particle draws.
    static Random& RandomStream();
    // Enabled systems of active objects, in the order they were enabled: what the window draws.
    static const std::vector<ParticleSystem*>& EnabledSystems();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class Step> void ForSystems(bool withChildren, Step step);
    void PlaySelf();
    void StopSelf(bool clear);
    void Simulate(float seconds);
    void EmitOne();
    void EnsurePool();

    std::vector<Particle> pool; // first aliveCount entries are alive
    int aliveCount = 0;
    bool playing = false;
    bool stopped = true;
    float delayLeft = 0.0f;
    float cycleTime = 0.0f;
    int emittedInCycle = 0; // particles the emission rate has given in the current cycle
    bool burstDue = false;
};

} // namespace engine
