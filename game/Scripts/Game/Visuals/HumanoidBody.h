#pragma once
// HumanoidBody: the jointed body soldiers and zombies share: hips carrying the torso (with head and
// arms) and the legs, each part a child object with its own shared mesh, registered with the rig in
// HumanoidPart order. Joints sit where the parts turn: a limb hangs from its joint along -y, the torso
// rises from the waist along +y, the head from the neck. Forward is +z, right is +x.
//
// The proportions are world units; the meshes are made by the rig kind (uniform, vest and helmet, or
// rags and claws) and handed in per part.

#include "engine/animation/ProceduralRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

namespace game
{

enum HumanoidPart : int
{
    Hips,
    Torso,
    Head,
    UpperArmLeft,
    LowerArmLeft,
    UpperArmRight,
    LowerArmRight,
    UpperLegLeft,
    LowerLegLeft,
    UpperLegRight,
    LowerLegRight,
    HumanoidPartCount,
};

struct HumanoidShape
{
    float upperLegLength = 0.44f;
    float lowerLegLength = 0.46f; // down to the sole
    float hipHalfWidth = 0.1f;    // leg joints at +-x
    float legThickness = 0.17f;
    float torsoLength = 0.5f; // waist to shoulders' top
    float torsoWidth = 0.44f;
    float torsoDepth = 0.25f;
    float shoulderHalfWidth = 0.27f; // arm joints at +-x
    float shoulderDrop = 0.07f;      // arm joints below the torso's top
    float upperArmLength = 0.3f;
    float lowerArmLength = 0.33f; // down to the knuckles
    float armThickness = 0.12f;
    float neckLength = 0.04f;
    float headSize = 0.26f;

    float HipHeight() const { return upperLegLength + lowerLegLength; }
};

using HumanoidMeshes = std::array<engine::SharedMesh, HumanoidPartCount>;

// Builds the parts under `model` (the rig's own object), registers them with `rig`, and puts a blob
// shadow of `shadowRadius` under the hips. Returns the parts' objects.
std::array<engine::GameObject*, HumanoidPartCount>
BuildHumanoid(engine::ProceduralRig& rig, engine::Transform& model, const HumanoidShape& shape,
              const HumanoidMeshes& meshes, float shadowRadius);

// Turns a limb of two parts (upper hanging from `joint`, lower from the upper's end) so that its end
// reaches `target`, bending toward `bendHint`; all in world space. Lengths come from the parts
// themselves, so scaled models work. Leaves the limb alone when a part is missing.
void ReachWithLimb(engine::Transform* upper, engine::Transform* lower, float lowerLength,
                   engine::Vector3 target, engine::Vector3 bendHint);

namespace pose
{

// The fractional part (where in a looping cycle), and a smooth 0..1 step.
inline float Frac(float t)
{
    return t - std::floor(t);
}

inline float Ease(float t)
{
    t = engine::Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace pose

} // namespace game
