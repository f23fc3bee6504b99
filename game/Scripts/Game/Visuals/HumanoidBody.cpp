/*
 * Builds a jointed figure out of child objects and bends its two-part limbs toward points in the
 * world. BuildHumanoid walks a table of joints, hanging each part on one made earlier, and returns
 * the objects indexed by HumanoidPart. ReachWithLimb then takes an upper and a lower part of such
 * a figure, solves the triangle they form with the target, and writes only their local rotations,
 * so joint positions set at build time stay as they are.
 */
#include "Scripts/Game/Visuals/HumanoidBody.h"

#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

// Indexed by HumanoidPart, so the order here must follow the enum.
constexpr const char* PartNames[HumanoidPartCount] = {
    "Hips",        "Torso",       "Head",        "Upper Arm L", "Lower Arm L", "Upper Arm R",
    "Lower Arm R", "Upper Leg L", "Lower Leg L", "Upper Leg R", "Lower Leg R",
};

// The rotation that turns a hanging part's -y onto `down` with its +z as near `forwardHint` as it goes.
engine::Quaternion Hanging(engine::Vector3 down, engine::Vector3 forwardHint)
{
    engine::Vector3 forward = forwardHint - down * engine::Vector3::Dot(forwardHint, down);
    // A hint parallel to `down` leaves nothing to face along. For a part hanging straight down the
    // cross product gives (0, 0, 1), the body's own forward.
    if (forward.SqrMagnitude() < 1e-8f)
    {
        forward = engine::Vector3::Cross(down, engine::Vector3::Right());
    }
    return engine::Quaternion::LookRotation(forward.Normalized(), -down);
}

} // namespace

std::array<engine::GameObject*, HumanoidPartCount>
BuildHumanoid(engine::ProceduralRig& rig, engine::Transform& model, const HumanoidShape& shape,
              const HumanoidMeshes& meshes, float shadowRadius)
{
    std::array<engine::GameObject*, HumanoidPartCount> parts{};
    struct Joint
    {
        HumanoidPart part;
        int parent; // -1: the model
        engine::Vector3 position;
    };
    const float shoulderY = shape.torsoLength - shape.shoulderDrop;
    // Parents must come before their children, because the loop looks the parent up in `parts` as
    // it fills it. Positions are relative to the parent: with the default shape the hips stand at
    // 0.44 + 0.46 = 0.9 and the shoulders 0.43 above the torso's joint.
    const Joint joints[HumanoidPartCount] = {
        {Hips, -1, {0.0f, shape.HipHeight(), 0.0f}},
        {Torso, Hips, {0.0f, 0.02f, 0.0f}},
        {Head, Torso, {0.0f, shape.torsoLength + shape.neckLength, 0.0f}},
        {UpperArmLeft, Torso, {-shape.shoulderHalfWidth, shoulderY, 0.0f}},
        {LowerArmLeft, UpperArmLeft, {0.0f, -shape.upperArmLength, 0.0f}},
        {UpperArmRight, Torso, {shape.shoulderHalfWidth, shoulderY, 0.0f}},
        {LowerArmRight, UpperArmRight, {0.0f, -shape.upperArmLength, 0.0f}},
        {UpperLegLeft, Hips, {-shape.hipHalfWidth, 0.0f, 0.0f}},
        {LowerLegLeft, UpperLegLeft, {0.0f, -shape.upperLegLength, 0.0f}},
        {UpperLegRight, Hips, {shape.hipHalfWidth, 0.0f, 0.0f}},
        {LowerLegRight, UpperLegRight, {0.0f, -shape.upperLegLength, 0.0f}},
    };
    for (const Joint& joint : joints)
    {
        engine::Transform* parent =
            joint.parent < 0 ? &model : &parts[static_cast<std::size_t>(joint.parent)]->transform;
        engine::GameObject* part = engine::GameObject::Create(PartNames[joint.part], parent);
        part->layer = model.GetGameObject().layer;
        part->transform.localPosition = joint.position;
        auto* renderer = part->AddComponent<engine::MeshRenderer>();
        renderer->mesh = meshes[static_cast<std::size_t>(joint.part)];
        if (joint.part == Hips)
        {
            renderer->castsBlobShadow = true;
            renderer->blobShadowRadius = shadowRadius;
        }
        parts[static_cast<std::size_t>(joint.part)] = part;
        rig.AddPart(part->transform);
    }
    return parts;
}

void ReachWithLimb(engine::Transform* upper, engine::Transform* lower, float lowerLength,
                   engine::Vector3 target, engine::Vector3 bendHint)
{
    if (!upper || !lower || !upper->Parent())
    {
        return;
    }
    const engine::Vector3 joint = upper->Position();
    const engine::Vector3 elbow = lower->Position();
    // Measured between world positions, so it already includes scale; `lowerLength` is in model
    // units and needs the factor below.
    const float upperLength = engine::Vector3::Distance(joint, elbow);
    const float scale = lower->LossyScale().y;
    const float reachLength = lowerLength * scale;
    if (upperLength < 1e-4f || reachLength < 1e-4f)
    {
        return;
    }
    engine::Vector3 toTarget = target - joint;
    float distance = toTarget.Magnitude();
    if (distance < 1e-4f)
    {
        return;
    }
    const engine::Vector3 direction = toTarget / distance;
    // Out of reach the limb points straight at the target; too close, it folds as far as it can.
    distance =
        std::clamp(distance, std::fabs(upperLength - reachLength) + 1e-3f, upperLength + reachLength - 1e-3f);
    // Law of cosines for the angle at the upper joint. Lengths 0.3 and 0.33 with the target 0.5
    // away give 0.2311 / 0.3 = 0.77, so the elbow lies 0.23 along the line to the target and 0.19
    // off it. The outer clamp keeps rounding from making the square root below negative.
    const float cosine =
        std::clamp((upperLength * upperLength + distance * distance - reachLength * reachLength) /
                       (2.0f * upperLength * distance),
                   -1.0f, 1.0f);
    const float sine = std::sqrt(1.0f - cosine * cosine);
    // Only the part of the hint at right angles to the reach picks the side the elbow goes to.
    engine::Vector3 bend = bendHint - direction * engine::Vector3::Dot(bendHint, direction);
    bend = bend.SqrMagnitude() < 1e-8f
               ? engine::Vector3::Cross(direction, engine::Vector3::Right()).Normalized()
               : bend.Normalized();
    const engine::Vector3 newElbow = joint + (direction * cosine + bend * sine) * upperLength;
    const engine::Vector3 hand = joint + direction * distance;

    const engine::Vector3 upperDown = (newElbow - joint).Normalized();
    const engine::Vector3 lowerDown = (hand - newElbow).Normalized();
    // The limb's front faces away from the bend, so the elbow (or knee) folds the natural way.
    const engine::Quaternion upperWorld = Hanging(upperDown, -bend);
    const engine::Quaternion lowerWorld = Hanging(lowerDown, -bend);
    // World rotations become local ones. The second line relies on `lower` being a direct child of
    // `upper`, and uses the upper's new rotation rather than the one it had on entry.
    upper->localRotation = upper->Parent()->Rotation().Inverse() * upperWorld;
    lower->localRotation = upperWorld.Inverse() * lowerWorld;
}

} // namespace game
