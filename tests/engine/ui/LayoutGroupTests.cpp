// Layout groups place their active children inside the padded rectangle (a table of rows, columns
// and grids with their alignments and size control), settle in the frame's Interface stage so ray
// casts find the children where they are drawn, and a group that fits its content grows about its
// pivot.

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "support/CasePrinting.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::GridLayoutGroup;
using engine::HorizontalLayoutGroup;
using engine::LayoutGroup;
using engine::Rect;
using engine::TextAnchor;
using engine::VerticalLayoutGroup;
using testing_support::PrintTo;

// One row of the table: `make` puts a group on an object of the given size, and `expected` holds
// one rectangle for each child in creation order. If `children` and the length of `expected`
// differ, the case fails before any rectangle is compared.
struct LayoutCase
{
    const char* name;
    // The group's size; its children start at 100 x 50 units.
    float width;
    float height;
    int children;
    std::function<LayoutGroup*(engine::GameObject&)> make;
    // Each child's rectangle from the group's lower-left corner.
    std::vector<Rect> expected;
};

class LayoutGroupTest : public ui_testing::UiFixture, public testing::WithParamInterface<LayoutCase>
{
};

TEST_P(LayoutGroupTest, places_each_child_where_the_group_says)
{
    const LayoutCase& c = GetParam();
    // The group sits away from the canvas origin, so mixing up canvas space and the group's own
    // space shows as an error of 200 or 300 units.
    engine::RectTransform* group = AddRect("Group", Root(), {200.0f, 300.0f, c.width, c.height});
    c.make(group->GetGameObject());
    std::vector<engine::RectTransform*> children;
    for (int i = 0; i < c.children; ++i)
    {
        // The start position (7, 9) appears in no expected rectangle, so a child the group leaves
        // alone fails. Rows and columns keep the 100 x 50 size unless they control it, while a
        // grid replaces it with its 100 x 100 cell.
        children.push_back(
            AddRect("Child " + std::to_string(i), group->GetTransform(), {7.0f, 9.0f, 100.0f, 50.0f}));
    }
    canvas->UpdateLayout();

    ASSERT_EQ(children.size(), c.expected.size());
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        const Rect r = children[i]->CanvasRect();
        const Rect& e = c.expected[i];
        // Taking off the group's position turns canvas coordinates into its own: in RowUpperLeft
        // the first child is at x 210 on the canvas, which gives 10.
        EXPECT_NEAR(r.x - 200.0f, e.x, 0.01f) << "child " << i;
        EXPECT_NEAR(r.y - 300.0f, e.y, 0.01f) << "child " << i;
        EXPECT_NEAR(r.width, e.width, 0.01f) << "child " << i;
        EXPECT_NEAR(r.height, e.height, 0.01f) << "child " << i;
    }
}

// Fixed padding and spacing let the table be worked out by hand. In a 400 x 100 group, children
// start at x 10 and step by 100 + 20, giving 10, 130 and 250; upper alignment puts their lower
// edge at 100 - 5 - 50 = 45. Reversed at the lower right, the first child takes the right end, 400
// - 10 - 100 = 290, and the others follow to its left at 170 and 50.
LayoutGroup* Row(engine::GameObject& object, TextAnchor alignment, bool controlWidth = false,
                 bool controlHeight = false, bool reverse = false)
{
    auto* group = object.AddComponent<HorizontalLayoutGroup>();
    // The first two values inset the left and right sides, the last two the top and bottom.
    group->padding = {10.0f, 10.0f, 5.0f, 5.0f};
    group->spacing = 20.0f;
    group->childAlignment = alignment;
    group->controlChildWidth = controlWidth;
    group->controlChildHeight = controlHeight;
    group->reverseArrangement = reverse;
    return group;
}

// Stacks downward from the top: in 300 units the first child is at 300 - 10 - 50 = 240 and each
// next one 60 lower. Two centred children make a block of 110 in the padded 280, so the lower one
// is at 10 + 85 = 95 and the upper at 155.
LayoutGroup* Column(engine::GameObject& object, TextAnchor alignment, bool controlWidth = false)
{
    auto* group = object.AddComponent<VerticalLayoutGroup>();
    group->padding = {10.0f, 10.0f, 10.0f, 10.0f};
    group->spacing = 10.0f;
    group->childAlignment = alignment;
    group->controlChildWidth = controlWidth;
    return group;
}

