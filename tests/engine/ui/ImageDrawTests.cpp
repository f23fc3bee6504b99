// Images in the draw list: each fill method and origin covers the part of the rectangle it should
// (by area and by which points show), a rounded image carries its shape to the shader, and colour
// reaches the vertices with the image's alpha.

#include "UiFixture.h"
#include "engine/ui/IconRecipe.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "support/CasePrinting.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::FillMethod;
using engine::FillOrigin;
using engine::Image;
using engine::ImageType;
using engine::Vector2;
using testing_support::PrintTo;

struct FillCase
{
    const char* name;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    // Share of the rectangle covered.
    float area;
    // Points in the rectangle's own terms: -1..1 from its centre to its edges, x right, y up.
    std::vector<Vector2> shown;
    std::vector<Vector2> hidden;
};

class ImageFillTest : public ui_testing::UiFixture, public testing::WithParamInterface<FillCase>
{
};

TEST_P(ImageFillTest, covers_the_share_of_the_rectangle_its_method_and_origin_say)
{
    const FillCase& c = GetParam();
    // A wide rectangle: radial fills sweep by angle on the rectangle squashed to a square.
    const engine::Rect rect{100.0f, 300.0f, 200.0f, 100.0f};
    auto* image = Add<Image>("Gauge", Root(), rect);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    Build();

    EXPECT_NEAR(CoveredArea(), c.area * rect.width * rect.height, 0.5f);
    auto at = [&](Vector2 unit)
    {
        return Vector2{rect.x + (unit.x + 1.0f) * 0.5f * rect.width,
                       rect.y + (unit.y + 1.0f) * 0.5f * rect.height};
    };
    for (Vector2 point : c.shown)
    {
        EXPECT_TRUE(Covers(at(point))) << "(" << point.x << ", " << point.y << ") should show";
    }
    for (Vector2 point : c.hidden)
    {
        EXPECT_FALSE(Covers(at(point))) << "(" << point.x << ", " << point.y << ") should not show";
    }
}

const FillOrigin Start = FillOrigin::Start;
const FillOrigin End = FillOrigin::End;

INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    testing::Values(
        FillCase{"NoFill", FillMethod::None, Start, true, 0.3f, 1.0f, {{-0.9f, -0.9f}, {0.9f, 0.9f}}, {}},
        FillCase{"HorizontalFromLeft",
                 FillMethod::Horizontal,
                 Start,
                 true,
                 0.25f,
                 0.25f,
                 {{-0.75f, 0.0f}},
                 {{-0.25f, 0.0f}, {0.75f, 0.0f}}},
        FillCase{"HorizontalFromRight",
                 FillMethod::Horizontal,
                 End,
                 true,
                 0.25f,
                 0.25f,
                 {{0.75f, 0.0f}},
                 {{0.25f, 0.0f}, {-0.75f, 0.0f}}},
        FillCase{"VerticalFromBottom",
                 FillMethod::Vertical,
                 Start,
                 true,
                 0.4f,
                 0.4f,
                 {{0.0f, -0.5f}},
                 {{0.0f, 0.0f}, {0.0f, 0.5f}}},
        FillCase{"VerticalFromTop",
                 FillMethod::Vertical,
                 End,
                 true,
                 0.4f,
                 0.4f,
                 {{0.0f, 0.5f}},
                 {{0.0f, 0.0f}, {0.0f, -0.5f}}},
        FillCase{"RadialFromTopClockwise",
                 FillMethod::Radial360,
                 Start,
                 true,
                 0.25f,
                 0.25f,
                 {{0.5f, 0.5f}},
                 {{-0.5f, 0.5f}, {0.5f, -0.5f}}},
        FillCase{"RadialFromTopAnticlockwise",
                 FillMethod::Radial360,
                 Start,
                 false,
                 0.25f,
                 0.25f,
                 {{-0.5f, 0.5f}},
                 {{0.5f, 0.5f}, {-0.5f, -0.5f}}},
        FillCase{"RadialFromBottomClockwise",
                 FillMethod::Radial360,
                 End,
                 true,
                 0.25f,
                 0.25f,
                 {{-0.5f, -0.5f}},
                 {{0.5f, -0.5f}, {-0.5f, 0.5f}}},
        FillCase{"RadialFromBottomAnticlockwise",
                 FillMethod::Radial360,
                 End,
                 false,
                 0.25f,
                 0.25f,
                 {{0.5f, -0.5f}},
                 {{-0.5f, -0.5f}, {0.5f, 0.5f}}},
        // An eighth reaches the corner: a triangle, the rest of the quarter stays empty.
        FillCase{"RadialEighth",
                 FillMethod::Radial360,
                 Start,
                 true,
                 0.125f,
                 0.125f,
                 {{0.2f, 0.8f}},
                 {{0.8f, 0.2f}}},
        // Past half way, into the third quarter by half of it.
        FillCase{"RadialFiveEighths",
                 FillMethod::Radial360,
                 Start,
                 true,
                 0.625f,
                 0.625f,
                 {{0.5f, 0.5f}, {0.5f, -0.5f}, {-0.2f, -0.8f}},
                 {{-0.8f, -0.2f}, {-0.5f, 0.5f}}},
        FillCase{"RadialFull",
                 FillMethod::Radial360,
                 Start,
                 true,
                 1.0f,
                 1.0f,
                 {{0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}},
                 {}},
        FillCase{"RadialEmpty", FillMethod::Radial360, Start, true, 0.0f, 0.0f, {}, {{0.5f, 0.5f}}},
        FillCase{"HorizontalEmpty", FillMethod::Horizontal, Start, true, 0.0f, 0.0f, {}, {{-0.9f, 0.0f}}}),
    [](const testing::TestParamInfo<FillCase>& test) { return std::string(test.param.name); });

