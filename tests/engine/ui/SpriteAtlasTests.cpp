// The interface atlas: the sprites of the icon folder with their native sizes from the first look,
// headless without a pixel drawn; drawn frames holding their own recipe's picture; frames that never
// overlap and stay inside the atlas as it grows; pictures given in place of a recipe's; sprites made in
// code, aliases, and the game's own icons.

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "support/MemoryAssets.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::IconRecipe;
using engine::SpriteAtlas;
using engine::SpriteFrame;

// The tests fill the atlas from recipe assets or from recipes built in code, then look frames up
// by name and compare places, sizes and pixels with what the recipes ask for. A frame's place and
// size are known once its sprite is found or added, but pixels exist only after Rasterize or once
// a window presents, so a test has to draw before it calls Cut. Several tests keep a frame pointer
// while the atlas grows and read the new place through it. Version tells whether the pixels
// changed, and a refused call must leave it as it was.
class SpriteAtlasTest : public testing_support::WorldFixture
{
protected:
    void WriteIcons()
    {
        assets.Write("UI/Icons/Square",
                     R"({"type": "IconRecipe", "size": 48, "shapes": [{"shape": "rect", "min": [0.1, 0.1],
                         "max": [0.9, 0.9], "color": "#ff8000"}]})");
        // The sprite's name is the last part of the path, so this one is found as "Tall" although
        // it sits a folder deeper. A pair gives width and height, while the single 48 above stands
        // for both.
        assets.Write("UI/Icons/Deeper/Tall",
                     R"({"type": "IconRecipe", "size": [32, 64], "box": [1, 2], "shapes": [{"shape": "circle",
                         "center": [0.5, 1], "radius": 0.4, "color": "#00ff80"}]})");
        assets.Write("UI/Icons/Broken", R"({"type": "IconRecipe", "shapes": []})");
        assets.Write("Elsewhere/Square Too", R"({"type": "IconRecipe", "size": 16, "shapes": []})");
    }

    // The frame's pixels as a picture of its own.
    static std::vector<std::uint8_t> Cut(const SpriteFrame& frame)
    {
        // Pixels is empty until something has been drawn, so a caller must have rasterized or be
        // presenting before the rows are indexed.
        const std::vector<std::uint8_t>& pixels = SpriteAtlas::Pixels();
        const int side = SpriteAtlas::AtlasSize();
        std::vector<std::uint8_t> out;
        for (int y = 0; y < frame.height; ++y)
        {
            // Four bytes a pixel, with rows as wide as the atlas and not the frame. At side 1024,
            // the second row of a frame at left 10, top 20 starts at byte (21 * 1024 + 10) * 4 =
            // 86056. The cast widens the product before it can overflow an int.
            const std::uint8_t* row =
                &pixels[(static_cast<std::size_t>(frame.top + y) * side + frame.left) * 4];
            out.insert(out.end(), row, row + frame.width * 4);
        }
        return out;
    }

    // The recipe depends on nothing but its size, so a test can rebuild it later from a frame's
    // width and height and know what pixels to expect.
    static IconRecipe Block(int width, int height)
    {
        IconRecipe recipe(width, height);
        engine::IconShape shape;
        shape.kind = engine::IconShapeKind::Rect;
        shape.points = {{0.0f, 0.0f}, {1.0f, 1.0f}};
        // The colour varies with the size, which helps tell blocks apart: 200 by 200 gives red 4/7
        // and blue 0, while 81 by 64 gives red 4/7 and blue 4/5.
        shape.color = {static_cast<float>(width % 7) / 7.0f, 0.5f, static_cast<float>(height % 5) / 5.0f,
                       1.0f};
        recipe.Add(shape);
        return recipe;
    }

    testing_support::MemoryAssets assets;
};

TEST_F(SpriteAtlasTest, HeadlessKnowsEveryIconsNativeSizeAndDrawsNothing)
{
    WriteIcons();
    // Opened before the first Find, because that look reads the folder and logs the malformed
    // recipe; a later capture would miss the error.
    engine::Log::Capture capture;
    const SpriteFrame* square = SpriteAtlas::Find("Square");
    const SpriteFrame* tall = SpriteAtlas::Find("Tall");
    ASSERT_TRUE(square && tall);
    EXPECT_EQ(square->nativeSize, (engine::Vector2{48.0f, 48.0f}));
    EXPECT_EQ(tall->nativeSize, (engine::Vector2{32.0f, 64.0f}));
    // The frame already has its place in the atlas, although no pixel has been drawn.
    EXPECT_GT(square->uvMax.x, square->uvMin.x);
    EXPECT_FALSE(SpriteAtlas::Find("Broken")) << "a malformed recipe is left out";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "UI/Icons/Broken"));
    EXPECT_FALSE(SpriteAtlas::Find("Square Too")) << "only the icon folder makes sprites";
    EXPECT_TRUE(SpriteAtlas::Pixels().empty());
    EXPECT_EQ(SpriteAtlas::Version(), 0u);
}

