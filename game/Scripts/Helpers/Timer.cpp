/*
 * Sums scaled frame time; listeners run before the reset, so Elapsed still shows the full count to
 * them.
 */
#include "Scripts/Helpers/Timer.h"

#include "engine/core/Time.h"

namespace game
{

void Timer::Tick()
{
    timer += engine::Time::DeltaTime();
    if (timer >= triggerTime)
    {
        onTrigger.Invoke();
        timer = 0.0f;
    }
}

} // namespace game
