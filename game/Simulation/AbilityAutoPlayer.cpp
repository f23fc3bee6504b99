#include "Simulation/AbilityAutoPlayer.h"

#include "Scripts/Game/Abilities/Ability.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"

#include <algorithm>

namespace game
{

int AbilityAutoPlayer::UseCount() const
{
    int count = 0;
    for (const auto& ability : abilities)
    {
        count += ability ? ability->UseCount() : 0;
    }
    return count;
}

void AbilityAutoPlayer::Update()
{
    for (const engine::ObjectRef<Unit>& entry : UnitManager::Units())
    {
        Unit* unit = entry.Get();
        if (unit && std::find(served.begin(), served.end(), unit) == served.end())
        {
            served.push_back(unit);
            abilities.emplace_back(Ability::Create(unit, &GetTransform()));
        }
    }
    for (const auto& entry : abilities)
    {
        if (Ability* ability = entry.Get(); ability && ability->CanUse())
        {
            ability->OnButtonClick();
        }
    }
}

} // namespace game
