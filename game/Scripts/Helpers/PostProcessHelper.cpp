#include "Scripts/Helpers/PostProcessHelper.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game
{

namespace
{
struct PostProcessState
{
    engine::ObjectRef<PostProcessHelper> instance;
};
} // namespace

PostProcessHelper* PostProcessHelper::Instance()
{
    return engine::WorldState<PostProcessState>::Get().instance.Get();
}

void PostProcessHelper::Awake()
{
    engine::WorldState<PostProcessState>::Get().instance = this;
}

void PostProcessHelper::SetLuminosity(float value)
{
    if (value > currentValue)
    {
        currentValue = std::min(value, 1.0f);
    }
}

void PostProcessHelper::Update()
{
    if (currentValue <= 0.0f)
    {
        return;
    }
    // Summed float steps fall short of the start by a rounding error; a remainder under a hundredth
    // of a step counts as done (as for routine waits and tweens), so a full flash at changeSpeed 1
    // is over after exactly one second.
    const float step = engine::Time::DeltaTime() * changeSpeed;
    currentValue = currentValue - step > step * 0.01f ? currentValue - step : 0.0f;
    if (engine::PostProcessVolume* normal = normalVolume.Get())
    {
        normal->weight = 1.0f - currentValue;
    }
    if (engine::PostProcessVolume* bright = brightVolume.Get())
    {
        bright->weight = currentValue;
    }
}

} // namespace game
