/*
 * Adds up frame time and destroys the object once lifeTime is reached.
 */
#include "Scripts/Helpers/DestroyAfterTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game
{

void DestroyAfterTime::Update()
{
    t += engine::Time::DeltaTime();
    // The second test keeps a destroy already requested from being requested again.
    if (t >= lifeTime && !GetGameObject().IsDestroyRequested())
    {
        engine::World::Destroy(&GetGameObject());
    }
}

} // namespace game