// Sets no padding, so the first cell can touch the group's corner. Three centred cells in two
// columns take 210 x 210, which leaves 70 at the left of 350 and 65 below in 340; the lone cell of
// the second row stays in the first column. With two fixed rows, three cells need two columns and
// still fill row by row.
LayoutGroup* Grid(engine::GameObject& object, GridLayoutGroup::Constraint constraint, TextAnchor alignment)
{
    auto* group = object.AddComponent<GridLayoutGroup>();
    group->cellSize = {100.0f, 100.0f};
    group->spacing = {10.0f, 10.0f};
    group->constraint = constraint;
    // Only the fixed constraints depend on this: the flexible case gets 2 as well, yet expects
    // three columns.
    group->constraintCount = 2;
    group->childAlignment = alignment;
    return group;
}

// The width of each child when the row controls it: 400 less 20 of padding and two gaps of 20,
// shared by three, about 113.33.
const float Third = (380.0f - 40.0f) / 3.0f;

INSTANTIATE_TEST_SUITE_P(
    Groups, LayoutGroupTest,
    testing::Values(
        LayoutCase{"RowUpperLeft",
                   400,
                   100,
                   3,
                   [](auto& o) { return Row(o, TextAnchor::UpperLeft); },
                   {{10, 45, 100, 50}, {130, 45, 100, 50}, {250, 45, 100, 50}}},
        // The block of 340 x 50 is centred in the padded 380 x 90.
        LayoutCase{"RowMiddleCenter",
                   400,
                   100,
                   3,
                   [](auto& o) { return Row(o, TextAnchor::MiddleCenter); },
                   {{30, 25, 100, 50}, {150, 25, 100, 50}, {270, 25, 100, 50}}},
        LayoutCase{"RowLowerRightReversed",
                   400,
                   100,
                   3,
                   [](auto& o) { return Row(o, TextAnchor::LowerRight, false, false, true); },
                   {{290, 5, 100, 50}, {170, 5, 100, 50}, {50, 5, 100, 50}}},
        LayoutCase{"RowControllingSizes",
                   400,
                   100,
                   3,
                   [](auto& o) { return Row(o, TextAnchor::UpperLeft, true, true); },
                   {{10, 5, Third, 90}, {30 + Third, 5, Third, 90}, {50 + 2 * Third, 5, Third, 90}}},
        LayoutCase{"ColumnUpperLeft",
                   200,
                   300,
                   3,
                   [](auto& o) { return Column(o, TextAnchor::UpperLeft); },
                   {{10, 240, 100, 50}, {10, 180, 100, 50}, {10, 120, 100, 50}}},
        LayoutCase{"ColumnLowerRight",
                   200,
                   300,
                   3,
                   [](auto& o) { return Column(o, TextAnchor::LowerRight); },
                   {{90, 130, 100, 50}, {90, 70, 100, 50}, {90, 10, 100, 50}}},
        LayoutCase{"ColumnControllingWidth",
                   200,
                   300,
                   2,
                   [](auto& o) { return Column(o, TextAnchor::MiddleCenter, true); },
                   {{10, 155, 180, 50}, {10, 95, 180, 50}}},
        // 350 units hold three columns of 100 with 10 between.
        LayoutCase{"GridFlexible",
                   350,
                   300,
                   5,
                   [](auto& o)
                   { return Grid(o, GridLayoutGroup::Constraint::Flexible, TextAnchor::UpperLeft); },
                   {{0, 200, 100, 100},
                    {110, 200, 100, 100},
                    {220, 200, 100, 100},
                    {0, 90, 100, 100},
                    {110, 90, 100, 100}}},
        LayoutCase{"GridTwoColumnsCentred",
                   350,
                   340,
                   3,
                   [](auto& o)
                   { return Grid(o, GridLayoutGroup::Constraint::FixedColumns, TextAnchor::MiddleCenter); },
                   {{70, 175, 100, 100}, {180, 175, 100, 100}, {70, 65, 100, 100}}},
        LayoutCase{"GridTwoRows",
                   400,
                   300,
                   3,
                   [](auto& o)
                   { return Grid(o, GridLayoutGroup::Constraint::FixedRows, TextAnchor::UpperLeft); },
                   {{0, 200, 100, 100}, {110, 200, 100, 100}, {0, 90, 100, 100}}}),
    [](const testing::TestParamInfo<LayoutCase>& test) { return std::string(test.param.name); });

