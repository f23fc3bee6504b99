// The interface canvas: its scale factor on portrait and landscape screens, where anchored and
// stretched rectangles land in nested parents (canvas units, bottom-left and top-left pixels), the
// draw order of the hierarchy and UI ray casts front to back with their filtering.

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/CasePrinting.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine
{
// Rectangles print as their numbers in failures.
inline void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace engine

namespace
{

using engine::Canvas;
using engine::GameObject;
using engine::Graphic;
using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::UiRaycastHit;
using engine::Vector2;
using testing_support::PrintTo;

void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f)
{
    // Each check prints the whole rectangle, since one wrong number says little about whether the
    // position, the size or the pivot went astray.
    EXPECT_NEAR(actual.x, expected.x, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.width, expected.width, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.height, expected.height, tolerance) << testing::PrintToString(actual);
}

struct ScaleCase
{
    const char* name;
    int width;
    int height;
    // Weight between the two axes: 0 follows the width, 1 the height, and values between blend
    // them.
    float match;
    // Expected screen pixels per canvas unit, so a larger factor means a smaller canvas in units.
    float scale;
};

// WorldFixture already brings in the test base class, so the parameter is mixed in through the
// interface only.
class CanvasScaleTest : public testing_support::WorldFixture, public testing::WithParamInterface<ScaleCase>
{
};

TEST_P(CanvasScaleTest, blends_width_and_height_in_log_space_and_sizes_the_canvas_by_it)
{
    const ScaleCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->matchWidthOrHeight = c.match;

    // The blend is a weighted geometric mean of the two ratios. On the tall phone they are 1080 /
    // 1080 = 1 and 2400 / 1920 = 1.25, giving the square root of 1.25, 1.118034, at weight 0.5. In
    // landscape 1.777778 and 0.5625 cancel out to exactly 1, where a plain average would give
    // 1.17.
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    // Wider tolerance than for the factor, because the table's scale is rounded to six decimals
    // and dividing a size in the thousands by it magnifies that error.
    EXPECT_NEAR(canvas->Size().x, static_cast<float>(c.width) / c.scale, 1e-2f);
    EXPECT_NEAR(canvas->Size().y, static_cast<float>(c.height) / c.scale, 1e-2f);
}

// Reference 1080 x 1920. The default window has the reference's shape, so every weight agrees; the
// tall phone and the landscape screen pull width and height apart.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         testing::Values(ScaleCase{"Window_ByWidth", 540, 960, 0.0f, 0.5f},
                                         ScaleCase{"Window_Blend", 540, 960, 0.5f, 0.5f},
                                         ScaleCase{"Window_ByHeight", 540, 960, 1.0f, 0.5f},
                                         ScaleCase{"TallPhone_ByWidth", 1080, 2400, 0.0f, 1.0f},
                                         ScaleCase{"TallPhone_Blend", 1080, 2400, 0.5f, 1.118034f},
                                         ScaleCase{"TallPhone_ByHeight", 1080, 2400, 1.0f, 1.25f},
                                         ScaleCase{"Landscape_ByWidth", 1920, 1080, 0.0f, 1.777778f},
                                         ScaleCase{"Landscape_Blend", 1920, 1080, 0.5f, 1.0f},
                                         ScaleCase{"Landscape_ByHeight", 1920, 1080, 1.0f, 0.5625f}),
                         [](const testing::TestParamInfo<ScaleCase>& test)
                         { return std::string(test.param.name); });

TEST(CanvasScale, a_zero_sized_screen_or_reference_gives_one_pixel_per_unit_not_a_division_by_zero)
{
    const Vector2 reference{1080.0f, 1920.0f};
    for (float match : {0.0f, 0.5f, 1.0f})
    {
        EXPECT_EQ(Canvas::ScaleFactorFor({0.0f, 0.0f}, reference, match), 1.0f) << match;
        // One zero side is enough, whatever the weight. At weight 1 the height alone would give
        // 0.5 here, but the expected factor is still 1.
        EXPECT_EQ(Canvas::ScaleFactorFor({0.0f, 960.0f}, reference, match), 1.0f) << match;
        EXPECT_EQ(Canvas::ScaleFactorFor({540.0f, 960.0f}, {0.0f, 1920.0f}, match), 1.0f) << match;
        EXPECT_EQ(Canvas::ScaleFactorFor({540.0f, 960.0f}, {1080.0f, 0.0f}, match), 1.0f) << match;
    }
}