class ImageDrawTest : public ui_testing::UiFixture
{
};

TEST_F(ImageDrawTest, a_rounded_image_gives_the_shader_its_shape_in_pixels_and_its_colours_with_alpha)
{
    // Half a pixel per unit: the radius and border scale with the canvas.
    engine::Screen::SetSize(540, 960);
    auto* image = Add<Image>("Panel", Root(), {100.0f, 100.0f, 400.0f, 200.0f});
    image->type = ImageType::Rounded;
    image->cornerRadius = 40.0f;
    image->borderWidth = 8.0f;
    image->color = {1.0f, 0.0f, 0.0f, 0.5f};
    image->borderColor = {0.0f, 0.0f, 1.0f, 1.0f};
    // A radius larger than the short side's half is held to it.
    auto* pill = Add<Image>("Pill", Root(), {100.0f, 400.0f, 400.0f, 60.0f});
    pill->type = ImageType::Rounded;
    pill->cornerRadius = 500.0f;

    const auto& vertices = Build().Vertices();
    ASSERT_EQ(vertices.size(), 8u);
    const engine::UiVertex& corner = vertices[0];
    EXPECT_EQ(corner.mode, static_cast<float>(engine::UiVertexMode::Rounded));
    EXPECT_FLOAT_EQ(corner.position.x, 50.0f);
    EXPECT_FLOAT_EQ(corner.local.x, -100.0f);
    EXPECT_FLOAT_EQ(corner.local.y, -50.0f);
    EXPECT_FLOAT_EQ(corner.halfSize.x, 100.0f);
    EXPECT_FLOAT_EQ(corner.radius, 20.0f);
    EXPECT_FLOAT_EQ(corner.border, 4.0f);
    EXPECT_EQ(corner.color[0], 255);
    EXPECT_EQ(corner.color[3], 128);
    // The border fades with the image.
    EXPECT_EQ(corner.borderColor[2], 255);
    EXPECT_EQ(corner.borderColor[3], 128);
    EXPECT_FLOAT_EQ(vertices[4].radius, 15.0f);
}

TEST_F(ImageDrawTest, a_fully_transparent_image_or_a_sprite_the_atlas_lacks_draws_nothing_but_is_still_hit)
{
    auto* clear = Add<Image>("Clear", Root(), {0.0f, 0.0f, 100.0f, 100.0f});
    clear->color.a = 0.0f;
    auto* sprite = Add<Image>("Missing", Root(), {200.0f, 0.0f, 100.0f, 100.0f});
    sprite->type = ImageType::Sprite;
    sprite->sprite = "no such sprite";

    EXPECT_TRUE(Build().Vertices().empty());
    std::vector<engine::UiRaycastHit> hits;
    canvas->Raycast({50.0f, 50.0f}, hits);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(ImageDrawTest,
       a_sprite_maps_its_atlas_frame_top_row_up_keeps_its_aspect_when_asked_and_takes_its_native_size)
{
    // A wide sprite, twice as wide as tall.
    engine::IconRecipe recipe(100, 50, {2.0f, 1.0f});
    engine::IconShape shape;
    shape.kind = engine::IconShapeKind::Rect;
    shape.points = {{0.0f, 0.0f}, {2.0f, 1.0f}};
    recipe.Add(shape);
    ASSERT_TRUE(engine::SpriteAtlas::Add("Wide", recipe));
    const engine::SpriteFrame* frame = engine::SpriteAtlas::Find("Wide");
    ASSERT_NE(frame, nullptr);

    auto* image = Add<Image>("Icon", Root(), {100.0f, 100.0f, 200.0f, 200.0f});
    image->type = ImageType::Sprite;
    image->sprite = "Wide";
    image->preserveAspect = true;
    const auto& vertices = Build().Vertices();
    ASSERT_EQ(vertices.size(), 4u);
    // Fitted into the square and centred: 200 x 100 from y 150.
    EXPECT_NEAR(CoveredArea(), 200.0f * 100.0f, 0.5f);
    EXPECT_FLOAT_EQ(vertices[0].position.y, 150.0f);
    EXPECT_EQ(vertices[0].mode, static_cast<float>(engine::UiVertexMode::Sprite));
    // The lower-left corner shows the frame's bottom row, the upper-right its top row.
    EXPECT_FLOAT_EQ(vertices[0].uv.x, frame->uvMin.x);
    EXPECT_FLOAT_EQ(vertices[0].uv.y, frame->uvMax.y);
    EXPECT_FLOAT_EQ(vertices[2].uv.x, frame->uvMax.x);
    EXPECT_FLOAT_EQ(vertices[2].uv.y, frame->uvMin.y);

    image->preserveAspect = false;
    Build();
    EXPECT_NEAR(CoveredArea(), 200.0f * 200.0f, 0.5f);

    image->SetNativeSize();
    const engine::Rect r = image->GetGameObject().GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(r.width, 100.0f);
    EXPECT_FLOAT_EQ(r.height, 50.0f);
}

} // namespace
