// Icons drawn from recipes: each kind of shape covers the area it describes, in the place and turn it
// describes, with soft edges only at its edges; malformed recipes are reported by path and field.

#include "engine/core/Log.h"
#include "engine/ui/IconRecipe.h"
#include "support/CasePrinting.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace
{

using engine::IconImage;
using engine::IconRecipe;
using testing_support::PrintTo;

// Turns short JSON recipes into IconImage pixels and checks them against plain geometry. The
// parameterised cases go through Parse, then Rasterize, and compare the summed alpha with a
// computed area and a few chosen pixels with full or zero alpha. Two single tests look more
// closely at the softness of a circle's rim and at how colours blend. The malformed cases stop
// after Parse and look at what survived and what was logged, so a log capture has to be open
// before parsing starts.
constexpr float Pi = std::numbers::pi_v<float>;

// The text must be well-formed JSON, because value() is taken without a check; malformed here
// means a wrong recipe inside valid JSON. The path goes to the reader, and a test that looks for
// it in the log passes its own.
std::optional<IconRecipe> Parse(const std::string& json, std::string_view path = "UI/Icons/Test")
{
    return IconRecipe::Parse(engine::AssetData::Parse(json).value().Reader(path));
}

// Covered pixels, counting a partly covered pixel by its part.
float CoveredArea(const IconImage& image)
{
    float area = 0.0f;
    for (int y = 0; y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            // An alpha of 128 adds about 0.502 of a pixel. Whole pixels add exactly 1, which is
            // why a shape aligned to pixel borders can be held to a tolerance of 0.01.
            area += static_cast<float>(image.Alpha(x, y)) / 255.0f;
        }
    }
    return area;
}

// Pixels are given as x, y with y counted down from the top row, and pixel x spans x/64 to
// (x+1)/64 of the box. A listed pixel must lie clear of the shape's rim, since the test wants
// alpha of exactly 255 inside and exactly 0 outside.
struct CoverageCase
{
    const char* name;
    const char* shapes; // in a 64-pixel icon, box 0..1
    float area;         // pixels
    float tolerance;    // pixels
    std::vector<std::pair<int, int>> inside;
    std::vector<std::pair<int, int>> outside;
};

class IconCoverage : public testing::TestWithParam<CoverageCase>
{
};

TEST_P(IconCoverage, CoversTheAreaOfItsShapesWhereTheyLie)
{
    const CoverageCase& c = GetParam();
    // Opened before Parse so that errors logged while reading the recipe are counted.
    engine::Log::Capture capture;
    std::optional<IconRecipe> recipe = Parse(std::string(R"({"size": 64, "shapes": )") + c.shapes + "}");
    ASSERT_TRUE(recipe);
    // A recipe can survive with a bad shape left out, so having a value does not prove that each
    // shape was accepted.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    IconImage image = recipe->Rasterize();
    // Four bytes for each of 64 x 64 pixels; a wrong size ends the test before pixels are read.
    ASSERT_EQ(image.pixels.size(), 64u * 64u * 4u);
    EXPECT_NEAR(CoveredArea(image), c.area, c.tolerance);
    for (auto [x, y] : c.inside)
    {
        EXPECT_EQ(image.Alpha(x, y), 255) << "inside at " << x << ", " << y;
    }
    for (auto [x, y] : c.outside)
    {
        EXPECT_EQ(image.Alpha(x, y), 0) << "outside at " << x << ", " << y;
    }
}

// Must match the size written into the JSON by the coverage test; the whole box is then 64 x 64 =
// 4096 pixels.
constexpr float Side = 64.0f;