// On the default 540 x 960 window (half a pixel per canvas unit): a padded full-screen panel, in it
// `inner`, the lower right quarter of the panel inset by 50 units, (590, 110, 400, 800), and under
// that a plain group object without a rectangle, which passes `inner` through to the cases.
class RectLayout : public testing_support::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        panel = AddRect("Panel", &canvasObject->transform);
        panel->anchorMin = {0.0f, 0.0f};
        panel->anchorMax = {1.0f, 1.0f};
        // With anchors on opposite corners the size is added to the parent's, so negative numbers
        // act as padding: 1080 - 80 = 1000 and 1920 - 120 = 1800, split evenly over both sides by
        // the centred pivot.
        panel->sizeDelta = {-80.0f, -120.0f};
        inner = AddRect("Inner", &panel->GetTransform());
        // The anchors span x 540 to 1040 and y 60 to 960 of the panel. With the pivot at the lower
        // left, the position moves that corner by 50 to (590, 110), and the size takes 100 off
        // each axis, 500 x 900 becoming 400 x 800. That leaves a margin of 50 all round.
        inner->anchorMin = {0.5f, 0.0f};
        inner->anchorMax = {1.0f, 0.5f};
        inner->pivot = {0.0f, 0.0f};
        inner->anchoredPosition = {50.0f, 50.0f};
        inner->sizeDelta = {-100.0f, -100.0f};
        group = GameObject::Create("Group", &inner->GetTransform());
        // A scale that must have no effect: the expected rectangles contain no factor of 3, so a
        // layout that picked up the group's transform would fail every case below it.
        group->transform.localScale = {3.0f, 3.0f, 3.0f};
    }

    // The rectangle keeps its defaults, which the tests rely on: anchors and pivot at the centre
    // and a size of 100 x 100.
    static RectTransform* AddRect(const char* name, engine::Transform* parent)
    {
        return GameObject::Create(name, parent)->AddComponent<RectTransform>();
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* inner = nullptr;
    GameObject* group = nullptr;
};

TEST_F(RectLayout, parents_land_where_their_anchors_and_padding_put_them)
{
    ExpectRectNear(panel->CanvasRect(), {40.0f, 60.0f, 1000.0f, 1800.0f});
    ExpectRectNear(inner->CanvasRect(), {590.0f, 110.0f, 400.0f, 800.0f});
    // The canvas is found through the panel, two levels up, not just on the direct parent.
    EXPECT_EQ(inner->GetCanvas(), canvas);
}

struct RectCase
{
    const char* name;
    // Anchors are fractions of the parent rectangle, with y going up. Equal minimum and maximum
    // pin the child to a point; different ones stretch it along that axis.
    Vector2 anchorMin;
    Vector2 anchorMax;
    // A fraction of the child's own rectangle: the point that the anchored position places and
    // that scaling leaves fixed.
    Vector2 pivot;
    Vector2 anchoredPosition;
    // Added to the size of the anchor box, so it is the full size for a pinned child and a
    // difference for a stretched one.
    Vector2 sizeDelta;
    Vector2 scale;
    Rect expected; // canvas units
};

class RectLayoutCases : public RectLayout, public testing::WithParamInterface<RectCase>
{
};

