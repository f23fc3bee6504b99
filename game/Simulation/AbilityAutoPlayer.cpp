/*
 * Each update first gives a controller to every squad unit that lacks one, then walks all
 * controllers and clicks the abilities that are ready and that Presses lets through. The reaction
 * wait lives in each controller, so abilities count down independently while drawing from one
 * shared stream.
 */
#include "Simulation/AbilityAutoPlayer.h"

#include "Scripts/Game/Abilities/Ability.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace game
{

int AbilityAutoPlayer::UseCount() const
{
    int count = 0;
    for (const Controller& controller : controllers)
    {
        count += controller.ability ? controller.ability->UseCount() : 0;
    }
    return count;
}

// Asked of the controllers' own unit handles: a raw address could be reused by a later unit.
bool AbilityAutoPlayer::Serves(const Unit* unit) const
{
    return std::any_of(controllers.begin(), controllers.end(),
                       [unit](const Controller& controller)
                       { return controller.ability && controller.ability->GetUnit() == unit; });
}

bool AbilityAutoPlayer::Presses(Controller& controller)
{
    if (!reactions)
    {
        return true;
    }
    // The first ready frame only draws the wait; the countdown starts on the next update.
    if (controller.wait < 0.0f)
    {
        controller.wait = reactions->Range(MinReaction, MaxReaction);
        return false;
    }
    controller.wait -= engine::Time::DeltaTime();
    if (controller.wait > 0.0f)
    {
        return false;
    }
    // A forgotten ability gets a fresh wait, so with a chance of 0.2 about one wait in five ends
    // without a press.
    if (reactions->Value() < ForgetChance)
    {
        controller.wait = reactions->Range(MinReaction, MaxReaction);
        return false;
    }
    // Back to "no wait", so the next readiness draws its own reaction time.
    controller.wait = -1.0f;
    return true;
}

void AbilityAutoPlayer::Update()
{
    for (const engine::ObjectRef<Unit>& entry : UnitManager::Units())
    {
        Unit* unit = entry.Get();
        if (unit && !Serves(unit))
        {
            controllers.push_back({engine::ObjectRef<Ability>(Ability::Create(unit, &GetTransform()))});
        }
    }
    for (Controller& controller : controllers)
    {
        Ability* ability = controller.ability.Get();
        if (!ability || !ability->CanUse())
        {
            // An ability that stops being usable in mid-wait loses that wait and starts over when
            // it is ready again.
            controller.wait = -1.0f;
            continue;
        }
        if (Presses(controller))
        {
            ability->OnButtonClick();
        }
    }
}

} // namespace game