// Expected areas are the box lengths times 64. A radius of 0.4 is 25.6 pixels. The ring's width
// lies half on each side of its radius: 19.2 ± 3.2 gives 16 and 22.4. The line is 32 x 8 plus two
// half discs of radius 4, which add 16 Pi. The outline adds 4 pixels on each side, so 32 becomes
// 40, and its rounded corners each lose 16 - 4 Pi, together (4 - Pi) * 16; the square's left edge
// moves from 16 to 12, so column 12 is full and column 11 clear.
INSTANTIATE_TEST_SUITE_P(
    Shapes, IconCoverage,
    testing::Values(
        // Edges on pixel borders: exactly the pixels inside, nothing partial.
        CoverageCase{"PixelAlignedSquare",
                     R"([{"shape": "rect", "min": [0.25, 0.25], "max": [0.75, 0.75]}])",
                     32.0f * 32.0f,
                     0.01f,
                     {{16, 16}, {47, 47}},
                     {{15, 16}, {48, 47}, {16, 15}, {47, 48}}},
        CoverageCase{"Circle",
                     R"([{"shape": "circle", "center": [0.5, 0.5], "radius": 0.4}])",
                     Pi * 25.6f * 25.6f,
                     0.01f * Pi * 25.6f * 25.6f,
                     {{32, 32}, {32, 8}},
                     {{4, 4}, {32, 5}}},
        CoverageCase{"Ellipse",
                     R"([{"shape": "ellipse", "center": [0.5, 0.5], "radii": [0.4, 0.2]}])",
                     Pi * 25.6f * 12.8f,
                     0.015f * Pi * 25.6f * 12.8f,
                     {{10, 32}, {32, 22}},
                     {{32, 16}, {4, 32}}},
        CoverageCase{"TriangleIsHalfItsBox",
                     R"([{"shape": "polygon", "points": [[0, 0], [1, 0], [0, 1]]}])",
                     Side* Side * 0.5f,
                     1.0f,
                     {{2, 2}, {60, 1}},
                     {{62, 62}, {40, 40}}},
        CoverageCase{"HoleIsLeftOpen",
                     R"([{"shape": "polygon", "points": [[0, 0], [1, 0], [1, 1], [0, 1]],
                          "holes": [[[0.25, 0.25], [0.25, 0.75], [0.75, 0.75], [0.75, 0.25]]]}])",
                     Side* Side - 32.0f * 32.0f,
                     1.0f,
                     {{4, 4}},
                     {{32, 32}}},
        CoverageCase{"RingIsTheAnnulus",
                     R"([{"shape": "arc", "center": [0.5, 0.5], "radius": 0.3, "width": 0.1}])",
                     Pi*(22.4f * 22.4f - 16.0f * 16.0f),
                     0.02f * Pi*(22.4f * 22.4f - 16.0f * 16.0f),
                     {{32, 13}, {51, 32}},
                     {{32, 32}, {32, 5}}},
        // From 3 o'clock to 9 o'clock through 6: the lower half of the ring, square ends.
        CoverageCase{"ArcSweepsClockwiseFromUp",
                     R"([{"shape": "arc", "center": [0.5, 0.5], "radius": 0.3, "width": 0.1, "from": 90,
                          "to": 270, "caps": "butt"}])",
                     0.5f * Pi*(22.4f * 22.4f - 16.0f * 16.0f),
                     0.03f * Pi*(22.4f * 22.4f - 16.0f * 16.0f),
                     {{32, 51}},
                     {{32, 13}}},
        CoverageCase{"LineIsItsLengthTimesWidthWithRoundEnds",
                     R"([{"shape": "line", "points": [[0.25, 0.5], [0.75, 0.5]], "width": 0.125}])",
                     32.0f * 8.0f + Pi * 16.0f,
                     4.0f,
                     {{20, 30}, {44, 33}},
                     {{20, 26}, {8, 32}}},
        CoverageCase{"CutErasesWhatIsUnder",
                     R"([{"shape": "rect", "min": [0, 0], "max": [1, 1]},
                         {"shape": "circle", "center": [0.5, 0.5], "radius": 0.25, "cut": true}])",
                     Side* Side - Pi * 16.0f * 16.0f,
                     0.01f * Pi * 16.0f * 16.0f,
                     {{2, 2}},
                     {{32, 32}}},
        // The upper half of the box, turned a quarter clockwise about the centre, is the right half.
        CoverageCase{
            "TurnIsClockwise",
            R"([{"shape": "rect", "min": [0, 0], "max": [1, 0.5], "rotate": 90, "pivot": [0.5, 0.5]}])",
            Side* Side * 0.5f,
            1.0f,
            {{60, 4}, {60, 60}},
            {{4, 4}, {4, 60}}},
        CoverageCase{"OutlineGrowsTheShape",
                     R"([{"shape": "rect", "min": [0.25, 0.25], "max": [0.75, 0.75],
                          "outline": {"color": "#000", "width": 0.0625}}])",
                     40.0f * 40.0f - (4.0f - Pi) * 16.0f,
                     2.0f,
                     {{12, 32}},
                     {{11, 32}}}));