TEST_P(RectLayoutCases, child_rect_in_canvas_units_and_screen_pixels)
{
    const RectCase& c = GetParam();
    // The parent is the plain group, so the child has to look past it and lay itself out inside
    // the inner rectangle.
    RectTransform* rect = AddRect("Child", &group->transform);
    rect->anchorMin = c.anchorMin;
    rect->anchorMax = c.anchorMax;
    rect->pivot = c.pivot;
    rect->anchoredPosition = c.anchoredPosition;
    rect->sizeDelta = c.sizeDelta;
    // The scale sits on the transform, not on the rectangle, and is applied about the pivot once
    // the layout is done.
    rect->GetTransform().localScale = {c.scale.x, c.scale.y, 1.0f};

    const Rect& e = c.expected;
    ExpectRectNear(rect->CanvasRect(), e);
    ExpectRectNear(rect->ScreenRect(), {e.x * 0.5f, e.y * 0.5f, e.width * 0.5f, e.height * 0.5f});
    // Flipping to a top-left origin starts from the upper edge of the rectangle, not the lower
    // one. The default child ends at y 560, which is 280 pixels up, so its top is at 960 - 280 =
    // 680 from above.
    ExpectRectNear(rect->ScreenRectTopLeft(),
                   {e.x * 0.5f, 960.0f - e.YMax() * 0.5f, e.width * 0.5f, e.height * 0.5f});
}

// Everything lands inside (590, 110, 400, 800). Along the bottom, the width is 400 - 20 = 380,
// centred on 790, so x starts at 600. With the top-right pivot, the corner (990, 910) moves to
// (980, 890), and taking off the size gives (580, 90). Scaling about the centre (790, 510) turns
// 100 x 100 into 50 x 150 starting at (765, 435). The mirrored case still reports a positive
// width.
INSTANTIATE_TEST_SUITE_P(Children, RectLayoutCases,
                         testing::Values(RectCase{"DefaultsSitAtTheCentre",
                                                  {0.5f, 0.5f},
                                                  {0.5f, 0.5f},
                                                  {0.5f, 0.5f},
                                                  {},
                                                  {100.0f, 100.0f},
                                                  {1.0f, 1.0f},
                                                  {740.0f, 460.0f, 100.0f, 100.0f}},
                                         RectCase{"PinnedTopLeft",
                                                  {0.0f, 1.0f},
                                                  {0.0f, 1.0f},
                                                  {0.0f, 1.0f},
                                                  {20.0f, -30.0f},
                                                  {200.0f, 50.0f},
                                                  {1.0f, 1.0f},
                                                  {610.0f, 830.0f, 200.0f, 50.0f}},
                                         RectCase{"StretchedAlongTheBottom",
                                                  {0.0f, 0.0f},
                                                  {1.0f, 0.0f},
                                                  {0.5f, 0.0f},
                                                  {0.0f, 10.0f},
                                                  {-20.0f, 150.0f},
                                                  {1.0f, 1.0f},
                                                  {600.0f, 120.0f, 380.0f, 150.0f}},
                                         RectCase{"StretchedOverTheMiddleHalf",
                                                  {0.25f, 0.5f},
                                                  {0.75f, 0.5f},
                                                  {0.5f, 0.5f},
                                                  {},
                                                  {0.0f, 80.0f},
                                                  {1.0f, 1.0f},
                                                  {690.0f, 470.0f, 200.0f, 80.0f}},
                                         RectCase{"FullStretchMovedByATopRightPivot",
                                                  {0.0f, 0.0f},
                                                  {1.0f, 1.0f},
                                                  {1.0f, 1.0f},
                                                  {-10.0f, -20.0f},
                                                  {},
                                                  {1.0f, 1.0f},
                                                  {580.0f, 90.0f, 400.0f, 800.0f}},
                                         RectCase{"ScaledAboutABottomLeftPivot",
                                                  {0.0f, 0.0f},
                                                  {0.0f, 0.0f},
                                                  {0.0f, 0.0f},
                                                  {},
                                                  {100.0f, 50.0f},
                                                  {2.0f, 2.0f},
                                                  {590.0f, 110.0f, 200.0f, 100.0f}},
                                         RectCase{"ScaledAboutTheCentre",
                                                  {0.5f, 0.5f},
                                                  {0.5f, 0.5f},
                                                  {0.5f, 0.5f},
                                                  {},
                                                  {100.0f, 100.0f},
                                                  {0.5f, 1.5f},
                                                  {765.0f, 435.0f, 50.0f, 150.0f}},
                                         RectCase{"MirroredStaysInPlace",
                                                  {0.5f, 0.5f},
                                                  {0.5f, 0.5f},
                                                  {0.5f, 0.5f},
                                                  {},
                                                  {100.0f, 100.0f},
                                                  {-1.0f, 1.0f},
                                                  {740.0f, 460.0f, 100.0f, 100.0f}}),
                         [](const testing::TestParamInfo<RectCase>& test)
                         { return std::string(test.param.name); });

