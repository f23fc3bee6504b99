#pragma once
// NavMeshController: gives the world its navigation mesh while its object is on: builds the
// surface when enabled, removes the surface's data when disabled.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class NavigationSurface;
}

namespace game
{

class NavMeshController : public engine::Behaviour
{
public:
    // Authored.
    engine::ObjectRef<engine::NavigationSurface> navMeshSurface;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
