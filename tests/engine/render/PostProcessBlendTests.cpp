// The look the post-processing pass applies: the enabled volumes blended by weight, so a flash
// between a normal and a bright volume moves smoothly from one look to the other.

#include "engine/core/GameObject.h"
#include "engine/render/PostProcessVolume.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

namespace
{

using engine::PostProcessLook;
using engine::PostProcessVolume;

// Checks how PostProcessVolume::BlendedLook mixes the looks of enabled volumes by weight. The
// helper puts a volume into the world, and the tests change weights on it and ask for the blend
// again. A total weight below one leaves the rest to the neutral look, and a total above one is
// shared out.
class PostProcessBlend : public testing_support::WorldFixture
{
protected:
    PostProcessVolume* Volume(float exposure, float vignette, float weight)
    {
        auto* volume = engine::GameObject::Create("Volume")->AddComponent<PostProcessVolume>();
        volume->look.exposure = exposure;
        volume->look.vignette = vignette;
        volume->weight = weight;
        return volume;
    }
};

TEST_F(PostProcessBlend, WithoutEnabledVolumesTheLookIsNeutral)
{
    Volume(2.0f, 1.0f, 1.0f)->SetEnabled(false);
    EXPECT_EQ(PostProcessVolume::BlendedLook(), PostProcessLook{});
}

TEST_F(PostProcessBlend, TwoVolumesWeightedOneMinusVAndVMoveFromTheNormalToTheBrightLook)
{
    PostProcessVolume* normal = Volume(1.0f, 0.4f, 1.0f);
    PostProcessVolume* bright = Volume(1.8f, 0.0f, 0.0f);
    struct Case
    {
        float value;
        float exposure;
        float vignette;
    };
    for (Case c : {Case{0.0f, 1.0f, 0.4f}, Case{0.5f, 1.4f, 0.2f}, Case{1.0f, 1.8f, 0.0f}})
    {
        // The weights add up to 1, so neutral has no part: at 0.5 the exposure is 0.5 × 1.0 + 0.5
        // × 1.8 = 1.4.
        normal->weight = 1.0f - c.value;
        bright->weight = c.value;
        PostProcessLook look = PostProcessVolume::BlendedLook();
        EXPECT_NEAR(look.exposure, c.exposure, 1e-5f) << "blend " << c.value;
        EXPECT_NEAR(look.vignette, c.vignette, 1e-5f) << "blend " << c.value;
    }
}

TEST_F(PostProcessBlend, APartlyWeightedVolumeGoesPartWayFromNeutralAndWeightsAreClamped)
{
    PostProcessVolume* volume = Volume(3.0f, 0.0f, 0.25f);
    // Neutral exposure is 1, so a quarter of the way to 3 is 1 + 0.25 × 2 = 1.5.
    EXPECT_FLOAT_EQ(PostProcessVolume::BlendedLook().exposure, 1.5f);
    // Counts as 1; unclamped it would give 1 + 4 × 2 = 9.
    volume->weight = 4.0f;
    EXPECT_FLOAT_EQ(PostProcessVolume::BlendedLook().exposure, 3.0f);
}

TEST_F(PostProcessBlend, WeightsAddingUpToMoreThanOneShareThePullInsteadOfOvershooting)
{
    Volume(2.0f, 0.0f, 1.0f);
    Volume(3.0f, 0.0f, 1.0f);
    // Each volume gets half the pull, (2 + 3) / 2; adding both in full would reach 1 + 1 + 2 = 4.
    EXPECT_FLOAT_EQ(PostProcessVolume::BlendedLook().exposure, 2.5f);
}

} // namespace
