#pragma once
// UnitPortraits: a picture of every roster unit for the interface, alive and dead, drawn as a vector
// bust (shoulders, vest, head and headwear in the colours of the unit's skin, on a round badge) into the
// interface's atlas. Each roster entry ("Unit Settings/0_Rifle") gets "Portrait 0_Rifle" and
// "Portrait 0_Rifle Dead" (greyed and crossed out); its authored `unitIcon` and `unitIconDead` paths
// and "Portrait <unitName>" name the same sprites, so screens can use whichever they hold.
//
// Headless runs learn the portraits' sizes only; the pixels are drawn with the rest of the atlas when
// a window shows it, and the portrait studio (PortraitStudio) then draws the units' own models over
// the busts.

#include "engine/ui/IconRecipe.h"

#include <string_view>

namespace game
{

class UnitPortraits
{
public:
    // Pixels per side at a canvas scale of 1.
    static constexpr int Size = 96;

    // Adds the portraits to every world's atlas from its first use (once, at start-up).
    static void Register();

    // The bust of a skin ("Rifleman").
    static engine::IconRecipe Recipe(std::string_view skin, bool dead);
    // The dead portrait's red cross alone on a clear square of `side` pixels.
    static engine::IconRecipe DeadCross(int side);
};

} // namespace game
