/*
 * Turns the scene's renderers and particle systems into flat arrays for instanced drawing.
 * AddRenderers filters, sorts small keys and then walks them once, so a batch covers one unbroken
 * run of instances; AddParticles appends to its own array and touches nothing else. Both add to
 * what is already there, so Clear has to run first in a frame or the previous frame's entries
 * stay.
 */
#include "engine/render/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine
{

void DrawList::Clear()
{
    keys.clear();
    drawn.clear();
    batches.clear();
    instances.clear();
    shadows.clear();
    particles.clear();
}

void DrawList::AddRenderers(const std::vector<MeshRenderer*>& renderers)
{
    // Scratch for this call alone: a key's order indexes drawn, so the two restart together.
    keys.clear();
    drawn.clear();
    for (const MeshRenderer* renderer : renderers)
    {
        const Mesh* mesh = renderer->mesh.get();
        if (!mesh || mesh->indices.size() < 3 || mesh->vertices.empty() || renderer->tint.a <= 0.0f)
        {
            continue;
        }
        keys.push_back({renderer->tint.a < 1.0f, mesh->Id(), static_cast<std::uint32_t>(drawn.size())});
        drawn.push_back(renderer);
    }
    // Sorting a flat array keeps batching free of allocations once the arrays have grown.
    std::sort(keys.begin(), keys.end(),
              [](const SortKey& a, const SortKey& b)
              {
                  if (a.transparent != b.transparent)
                  {
                      return !a.transparent;
                  }
                  // std::sort is not stable, so order breaks ties. Opaque mesh 7, faded mesh 3 and
                  // opaque mesh 3 come out as 3, 7, faded 3.
                  return a.meshId != b.meshId ? a.meshId < b.meshId : a.order < b.order;
              });

    for (const SortKey& key : keys)
    {
        const MeshRenderer& renderer = *drawn[key.order];
        const Transform& transform = renderer.GetTransform();
        if (batches.empty() || batches.back().mesh->Id() != key.meshId ||
            batches.back().transparent != key.transparent)
        {
            // Taken before the instance is pushed, so first is that instance's index.
            batches.push_back(
                {renderer.mesh.get(), static_cast<std::uint32_t>(instances.size()), 0, key.transparent});
        }
        Vector3 position = transform.Position();
        instances.push_back(
            {Matrix4x4::TRS(position, transform.Rotation(), transform.LossyScale()), renderer.tint});
        batches.back().count++;
        if (renderer.castsBlobShadow && renderer.blobShadowRadius > 0.0f)
        {
            shadows.push_back({position + Vector3{0.0f, ShadowLift, 0.0f}, renderer.blobShadowRadius});
        }
    }
}

void DrawList::AddParticles(const std::vector<ParticleSystem*>& systems)
{
    for (const ParticleSystem* system : systems)
    {
        const Particle* live = system->Particles();
        for (int i = 0; i < system->ParticleCount(); ++i)
        {
            const Particle& particle = live[i];
            float left = particle.lifetime - particle.age;
            float fadeLength = particle.lifetime * ParticleFadeShare;
            // With a lifetime of 2 the fade lasts 0.6, so age 1.7 gives 0.3 / 0.6 = 0.5. A zero
            // lifetime skips the division.
            float fade = fadeLength > 0.0f ? Mathf::Clamp01(left / fadeLength) : 1.0f;
            Color color = particle.color;
            color.a *= fade;
            if (color.a <= 0.0f || particle.size <= 0.0f)
            {
                continue;
            }
            particles.push_back({particle.position, particle.size, color});
        }
    }
}

} // namespace engine
