// Labels in their rectangles: the nine alignments put the block against the right edges, best fit
// shrinks a label into its box (never below its minimum), the size follows the canvas scale, and a
// headless run measures the same without queueing anything to draw. Needs the game's font.

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "support/CasePrinting.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

using engine::Rect;
using engine::Text;
using engine::TextAnchor;
using testing_support::PrintTo;

// A label is put in a box under the root canvas, and Place reports where its text block lands, at
// what size, and whether it fits. Place works from the label's current fields at each call, so the
// tests change a field and call it again. Rectangles are in canvas units with y growing upward,
// while pixelSize follows the screen. Two tests also look at the draw list, to see glyphs stay
// inside the box and to see that nothing is built without a window.
class TextFixture : public ui_testing::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        if (!engine::Font::Default())
        {
            GTEST_SKIP() << "no font (Debian package fonts-dejavu-core)";
        }
    }

    Text* Label(const std::string& text, Rect box, float size)
    {
        auto* label = Add<Text>("Label", Root(), box);
        label->text = text;
        label->fontSize = size;
        return label;
    }

    // The slack absorbs rounding; a caller comparing anything coarser than computed rectangles has
    // to pass a larger one.
    static void ExpectInside(const Rect& inner, const Rect& box, float slack = 0.01f)
    {
        EXPECT_GE(inner.x, box.x - slack);
        EXPECT_GE(inner.y, box.y - slack);
        EXPECT_LE(inner.XMax(), box.XMax() + slack);
        EXPECT_LE(inner.YMax(), box.YMax() + slack);
    }
};

// One row of the table below: the name becomes the test's suffix, so it may hold only letters,
// digits and underscores, and column and row say what share of the spare room lies left of and
// below the block.
struct AlignmentCase
{
    const char* name;
    TextAnchor anchor;
    // 0 left or bottom, 0.5 centre, 1 right or top.
    float column;
    float row;
};

class TextAlignmentInBoxTest : public TextFixture, public testing::WithParamInterface<AlignmentCase>
{
};

TEST_P(TextAlignmentInBoxTest, puts_the_block_against_the_edges_its_anchor_names)
{
    const AlignmentCase& c = GetParam();
    const Rect box{100.0f, 200.0f, 600.0f, 300.0f};
    Text* label = Label("Coins 152", box, 60.0f);
    label->alignment = c.anchor;
    const Text::Placement placed = label->Place();

    ASSERT_TRUE(placed.measured);
    EXPECT_TRUE(placed.fits);
    // An empty rectangle could satisfy the edge formulas below, so the block must first be shown
    // to have a real width.
    EXPECT_GT(placed.rect.width, 100.0f);
    // The spare width is shared out by column. A block 200 wide leaves 400 of the 600, so its x is
    // 100, 300 or 500 for columns 0, 0.5 and 1. The same sum with row places it vertically.
    EXPECT_NEAR(placed.rect.x, box.x + (box.width - placed.rect.width) * c.column, 0.01f);
    EXPECT_NEAR(placed.rect.y, box.y + (box.height - placed.rect.height) * c.row, 0.01f);
    ExpectInside(placed.rect, box);
}

// The shares are written out for each anchor and not computed from the enum, so the table is an
// independent statement of where each block belongs.
INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignmentInBoxTest,
                         testing::Values(AlignmentCase{"UpperLeft", TextAnchor::UpperLeft, 0.0f, 1.0f},
                                         AlignmentCase{"UpperCenter", TextAnchor::UpperCenter, 0.5f, 1.0f},
                                         AlignmentCase{"UpperRight", TextAnchor::UpperRight, 1.0f, 1.0f},
                                         AlignmentCase{"MiddleLeft", TextAnchor::MiddleLeft, 0.0f, 0.5f},
                                         AlignmentCase{"MiddleCenter", TextAnchor::MiddleCenter, 0.5f, 0.5f},
                                         AlignmentCase{"MiddleRight", TextAnchor::MiddleRight, 1.0f, 0.5f},
                                         AlignmentCase{"LowerLeft", TextAnchor::LowerLeft, 0.0f, 0.0f},
                                         AlignmentCase{"LowerCenter", TextAnchor::LowerCenter, 0.5f, 0.0f},
                                         AlignmentCase{"LowerRight", TextAnchor::LowerRight, 1.0f, 0.0f}),
                         [](const testing::TestParamInfo<AlignmentCase>& test)
                         { return std::string(test.param.name); });