TEST_F(SpriteAtlasTest, APresentingWindowGetsEveryFrameDrawnFromItsRecipe)
{
    WriteIcons();
    engine::Application::SetPresenting(true);
    // This is the first look at the atlas since the window began presenting, so the drawing must
    // have happened by the time it returns. The value is kept to show that the lookups below draw
    // nothing more.
    const std::uint32_t version = SpriteAtlas::Version();
    EXPECT_GT(version, 0u) << "the window's first look sees drawn pixels";
    ASSERT_EQ(SpriteAtlas::Pixels().size(),
              static_cast<std::size_t>(SpriteAtlas::AtlasSize()) * SpriteAtlas::AtlasSize() * 4);
    for (const char* name : {"Square", "Tall"})
    {
        const SpriteFrame* frame = SpriteAtlas::Find(name);
        ASSERT_TRUE(frame);
        // Find takes the bare name but LoadData needs the full path. Wrapping one side in
        // std::string compares the text; two char pointers would compare addresses.
        std::string path = name == std::string("Tall") ? "UI/Icons/Deeper/Tall" : "UI/Icons/Square";
        std::optional<engine::AssetData> data = engine::Assets::LoadData(path);
        std::optional<IconRecipe> recipe = IconRecipe::Parse(data->Reader(path));
        ASSERT_TRUE(recipe);
        // Equal byte for byte: the frame is neither scaled nor touched by a neighbour.
        EXPECT_TRUE(Cut(*frame) == recipe->Rasterize().pixels) << name;
    }
    EXPECT_EQ(SpriteAtlas::Version(), version) << "nothing new to draw in a steady frame";
}

TEST_F(SpriteAtlasTest, FramesNeverOverlapAndStayInsideWhileTheAtlasGrows)
{
    // Drawing first means the blocks arrive in an atlas that already has pixels at its first size,
    // so the growth has to deal with a drawn atlas.
    SpriteAtlas::Rasterize();
    std::uint32_t seed = 12345u;
    // A small generator with a fixed seed, so that every run packs the same sizes. The unsigned
    // product wraps, and the shift drops the low bits, which repeat soonest. The first call turns
    // 12345 into 87628868, shifts that to 342300, takes 75 as the remainder by 195 and returns 6 +
    // 75 = 81.
    auto next = [&seed](int low, int high)
    {
        seed = seed * 1664525u + 1013904223u;
        return low + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(high - low + 1));
    };
    std::vector<std::string> names;
    for (int i = 0; i < 90; ++i)
    {
        names.push_back("Block " + std::to_string(i));
        // The compiler may run the two next calls in either order, so 81 may be the first block's
        // width or its height; no check below depends on which.
        ASSERT_TRUE(SpriteAtlas::Add(names.back(), Block(next(6, 200), next(6, 200))));
    }
    // Read after the last Add, since growth changes the side and with it the scale of the uv
    // coordinates.
    const int side = SpriteAtlas::AtlasSize();
    EXPECT_GT(side, SpriteAtlas::InitialSize) << "the blocks need more room than the first atlas has";

    std::vector<const SpriteFrame*> frames;
    for (const std::string& name : names)
    {
        frames.push_back(SpriteAtlas::Find(name));
        const SpriteFrame& f = *frames.back();
        EXPECT_GE(f.left, SpriteAtlas::Padding);
        EXPECT_GE(f.top, SpriteAtlas::Padding);
        EXPECT_LE(f.left + f.width + SpriteAtlas::Padding, side);
        EXPECT_LE(f.top + f.height + SpriteAtlas::Padding, side);
        // The uv coordinates are shares of the current side: a frame left at 256 goes from 0.25 to
        // 0.125 when the side doubles from 1024 to 2048. Frames placed before the growth must have
        // been rescaled.
        EXPECT_FLOAT_EQ(f.uvMin.x * static_cast<float>(side), static_cast<float>(f.left));
        EXPECT_FLOAT_EQ(f.uvMax.y * static_cast<float>(side), static_cast<float>(f.top + f.height));
    }
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        for (std::size_t j = i + 1; j < frames.size(); ++j)
        {
            const SpriteFrame& a = *frames[i];
            const SpriteFrame& b = *frames[j];
            // Padded on both sides: two frames keep at least twice the padding apart.
            const int gap = 2 * SpriteAtlas::Padding;
            // Two rectangles are apart when one ends, gap included, before the other begins on at
            // least one axis. Each of the 4005 pairs is tested once.
            bool apart = a.left + a.width + gap <= b.left || b.left + b.width + gap <= a.left ||
                         a.top + a.height + gap <= b.top || b.top + b.height + gap <= a.top;
            EXPECT_TRUE(apart) << names[i] << " and " << names[j];
        }
    }
    SpriteAtlas::Rasterize();
    // A sample of six frames, 0, 17, 34, 51, 68 and 85, covers early and late additions.
    for (std::size_t i = 0; i < frames.size(); i += 17)
    {
        const std::vector<std::uint8_t> expected =
            Block(frames[i]->width, frames[i]->height).Rasterize().pixels;
        EXPECT_TRUE(Cut(*frames[i]) == expected)
            << names[i] << " is drawn where its frame says, after the growth";
    }
}