TEST_F(RectLayout, a_parents_scale_shrinks_its_children_towards_its_pivot_but_not_their_layout)
{
    // The inner pivot is its lower left corner (590, 110), so that point stays put. The child's
    // layout corner lies (150, 350) from it and ends up at half that distance, (665, 285), at half
    // its size.
    inner->GetTransform().localScale = {0.5f, 0.5f, 1.0f};
    RectTransform* child = AddRect("Child", &group->transform);

    ExpectRectNear(inner->CanvasRect(), {590.0f, 110.0f, 200.0f, 400.0f});
    ExpectRectNear(child->CanvasRect(), {665.0f, 285.0f, 50.0f, 50.0f});
    // The layout is the unscaled one.
    ExpectRectNear(child->LocalRect(), {740.0f, 460.0f, 100.0f, 100.0f});
}

TEST_F(RectLayout, the_canvas_follows_the_screen_size)
{
    // The screen changes after the rectangles were built, so they have to be worked out from the
    // current size when asked. A factor of 1 also shows that a canvas follows the width by
    // default; an even blend would give 1.118.
    Screen::SetSize(1080, 2400); // one pixel per unit, a canvas 1080 x 2400
    ExpectRectNear(panel->CanvasRect(), {40.0f, 60.0f, 1000.0f, 2280.0f});
    ExpectRectNear(panel->ScreenRect(), {40.0f, 60.0f, 1000.0f, 2280.0f});
    // The same numbers in both pixel spaces, because the padding of 60 is equal above and below:
    // 2400 - (60 + 2280) = 60.
    ExpectRectNear(panel->ScreenRectTopLeft(), {40.0f, 60.0f, 1000.0f, 2280.0f});
}

// Draw order and ray casts on the default window: canvas units are two pixels.
class CanvasQueries : public testing_support::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    // A null parent means directly under the canvas. The target flag decides whether a Graphic is
    // attached; without one the rectangle takes part in the layout and the draw order but cannot
    // be hit. Anchors stay at the centre, so siblings pile up around (540, 960).
    RectTransform* Add(const char* name, engine::Transform* parent, bool target,
                       Vector2 size = {100.0f, 100.0f})
    {
        auto* object = GameObject::Create(name, parent ? parent : &canvasObject->transform);
        auto* rect = object->AddComponent<RectTransform>();
        rect->sizeDelta = size;
        if (target)
        {
            object->AddComponent<Graphic>();
        }
        return rect;
    }

    RectTransform* AddFullScreen(const char* name, bool target)
    {
        RectTransform* rect = Add(name, nullptr, target, {0.0f, 0.0f});
        // With the anchors at the corners, the zero size passed above means no padding, so the
        // rectangle covers the whole canvas.
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 1.0f};
        return rect;
    }

    std::vector<std::string> Hits(Vector2 screenPoint)
    {
        // The same vector goes into each cast and is not cleared here, so the cast has to replace
        // its contents; otherwise the names from earlier points would turn up in later results.
        canvas->Raycast(screenPoint, hits);
        std::vector<std::string> names;
        for (const UiRaycastHit& hit : hits)
        {
            names.push_back(hit.gameObject->name);
        }
        return names;
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    // Keeps the full hits of the latest call to Hits, so a test can check layer, tag and draw
    // index after comparing the names.
    std::vector<UiRaycastHit> hits;
};

