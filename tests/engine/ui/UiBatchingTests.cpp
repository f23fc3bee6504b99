// The interface's draw list: solid, rounded and text quads share one batch (one draw call), a
// RawImage's texture splits it, canvases are drawn in the order they were made, and a steady frame
// builds the list without touching the heap.

#include "UiFixture.h"
#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <memory>

// The sanitizers' allocation hooks, where the build has them.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc)(const volatile void*, std::size_t),
                                                         void (*free)(const volatile void*))
    __attribute__((weak));

namespace
{

using engine::Image;
using engine::ImageType;
using engine::RawImage;
using engine::RenderTexture;

// The tests put panels, labels and raw images on the canvas, build the draw list, and read back
// its batches, quads and vertices. Elements enter the list in drawing order with four vertices a
// quad, and neighbours share a batch until the texture changes. The last test runs whole frames
// and counts heap allocations through the sanitizer's hooks, which stay installed for the rest of
// the process and count only while the active flag is set.
class UiBatchingTest : public ui_testing::UiFixture
{
protected:
    Image* Panel(engine::Transform& parent, float x, ImageType type = ImageType::Solid)
    {
        auto* image = Add<Image>("Panel", parent, {x, 100.0f, 80.0f, 80.0f});
        image->type = type;
        image->cornerRadius = 10.0f;
        return image;
    }
    // A null texture is allowed, and such an image adds no batch.
    RawImage* Preview(engine::Transform& parent, float x, std::shared_ptr<RenderTexture> texture)
    {
        auto* raw = Add<RawImage>("Preview", parent, {x, 300.0f, 200.0f, 200.0f});
        raw->texture = std::move(texture);
        return raw;
    }
};

TEST_F(UiBatchingTest, images_rounded_rectangles_and_text_are_one_batch_and_a_raw_image_splits_it)
{
    Panel(Root(), 0.0f);
    Panel(Root(), 100.0f, ImageType::Rounded);
    auto* label = Add<engine::Text>("Label", Root(), {0.0f, 500.0f, 400.0f, 100.0f});
    label->text = "152";
    label->outlineWidth = 2.0f;
    ASSERT_EQ(Build().Batches().size(), 1u);
    // The single batch has to cover every quad in the list, the label's outline included.
    EXPECT_EQ(Build().Batches()[0].quadCount, Build().QuadCount());

    auto texture = std::make_shared<RenderTexture>(64, 64);
    Preview(Root(), 0.0f, texture);
    // Beside it, the same texture again joins its batch.
    Preview(Root(), 300.0f, texture);
    Panel(Root(), 200.0f);
    // The reference is read before the next Build, which works on the same list.
    const auto& batches = Build().Batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].texture, nullptr);
    EXPECT_EQ(batches[1].texture, texture);
    EXPECT_EQ(batches[1].quadCount, 2u);
    // This panel needs no texture, like the first batch, but cannot join it: moving it forward
    // would draw it beneath the raw images.
    EXPECT_EQ(batches[2].texture, nullptr);
    EXPECT_EQ(batches[2].firstQuad, batches[1].firstQuad + 2);

    // A raw image with nothing to show costs nothing.
    Preview(Root(), 600.0f, nullptr);
    EXPECT_EQ(Build().Batches().size(), 3u);
}

TEST_F(UiBatchingTest, canvases_draw_in_the_order_they_were_made_even_after_one_is_switched_off_and_on)
{
    auto* front = engine::GameObject::Create("Front Canvas")->AddComponent<engine::Canvas>();
    Panel(Root(), 0.0f)->color = {1.0f, 0.0f, 0.0f, 1.0f};
    Panel(front->GetTransform(), 0.0f)->color = {0.0f, 1.0f, 0.0f, 1.0f};
    // Switching the first canvas off and on enables it last, so a list kept in order of enabling
    // would now draw it in front.
    canvas->GetGameObject().SetActive(false);
    canvas->GetGameObject().SetActive(true);

    const auto& vertices = Build().Vertices();
    // Two panels of four vertices each: 0 to 3 belong to whichever is drawn first and 4 to 7 to
    // the second. Red at 0 and green at 4 therefore prove the order.
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_EQ(vertices[0].color[0], 255) << "the first canvas is drawn first, at the back";
    EXPECT_EQ(vertices[4].color[1], 255);
    EXPECT_EQ(engine::Canvas::Enabled().back(), front);
}