// A picture twice the frame's size, opaque red over its left 49 columns, clear white beyond.
std::vector<std::uint8_t> HalfRed(int side)
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            // One column more than half is red, so halving the width makes the border fall inside
            // a target pixel. At side 96 columns 0 to 48 are red, and target column 24 mixes red
            // column 48 with clear column 49.
            const bool red = x <= side / 2;
            // The clear part is white on purpose: a plain average of the colours would turn the
            // border pink, about 255, 128, 128, where weighting by opacity keeps it red.
            rgba.insert(rgba.end(),
                        {255, static_cast<std::uint8_t>(red ? 0 : 255),
                         static_cast<std::uint8_t>(red ? 0 : 255), static_cast<std::uint8_t>(red ? 255 : 0)});
        }
    }
    return rgba;
}

TEST_F(SpriteAtlasTest, AnOverwrittenFrameHoldsThePictureScaledToItThroughGrowth)
{
    WriteIcons();
    ASSERT_TRUE(SpriteAtlas::AddAlias("Square Alias", "Square"));
    SpriteAtlas::Rasterize();
    const SpriteFrame* frame = SpriteAtlas::Find("Square");
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 48);
    const std::uint32_t version = SpriteAtlas::Version();

    // Written through the alias and read through the frame found as "Square", so both names must
    // share one frame. No Rasterize follows: an atlas that is already drawn takes the picture at
    // once.
    ASSERT_TRUE(SpriteAtlas::Overwrite("Square Alias", HalfRed(96), 96, 96));
    EXPECT_GT(SpriteAtlas::Version(), version) << "the window must upload the new picture";
    EXPECT_EQ(frame->nativeSize, (engine::Vector2{48.0f, 48.0f}));
    auto pixel = [&](int x, int y)
    {
        const std::vector<std::uint8_t> cut = Cut(*frame);
        const std::uint8_t* p = &cut[(static_cast<std::size_t>(y) * frame->width + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    const std::vector<int> red{255, 0, 0, 255};
    const std::vector<int> clear{0, 0, 0, 0};
    EXPECT_EQ(pixel(0, 0), red);
    // Half covered: half as opaque, and the clear white around leaves the red pure.
    EXPECT_EQ(pixel(24, 30), (std::vector<int>{255, 0, 0, 128}));
    // Target column 40 comes from source columns 80 and 81, both clear white, and ends as four
    // zeros: the hidden white is not kept.
    EXPECT_EQ(pixel(40, 47), clear);

    // The atlas grows and draws everything again: the picture stays, the recipe does not come back.
    const std::vector<std::uint8_t> picture = Cut(*frame);
    for (int i = 0; i < 40; ++i)
    {
        ASSERT_TRUE(SpriteAtlas::Add("Big " + std::to_string(i), Block(200, 200)));
    }
    // Without this growth the comparison below would prove nothing about redrawing.
    ASSERT_GT(SpriteAtlas::AtlasSize(), SpriteAtlas::InitialSize);
    SpriteAtlas::Rasterize();
    EXPECT_TRUE(Cut(*frame) == picture);

    engine::Log::Capture capture;
    const std::uint32_t before = SpriteAtlas::Version();
    EXPECT_FALSE(SpriteAtlas::Overwrite("No Such Sprite", HalfRed(8), 8, 8));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "No Such Sprite"));
    // HalfRed(8) holds 8 * 8 * 4 = 256 bytes, but 8 by 9 needs 288. Each of the three refusals
    // logs exactly one error and changes neither the version nor the pixels.
    EXPECT_FALSE(SpriteAtlas::Overwrite("Square", HalfRed(8), 8, 9));
    EXPECT_FALSE(SpriteAtlas::Overwrite("Square", {}, 0, 0));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 3);
    EXPECT_EQ(SpriteAtlas::Version(), before);
    EXPECT_TRUE(Cut(*frame) == picture);
}