TEST(IconRecipe, EdgesAreAntiAliasedAndOnlyEdges)
{
    std::optional<IconRecipe> recipe =
        Parse(R"({"size": 64, "shapes": [{"shape": "circle", "center": [0.5, 0.5], "radius": 0.37}]})");
    ASSERT_TRUE(recipe);
    IconImage image = recipe->Rasterize();
    int partial = 0;
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // Signed distance from the pixel's centre, hence the added half, to the rim at 0.37 *
            // 64 = 23.68 pixels: negative inside the circle, positive outside.
            float distance =
                std::hypot(static_cast<float>(x) + 0.5f - 32.0f, static_cast<float>(y) + 0.5f - 32.0f) -
                0.37f * 64.0f;
            std::uint8_t alpha = image.Alpha(x, y);
            if (alpha > 0 && alpha < 255)
            {
                ++partial;
                // A pixel's corner is about 0.707 from its centre, so the rim cannot cross a pixel
                // whose centre is 0.75 or more away.
                EXPECT_LT(std::fabs(distance), 0.75f)
                    << "a partly covered pixel away from the edge at " << x << ", " << y;
            }
            else if (std::fabs(distance) < 0.25f)
            {
                // With the rim less than 0.25 from the centre, it surely passes through the pixel,
                // whose sides are 0.5 away. Between 0.25 and 0.75 either result is accepted, as
                // the rim may miss the pixel or only clip a corner.
                ADD_FAILURE() << "a pixel on the edge is all or nothing at " << x << ", " << y;
            }
        }
    }
    // The rim is about 2 * Pi * 23.68 = 149 pixels long, so a soft one leaves well over 100
    // partial pixels.
    EXPECT_GT(partial, 100) << "the rim of the circle is soft";
}

// At size 32 the red square spans columns 8 to 23 and the half-clear blue covers columns 16 to 23
// of it. The three pixels read are therefore red alone, blue over red, and the clear column just
// left of the edge.
TEST(IconRecipe, ColoursFillInOrderAndClearPixelsTakeTheEdgeColour)
{
    std::optional<IconRecipe> recipe = Parse(R"({"size": 32, "shapes": [
        {"shape": "rect", "min": [0.25, 0.25], "max": [0.75, 0.75], "color": "#ff0000"},
        {"shape": "rect", "min": [0.5, 0.25], "max": [0.75, 0.75], "color": [0, 0, 1, 0.5]}]})");
    ASSERT_TRUE(recipe);
    IconImage image = recipe->Rasterize();
    auto pixel = [&](int x, int y)
    {
        // Rows are stored one after another from the top, four bytes a pixel: (10, 16) starts at
        // byte (16 * 32 + 10) * 4 = 2088.
        const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * 32 + x) * 4];
        // Widened to int so that a failure prints numbers and not characters.
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(10, 16), (std::vector<int>{255, 0, 0, 255}));
    // Half of 255 is 127.5, rounded to 128 in both red and blue; alpha stays full because the red
    // below is opaque.
    EXPECT_EQ(pixel(20, 16), (std::vector<int>{128, 0, 128, 255})) << "half-clear blue over red";
    // Filtering mixes neighbouring texels, so a black clear pixel here would darken the rim of a
    // red icon.
    EXPECT_EQ(pixel(7, 16), (std::vector<int>{255, 0, 0, 0}))
        << "clear, but red for filtering across the edge";
}

