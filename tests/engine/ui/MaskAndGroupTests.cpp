// What RectMask2D and CanvasGroup do to a subtree: a clipped element is neither drawn nor hit
// outside its mask (also through nested masks), while what lies behind the mask is; group alphas
// multiply into the vertices, and a group that does not block ray casts hides its subtree from them.

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using engine::CanvasGroup;
using engine::GameObject;
using engine::Image;
using engine::RectMask2D;
using engine::Vector2;

class MaskTest : public ui_testing::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        backdrop = Add<Image>("Backdrop", Root(), {0.0f, 0.0f, 1080.0f, 1920.0f});
        viewport = AddRect("Viewport", Root(), {100.0f, 100.0f, 200.0f, 200.0f});
        mask = viewport->GetGameObject().AddComponent<RectMask2D>();
        // Reaches 150 units past the viewport's right edge.
        row = Add<Image>("Row", viewport->GetTransform(), {50.0f, 50.0f, 300.0f, 100.0f});
    }

    GameObject* FrontHit(Vector2 point)
    {
        canvas->Raycast(point, hits);
        return hits.empty() ? nullptr : hits.front().gameObject;
    }

    Image* backdrop = nullptr;
    engine::RectTransform* viewport = nullptr;
    RectMask2D* mask = nullptr;
    Image* row = nullptr;
    std::vector<engine::UiRaycastHit> hits;
};

TEST_F(MaskTest, an_element_is_drawn_and_hit_inside_its_mask_and_neither_outside_it)
{
    Build();
    const Vector2 inside{250.0f, 200.0f};
    const Vector2 outside{400.0f, 200.0f};
    ASSERT_GE(QuadAt(inside), 0);
    EXPECT_EQ(QuadAt(inside), 1) << "the row is in front of the backdrop inside the mask";
    EXPECT_EQ(QuadAt(outside), 0) << "only the backdrop shows beside the mask";
    EXPECT_EQ(FrontHit(inside), &row->GetGameObject());
    EXPECT_EQ(FrontHit(outside), &backdrop->GetGameObject()) << "what lies behind the mask is still hit";
    // Clipping is per vertex: the row and the backdrop still share one batch.
    EXPECT_EQ(Build().Batches().size(), 1u);
}

TEST_F(MaskTest, nested_masks_clip_to_their_overlap_and_a_disabled_mask_clips_nothing)
{
    // An inner mask sticking out to the right; the row sits in it.
    engine::RectTransform* inner = AddRect("Inner", viewport->GetTransform(), {150.0f, 0.0f, 300.0f, 200.0f});
    inner->GetGameObject().AddComponent<RectMask2D>();
    row->GetTransform().SetParent(&inner->GetTransform());
    Build();
    // The row spans x 300..600 on screen now; only 250..300 of the outer mask overlaps the inner.
    EXPECT_EQ(QuadAt({320.0f, 200.0f}), 0);
    EXPECT_EQ(FrontHit({320.0f, 200.0f}), &backdrop->GetGameObject());

    row->GetTransform().SetParent(&viewport->GetTransform());
    mask->SetEnabled(false);
    Build();
    EXPECT_EQ(QuadAt({400.0f, 200.0f}), 1);
    EXPECT_EQ(FrontHit({400.0f, 200.0f}), &row->GetGameObject());
}

class CanvasGroupTest : public ui_testing::UiFixture
{
};

TEST_F(CanvasGroupTest, alphas_multiply_down_the_tree_unless_a_group_ignores_its_parents)
{
    engine::RectTransform* screen = AddRect("Screen", Root(), {0.0f, 0.0f, 1080.0f, 1920.0f});
    screen->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* panel = Add<Image>("Panel", screen->GetTransform(), {0.0f, 0.0f, 500.0f, 500.0f});
    panel->color.a = 0.8f;
    engine::RectTransform* inner = AddRect("Inner", panel->GetTransform(), {0.0f, 0.0f, 500.0f, 500.0f});
    auto* innerGroup = inner->GetGameObject().AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    Add<Image>("Badge", inner->GetTransform(), {0.0f, 0.0f, 50.0f, 50.0f});

    const auto& vertices = Build().Vertices();
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_EQ(vertices[0].color[3], 102); // 0.5 * 0.8
    EXPECT_EQ(vertices[4].color[3], 64);  // 0.5 * 0.5
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(inner->GetGameObject()), 0.25f);

    innerGroup->ignoreParentGroups = true;
    EXPECT_EQ(Build().Vertices()[4].color[3], 128);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(inner->GetGameObject()), 0.5f);

    // A group faded out draws nothing of its subtree.
    screen->GetGameObject().GetComponent<CanvasGroup>()->SetAlpha(0.0f);
    innerGroup->ignoreParentGroups = false;
    EXPECT_TRUE(Build().Vertices().empty());
}

TEST_F(CanvasGroupTest, a_faded_out_group_is_still_laid_out_where_it_is_hit)
{
    // A row of two inside a screen faded out but still taking presses; the window only builds the
    // draw list, which lays the canvas out on the way.
    engine::RectTransform* screen = AddRect("Screen", Root(), {0.0f, 0.0f, 1080.0f, 1920.0f});
    screen->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    engine::RectTransform* row = AddRect("Row", screen->GetTransform(), {100.0f, 100.0f, 400.0f, 100.0f});
    row->GetGameObject().AddComponent<engine::HorizontalLayoutGroup>()->spacing = 100.0f;
    Add<Image>("First", row->GetTransform(), {0.0f, 0.0f, 100.0f, 100.0f});
    Image* second = Add<Image>("Second", row->GetTransform(), {0.0f, 0.0f, 100.0f, 100.0f});

    EXPECT_EQ(Build().QuadCount(), 0u);
    std::vector<engine::UiRaycastHit> hits;
    canvas->Raycast({350.0f, 150.0f}, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject, &second->GetGameObject());
}

TEST_F(CanvasGroupTest, a_group_that_does_not_block_ray_casts_hides_its_subtree_and_its_flags_reach_down)
{
    auto* backdrop = Add<Image>("Backdrop", Root(), {0.0f, 0.0f, 1080.0f, 1920.0f});
    engine::RectTransform* screen = AddRect("Screen", Root(), {0.0f, 0.0f, 1080.0f, 1920.0f});
    auto* group = screen->GetGameObject().AddComponent<CanvasGroup>();
    auto* button = Add<Image>("Button", screen->GetTransform(), {100.0f, 100.0f, 200.0f, 100.0f});
    std::vector<engine::UiRaycastHit> hits;

    group->blocksRaycasts = false;
    group->interactable = false;
    canvas->Raycast({150.0f, 150.0f}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, &backdrop->GetGameObject());
    EXPECT_FALSE(CanvasGroup::BlocksRaycasts(button->GetGameObject()));
    EXPECT_FALSE(CanvasGroup::IsInteractable(button->GetGameObject()));
    EXPECT_TRUE(CanvasGroup::IsInteractable(backdrop->GetGameObject()));

    // A disabled group says nothing.
    group->SetEnabled(false);
    canvas->Raycast({150.0f, 150.0f}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, &button->GetGameObject());
    EXPECT_TRUE(CanvasGroup::IsInteractable(button->GetGameObject()));
}

} // namespace