// Once the largest atlas is full, a sprite that finds no place is left out, and only it: what was
// placed keeps its frame, and smaller sprites still take the gaps.
TEST_F(SpriteAtlasTest, AFullAtlasLeavesOutOnlyTheSpriteThatFindsNoPlace)
{
    // WriteIcons is not called here: its own "Square" would already hold the name, and Add refuses
    // a name that is taken.
    ASSERT_TRUE(SpriteAtlas::Add("Square", Block(32, 32)));
    const SpriteFrame* square = SpriteAtlas::Find("Square");
    ASSERT_NE(square, nullptr);
    engine::Log::Capture capture;
    int big = 0;
    // The loop ends at the first refusal, leaving big as the number of the refused sprite: if Big
    // 0 to Big 8 fit, big is 9. The bound of 200 stops a run in which the atlas never refuses.
    while (SpriteAtlas::Add("Big " + std::to_string(big), Block(IconRecipe::MaxSize, IconRecipe::MaxSize)))
    {
        ASSERT_LT(++big, 200) << "the atlas never filled";
    }
    EXPECT_EQ(SpriteAtlas::AtlasSize(), SpriteAtlas::MaxAtlasSize);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "does not fit"));
    EXPECT_FALSE(SpriteAtlas::Find("Big " + std::to_string(big)));
    EXPECT_EQ(SpriteAtlas::Find("Square"), square) << "a frame handed out stays valid";
    EXPECT_TRUE(SpriteAtlas::Find("Big 0"));
    EXPECT_TRUE(SpriteAtlas::Add("Small", Block(16, 16))) << "a small sprite still fits in a gap";
}

// Given before anything is drawn (a headless atlas), the picture is what the first drawing shows.
TEST_F(SpriteAtlasTest, APictureGivenBeforeTheFirstDrawingIsWhatItDraws)
{
    WriteIcons();
    ASSERT_TRUE(SpriteAtlas::Overwrite("Square", HalfRed(48), 48, 48));
    EXPECT_TRUE(SpriteAtlas::Pixels().empty());
    SpriteAtlas::Rasterize();
    // Picture and frame are both 48 by 48, so nothing is scaled and the bytes should match, except
    // that clear pixels lose their white. Columns 0 to 24 stay red and columns 25 to 47 become
    // zeros.
    std::vector<std::uint8_t> expected = HalfRed(48);
    for (std::size_t i = 0; i < expected.size(); i += 4)
    {
        if (expected[i + 3] == 0)
        {
            std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(i), 4, std::uint8_t{0});
        }
    }
    EXPECT_TRUE(Cut(*SpriteAtlas::Find("Square")) == expected);
}

void MakeTestSprites()
{
    IconRecipe recipe(20, 10);
    engine::IconShape shape;
    recipe.Add(shape);
    SpriteAtlas::Add("Made In Code", recipe);
    // The alias has to come after the sprite, because AddAlias refuses a target it does not know.
    SpriteAtlas::AddAlias("Another Name", "Made In Code");
}

TEST_F(SpriteAtlasTest, MakersAddTheirSpritesToEveryNewWorldUnderEveryName)
{
    SpriteAtlas::AddMaker(&MakeTestSprites);
    // The second pass shows that the maker runs again after a reset, and not just for the world
    // that follows its registration.
    for (int world = 0; world < 2; ++world)
    {
        engine::World::Reset();
        const SpriteFrame* made = SpriteAtlas::Find("Made In Code");
        ASSERT_TRUE(made);
        EXPECT_EQ(made->nativeSize, (engine::Vector2{20.0f, 10.0f}));
        EXPECT_EQ(SpriteAtlas::Find("Another Name"), made);
    }
    engine::Log::Capture capture;
    EXPECT_FALSE(SpriteAtlas::Add("Made In Code", IconRecipe(4, 4)));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Made In Code"));
    EXPECT_FALSE(SpriteAtlas::AddAlias("Third Name", "Nothing Like It"));
}

TEST_F(SpriteAtlasTest, TheGamesIconsAllReadCleanly)
{
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    engine::Log::Capture capture;
    for (const char* name : {"Heart", "Bullet", "Clock", "Flame", "Crosshair", "Bolt", "Coin", "Lock", "Star",
                             "Pointing Hand", "Stat Health", "Stat Weapon Damage", "Stat Reload Time",
                             "Stat Fire Rate", "Stat Accuracy", "Stat Ability", "Circle", "Glow", "Panel"})
    {
        EXPECT_TRUE(SpriteAtlas::Find(name)) << name;
    }
    for (const std::string& ability : engine::Assets::List("Abilities Settings", false))
    {
        // Keeps what follows the last slash. Without a slash, rfind gives npos, adding one wraps
        // to 0, and the whole string is the name.
        const std::string name = ability.substr(ability.rfind('/') + 1);
        EXPECT_TRUE(SpriteAtlas::Find(name)) << "every ability has its icon: " << name;
    }
    // Drawn before the counts are read, so that problems met while rasterizing count as well as
    // those met while reading.
    SpriteAtlas::Rasterize();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);
}

} // namespace
