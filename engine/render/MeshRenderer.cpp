/*
 * Numbers meshes as they are constructed and keeps each world's list of enabled renderers, which
 * OnEnable and OnDisable edit and RenderWorld reads.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

namespace engine
{

namespace
{

struct RenderState
{
    std::vector<MeshRenderer*> renderers;
};

RenderState& State()
{
    return WorldState<RenderState>::Get();
}

// Numbers are not reused, so a new mesh cannot pick up a GPU copy still cached under an older
// mesh's id.
std::atomic<std::uint64_t> nextMeshId{1};

} // namespace

Mesh::Mesh() : id(nextMeshId.fetch_add(1, std::memory_order_relaxed)) {}

void MeshRenderer::OnEnable()
{
    State().renderers.push_back(this);
}

void MeshRenderer::OnDisable()
{
    auto& renderers = State().renderers;
    auto found = std::find(renderers.begin(), renderers.end(), this);
    if (found != renderers.end())
        renderers.erase(found);
}

const std::vector<MeshRenderer*>& RenderWorld::Renderers()
{
    return State().renderers;
}

} // namespace engine