// The field text is searched for within the logged errors, so it may be a key, an indexed entry
// such as shapes[0], a bad value or part of the message.
struct MalformedCase
{
    const char* name;
    const char* json;
    bool usable;       // the recipe survives, with the bad shape left out
    const char* field; // named in the error
};

// A world per case: each problem line is logged once per world.
class MalformedIcon : public testing_support::WorldFixture, public testing::WithParamInterface<MalformedCase>
{
};

// GOOD in a case stands for a shape that is fine.
std::string WithGoodShape(std::string json)
{
    const std::size_t at = json.find("GOOD");
    if (at != std::string::npos)
    {
        // Replaces the four letters of the first GOOD only. The bare word is not valid JSON, so
        // this has to happen before parsing.
        json.replace(at, 4, R"({"shape": "circle", "center": [0.5, 0.5], "radius": 0.3})");
    }
    return json;
}

TEST_P(MalformedIcon, IsReportedByPathAndField)
{
    engine::Log::Capture capture;
    std::optional<IconRecipe> recipe = Parse(WithGoodShape(GetParam().json), "UI/Icons/Broken");
    EXPECT_EQ(recipe.has_value(), GetParam().usable);
    if (recipe)
    {
        // Holds because each usable case pairs one bad shape with one GOOD; a case with more good
        // shapes would need another count.
        EXPECT_EQ(recipe->Shapes().size(), 1u) << "only the good shape is kept";
    }
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "UI/Icons/Broken"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, GetParam().field)) << GetParam().field;
}

// The first five cases lose the whole recipe: the root is no object, the size is absent or too
// large, the shapes are absent, or no shape is left after the bad one is dropped. The rest spoil
// one shape beside a good one, for instance with a colour of five hex digits or a centre of one
// number, and the recipe must survive.
INSTANTIATE_TEST_SUITE_P(
    Recipes, MalformedIcon,
    testing::Values(
        MalformedCase{"NotAnObject", "[1, 2]", false, "is not a JSON object"},
        MalformedCase{"NoSize", R"({"shapes": [{"shape": "circle", "center": [0.5, 0.5], "radius": 0.3}]})",
                      false, "size"},
        MalformedCase{"HugeSize", R"({"size": 100000, "shapes": []})", false, "size"},
        MalformedCase{"NoShapes", R"({"size": 32})", false, "shapes"},
        MalformedCase{"OnlyBadShapes", R"({"size": 32, "shapes": [{"shape": "blob"}]})", false, "shapes[0]"},
        MalformedCase{"UnknownShape", R"({"size": 32, "shapes": [{"shape": "blob"}, GOOD]})", true, "blob"},
        MalformedCase{"BadColour", R"({"size": 32, "shapes": [{"shape": "circle", "center": [0.5, 0.5],
                                       "radius": 0.2, "color": "#12345"}, GOOD]})",
                      true, "color"},
        MalformedCase{"TwoPointPolygon", R"({"size": 32, "shapes": [{"shape": "polygon",
                                            "points": [[0, 0], [1, 1]]}, GOOD]})",
                      true, "points"},
        MalformedCase{"NegativeRadius", R"({"size": 32, "shapes": [{"shape": "circle", "center": [0.5, 0.5],
                                           "radius": -1}, GOOD]})",
                      true, "radius"},
        MalformedCase{"PointIsNoPair", R"({"size": 32, "shapes": [{"shape": "circle", "center": [0.5],
                                          "radius": 0.2}, GOOD]})",
                      true, "center"}));

} // namespace
