#pragma once
// AbilityFilterByCharacterType: picks the living squad, the living horde, or both.
//
//   {"type": "AbilityFilterByCharacterType", "characterType": 2}
//
// Base (0): every unit of UnitManager::Units in squad order, then every zombie of
// EnemyManager::EnemySpawned; Unit (1): the units only; Enemy (2): the zombies only. Any other value
// logs "Characters of type <n> was not found!" and gives an empty, invalid list.

#include "Scripts/Game/Abilities/AbilityFilters/AbilityFilterBase.h"
#include "Scripts/Game/Characters/CharacterType.h"

namespace game
{

class AbilityFilterByCharacterType : public AbilityFilterBase
{
public:
    static constexpr const char* TypeName = "AbilityFilterByCharacterType";

    game::CharacterType characterType = game::CharacterType::Enemy;

    FilteredCharacters FilterOutCharacters() const override;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
