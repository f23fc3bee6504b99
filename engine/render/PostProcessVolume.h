#pragma once
// PostProcessVolume: one post-processing look (colour grading, bloom) and how much of it is applied.
// The renderer blends the looks of all enabled volumes by their weights; headless runs keep the
// weights only.
//
// Blending starts from the neutral look and each enabled volume pulls it toward its own look by its
// weight (weights adding up to more than 1 share the pull). Two volumes weighted 1 - v and v (a flash
// between a normal and a bright look) give the normal look at v = 0, the bright one at v = 1 and
// their even mix at v = 0.5.

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{

struct PostProcessLook
{
    // Multiplies the scene's colours (1 leaves them as they are).
    float exposure = 1.0f;
    // Spreads colours away from mid grey (1 leaves them).
    float contrast = 1.0f;
    // 0 grey, 1 as drawn, above 1 more vivid.
    float saturation = 1.0f;
    // Darkening toward the screen corners, 0 (none) to 1 (black corners).
    float vignette = 0.0f;
    // Glow around bright parts, 0 (none) to about 1.
    float bloom = 0.0f;
    // Multiplies the final colour (colour grading).
    Color tint = Color::White();

    static PostProcessLook Lerp(const PostProcessLook& from, const PostProcessLook& to, float t);
    bool operator==(const PostProcessLook&) const = default;
};

// An authored look: a JSON record "Render/<name>" with the fields of PostProcessLook (tint as
// [r, g, b]); fields left out keep the neutral value.
class PostProcessProfile : public Asset
{
public:
    static constexpr std::string_view TypeName = "PostProcessProfile";

    PostProcessLook look;

    void Read(AssetReader& reader) override;

    // The look at "Render/<name>"; neutral (logged) when it is missing or malformed.
    static PostProcessLook LoadNamed(std::string_view name);
};

class PostProcessVolume : public Behaviour
{
public:
    // 0 (no effect) to 1 (the full look).
    float weight = 1.0f;
    PostProcessLook look;

    // The look of the world's enabled volumes blended by weight (neutral when there are none).
    static PostProcessLook BlendedLook();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