class LayoutStageTest : public ui_testing::UiFixture
{
};

// No test code calls the layout here; the frame has to. The two visible buttons land at x 10 and
// 130, y 145 to 195, so (140, 170) is over the second of them. At the place where they were
// created the same ray would miss both.
TEST_F(LayoutStageTest, the_frame_settles_layouts_so_ray_casts_find_children_where_they_are_drawn)
{
    engine::RectTransform* strip = AddRect("Strip", Root(), {0.0f, 0.0f, 1000.0f, 200.0f});
    Row(strip->GetGameObject(), TextAnchor::UpperLeft);
    std::vector<engine::Image*> buttons;
    for (int i = 0; i < 3; ++i)
    {
        buttons.push_back(Add<engine::Image>("Button", strip->GetTransform(), {0.0f, 0.0f, 100.0f, 50.0f}));
    }
    // Hidden and ignored children take no place in the row.
    buttons[0]->GetGameObject().SetActive(false);
    Add<engine::Image>("Badge", strip->GetTransform(), {600.0f, 0.0f, 10.0f, 10.0f})
        ->GetGameObject()
        .AddComponent<engine::LayoutElement>()
        ->ignoreLayout = true;
    RunFrames(1);

    std::vector<engine::UiRaycastHit> hits;
    canvas->Raycast({140.0f, 170.0f}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, &buttons[2]->GetGameObject());
    // Had the hidden button kept its place, this one would be at 130.
    EXPECT_NEAR(buttons[1]->GetGameObject().GetComponent<engine::RectTransform>()->CanvasRect().x, 10.0f,
                0.01f);
    // Index 3 counts the hidden button too: it leaves the row but stays a child.
    EXPECT_NEAR(strip->GetTransform()
                    .Children()[3]
                    ->GetGameObject()
                    .GetComponent<engine::RectTransform>()
                    ->CanvasRect()
                    .x,
                600.0f, 0.01f);
}

// Four rows of 100, three gaps of 10 and 40 of padding make 470, up from 10. With the top edge
// held at 1920 the bottom goes to 1450, and the last row rests on the bottom padding at 1470.
TEST_F(LayoutStageTest, a_column_that_fits_its_height_grows_about_its_pivot_to_hold_its_rows)
{
    // The content of a scroll view: pinned to the top of its viewport, growing downward.
    engine::RectTransform* content = AddRect("Content", Root(), {0.0f, 0.0f, 500.0f, 10.0f});
    // Anchors and pivot share the upper-left corner, so a zero offset puts the content's top edge
    // on the canvas's, and added height can only go downward.
    content->anchorMin = content->anchorMax = {0.0f, 1.0f};
    content->pivot = {0.0f, 1.0f};
    content->anchoredPosition = {0.0f, 0.0f};
    auto* column = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->spacing = 10.0f;
    column->padding = {0.0f, 0.0f, 20.0f, 20.0f};
    column->fitHeight = true;
    for (int i = 0; i < 4; ++i)
    {
        AddRect("Row", content->GetTransform(), {0.0f, 0.0f, 500.0f, 100.0f});
    }
    RunFrames(1);

    const Rect r = content->CanvasRect();
    EXPECT_NEAR(r.height, 4 * 100.0f + 3 * 10.0f + 40.0f, 0.01f);
    EXPECT_NEAR(r.YMax(), 1920.0f, 0.01f);
    const Rect last = content->GetTransform()
                          .Children()[3]
                          ->GetGameObject()
                          .GetComponent<engine::RectTransform>()
                          ->CanvasRect();
    EXPECT_NEAR(last.y, r.y + 20.0f, 0.01f);
}

} // namespace
