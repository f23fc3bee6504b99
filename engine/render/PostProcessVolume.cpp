/*
 * Keeps the per-world list of enabled volumes and mixes their looks into one. OnEnable and
 * OnDisable maintain the list as plain pointers that own nothing. BlendedLook walks it twice,
 * first to total the weights and then to add up the pulls, and caches nothing, so a changed weight
 * or look shows in the next call.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine
{

namespace
{
struct VolumeState
{
    std::vector<PostProcessVolume*> volumes;
};

std::vector<PostProcessVolume*>& List()
{
    return WorldState<VolumeState>::Get().volumes;
}

float Mix(float from, float to, float t)
{
    return from + (to - from) * t;
}
} // namespace

PostProcessLook PostProcessLook::Lerp(const PostProcessLook& from, const PostProcessLook& to, float t)
{
    // Clamped so that the result stays between the two looks: t = 1.5 counts as 1 and t = -1 as 0.
    float k = Mathf::Clamp01(t);
    PostProcessLook result;
    result.exposure = Mix(from.exposure, to.exposure, k);
    result.contrast = Mix(from.contrast, to.contrast, k);
    result.saturation = Mix(from.saturation, to.saturation, k);
    result.vignette = Mix(from.vignette, to.vignette, k);
    result.bloom = Mix(from.bloom, to.bloom, k);
    result.tint = Color::Lerp(from.tint, to.tint, k);
    return result;
}

PostProcessLook PostProcessVolume::BlendedLook()
{
    // Each volume pulls the neutral look toward its own by its weight; when the weights add up to
    // more than 1 they share the pull, so the blend never overshoots any of the looks.
    const PostProcessLook neutral;
    float totalWeight = 0.0f;
    for (const PostProcessVolume* volume : List())
    {
        totalWeight += Mathf::Clamp01(volume->weight);
    }
    // Needs the finished total, hence the separate loop. Two volumes of weight 1 give a share of
    // 0.5; with exposures 3 and 1 the result is 1 + 2 * 0.5 + 0 * 0.5 = 2.
    float share = totalWeight > 1.0f ? 1.0f / totalWeight : 1.0f;
    PostProcessLook result;
    auto pull = [&](float& out, float neutralValue, float lookValue, float pulled)
    { out += (lookValue - neutralValue) * pulled; };
    for (const PostProcessVolume* volume : List())
    {
        float pulled = Mathf::Clamp01(volume->weight) * share;
        const PostProcessLook& look = volume->look;
        pull(result.exposure, neutral.exposure, look.exposure, pulled);
        pull(result.contrast, neutral.contrast, look.contrast, pulled);
        pull(result.saturation, neutral.saturation, look.saturation, pulled);
        pull(result.vignette, neutral.vignette, look.vignette, pulled);
        pull(result.bloom, neutral.bloom, look.bloom, pulled);
        // Alpha is not pulled, so the result keeps the neutral tint's alpha.
        pull(result.tint.r, neutral.tint.r, look.tint.r, pulled);
        pull(result.tint.g, neutral.tint.g, look.tint.g, pulled);
        pull(result.tint.b, neutral.tint.b, look.tint.b, pulled);
    }
    return result;
}

void PostProcessVolume::OnEnable()
{
    List().push_back(this);
}

void PostProcessVolume::OnDisable()
{
    auto& volumes = List();
    auto found = std::find(volumes.begin(), volumes.end(), this);
    if (found != volumes.end())
    {
        volumes.erase(found);
    }
}

} // namespace engine