TEST_F(CanvasQueries, draws_depth_first_parents_before_children_and_skips_inactive_subtrees)
{
    RectTransform* a = Add("A", nullptr, false);
    Add("A1", &a->GetTransform(), false);
    RectTransform* a2 = Add("A2", &a->GetTransform(), false);
    Add("A2a", &a2->GetTransform(), false);
    Add("A3", &a->GetTransform(), false);
    RectTransform* b = Add("B", nullptr, false);
    Add("B1", &b->GetTransform(), false);
    GameObject* group = GameObject::Create("Group", &canvasObject->transform);
    Add("G1", &group->transform, false);
    // Only A2 is switched off, yet A2a must vanish with it, while its sibling A3 stays in the
    // order.
    a2->GetGameObject().SetActive(false);

    std::vector<RectTransform*> order;
    canvas->CollectDrawOrder(order);
    std::vector<std::string> names;
    for (RectTransform* rect : order)
    {
        names.push_back(rect->GetGameObject().name);
    }
    // Group itself is missing because it has no rectangle, but the walk still goes through it and
    // finds G1. Siblings come in the order they were created.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "A3", "B", "B1", "G1"}));
}

TEST_F(CanvasQueries, ray_cast_returns_active_targets_under_the_point_front_to_back)
{
    AddFullScreen("Back", true);
    RectTransform* button = Add("Button", nullptr, true, {400.0f, 400.0f}); // units 340..740 x 760..1160
    button->GetGameObject().layer = 5;
    button->GetGameObject().tag = "Button";
    Add("Icon", &button->GetTransform(), true); // units 490..590
    // This and the full-screen rectangles after it are created later and so drawn in front of the
    // button. If one of their filters failed, its name would appear at the head of the hits.
    AddFullScreen("Decoration", false);
    AddFullScreen("NotTarget", true)->GetGameObject().GetComponent<Graphic>()->raycastTarget = false;
    AddFullScreen("Disabled", true)->GetGameObject().GetComponent<Graphic>()->SetEnabled(false);
    RectTransform* hidden = AddFullScreen("Hidden", false);
    // The child is active and a valid target in its own right; it drops out only because the
    // parent it is moved under is switched off.
    AddFullScreen("HiddenChild", true)->GetTransform().SetParent(&hidden->GetTransform(), false);
    hidden->GetGameObject().SetActive(false);

    // Pixel (270, 480) is unit (540, 960), the centre of the canvas, where the icon, the button
    // and the back overlap.
    EXPECT_EQ(Hits({270.0f, 480.0f}), (std::vector<std::string>{"Icon", "Button", "Back"}));
    // An assertion that stops the test, because the lines below index into the hits.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].layer, 5);
    EXPECT_EQ(hits[1].tag, "Button");
    EXPECT_EQ(hits[2].tag, "Untagged");
    // The index grows with the draw order, so the front hit has the highest one.
    EXPECT_GT(hits[0].drawIndex, hits[1].drawIndex);
    EXPECT_GT(hits[1].drawIndex, hits[2].drawIndex);

    EXPECT_EQ(Hits({330.0f, 480.0f}), (std::vector<std::string>{"Button", "Back"})); // off the icon
    // Pixel 370 is unit 740, exactly the right edge, which no longer counts. Pixel (170, 380) is
    // unit (340, 760), the lower left corner, which does. With edges half open like this, two
    // buttons side by side never both claim their shared border.
    EXPECT_EQ(Hits({370.0f, 480.0f}), (std::vector<std::string>{"Back"})); // the button's right edge
    EXPECT_EQ(Hits({170.0f, 380.0f}), (std::vector<std::string>{"Button", "Back"})); // its bottom-left corner
    EXPECT_TRUE(Hits({-1.0f, 10.0f}).empty());
    // The screen's top-right corner is outside even the full-screen back, by the same edge rule.
    EXPECT_TRUE(Hits({540.0f, 960.0f}).empty());

    // Hits follow the 2D scale: the button shrinks to units 440..640 about its centre.
    button->GetTransform().localScale = {0.5f, 0.5f, 1.0f};
    // Pixel 330 is unit 660: inside the button before, but past its new right edge at 640.
    EXPECT_EQ(Hits({330.0f, 480.0f}), (std::vector<std::string>{"Back"}));

    // Switching off the canvas component alone silences all its targets, although their objects
    // are still active.
    canvas->SetEnabled(false);
    EXPECT_TRUE(Hits({270.0f, 480.0f}).empty());
}

} // namespace
