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

// Asked of the controllers' own unit handles: a raw address could be reused by a later unit.
bool AbilityAutoPlayer::Serves(const Unit* unit) const
{
    return std::any_of(abilities.begin(), abilities.end(),
                       [unit](const engine::ObjectRef<Ability>& ability)
                       { return ability && ability->GetUnit() == unit; });
}

void AbilityAutoPlayer::Update()
{
    for (const engine::ObjectRef<Unit>& entry : UnitManager::Units())
    {
        Unit* unit = entry.Get();
        if (unit && !Serves(unit))
        {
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