TEST_F(TextFixture, best_fit_shrinks_a_label_into_its_box_and_its_glyphs_are_drawn_inside)
{
    const Rect box{100.0f, 100.0f, 300.0f, 80.0f};
    Text* label = Label("Upgrade the squad", box, 80.0f);
    // With best fit on, fontSize is the largest size allowed and minSize the smallest; the result
    // must lie between them.
    label->bestFit = true;
    label->minSize = 10.0f;
    const Text::Placement placed = label->Place();

    EXPECT_TRUE(placed.fits);
    EXPECT_LT(placed.size, 80.0f);
    EXPECT_GT(placed.size, 20.0f);
    ExpectInside(placed.rect, box);
    // Wide enough to touch one side: it shrank no further than it had to.
    EXPECT_GT(placed.rect.width, box.width * 0.99f);

    // The label is the only thing on the canvas, so every vertex in the list belongs to its
    // glyphs. The outer slack of one unit leaves room for glyph quads that reach slightly past the
    // measured block.
    const auto& vertices = Build().Vertices();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(vertices.empty());
    for (const engine::UiVertex& v : vertices)
    {
        EXPECT_GE(v.position.x, box.x - 1.0f);
        EXPECT_LE(v.position.x, box.XMax() + 1.0f);
        EXPECT_GE(v.position.y, box.y - 1.0f);
        EXPECT_LE(v.position.y, box.YMax() + 1.0f);
    }
}

TEST_F(TextFixture, best_fit_stops_at_the_minimum_size_and_without_it_the_size_stays_and_spills)
{
    const Rect box{100.0f, 100.0f, 100.0f, 40.0f};
    Text* label = Label("A label far too long for its box", box, 40.0f);
    label->bestFit = true;
    label->minSize = 20.0f;
    Text::Placement placed = label->Place();
    // Even 20 units is too large for this text in a box 100 wide, so the size stops at the minimum
    // and fits reports the overflow.
    EXPECT_FLOAT_EQ(placed.size, 20.0f);
    EXPECT_FALSE(placed.fits);

    // Without best fit the minimum plays no part: the size returns to the full 40 and the
    // rectangle is reported at its real width, not cut to the box.
    label->bestFit = false;
    placed = label->Place();
    EXPECT_FLOAT_EQ(placed.size, 40.0f);
    EXPECT_FALSE(placed.fits);
    EXPECT_GT(placed.rect.width, box.width);
}

TEST_F(TextFixture, sizes_are_canvas_units_so_pixels_follow_the_scale_and_lines_stack)
{
    // Half the size of a 1080 by 1920 canvas, so the scale is 0.5: 60 canvas units become 30
    // pixels, while size is still reported as 60.
    engine::Screen::SetSize(540, 960);
    Text* label = Label("152", {0.0f, 0.0f, 800.0f, 400.0f}, 60.0f);
    const Text::Placement one = label->Place();
    EXPECT_FLOAT_EQ(one.pixelSize, 30.0f);
    EXPECT_FLOAT_EQ(one.size, 60.0f);

    // The second line doubles the height without changing the size, so the step between lines
    // equals the height of one line.
    label->text = "152\n153";
    const Text::Placement two = label->Place();
    EXPECT_NEAR(two.rect.height, 2.0f * one.rect.height, 0.01f);
}

TEST_F(TextFixture, a_headless_run_measures_labels_but_queues_and_builds_nothing)
{
    // Switched off before the frames run, so that neither of them has a window to build the
    // interface for.
    engine::Application::SetPresenting(false);
    Text* label = Label("Level 4", {100.0f, 100.0f, 400.0f, 100.0f}, 50.0f);
    RunFrames(2);

    // Layout code may need a label's size in a run without a window, so measuring must not depend
    // on anything having been drawn.
    const Text::Placement placed = label->Place();
    EXPECT_TRUE(placed.measured);
    EXPECT_GT(placed.rect.width, 0.0f);
    // Looks at what the two frames left behind, in both places where text could have been waiting
    // to be drawn.
    EXPECT_TRUE(engine::UiDrawList::Current().Vertices().empty());
    EXPECT_TRUE(engine::TextRenderer::Queued().empty());
}

} // namespace
