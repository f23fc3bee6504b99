/*
 * Sums frame time in t and switches the object off once the sum reaches lifeTime, so a lifeTime of
 * 0 ends it on the first update.
 */
#include "Scripts/Helpers/DisableAfterTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game
{

void DisableAfterTime::Update()
{
    t += engine::Time::DeltaTime();
    if (t >= lifeTime)
    {
        GetGameObject().SetActive(false);
    }
}

} // namespace game
