/*
 * Forwards enable and disable to the referenced surface's Build and RemoveData; when the reference
 * yields no surface, both do nothing.
 */
#include "Scripts/Game/Level_Generation/NavMeshController.h"

#include "engine/navigation/NavigationSurface.h"

namespace game
{

void NavMeshController::OnEnable()
{
    if (engine::NavigationSurface* surface = navMeshSurface.Get())
    {
        surface->Build();
    }
}

void NavMeshController::OnDisable()
{
    if (engine::NavigationSurface* surface = navMeshSurface.Get())
    {
        surface->RemoveData();
    }
}

} // namespace game
