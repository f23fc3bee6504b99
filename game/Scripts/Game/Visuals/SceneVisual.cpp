/*
 * Keeps a list of the enabled visuals in each world and walks it once a frame while the
 * application presents. The first visit to a visual builds its meshes, and later visits update it
 * if it asked for that. The first visual enabled in a world installs the frame hook that drives
 * the walk, and disabling a visual takes it off the list.
 */
#include "Scripts/Game/Visuals/SceneVisual.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <vector>

namespace game
{

namespace
{

struct VisualRegistry
{
    std::vector<SceneVisual*> active;
    bool hookInstalled = false;
};

VisualRegistry& Registry()
{
    return engine::WorldState<VisualRegistry>::Get();
}

void PresentWhileWindowShows()
{
    if (engine::Application::IsPresenting())
    {
        SceneVisual::PresentFrame(engine::Time::DeltaTime());
    }
}

} // namespace

void SceneVisual::OnEnable()
{
    VisualRegistry& registry = Registry();
    // The flag lives with the world's list, so a world gets a single hook however many visuals it
    // enables; a second one would update them twice a frame.
    if (!registry.hookInstalled)
    {
        registry.hookInstalled = true;
        engine::World::AddFrameHook(engine::FrameStage::Visuals, &PresentWhileWindowShows);
    }
    registry.active.push_back(this);
}

void SceneVisual::OnDisable()
{
    auto& active = Registry().active;
    auto found = std::find(active.begin(), active.end(), this);
    // The last entry fills the gap, so removal does not keep the list's order.
    if (found != active.end())
    {
        *found = active.back();
        active.pop_back();
    }
}

void SceneVisual::PresentFrame(float deltaSeconds)
{
    auto& active = Registry().active;
    // By index: a build may make objects, and a visual may switch itself off while updating.
    for (std::size_t i = 0; i < active.size(); ++i)
    {
        SceneVisual* visual = active[i];
        if (!visual->built)
        {
            // Marked before the build, so a visual counts as built even while BuildVisual is still
            // running.
            visual->built = true;
            visual->BuildVisual();
        }
        else if (visual->updates)
        {
            visual->UpdateVisual(deltaSeconds);
        }
    }
}

engine::GameObject* SceneVisual::AddMeshPart(engine::Transform& parent, std::string name,
                                             engine::SharedMesh mesh, engine::Vector3 position)
{
    engine::GameObject* part = engine::GameObject::Create(std::move(name), &parent);
    part->layer = parent.GetGameObject().layer;
    part->transform.localPosition = position;
    part->AddComponent<engine::MeshRenderer>()->mesh = std::move(mesh);
    return part;
}

int SceneVisual::ActiveCount()
{
    return static_cast<int>(Registry().active.size());
}

} // namespace game
