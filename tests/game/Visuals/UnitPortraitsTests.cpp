// Unit portraits in the interface atlas: one alive and one dead per roster entry, found by every name
// the screens hold, sized like an icon headless; the dead one greyed out but for its cross.

#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Visuals/UnitPortraits.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

using engine::SpriteAtlas;
using engine::SpriteFrame;

// Portraits are checked along two paths. One goes through the atlas, where the names built from a
// roster entry and the icon names it holds must lead to the same frames. The other draws a recipe
// straight to pixels and counts colourful, grey and red ones, because the atlas keeps no pixels
// headless.
class UnitPortraitsTest : public testing_support::GameFixture
{
};

TEST_F(UnitPortraitsTest, EveryRosterUnitHasBothPortraitsUnderItsAuthoredNames)
{
    engine::Log::Capture capture;
    std::vector<game::UnitSettings*> roster =
        engine::Assets::LoadAll<game::UnitSettings>(game::UnitManager::UnitDataPath);
    ASSERT_FALSE(roster.empty());
    for (const game::UnitSettings* unit : roster)
    {
        const SpriteFrame* alive = SpriteAtlas::Find("Portrait " + unit->name);
        const SpriteFrame* dead = SpriteAtlas::Find("Portrait " + unit->name + " Dead");
        ASSERT_TRUE(alive && dead) << unit->name;
        EXPECT_NE(alive, dead);
        const float side = static_cast<float>(game::UnitPortraits::Size);
        EXPECT_EQ(alive->nativeSize, (engine::Vector2{side, side}));
        // Frames are compared by address, so a unit's icon name has to lead to the very same
        // frame, not to an equal copy.
        EXPECT_EQ(SpriteAtlas::Find(unit->UnitIcon()), alive) << unit->UnitIcon();
        EXPECT_EQ(SpriteAtlas::Find(unit->UnitIconDead()), dead) << unit->UnitIconDead();
    }
    EXPECT_TRUE(SpriteAtlas::Pixels().empty()) << "headless: sizes only";
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

// How far a colour is from grey, 0..255.
int Chroma(const std::uint8_t* pixel)
{
    // Opaque yellow (255, 255, 0) gives 255, a near grey (120, 118, 121) gives 3; alpha plays no
    // part.
    return std::max({pixel[0], pixel[1], pixel[2]}) - std::min({pixel[0], pixel[1], pixel[2]});
}

TEST_F(UnitPortraitsTest, TheDeadLookIsGreyButForItsRedCross)
{
    engine::IconImage alive = game::UnitPortraits::Recipe("Rifleman", false).Rasterize();
    engine::IconImage dead = game::UnitPortraits::Recipe("Rifleman", true).Rasterize();
    int colourful = 0;
    int grey = 0;
    int red = 0;
    // One index walks both images, four bytes to a pixel, which relies on the living and the dead
    // recipe having the same size.
    for (std::size_t i = 0; i < alive.pixels.size(); i += 4)
    {
        // Only fully opaque pixels count, which leaves out soft edges and the clear surroundings.
        // The comparison adds 0 or 1.
        colourful += alive.pixels[i + 3] == 255 && Chroma(&alive.pixels[i]) > 40;
        const std::uint8_t* d = &dead.pixels[i];
        grey += d[3] == 255 && Chroma(d) < 8;
        red += d[3] == 255 && d[0] > 150 && d[1] < 80 && d[2] < 80;
    }
    const int area = alive.width * alive.height;
    EXPECT_GT(colourful, area / 3) << "the living portrait is in colour";
    EXPECT_GT(grey, area / 3) << "the dead one is greyed";
    EXPECT_GT(red, area / 30) << "and crossed out";
}

} // namespace
