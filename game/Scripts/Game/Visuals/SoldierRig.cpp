/*
 * Builds a soldier out of simple coloured shapes and poses him from his state. Build picks a look
 * by skin name, derives the body's shape from it and makes the body, the gun, its muzzle flash and
 * the team ring. ReadInput then turns animator or unit state into speed, stride, recoil and hit
 * values, and the pose function of the current state writes part angles and offsets from them.
 * ApplyPose has the base class apply these, then tints the parts and bends the arms to the gun.
 * The arms come last because their targets move with the posed gun.
 */
#include "Scripts/Game/Visuals/SoldierRig.h"

#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Visuals/WeaponModels.h"
#include "Scripts/Game/Weapons/Weapon.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace game
{

namespace
{

using engine::Color;
using engine::MeshBuilder;
using engine::MeshPlacement;
using engine::Quaternion;
using engine::RigInput;
using engine::RigPose;
using engine::Vector3;

constexpr float TwoPi = 2.0f * engine::Mathf::PI;
constexpr Color TeamColor = SoldierRig::TeamColor;

using Headwear = SoldierHeadwear;

constexpr Color Boots{0.16f, 0.13f, 0.11f, 1.0f};
constexpr Color Gloves{0.13f, 0.13f, 0.14f, 1.0f};
constexpr Color Eyes{0.08f, 0.07f, 0.07f, 1.0f};

// The first row is also the fallback for unknown skins, so it must stay first. The closing number
// is the bulk, which widens the body without making it taller: at 1.2 the torso is 0.6 wide
// instead of 0.5.
constexpr SoldierLook Looks[] = {
    {"Rifleman",
     {0.36f, 0.44f, 0.26f, 1},
     {0.30f, 0.36f, 0.22f, 1},
     {0.45f, 0.40f, 0.27f, 1},
     {0.33f, 0.40f, 0.24f, 1},
     {0.85f, 0.64f, 0.50f, 1},
     Headwear::Helmet,
     false,
     1.0f},
    {"Rocketeer",
     {0.48f, 0.45f, 0.32f, 1},
     {0.38f, 0.35f, 0.26f, 1},
     {0.30f, 0.33f, 0.22f, 1},
     {0.40f, 0.42f, 0.30f, 1},
     {0.62f, 0.44f, 0.32f, 1},
     Headwear::Helmet,
     true,
     1.08f},
    {"Sniper",
     {0.27f, 0.36f, 0.22f, 1},
     {0.24f, 0.30f, 0.19f, 1},
     {0.35f, 0.42f, 0.24f, 1},
     {0.30f, 0.40f, 0.22f, 1},
     {0.90f, 0.72f, 0.58f, 1},
     Headwear::Hood,
     false,
     0.95f},
    {"Uzi Gunner",
     {0.20f, 0.21f, 0.24f, 1},
     {0.16f, 0.17f, 0.19f, 1},
     {0.30f, 0.30f, 0.33f, 1},
     {0.12f, 0.12f, 0.13f, 1},
     {0.78f, 0.58f, 0.44f, 1},
     Headwear::Cap,
     false,
     0.95f},
    {"Lazer Gunner",
     {0.84f, 0.86f, 0.90f, 1},
     {0.55f, 0.58f, 0.64f, 1},
     {0.25f, 0.55f, 0.75f, 1},
     {0.90f, 0.92f, 0.95f, 1},
     {0.80f, 0.62f, 0.48f, 1},
     Headwear::Helmet,
     false,
     1.0f},
    {"Bomber",
     {0.62f, 0.40f, 0.20f, 1},
     {0.35f, 0.30f, 0.25f, 1},
     {0.25f, 0.25f, 0.22f, 1},
     {0.70f, 0.20f, 0.16f, 1},
     {0.55f, 0.38f, 0.28f, 1},
     Headwear::Bandana,
     true,
     1.05f},
    {"Minigunner",
     {0.46f, 0.22f, 0.20f, 1},
     {0.28f, 0.24f, 0.22f, 1},
     {0.22f, 0.22f, 0.24f, 1},
     {0.25f, 0.25f, 0.27f, 1},
     {0.72f, 0.52f, 0.40f, 1},
     Headwear::Helmet,
     true,
     1.2f},
    {"Shotgunner",
     {0.50f, 0.34f, 0.22f, 1},
     {0.30f, 0.32f, 0.36f, 1},
     {0.40f, 0.28f, 0.18f, 1},
     {0.20f, 0.16f, 0.12f, 1},
     {0.86f, 0.66f, 0.52f, 1},
     Headwear::Beret,
     false,
     1.05f},
};

// Takes the first exact match. The reference points into the constant table, so it stays valid for
// the whole run.
const SoldierLook& LookFor(std::string_view skin)
{
    for (const SoldierLook& look : Looks)
    {
        if (look.skin == skin)
        {
            return look;
        }
    }
    return Looks[0];
}

// Every soldier's legs, whatever his bulk: the falls are measured on them.
constexpr float UpperLegLength = 0.47f;
constexpr float LowerLegLength = 0.49f;

// Chunky proportions that read at phone size: a big head, broad shoulders, thick limbs, and a little
// taller than the collider, with the chest still where the weapon slot holds the gun.
HumanoidShape ShapeFor(const SoldierLook& look)
{
    // Bulk scales widths and thicknesses but no lengths, so the poses' vertical offsets suit every
    // look. The arm lengths are left at the shape's own defaults.
    HumanoidShape shape;
    shape.upperLegLength = UpperLegLength;
    shape.lowerLegLength = LowerLegLength;
    shape.torsoLength = 0.52f;
    shape.headSize = 0.4f;
    shape.neckLength = 0.03f;
    shape.hipHalfWidth = 0.11f;
    shape.torsoWidth = 0.5f * look.bulk;
    shape.torsoDepth = 0.3f * look.bulk;
    shape.shoulderHalfWidth = 0.31f * look.bulk;
    shape.armThickness = 0.15f * look.bulk;
    shape.legThickness = 0.2f * look.bulk;
    return shape;
}

// Everything is a multiple of the head size, with the origin at the neck and the face towards
// positive z. At a size of 0.4 the skull reaches from 0.028 to 0.372 above the origin.
void HeadModel(MeshBuilder& b, const SoldierLook& look, const HumanoidShape& s)
{
    const float h = s.headSize;
    b.Box({h * 0.36f, h * 0.22f, h * 0.36f}, look.skinTone, MeshPlacement{{0.0f, 0.0f, 0.0f}}); // neck
    b.BevelledBox({h * 0.8f, h * 0.86f, h * 0.84f}, h * 0.12f, look.skinTone,
                  MeshPlacement{{0.0f, h * 0.5f, 0.0f}});
    for (float x : {-1.0f, 1.0f})
    {
        // The eyes' front lies at 0.44 of the head size and the skull's at 0.42, so they stand out
        // just enough to be seen.
        b.Box({h * 0.16f, h * 0.13f, h * 0.06f}, Eyes, MeshPlacement{{x * h * 0.19f, h * 0.55f, h * 0.41f}});
        b.Box({h * 0.1f, h * 0.16f, h * 0.12f}, look.skinTone,
              MeshPlacement{{x * h * 0.41f, h * 0.5f, 0.0f}});
    }
    b.Box({h * 0.14f, h * 0.18f, h * 0.12f}, look.skinTone,
          MeshPlacement{{0.0f, h * 0.42f, h * 0.44f}}); // nose
    switch (look.hat)
    {
    case Headwear::Helmet:
        b.Sphere(8, 4, h * 0.56f, look.headwear,
                 MeshPlacement{{0.0f, h * 0.76f, -0.01f}, Quaternion::Identity(), {1.0f, 0.74f, 1.08f}});
        b.Prism(8, h * 0.6f, h * 0.58f, h * 0.12f, look.headwear, MeshPlacement{{0.0f, h * 0.66f, 0.0f}});
        // The squad's band around the helmet, seen from every side and from above.
        b.Prism(8, h * 0.585f, h * 0.56f, h * 0.12f, TeamColor, MeshPlacement{{0.0f, h * 0.8f, 0.0f}});
        break;
    case Headwear::Cap:
        b.Prism(8, h * 0.5f, h * 0.46f, h * 0.28f, look.headwear, MeshPlacement{{0.0f, h * 0.78f, 0.0f}});
        b.Prism(8, h * 0.47f, h * 0.3f, h * 0.1f, TeamColor, MeshPlacement{{0.0f, h * 1.05f, 0.0f}});
        // The peak reaches 0.675 of the head size forward, well past the face at 0.42.
        b.Box({h * 0.6f, h * 0.07f, h * 0.35f}, look.headwear, MeshPlacement{{0.0f, h * 0.8f, h * 0.5f}});
        break;
    case Headwear::Beret:
        b.Sphere(8, 3, h * 0.5f, look.headwear,
                 MeshPlacement{
                     {0.03f, h * 0.92f, 0.0f}, Quaternion::Euler(0.0f, 0.0f, -12.0f), {1.05f, 0.35f, 1.0f}});
        b.Box({h * 0.22f, h * 0.22f, h * 0.06f}, TeamColor,
              MeshPlacement{{-h * 0.18f, h * 0.9f, h * 0.47f}, Quaternion::Euler(-12.0f, 0.0f, 0.0f)});
        b.Prism(8, h * 0.45f, h * 0.45f, h * 0.08f, TeamColor, MeshPlacement{{0.0f, h * 0.8f, 0.0f}});
        break;
    case Headwear::Bandana:
        b.Box({h * 0.84f, h * 0.16f, h * 0.9f}, look.headwear, MeshPlacement{{0.0f, h * 0.78f, 0.0f}});
        b.Box({h * 0.86f, h * 0.08f, h * 0.92f}, TeamColor, MeshPlacement{{0.0f, h * 0.9f, 0.0f}});
        // The knot's loose end, tilted and hanging behind the head.
        b.Box({h * 0.16f, h * 0.26f, h * 0.36f}, look.headwear,
              MeshPlacement{{0.0f, h * 0.7f, -h * 0.52f}, Quaternion::Euler(-30.0f, 0.0f, 0.0f)});
        break;
    case Headwear::Hood:
        b.BevelledBox({h * 0.95f, h * 0.62f, h * 1.0f}, h * 0.15f, look.headwear,
                      MeshPlacement{{0.0f, h * 0.82f, -0.02f}});
        // Covers the nape below the hood's main box, leaving the lower face open.
        b.Box({h * 0.9f, h * 0.5f, h * 0.3f}, look.headwear, MeshPlacement{{0.0f, h * 0.45f, -h * 0.42f}});
        b.Box({h * 0.97f, h * 0.1f, h * 1.02f}, TeamColor, MeshPlacement{{0.0f, h * 0.72f, -0.02f}});
        break;
    }
}

engine::SharedMesh PartMesh(const SoldierLook& look, const HumanoidShape& s, HumanoidPart part)
{
    // Indexed by HumanoidPart, so the order must follow that enum. Left and right limbs carry the
    // same name and therefore the same mesh key, which works because both sides are built alike.
    static constexpr const char* Names[HumanoidPartCount] = {
        "Hips",      "Torso",     "Head",      "Upper Arm", "Lower Arm", "Upper Arm",
        "Lower Arm", "Upper Leg", "Lower Leg", "Upper Leg", "Lower Leg"};
    // The shape is not part of the key. It follows entirely from the look, so the skin's name is
    // enough; a shape varied per soldier would need a key of its own.
    const std::string key = "Soldier " + std::string(look.skin) + " " + Names[part];
    return MeshBuilder::Shared(
        key,
        [&](MeshBuilder& b)
        {
            // Limb meshes hang down from their origin, which is the joint, so turning a part
            // swings it from the shoulder, elbow, hip or knee. Torso and head grow upwards from
            // theirs.
            switch (part)
            {
            case Hips:
                b.Box({s.torsoWidth * 0.9f, 0.2f, s.torsoDepth * 0.92f}, look.trousers,
                      MeshPlacement{{0.0f, -0.03f, 0.0f}});
                // A belt slightly wider and deeper than the hips, so its faces lie outside theirs
                // rather than in the same plane.
                b.Box({s.torsoWidth * 0.94f, 0.05f, s.torsoDepth * 0.98f}, Gloves,
                      MeshPlacement{{0.0f, 0.06f, 0.0f}});
                b.Box({0.08f, 0.09f, 0.05f}, look.vest,
                      MeshPlacement{{s.torsoWidth * 0.3f, 0.0f, s.torsoDepth * 0.5f}});
                break;
            case Torso:
            {
                const float l = s.torsoLength;
                b.BevelledBox({s.torsoWidth, l * 0.9f, s.torsoDepth}, 0.04f, look.uniform,
                              MeshPlacement{{0.0f, l * 0.47f, 0.0f}});
                // Larger than the uniform in width and depth, so it wraps around the chest while
                // the uniform shows above and below.
                b.BevelledBox({s.torsoWidth * 1.04f, l * 0.58f, s.torsoDepth * 1.18f}, 0.03f, look.vest,
                              MeshPlacement{{0.0f, l * 0.5f, 0.0f}});
                for (float x : {-0.1f, 0.0f, 0.1f})
                {
                    b.Box({0.075f, 0.09f, 0.05f}, look.vest,
                          MeshPlacement{{x * look.bulk, l * 0.36f, s.torsoDepth * 0.62f}});
                }
                b.Box({s.torsoWidth * 1.1f, 0.08f, s.torsoDepth * 0.9f}, look.uniform,
                      MeshPlacement{{0.0f, l * 0.9f, 0.0f}}); // shoulders
                // Pads in the squad's colour on both shoulders: the camera looks down on them.
                for (float x : {-1.0f, 1.0f})
                {
                    // The tilt follows the side, so both pads slope down and outwards.
                    b.BevelledBox({s.torsoWidth * 0.36f, 0.07f, s.torsoDepth * 0.86f}, 0.02f, TeamColor,
                                  MeshPlacement{{x * s.torsoWidth * 0.4f, l * 0.95f, 0.0f},
                                                Quaternion::Euler(0.0f, 0.0f, -x * 12.0f)});
                }
                if (look.backpack)
                {
                    // The pack's front face is 0.01 behind the uniform's back, which puts it
                    // inside the thicker vest, so no gap shows between them.
                    b.BevelledBox({s.torsoWidth * 0.75f, l * 0.62f, 0.16f}, 0.03f, look.trousers,
                                  MeshPlacement{{0.0f, l * 0.55f, -s.torsoDepth * 0.5f - 0.09f}});
                    // A cylinder grows from its base. Turned to lie along negative x, it starts at
                    // 0.35 of the torso's width and ends at -0.35, centred across the back.
                    b.Cylinder(6, 0.05f, s.torsoWidth * 0.7f, look.vest,
                               MeshPlacement{{s.torsoWidth * 0.35f, l * 0.9f, -s.torsoDepth * 0.5f - 0.09f},
                                             Quaternion::Euler(0.0f, 0.0f, 90.0f)});
                }
                break;
            }
            case Head:
                HeadModel(b, look, s);
                break;
            case UpperArmLeft:
            case UpperArmRight:
                // The extra 0.05 carries the sleeve past both joints, which hides gaps when the
                // arm bends.
                b.Box({s.armThickness, s.upperArmLength + 0.05f, s.armThickness}, look.uniform,
                      MeshPlacement{{0.0f, -s.upperArmLength * 0.45f, 0.0f}});
                b.Box({s.armThickness * 1.12f, s.upperArmLength * 0.3f, s.armThickness * 1.12f}, TeamColor,
                      MeshPlacement{{0.0f, -s.upperArmLength * 0.2f, 0.0f}}); // armband
                break;
            case LowerArmLeft:
            case LowerArmRight:
                b.Box({s.armThickness * 0.9f, s.lowerArmLength * 0.62f, s.armThickness * 0.9f}, look.uniform,
                      MeshPlacement{{0.0f, -s.lowerArmLength * 0.3f, 0.0f}});
                // A big gloved fist around where the hand grips.
                b.BevelledBox({s.armThickness * 1.3f, s.lowerArmLength * 0.42f, s.armThickness * 1.35f},
                              0.025f, Gloves, MeshPlacement{{0.0f, -s.lowerArmLength * 0.8f, 0.01f}});
                break;
            case UpperLegLeft:
            case UpperLegRight:
                // At a length of 0.47 this reaches from about 0.039 above the hip joint to 0.481
                // below it, just past the knee, so the bent leg shows no gap.
                b.Box({s.legThickness, s.upperLegLength + 0.05f, s.legThickness}, look.trousers,
                      MeshPlacement{{0.0f, -s.upperLegLength * 0.47f, 0.0f}});
                break;
            case LowerLegLeft:
            case LowerLegRight:
                b.Box({s.legThickness * 0.92f, s.lowerLegLength * 0.76f, s.legThickness * 0.92f},
                      look.trousers, MeshPlacement{{0.0f, -s.lowerLegLength * 0.4f, 0.0f}});
                // The boot is centred at 0.87 of the leg's length and is 0.26 high, so its sole
                // lies exactly at the leg's end. The larger depth and the forward shift make the
                // toe.
                b.BevelledBox({s.legThickness * 1.1f, s.lowerLegLength * 0.26f, s.legThickness * 1.7f},
                              0.025f, Boots, MeshPlacement{{0.0f, -s.lowerLegLength * 0.87f, 0.05f}});
                break;
            default:
                break;
            }
        });
}

// Flat bands on the ground, faint at both edges and strong between, so the ring reads soft.
void RingMesh(MeshBuilder& b)
{
    constexpr int Segments = 28;
    const float inner = SoldierRig::RingInnerRadius;
    const float outer = SoldierRig::RingOuterRadius;
    const float width = outer - inner;
    struct Band
    {
        float from;
        float to;
        float alpha;
    };
    // Neighbouring bands use the same radius expression where they meet, so there is no gap or
    // overlap between them.
    const Band bands[] = {{inner, inner + width * 0.25f, 0.35f},
                          {inner + width * 0.25f, inner + width * 0.7f, 1.0f},
                          {inner + width * 0.7f, outer, 0.35f}};
    for (const Band& band : bands)
    {
        Color color = TeamColor;
        color.a = band.alpha;
        for (int i = 0; i < Segments; ++i)
        {
            // Each segment is a flat quad between two angles; the last one ends at a full turn and
            // closes the ring.
            const float a0 = TwoPi * static_cast<float>(i) / Segments;
            const float a1 = TwoPi * static_cast<float>(i + 1) / Segments;
            const Vector3 corners[] = {{std::cos(a0) * band.from, 0.0f, std::sin(a0) * band.from},
                                       {std::cos(a1) * band.from, 0.0f, std::sin(a1) * band.from},
                                       {std::cos(a1) * band.to, 0.0f, std::sin(a1) * band.to},
                                       {std::cos(a0) * band.to, 0.0f, std::sin(a0) * band.to}};
            b.Polygon(corners, 4, color, {0.0f, -1.0f, 0.0f});
        }
    }
}

// --- Poses -----------------------------------------------------------------------------------------

using pose::Ease;
using pose::Frac;

// The walking legs, `amount` 0 (standing) to 1 (a full run), at `cycle` (0..1 per stride).
void Legs(RigPose& p, float cycle, float amount)
{
    // One sine drives both thighs with opposite signs, which keeps the legs half a stride apart.
    // At cycle 0.25 and full amount the left thigh is 38 degrees forward and the right one 38
    // degrees back.
    const float s = std::sin(TwoPi * cycle);
    const float c = std::cos(TwoPi * cycle);
    p[UpperLegLeft].euler = {-38.0f * s * amount, 0.0f, 0.0f};
    p[UpperLegRight].euler = {38.0f * s * amount, 0.0f, 0.0f};
    // The cosine is positive while the left thigh swings forward, so the knee bends up to 60
    // degrees to lift the foot then, and stays at 10 while the leg travels back. The right leg
    // uses the opposite half.
    p[LowerLegLeft].euler = {amount * (10.0f + 50.0f * std::max(0.0f, c)), 0.0f, 0.0f};
    p[LowerLegRight].euler = {amount * (10.0f + 50.0f * std::max(0.0f, -c)), 0.0f, 0.0f};
    // The absolute value makes the body rise twice a stride, once for each step, between -0.035
    // and 0.005.
    p[Hips].offset.y = amount * (0.04f * std::fabs(s) - 0.035f);
    p[Hips].euler.y = 6.0f * s * amount;
    // The torso turns against the hips. This subtracts from what is there, so callers must set the
    // torso's angles before calling Legs or the twist is lost.
    p[Torso].euler.y -= 8.0f * s * amount;
}

// Feet apart, knees soft: standing ready.
void Stance(RigPose& p, float breath)
{
    p[UpperLegLeft].euler = {-6.0f, 0.0f, -5.0f};
    p[UpperLegRight].euler = {4.0f, 0.0f, 5.0f};
    p[LowerLegLeft].euler = {10.0f, 0.0f, 0.0f};
    p[LowerLegRight].euler = {8.0f, 0.0f, 0.0f};
    p[Hips].offset.y = -0.025f + 0.004f * breath;
}

// Standing (or walking, when moving) with the gun up, upper body turned for the aim.
void Ready(const RigInput& in, RigPose& p)
{
    // One breath takes 2.5 seconds; the phase shifts where in it a soldier starts.
    const float breath = std::sin(TwoPi * (in.stateSeconds * 0.4f + in.phase));
    // The torso turns 26 degrees for the aim and the head turns 24 back, so the face still looks
    // almost straight ahead.
    p[Torso].euler = {3.0f + 1.2f * breath, 26.0f, 0.0f};
    p[Head].euler = {-2.0f, -24.0f, 0.0f};
    p[SoldierRig::WeaponPart].euler = {0.4f * breath, 0.0f, 0.0f};
    // This offset is no position: ApplyPose reads its x as how firmly the hands hold the gun, from
    // 0 to 1.
    p[SoldierRig::HandsSlot].offset.x = 1.0f;
    if (in.speed > 0.1f)
    {
        // The steps grow with speed up to 3 units a second and stay at 0.7 of a full run; a speed
        // of 1.5 gives 0.35.
        Legs(p, in.signals[SoldierRig::StrideSignal], engine::Mathf::Clamp01(in.speed / 3.0f) * 0.7f);
    }
    else
    {
        Stance(p, breath);
    }
}

// Adds to the angles already set, so it has to come after the pose's own assignments. The melee,
// death and lobby poses do not use it.
void Flinch(const RigInput& in, RigPose& p)
{
    const float hit = in.signals[SoldierRig::HitSignal];
    p[Torso].euler.x -= 10.0f * hit;
    p[Head].euler.x -= 14.0f * hit;
    p[Hips].offset.z -= 0.04f * hit;
}

void PoseIdle(const RigInput& in, RigPose& p)
{
    Ready(in, p);
    Flinch(in, p);
}

void PoseShoot(const RigInput& in, RigPose& p)
{
    Ready(in, p);
    // The signal arrives already squared by ReadInput, so the kick is sharp at first and settles
    // gently.
    const float kick = std::max(in.signals[SoldierRig::RecoilSignal], 0.0f);
    p[SoldierRig::WeaponPart].offset.z -= 0.07f * kick;
    p[SoldierRig::WeaponPart].euler.x -= 7.0f * kick;
    p[Torso].euler.x -= 3.0f * kick;
    p[Head].euler.x -= 2.0f * kick;
    Flinch(in, p);
}

void PoseRun(const RigInput& in, RigPose& p)
{
    const float cycle = in.signals[SoldierRig::StrideSignal];
    // The floor of 0.45 keeps the legs moving in the run state even at almost no speed; from 3
    // units a second on it is a full run.
    const float amount = engine::Mathf::Clamp(in.speed / 3.0f, 0.45f, 1.0f);
    p[Torso].euler = {14.0f * amount, 12.0f, 0.0f};
    Legs(p, cycle, amount);
    p[Head].euler = {-10.0f * amount, -8.0f, 0.0f};
    // The doubled frequency bobs the gun once per step rather than once per stride.
    p[SoldierRig::WeaponPart].offset = {-0.12f, -0.15f + 0.02f * std::sin(2.0f * TwoPi * cycle), -0.1f};
    p[SoldierRig::WeaponPart].euler = {22.0f, -32.0f, 12.0f};
    p[SoldierRig::HandsSlot].offset.x = 1.0f;
    Flinch(in, p);
}

void PoseReload(const RigInput& in, RigPose& p)
{
    // Ready supplies the legs, breathing and full grip; the lines below replace the upper body and
    // the gun's place.
    Ready(in, p);
    p[Torso].euler.y = 18.0f;
    p[Head].euler = {18.0f, -12.0f, 0.0f};
    p[SoldierRig::WeaponPart].offset = {-0.05f, -0.06f, -0.06f};
    p[SoldierRig::WeaponPart].euler = {18.0f, -22.0f, 28.0f};
    // The supporting hand pulls the magazine, reaches down for a new one and seats it.
    const float t = Frac(in.normalizedTime);
    // Both points are offsets from the left grip in the gun model's space, and zero means the hand
    // rests on the grip. Each stage starts where the previous one ended, so the hand never jumps.
    const Vector3 magazine{0.0f, -0.08f, -0.18f};
    const Vector3 pouch{-0.12f, -0.32f, -0.2f};
    Vector3 hand;
    if (t < 0.2f)
    {
        hand = Vector3::Lerp({}, magazine, Ease(t / 0.2f));
    }
    else if (t < 0.45f)
    {
        // Each stage rescales its share of the time to 0..1: at 0.325 this gives 0.125 / 0.25,
        // halfway through the move.
        hand = Vector3::Lerp(magazine, pouch, Ease((t - 0.2f) / 0.25f));
    }
    else if (t < 0.7f)
    {
        hand = Vector3::Lerp(pouch, magazine, Ease((t - 0.45f) / 0.25f));
    }
    else
    {
        hand = Vector3::Lerp(magazine, {}, Ease((t - 0.7f) / 0.3f));
    }
    p[SoldierRig::LeftHandSlot].offset = hand;
    Flinch(in, p);
}

void PoseMelee(const RigInput& in, RigPose& p)
{
    Ready(in, p);
    const float t = engine::Mathf::Clamp01(in.normalizedTime);
    // Rises from 0 to 1 at half time and returns to 0, so the thrust and the torso's turn come
    // back by themselves. The torso's yaw goes from 26 to -19 and back.
    const float swing = std::sin(engine::Mathf::PI * t);
    p[SoldierRig::WeaponPart].offset = {0.0f, 0.06f * swing, 0.3f * swing};
    p[SoldierRig::WeaponPart].euler = {-18.0f * swing, -10.0f * swing, 0.0f};
    p[Torso].euler = {12.0f * swing, 26.0f - 45.0f * swing, 0.0f};
    p[UpperLegLeft].euler = {-28.0f * swing, 0.0f, -4.0f};
    p[LowerLegLeft].euler = {22.0f * swing, 0.0f, 0.0f};
    p[UpperLegRight].euler = {14.0f * swing, 0.0f, 4.0f};
    p[Hips].offset.z = 0.1f * swing;
}

void PoseDeath(const RigInput& in, RigPose& p)
{
    const float t = engine::Mathf::Clamp01(in.normalizedTime);
    // The stages overlap: the knees give way until 0.3, the body falls from 0.2 to 0.8, and the
    // rest is a small bounce. At 0.5 the fall is halfway in time but, squared, only 0.25 done.
    const float buckle = Ease(t / 0.3f);
    const float fallLinear = engine::Mathf::Clamp01((t - 0.2f) / 0.6f);
    const float fall = fallLinear * fallLinear; // gravity: slow start, fast landing
    const float stand = 1.0f - fall;
    const float hipHeight = UpperLegLength + LowerLegLength;
    p[Hips].euler = {-86.0f * fall, 8.0f * fall, 0.0f};
    // The hips end 0.96 - 0.16 = 0.8 lower, leaving room for the lying body's thickness. The
    // buckling part is multiplied by what is left of standing, so it fades out during the fall.
    p[Hips].offset = {0.0f, -(hipHeight - 0.16f) * fall - 0.16f * buckle * stand, -0.35f * fall};
    // After the landing at 0.8 the hips lift by 0.03 at 0.9 and are down again at 1.
    p[Hips].offset.y += 0.03f * std::sin(engine::Mathf::PI * engine::Mathf::Clamp01((t - 0.8f) / 0.2f));
    p[UpperLegLeft].euler = {-35.0f * buckle * stand - 10.0f * fall, 0.0f, -8.0f * fall};
    p[UpperLegRight].euler = {-25.0f * buckle * stand, 0.0f, 10.0f * fall};
    p[LowerLegLeft].euler = {55.0f * buckle * stand + 15.0f * fall, 0.0f, 0.0f};
    p[LowerLegRight].euler = {45.0f * buckle * stand, 0.0f, 0.0f};
    p[Torso].euler = {14.0f * buckle * stand, 10.0f * stand, 0.0f};
    p[Head].euler = {-25.0f * fall, 20.0f * fall, 0.0f};
    p[UpperArmLeft].euler = {-40.0f * fall, 0.0f, -55.0f * fall};
    p[UpperArmRight].euler = {-30.0f * fall, 0.0f, 60.0f * fall};
    p[LowerArmLeft].euler = {-20.0f * fall, 0.0f, 0.0f};
    p[LowerArmRight].euler = {-35.0f * fall, 0.0f, 0.0f};
    // The gun drops beside its soldier and lies on its side.
    p[SoldierRig::WeaponPart].offset = {0.15f * fall, -1.18f * fall, 0.25f * fall};
    p[SoldierRig::WeaponPart].euler = {0.0f, 25.0f * fall, 88.0f * fall};
    // The hands let go as the knees buckle, fully by 0.3. From then on the arms follow the angles
    // set above instead of reaching for the dropped gun.
    p[SoldierRig::HandsSlot].offset.x = 1.0f - buckle;
}

void PoseLobby(const RigInput& in, RigPose& p)
{
    const float breath = std::sin(TwoPi * (in.stateSeconds * 0.35f + in.phase));
    // A slow glance from side to side, 12.5 seconds for the full sweep, while the gun hangs
    // lowered.
    const float look = std::sin(TwoPi * (in.stateSeconds * 0.08f + in.phase));
    Stance(p, breath);
    p[Torso].euler = {1.0f + breath, 8.0f, 0.0f};
    p[Head].euler = {-3.0f, 25.0f * look, 0.0f};
    p[SoldierRig::WeaponPart].offset = {-0.1f, -0.26f, -0.22f};
    p[SoldierRig::WeaponPart].euler = {52.0f, -18.0f, 0.0f};
    p[SoldierRig::HandsSlot].offset.x = 1.0f;
}

const engine::RigPoseSet& SoldierPoses()
{
    // The names must match the states the animator plays, since a pose is found by the name's
    // hash. The table is static because the set built from it outlives this call.
    static const engine::RigStatePose entries[] = {
        {engine::Animator::StringToHash("Idle"), &PoseIdle},
        {engine::Animator::StringToHash("Lobby"), &PoseLobby},
        {engine::Animator::StringToHash("Run"), &PoseRun},
        {engine::Animator::StringToHash("Shoot"), &PoseShoot},
        {engine::Animator::StringToHash("Reload"), &PoseReload},
        {engine::Animator::StringToHash("Melee"), &PoseMelee},
        {engine::Animator::StringToHash("Death"), &PoseDeath},
    };
    static const engine::RigPoseSet set{entries, static_cast<int>(std::size(entries))};
    return set;
}

int ForwardSpeedId()
{
    static const int id = engine::Animator::StringToHash("Forward Speed");
    return id;
}

// The states ReadInput chooses from when no controller plays; they use the same names as the pose
// table. The run state also sets the stride's lowest speed.
struct StateIds
{
    int idle = engine::Animator::StringToHash("Idle");
    int run = engine::Animator::StringToHash("Run");
    int death = engine::Animator::StringToHash("Death");
};

const StateIds& States()
{
    static const StateIds ids;
    return ids;
}

} // namespace

game::Weapon* SoldierRig::FindWeapon() const
{
    // The weapon hangs somewhere below the model (its slot); the first one found is the soldier's.
    return GetGameObject().GetComponentInChildren<game::Weapon>(true);
}

const SoldierLook& SoldierRig::LookOf(std::string_view skin)
{
    return LookFor(skin);
}

bool SoldierRig::Build()
{
    // An explicit look wins over the object's name, and a name found in neither case falls back to
    // the first look.
    const SoldierLook& chosen = LookFor(look.empty() ? GetGameObject().name : look);
    shape = ShapeFor(chosen);
    poses = &SoldierPoses();
    crossFadeSeconds = 0.15f;
    // A model shown without a unit above it leaves this null, so the code that reads it checks
    // first.
    unit = GetGameObject().GetComponentInParent<game::Unit>();

    HumanoidMeshes meshes;
    for (int part = 0; part < HumanoidPartCount; ++part)
    {
        meshes[static_cast<std::size_t>(part)] = PartMesh(chosen, shape, static_cast<HumanoidPart>(part));
    }
    const auto body = BuildHumanoid(*this, GetTransform(), shape, meshes, 0.42f);
    // Collects what flashes red on a hit: the body here and the gun below. The muzzle flash and
    // the ring stay out, because ShowRingAndFlash controls their tints.
    for (engine::GameObject* part : body)
    {
        renderers.emplace_back(part->GetComponent<engine::MeshRenderer>());
    }

    if (game::Weapon* carried = FindWeapon())
    {
        weapon = carried;
        // Starting from the present count keeps shots fired before the build from causing a kick.
        lastShotCount = carried->CurrentShotCount();
        const std::string& weaponName = carried->GetGameObject().name;
        const engine::Transform& muzzle = carried->ProjectileSpawnPoint();
        // When the weapon itself serves as the spawn point there is no separate muzzle to measure,
        // so a fixed point ahead of it stands in.
        const Vector3 muzzleLocal = &muzzle == &carried->GetTransform()
                                        ? Vector3{0.0f, 0.1f, 0.6f}
                                        : carried->GetTransform().InverseTransformPoint(muzzle.Position());
        // A child of the weapon, so recoil and poses move the model while the weapon's own
        // transform stays put.
        engine::GameObject* visual = engine::GameObject::Create("Weapon Visual", &carried->GetTransform());
        visual->layer = GetGameObject().layer;
        auto* renderer = visual->AddComponent<engine::MeshRenderer>();
        renderer->mesh = WeaponModels::Model(weaponName, muzzleLocal);
        renderers.emplace_back(renderer);
        weaponVisual = visual;
        const WeaponGrips grips = WeaponModels::Grips(weaponName, muzzleLocal);
        rightGrip = grips.right;
        leftGrip = grips.left;
        // Registered after the humanoid's parts, and reached by the poses as WeaponPart, so this
        // must not move ahead of BuildHumanoid.
        AddPart(visual->transform);

        // Hangs on the gun's model, so the flash follows it through recoil and poses.
        engine::GameObject* flame = engine::GameObject::Create("Muzzle Flash", &visual->transform);
        flame->layer = GetGameObject().layer;
        flame->transform.localPosition = muzzleLocal;
        auto* flameRenderer = flame->AddComponent<engine::MeshRenderer>();
        flameRenderer->mesh = WeaponModels::Flash(weaponName);
        flameRenderer->tint = Color::Clear(); // a clear tint is not drawn at all
        flash = flameRenderer;
    }

    // Lifted a little off the ground, so it never fights the road for depth.
    engine::GameObject* circle = engine::GameObject::Create("Team Ring", &GetTransform());
    circle->layer = GetGameObject().layer;
    circle->transform.localPosition = {0.0f, 0.035f, 0.0f};
    auto* ringRenderer = circle->AddComponent<engine::MeshRenderer>();
    ringRenderer->mesh = MeshBuilder::Shared("Soldier Team Ring", &RingMesh);
    ringRenderer->tint = {1.0f, 1.0f, 1.0f, RingOpacity};
    ring = ringRenderer;
    return true;
}

void SoldierRig::ShowRingAndFlash()
{
    const game::Unit* soldier = unit.Get();
    const bool dead = soldier && soldier->IsDead();
    if (engine::MeshRenderer* circle = ring.Get())
    {
        const float wanted = dead ? 0.0f : RingOpacity;
        // The tint is written only while it differs from the wanted value. A living soldier's ring
        // goes straight to full strength; only death fades it.
        if (ringShown != wanted)
        {
            // Fades out over half a second as the soldier falls.
            ringShown =
                dead ? std::max(0.0f, ringShown - engine::Time::DeltaTime() * 2.0f * RingOpacity) : wanted;
            circle->tint = {1.0f, 1.0f, 1.0f, ringShown};
        }
    }
    if (engine::MeshRenderer* flame = flash.Get())
    {
        // The first few frames of a shot's kick; each shot turns the star a different way.
        const bool shown = !dead && recoil > 0.5f;
        // Recoil falls from 1 to 0.5 in 0.06 seconds, which is how long a flash lasts unless
        // another shot renews it.
        flame->tint = shown ? Color::White() : Color::Clear();
        if (shown)
        {
            flame->GetTransform().localRotation =
                Quaternion::Euler(0.0f, 0.0f, 67.0f * static_cast<float>(lastShotCount));
            // Shrinks from 1.25 towards 1.0 during the flash.
            const float size = 0.75f + 0.5f * recoil;
            flame->GetTransform().localScale = {size, size, size};
        }
    }
}

void SoldierRig::ReadInput(engine::RigInput& frame)
{
    // The base class goes first, since the code below reads and overrides what it fills in.
    ProceduralRig::ReadInput(frame);
    engine::Animator* playing = animator.Get();
    game::Unit* soldier = unit.Get();
    const bool driven = playing && playing->RuntimeAnimatorController();
    if (driven)
    {
        frame.speed = playing->GetFloat(ForwardSpeedId());
    }
    else
    {
        // No controller: read the unit itself.
        engine::NavMeshAgent* agent = soldier ? soldier->Agent() : nullptr;
        frame.speed = agent && agent->IsActiveAndEnabled() ? agent->Velocity().Magnitude() : 0.0f;
        // Death is tested first, so a body that still has some speed does not run.
        frame.state = soldier && soldier->IsDead() ? States().death
                      : frame.speed > 0.1f         ? States().run
                                                   : States().idle;
        // Time is counted in state lengths of 0.7 seconds for running and 1.2 otherwise, so 0.6
        // seconds after dying the death pose is at 0.5.
        frame.normalizedTime = frame.stateSeconds / (frame.state == States().run ? 0.7f : 1.2f);
    }

    const float step = engine::Time::DeltaTime();
    if (game::Weapon* carried = weapon.Get())
    {
        const int shots = carried->CurrentShotCount();
        // Several shots in one frame still give one full kick. A count that has dropped causes
        // none and is simply taken over.
        if (shots > lastShotCount)
        {
            recoil = 1.0f;
        }
        lastShotCount = shots;
    }
    // A full kick dies away in 0.12 seconds; a frame of 0.03 seconds takes off a quarter.
    recoil = std::max(0.0f, recoil - step / 0.12f);
    if (soldier)
    {
        const float health = soldier->Health();
        // A negative stored health means there is nothing to compare with yet, so the first
        // reading is no hit. Healing is none either, and a dead soldier no longer flinches.
        if (lastHealth >= 0.0f && health < lastHealth && !soldier->IsDead())
        {
            hit = 1.0f;
        }
        lastHealth = health;
    }
    hit = std::max(0.0f, hit - step / 0.25f);
    // About one stride per 1.8 world units; a soldier running on the spot still moves his legs.
    const float strideSpeed = frame.state == States().run ? std::max(frame.speed, 1.5f) : frame.speed;
    // Adds up distance rather than time, so a change of speed never makes the legs jump. At 3.6
    // units a second a frame of 0.05 seconds advances a tenth of a stride.
    stride = Frac(stride + step * strideSpeed / 1.8f);
    // The phase is added to the signal and not to the stored stride, where it would pile up frame
    // after frame.
    frame.signals[StrideSignal] = Frac(stride + frame.phase);
    // The pose gets the squared value, 0.25 at half recoil, while the muzzle flash uses the plain
    // one.
    frame.signals[RecoilSignal] = recoil * recoil;
    frame.signals[HitSignal] = hit;
}

void SoldierRig::ApplyPose(const engine::RigPose& pose)
{
    ProceduralRig::ApplyPose(pose);
    ShowRingAndFlash();

    // Tints are touched only while a hit flashes (and once as it ends), so others may tint too.
    const float hitFlash = Input().signals[HitSignal];
    if (hitFlash > 0.0f || flashing)
    {
        // Stays set for one more pass after the signal reaches zero. That pass blends to pure
        // white and so restores the normal colours.
        flashing = hitFlash > 0.0f;
        const Color red = Color::Lerp(Color::White(), Color{1.0f, 0.45f, 0.4f, 1.0f}, hitFlash);
        for (const auto& reference : renderers)
        {
            if (engine::MeshRenderer* renderer = reference.Get())
            {
                renderer->tint = red;
            }
        }
    }

    engine::GameObject* visual = weaponVisual.Get();
    const float hold = engine::Mathf::Clamp01(pose[HandsSlot].offset.x);
    // With no gun or no grip left, the arms keep the angles the pose gave them.
    if (!visual || hold <= 0.001f)
    {
        return;
    }
    const engine::Transform& model = GetTransform();
    // World positions, taken now that the gun has been posed. The left one includes the hand's
    // path during a reload.
    const Vector3 rightTarget = visual->transform.TransformPoint(rightGrip);
    const Vector3 leftTarget = visual->transform.TransformPoint(leftGrip + pose[LeftHandSlot].offset);
    struct Arm
    {
        int upper;
        int lower;
        Vector3 target;
        Vector3 bend;
    };
    // The last vector is the way the elbow should point, in the model's space: down, back and out
    // to the arm's own side.
    const Arm arms[] = {{UpperArmRight, LowerArmRight, rightTarget, {0.7f, -1.0f, -0.5f}},
                        {UpperArmLeft, LowerArmLeft, leftTarget, {-0.8f, -1.0f, -0.2f}}};
    for (const Arm& arm : arms)
    {
        engine::Transform* upper = Part(arm.upper);
        engine::Transform* lower = Part(arm.lower);
        if (!upper || !lower)
        {
            continue;
        }
        // Kept because ReachWithLimb overwrites both rotations, and the blend below needs the
        // pose's own.
        const Quaternion upperPosed = upper->localRotation;
        const Quaternion lowerPosed = lower->localRotation;
        // The limb is measured to 0.83 of the forearm, near the fist's centre at 0.8, so the fist
        // and not the forearm's end closes on the grip.
        ReachWithLimb(upper, lower, shape.lowerArmLength * 0.83f, arm.target,
                      model.TransformDirection(arm.bend));
        // A partial hold blends from the posed arm to the reaching one, which lets the hands leave
        // the gun smoothly; a full hold needs no blend.
        if (hold < 0.999f)
        {
            upper->localRotation = Quaternion::Slerp(upperPosed, upper->localRotation, hold);
            lower->localRotation = Quaternion::Slerp(lowerPosed, lower->localRotation, hold);
        }
    }
}

} // namespace game
