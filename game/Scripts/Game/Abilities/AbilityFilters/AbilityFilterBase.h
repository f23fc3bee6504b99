#pragma once
// AbilityFilterBase: the authored asset that picks the characters an ability may affect. Filters are
// shared records: they hold settings only, never state between uses.
//
// The list is a snapshot taken at the press. Effects that act later (falling rockets, bombing runs,
// cars) keep using it, so characters that appear afterwards are never affected, and characters that
// die in between still take damage that no longer counts. Entries are handles: one whose character
// has been destroyed since reads as none and is skipped.

#include "engine/assets/Assets.h"
#include "engine/core/Object.h"

#include <vector>

namespace game
{

class Character;

using CharacterList = std::vector<engine::ObjectRef<Character>>;

struct FilteredCharacters
{
    CharacterList characters;
    // False when the filter could not tell whom to pick (an authoring error, already logged): the
    // ability then counts as not fired. An empty list of a known kind is no error.
    bool valid = true;
};

class AbilityFilterBase : public engine::Asset
{
public:
    static constexpr const char* TypeName = "AbilityFilterBase";

    virtual FilteredCharacters FilterOutCharacters() const = 0;
};

} // namespace game
