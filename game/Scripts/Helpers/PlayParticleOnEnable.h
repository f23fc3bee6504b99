#pragma once
// PlayParticleOnEnable: plays its effect whenever its object is activated (every reuse from a pool).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/effects/ParticleSystem.h"

namespace game
{

class PlayParticleOnEnable : public engine::Behaviour
{
public:
    // Authored.
    engine::ObjectRef<engine::ParticleSystem> particle;

protected:
    void OnEnable() override
    {
        if (engine::ParticleSystem* effect = particle.Get())
        {
            effect->Play();
        }
    }
};

} // namespace game