TEST_F(UiBatchingTest, a_canvas_inside_another_is_drawn_and_hit_once_as_part_of_it)
{
    Panel(Root(), 0.0f);
    engine::RectTransform* inner = AddRect("Inner Canvas", Root(), {0.0f, 0.0f, 1080.0f, 1920.0f});
    inner->GetGameObject().AddComponent<engine::Canvas>();
    Panel(inner->GetTransform(), 200.0f);

    EXPECT_EQ(Build().Vertices().size(), 8u) << "two panels, each drawn once";
    // The point lies inside the inner panel, which spans 200 to 280 across and 100 to 180 up, and
    // outside the outer one, which ends at 80. A second hit could only be the same panel found
    // through both canvases.
    const std::vector<engine::UiRaycastHit>& hits = engine::EventSystem::RaycastAll({240.0f, 140.0f});
    EXPECT_EQ(std::count_if(hits.begin(), hits.end(),
                            [](const engine::UiRaycastHit& hit) { return hit.gameObject->name == "Panel"; }),
              1);
}

namespace counting
{
// Hooks cannot be removed once installed (and only a few fit), so they stay and count while asked.
bool active = false;
long long allocations = 0;
// Runs inside the allocator, so it must not allocate anything itself.
void OnMalloc(const volatile void*, std::size_t)
{
    allocations += active ? 1 : 0;
}
void OnFree(const volatile void*) {}
void Install()
{
    // The static makes the installation happen once per process, even if the test is repeated;
    // installing again would count each allocation twice.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    ASSERT_TRUE(installed);
}
} // namespace counting

TEST_F(UiBatchingTest, a_steady_frame_builds_the_interface_without_allocating)
{
    // The hook is a weak symbol, so its address is null where no sanitizer provides it, and
    // calling it then would crash.
    if (!__sanitizer_install_malloc_and_free_hooks)
    {
        GTEST_SKIP() << "counting allocations needs a sanitizer build (bench_ui measures it elsewhere)";
    }
    engine::RectTransform* strip = AddRect("Strip", Root(), {0.0f, 0.0f, 1080.0f, 400.0f});
    // The strip brings together clipping, layout, rounded corners, a radial fill, best fit and
    // outlined text, so that the count covers all of these paths.
    strip->GetGameObject().AddComponent<engine::RectMask2D>();
    strip->GetGameObject().AddComponent<engine::HorizontalLayoutGroup>()->spacing = 10.0f;
    for (int i = 0; i < 6; ++i)
    {
        Image* button = Panel(strip->GetTransform(), 0.0f, ImageType::Rounded);
        Image* gauge = Panel(button->GetTransform(), 0.0f);
        gauge->fillMethod = engine::FillMethod::Radial360;
        gauge->SetFillAmount(0.6f);
        auto* label = Add<engine::Text>("Level", button->GetTransform(), {0.0f, 0.0f, 80.0f, 30.0f});
        label->text = "Lv 12";
        label->bestFit = true;
        label->outlineWidth = 2.0f;
    }
    Preview(Root(), 0.0f, std::make_shared<RenderTexture>(32, 32));
    // The first frames may allocate while buffers grow to their working size; only the frames
    // after them count as steady.
    RunFrames(3);
    const std::size_t quads = engine::UiDrawList::Current().QuadCount();

    counting::Install();
    counting::allocations = 0;
    // Set last and cleared straight after the frames, so that allocations made by the checks
    // themselves are not counted.
    counting::active = true;
    RunFrames(5);
    counting::active = false;

    EXPECT_EQ(counting::allocations, 0);
    // The same number of quads shows that the counted frames still held the full interface, and
    // the lower bound rules out a nearly empty one that had little to allocate for.
    EXPECT_EQ(engine::UiDrawList::Current().QuadCount(), quads);
    EXPECT_GT(quads, 20u);
}

} // namespace
