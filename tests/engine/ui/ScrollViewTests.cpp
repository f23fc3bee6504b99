// Scroll views and the paged carousel under the finger: the glide after a release dies out, content
// flung past its end ends on its bound (or not, unrestricted), content pulled past its end lags the
// finger and springs back; the carousel lays out its pages, snaps to the nearest page or one page on
// after a quick flick, and says when its page changes.

#include "PointerFixture.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/ScrollRect.h"
#include "support/CasePrinting.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using engine::Carousel;
using engine::RectTransform;
using engine::ScrollMovement;
using engine::ScrollRect;
using engine::Vector2;
using testing_support::PrintTo;

// A full-screen vertical scroll view; its content is 4000 tall and hangs from the top, so its
// anchored y may go from 0 (top row at the top) to 2080 (bottom row at the bottom).
class ScrollViewTest : public testing_support::PointerFixture
{
protected:
    static constexpr float LowestRowAtBottom = 2080.0f;
    // Bounds come from canvas rectangles near 2000 units, a float's step there is about 1e-4.
    static constexpr float BoundTolerance = 1e-3f;

    void SetUp() override
    {
        PointerFixture::SetUp();
        RectTransform* view = AddRect("Scroll View", {0.0f, 0.0f}, {1080.0f, 1920.0f});
        scroll = view->GetGameObject().AddComponent<ScrollRect>();
        content = AddRect("Content", {0.0f, 0.0f}, {1080.0f, 4000.0f}, &view->GetGameObject(), false);
        content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1.0f};
        content->anchoredPosition = {0.0f, 0.0f};
        scroll->content = content;
    }

    // Runs five seconds without a finger; the highest y the content reached meanwhile.
    float Settle()
    {
        float highest = content->anchoredPosition.y;
        for (int frame = 0; frame < 300; ++frame)
        {
            Idle();
            highest = std::max(highest, content->anchoredPosition.y);
        }
        return highest;
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, the_glide_after_a_quick_swipe_slows_to_a_stop_and_a_finger_landing_holds_it)
{
    Down({500.0f, 500.0f});
    for (float y = 580.0f; y <= 900.0f; y += 80.0f)
    {
        MoveTo({500.0f, y});
    }
    const float released = content->anchoredPosition.y;
    EXPECT_FLOAT_EQ(released, 320.0f) << "the drag began 80 pixels in, at the first move";
    Up({500.0f, 900.0f});
    ASSERT_GT(scroll->velocity.y, 1000.0f);
    Settle();
    EXPECT_EQ(scroll->velocity.y, 0.0f);
    EXPECT_EQ(scroll->velocity.x, 0.0f);
    const float rested = content->anchoredPosition.y;
    EXPECT_GT(rested, released + 500.0f) << "it glides on after the release";
    EXPECT_LT(rested, LowestRowAtBottom);
    Idle(30);
    EXPECT_EQ(content->anchoredPosition.y, rested);

    scroll->velocity = {0.0f, 2000.0f};
    Idle();
    Down({500.0f, 500.0f});
    EXPECT_EQ(scroll->velocity.y, 0.0f);
    const float held = content->anchoredPosition.y;
    Idle(10);
    EXPECT_EQ(content->anchoredPosition.y, held);
}

struct FlingCase
{
    const char* name;
    ScrollMovement movement;
    // Whether the content goes past its bound on the way.
    bool passesBound;
    float finalAtLeast;
    float finalAtMost;
};

class ScrollFlingTest : public ScrollViewTest, public testing::WithParamInterface<FlingCase>
{
};

TEST_P(ScrollFlingTest, content_flung_past_its_end_rests_where_its_movement_allows)
{
    const FlingCase& c = GetParam();
    scroll->movementType = c.movement;
    content->anchoredPosition.y = 2000.0f;
    scroll->velocity = {0.0f, 3000.0f};
    const float highest = Settle();
    EXPECT_EQ(scroll->velocity.y, 0.0f);
    EXPECT_EQ(highest > LowestRowAtBottom + BoundTolerance, c.passesBound) << highest;
    EXPECT_GE(content->anchoredPosition.y, c.finalAtLeast - BoundTolerance);
    EXPECT_LE(content->anchoredPosition.y, c.finalAtMost + BoundTolerance);
    const float rested = content->anchoredPosition.y;
    Idle(30);
    EXPECT_EQ(content->anchoredPosition.y, rested) << "at rest it stays";
}

INSTANTIATE_TEST_SUITE_P(
    Movements, ScrollFlingTest,
    testing::Values(FlingCase{"Elastic", ScrollMovement::Elastic, true, 2080.0f, 2080.0f},
                    FlingCase{"Clamped", ScrollMovement::Clamped, false, 2080.0f, 2080.0f},
                    FlingCase{"Unrestricted", ScrollMovement::Unrestricted, true, 3000.0f, 4000.0f}));

