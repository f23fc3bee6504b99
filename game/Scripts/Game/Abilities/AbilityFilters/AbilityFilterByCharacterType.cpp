/*
 * Builds an ability's victim list by switching on the authored character type and appending units,
 * zombies or both to one result. The helpers only append, so their call order is the order in
 * which effects meet the victims.
 */
#include "Scripts/Game/Abilities/AbilityFilters/AbilityFilterByCharacterType.h"

#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "engine/core/Log.h"

namespace game
{

namespace
{
void AddUnits(CharacterList& out)
{
    for (const engine::ObjectRef<Unit>& unit : UnitManager::Units())
    {
        if (Unit* living = unit.Get())
        {
            out.emplace_back(living);
        }
    }
}

void AddZombies(CharacterList& out)
{
    // A dynamic_cast of a null pointer gives null, so the one test below skips both enemies that
    // are gone and enemies that are no Character.
    for (const EnemyHandle& enemy : EnemyManager::EnemySpawned())
    {
        // Every zombie is a Character; an IEnemy that is not one has no health for an ability to take.
        if (auto* character = dynamic_cast<Character*>(enemy.Get()))
        {
            out.emplace_back(character);
        }
    }
}
} // namespace

FilteredCharacters AbilityFilterByCharacterType::FilterOutCharacters() const
{
    FilteredCharacters result;
    switch (characterType)
    {
    case game::CharacterType::Base:
        AddUnits(result.characters);
        AddZombies(result.characters);
        break;
    case game::CharacterType::Unit:
        AddUnits(result.characters);
        break;
    case game::CharacterType::Enemy:
        AddZombies(result.characters);
        break;
    // Read casts whatever integer it gets, so unknown values end up here. Clearing valid makes
    // AbilitySolver::UseAbility return false before the effect runs.
    default:
        engine::Log::Error("abilities", "Characters of type {} was not found!",
                           static_cast<int>(characterType));
        result.valid = false;
        break;
    }
    return result;
}

void AbilityFilterByCharacterType::Read(engine::AssetReader& reader)
{
    int type = static_cast<int>(characterType);
    reader.Read("characterType", type);
    characterType = static_cast<game::CharacterType>(type);
}

} // namespace game
