#pragma once
// SoundRecipe: the recipe of one of the game's clips ("type": "SoundRecipe", "Sounds/Clips/<clip>"),
// named in the game's namespace as the resource catalogue declares it; everything it does is
// engine::SoundRecipeRecord's.

#include "engine/audio/SoundRecipe.h"

namespace game
{

class SoundRecipe final : public engine::SoundRecipeRecord
{
};

} // namespace game