TEST_F(ScrollViewTest, content_pulled_past_its_end_lags_the_finger_and_springs_back_on_release)
{
    Down({500.0f, 1000.0f});
    MoveTo({500.0f, 980.0f});
    for (float y = 940.0f; y >= 680.0f; y -= 40.0f)
    {
        MoveTo({500.0f, y});
    }
    // The finger went 300 past the top; the content follows only part of the way.
    const float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, -50.0f);
    EXPECT_GT(pulled, -300.0f);
    Up({500.0f, 680.0f});
    Settle();
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, BoundTolerance);
    EXPECT_EQ(scroll->velocity.y, 0.0f);
}

// --- Carousel ------------------------------------------------------------------------------------------

// A full-screen carousel of three pages, starting on the middle one.
class CarouselTest : public testing_support::PointerFixture
{
protected:
    void SetUp() override
    {
        PointerFixture::SetUp();
        RectTransform* view = AddRect("Carousel", {0.0f, 0.0f}, {1080.0f, 1920.0f});
        carousel = view->GetGameObject().AddComponent<Carousel>();
        strip = AddRect("Pages", {0.0f, 0.0f}, {10.0f, 10.0f}, &view->GetGameObject(), false);
        for (const char* name : {"Page 0", "Page 1", "Page 2"})
        {
            pages.push_back(AddRect(name, {0.0f, 0.0f}, {10.0f, 10.0f}, &strip->GetGameObject(), false));
        }
        carousel->content = strip;
        carousel->startingPage = 1;
        subscription = carousel->onPageChanged.Add<&CarouselTest::HandlePageChanged>(this);
        Idle();
    }

    void HandlePageChanged(int page) { changes.push_back(page); }

    Carousel* carousel = nullptr;
    RectTransform* strip = nullptr;
    std::vector<RectTransform*> pages;
    std::vector<int> changes;
    engine::Subscription subscription;
};

TEST_F(CarouselTest, lays_pages_side_by_side_a_viewport_wide_and_moves_to_a_page_set_by_code)
{
    EXPECT_EQ(carousel->PageCount(), 3);
    EXPECT_EQ(carousel->CurrentPage(), 1);
    EXPECT_EQ(strip->anchoredPosition.x, -1080.0f);
    EXPECT_EQ(pages[2]->anchoredPosition.x, 2160.0f);
    EXPECT_EQ(pages[2]->ScreenRect().width, 1080.0f);
    EXPECT_EQ(pages[2]->ScreenRect().height, 1920.0f);
    EXPECT_TRUE(changes.empty()) << "the starting page is no change";

    carousel->SetPage(0, false);
    EXPECT_EQ(strip->anchoredPosition.x, 0.0f);
    carousel->SetPage(7, true);
    EXPECT_EQ(carousel->CurrentPage(), 2);
    Idle(30);
    EXPECT_EQ(strip->anchoredPosition.x, -2160.0f);
    carousel->SetPage(2, true);
    EXPECT_EQ(changes, (std::vector<int>{0, 2}));

    // A narrower viewport: the pages follow within the frame, the strip stays on its page.
    carousel->GetGameObject().GetComponent<RectTransform>()->sizeDelta.x = 800.0f;
    Idle();
    EXPECT_EQ(pages[1]->anchoredPosition.x, 800.0f);
    EXPECT_EQ(strip->anchoredPosition.x, -1600.0f);
}

struct SnapCase
{
    const char* name;
    int startPage;
    // Pixels the finger moves sideways (negative: to the left, toward the next page) and in how many
    // frames; below a quarter second is a flick.
    float pixels;
    int frames;
    int expectedPage;
};

class CarouselSnapTest : public CarouselTest, public testing::WithParamInterface<SnapCase>
{
};

TEST_P(CarouselSnapTest, a_release_snaps_to_the_nearest_page_or_one_on_after_a_flick)
{
    const SnapCase& c = GetParam();
    carousel->SetPage(c.startPage, false);
    changes.clear();
    Swipe({540.0f, 900.0f}, {540.0f + c.pixels, 900.0f}, c.frames);
    EXPECT_EQ(carousel->CurrentPage(), c.expectedPage);
    Idle(30);
    EXPECT_EQ(strip->anchoredPosition.x, -1080.0f * static_cast<float>(c.expectedPage));
    const std::vector<int> expected =
        c.expectedPage == c.startPage ? std::vector<int>{} : std::vector<int>{c.expectedPage};
    EXPECT_EQ(changes, expected);
}

INSTANTIATE_TEST_SUITE_P(Releases, CarouselSnapTest,
                         testing::Values(SnapCase{"SlowShortDragSnapsBack", 1, -400.0f, 40, 1},
                                         SnapCase{"SlowLongDragMovesOn", 1, -700.0f, 40, 2},
                                         SnapCase{"QuickFlickMovesOnePageBack", 1, 60.0f, 2, 0},
                                         SnapCase{"QuickFlickPastTheLastPageStays", 2, -60.0f, 2, 2},
                                         SnapCase{"LongDragPastTheLastPageStopsThere", 1, -3000.0f, 60, 2},
                                         SnapCase{"LongDragBeforeTheFirstPageStopsThere", 0, 900.0f, 60, 0}));

} // namespace
