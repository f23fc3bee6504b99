#pragma once
// IconRecipe: the recipe of one of the interface's icons ("type": "IconRecipe", "UI/Icons/<name>"),
// named in the game's namespace as the resource catalogue declares it; everything it does is
// engine::IconRecipeRecord's.

#include "engine/ui/IconRecipe.h"

namespace game
{

class IconRecipe final : public engine::IconRecipeRecord
{
};

} // namespace game
