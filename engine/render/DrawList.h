#pragma once
// DrawList: one frame of the world as the GPU wants it, built on the CPU. Renderers are grouped by
// mesh so that every renderer sharing a mesh is one instanced draw call: a horde of hundreds of
// zombies made of a few shared meshes costs a handful of calls. Blob shadows and particles become
// flat instance arrays of their own.
//
// Building reuses the arrays of the previous frame, so a steady battle allocates nothing here.

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace engine
{

class MeshRenderer;
class ParticleSystem;

// Laid out as the instance attributes of the mesh shader: a column-major model matrix and a tint.
struct MeshInstance
{
    Matrix4x4 model;
    Color tint;
};

// Every instance of one mesh: instances[first] .. instances[first + count - 1]. Renderers whose tint
// is partly transparent (a fading corpse) go into batches of their own, drawn after the opaque ones
// with blending.
struct MeshBatch
{
    const Mesh* mesh = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool transparent = false;
};

// A soft disc on the ground: centre in world units and radius in world units.
struct ShadowInstance
{
    Vector3 position;
    float radius = 0.5f;
};

// A camera-facing square: centre and size in world units, colour with the fade-out applied.
struct ParticleInstance
{
    Vector3 position;
    float size = 1.0f;
    Color color;
};

class DrawList
{
public:
    // Particles fade out over this last share of their lifetime.
    static constexpr float ParticleFadeShare = 0.3f;
    // Blob shadows sit this far above their object's origin (its feet).
    static constexpr float ShadowLift = 0.03f;

    void Clear();
    // Adds every renderer with a mesh that has triangles and a tint that is not fully transparent;
    // opaque batches come first, each part in order of mesh id, and batches keep their renderers in
    // list order.
    void AddRenderers(const std::vector<MeshRenderer*>& renderers);
    // Adds the live particles of every system.
    void AddParticles(const std::vector<ParticleSystem*>& systems);

    const std::vector<MeshBatch>& Batches() const { return batches; }
    const std::vector<MeshInstance>& Instances() const { return instances; }
    const std::vector<ShadowInstance>& Shadows() const { return shadows; }
    const std::vector<ParticleInstance>& Particles() const { return particles; }

private:
    struct SortKey
    {
        bool transparent;
        std::uint64_t meshId;
        std::uint32_t order;
    };
    std::vector<SortKey> keys;
    std::vector<const MeshRenderer*> drawn;
    std::vector<MeshBatch> batches;
    std::vector<MeshInstance> instances;
    std::vector<ShadowInstance> shadows;
    std::vector<ParticleInstance> particles;
};

} // namespace engine
