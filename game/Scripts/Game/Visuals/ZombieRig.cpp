/*
 * Builds a zombie's body from coloured boxes and moves it by formula, one pose function for each
 * animation state. Build picks the pose set and an outfit, sizes the part meshes from ShapeOf and
 * hands them to BuildHumanoid for assembly. In play, ReadInput turns health loss and speed into
 * the hit and stride signals, the pose functions turn those and the state's time into joint
 * angles, and ApplyPose passes the result to the base rig and flashes the renderers. The signals
 * must therefore be filled in before a pose is worked out or applied. ShapeOf serves both the
 * meshes and the death poses, so the body and the distance it falls stay in agreement.
 */
#include "Scripts/Game/Visuals/ZombieRig.h"

#include "Scripts/Game/Characters/Enemies/Zombie.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>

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

// The two cloth colours of one zombie. Skin is not part of it, because that follows the build.
struct Outfit
{
    Color shirt;
    Color trousers;
};

// PartMesh indexes this table without a range check, so an index has to lie in 0 to OutfitCount -
// 1; Build makes sure of that with its modulo.
constexpr Outfit Outfits[ZombieRig::OutfitCount] = {
    {{0.50f, 0.42f, 0.50f, 1}, {0.40f, 0.33f, 0.25f, 1}},
    {{0.76f, 0.74f, 0.68f, 1}, {0.27f, 0.27f, 0.31f, 1}},
    {{0.58f, 0.24f, 0.21f, 1}, {0.48f, 0.44f, 0.31f, 1}},
    {{0.44f, 0.54f, 0.49f, 1}, {0.36f, 0.36f, 0.38f, 1}},
};

constexpr Color Blood{0.42f, 0.07f, 0.06f, 1.0f};
// Also colours the open mouth, the claws and the one shoe, so a change here reaches well beyond
// the eyes.
constexpr Color Socket{0.12f, 0.10f, 0.09f, 1.0f};
constexpr Color EyeGlow{1.0f, 0.86f, 0.32f, 1.0f};
constexpr Color Hair{0.16f, 0.14f, 0.12f, 1.0f};
// Also used for the bone that shows through the right forearm.
constexpr Color Teeth{0.86f, 0.82f, 0.66f, 1.0f};

// Medium and any unlisted build share the default green. NameOf, ZombiePoses and ShapeOf fall back
// to Medium in the same way, so an unlisted build still gets a matching body, mesh key and set of
// poses.
Color SkinOf(ZombieBuild build)
{
    switch (build)
    {
    case ZombieBuild::Small:
        return {0.68f, 0.74f, 0.42f, 1.0f}; // sickly yellow-green
    case ZombieBuild::Big:
        return {0.55f, 0.60f, 0.53f, 1.0f}; // grey
    default:
        return {0.50f, 0.66f, 0.40f, 1.0f};
    }
}

// The name goes into the shared mesh key, so two builds must not return the same one: the second
// would ask for its parts under the first one's key.
const char* NameOf(ZombieBuild build)
{
    switch (build)
    {
    case ZombieBuild::Small:
        return "Small";
    case ZombieBuild::Big:
        return "Big";
    default:
        return "Medium";
    }
}

// Sizes are mostly fractions of headSize, with the origin at the neck and +z as the face, so one
// model serves the three builds. A few thicknesses are absolute and stay the same on a small head.
void HeadModel(MeshBuilder& b, ZombieBuild build, const HumanoidShape& s)
{
    const Color skin = SkinOf(build);
    const float h = s.headSize;
    b.Box({0.09f, 0.07f, 0.09f}, skin, MeshPlacement{});
    // The skull is 0.86h deep, which puts its front face at z = 0.43h. The mouth and eye pieces
    // below are centred on or just beyond that plane so that they show; changing the depth means
    // moving them too.
    b.BevelledBox({h * 0.8f, h * 0.82f, h * 0.86f}, 0.035f, skin, MeshPlacement{{0.0f, h * 0.56f, 0.0f}});
    // The jaw hangs open under dark eye sockets with a dull glow in them.
    b.Box({h * 0.64f, h * 0.18f, h * 0.6f}, skin,
          MeshPlacement{{0.0f, h * 0.1f, h * 0.14f}, Quaternion::Euler(14.0f, 0.0f, 0.0f)});
    b.Box({h * 0.5f, h * 0.1f, 0.02f}, Socket, MeshPlacement{{0.0f, h * 0.25f, h * 0.43f}});
    b.Box({h * 0.44f, 0.025f, 0.02f}, Teeth, MeshPlacement{{0.0f, h * 0.31f, h * 0.44f}});
    for (float x : {-1.0f, 1.0f})
    {
        // The glow must stand proud of the socket or it would be hidden inside it. For h = 0.36
        // the socket's front is at 0.155 + 0.015 = 0.170 and the glow's at 0.162 + 0.010 = 0.172,
        // a margin of only 0.002.
        b.Box({h * 0.22f, h * 0.16f, 0.03f}, Socket, MeshPlacement{{x * h * 0.19f, h * 0.64f, h * 0.43f}});
        b.Box({h * 0.09f, h * 0.07f, 0.02f}, EyeGlow, MeshPlacement{{x * h * 0.19f, h * 0.63f, h * 0.45f}});
    }
    if (build == ZombieBuild::Big)
    {
        b.Box({h * 0.86f, h * 0.1f, h * 0.2f}, skin, MeshPlacement{{0.0f, h * 0.76f, h * 0.38f}}); // brow
    }
    // Tufts of what hair is left.
    b.Box({h * 0.3f, h * 0.12f, h * 0.4f}, Hair,
          MeshPlacement{{-h * 0.2f, h * 0.98f, -h * 0.1f}, Quaternion::Euler(0.0f, 20.0f, 12.0f)});
    b.Box({h * 0.22f, h * 0.1f, h * 0.3f}, Hair,
          MeshPlacement{{h * 0.22f, h * 0.95f, h * 0.12f}, Quaternion::Euler(0.0f, -15.0f, -10.0f)});
}

// Gets one body part's mesh under a key made of what its look depends on. The shape is not in the
// key, which holds only while it follows from the build alone, as ShapeOf's result does.
engine::SharedMesh PartMesh(ZombieBuild build, int outfitIndex, const HumanoidShape& s, HumanoidPart part)
{
    // The head and forearms use no outfit colour, so their key leaves the outfit out and zombies
    // of one build share them whatever they wear. A big zombie's torso in outfit 2 is "Zombie Big
    // Torso 2", but its head is just "Zombie Big Head". A part that starts to use outfit colours
    // has to count as clothed, or outfits would share one mesh.
    const bool clothed = part != Head && part != LowerArmLeft && part != LowerArmRight;
    const Outfit& outfit = Outfits[outfitIndex];
    const Color skin = SkinOf(build);
    // Indexed by HumanoidPart, so the order must follow that enum.
    static constexpr const char* Names[HumanoidPartCount] = {
        "Hips",        "Torso",       "Head",        "Upper Arm L", "Lower Arm L", "Upper Arm R",
        "Lower Arm R", "Upper Leg L", "Lower Leg L", "Upper Leg R", "Lower Leg R"};
    // fmt rather than string sums: GCC's -O3 warns falsely about those.
    const std::string key = clothed ? fmt::format("Zombie {} {} {}", NameOf(build), Names[part], outfitIndex)
                                    : fmt::format("Zombie {} {}", NameOf(build), Names[part]);
    // The builder function captures locals by reference, so it must not be kept and run after
    // PartMesh has returned.
    return MeshBuilder::Shared(
        key,
        [&](MeshBuilder& b)
        {
            const float side =
                (part == UpperArmLeft || part == UpperLegLeft || part == LowerLegLeft) ? -1.0f : 1.0f;
            switch (part)
            {
            case Hips:
                b.Box({s.torsoWidth * 0.92f, 0.2f, s.torsoDepth * 0.95f}, outfit.trousers,
                      MeshPlacement{{0.0f, -0.03f, 0.0f}});
                break;
            case Torso:
            {
                const float l = s.torsoLength;
                b.BevelledBox({s.torsoWidth, l * 0.92f, s.torsoDepth}, 0.05f, outfit.shirt,
                              MeshPlacement{{0.0f, l * 0.48f, 0.0f}});
                if (build == ZombieBuild::Big)
                {
                    // The belly: a sphere flattened in height and depth and pushed forward, so
                    // that it bulges out of the front of the torso box.
                    b.Sphere(8, 5, s.torsoWidth * 0.42f, outfit.shirt,
                             MeshPlacement{{0.0f, l * 0.3f, s.torsoDepth * 0.2f},
                                           Quaternion::Identity(),
                                           {1.0f, 0.85f, 0.8f}});
                }
                // A torn front shows the skin; old blood runs down it.
                b.Box({s.torsoWidth * 0.34f, l * 0.3f, 0.03f}, skin,
                      MeshPlacement{{s.torsoWidth * 0.12f, l * 0.35f, s.torsoDepth * 0.5f},
                                    Quaternion::Euler(0.0f, 0.0f, 8.0f)});
                b.Box({s.torsoWidth * 0.2f, l * 0.34f, 0.03f}, Blood,
                      MeshPlacement{{-s.torsoWidth * 0.2f, l * 0.6f, s.torsoDepth * 0.5f + 0.004f},
                                    Quaternion::Euler(0.0f, 0.0f, -6.0f)});
                b.Box({s.torsoWidth * 1.06f, 0.08f, s.torsoDepth * 0.9f}, outfit.shirt,
                      MeshPlacement{{0.0f, l * 0.9f, 0.0f}});
                // Rags hang from the torn hem, front and back, each its own length (a piece of
                // cloth through the body: one box per rag keeps a horde cheap to draw).
                for (int i = 0; i < 3; ++i)
                {
                    const float x = (static_cast<float>(i) - 1.0f) * s.torsoWidth * 0.32f;
                    // The remainder gives the three rags different lengths and the outfit shifts
                    // their order: outfit 0 gets 0.10, 0.15 and 0.20, outfit 1 gets 0.15, 0.20 and
                    // 0.10. It uses the outfit rather than a random number because the mesh is
                    // shared under a key that names the outfit.
                    const float drop = 0.1f + 0.05f * static_cast<float>((i * 7 + outfitIndex) % 3);
                    // At 1.02 times the torso's depth the rag shows a little in front and behind.
                    // Its top stays inside the body: a drop of 0.20 reaches from 0.03 above the
                    // torso's origin to 0.17 below it.
                    b.Box({s.torsoWidth * 0.2f, drop, s.torsoDepth * 1.02f}, outfit.shirt,
                          MeshPlacement{{x, -drop * 0.35f, 0.0f},
                                        Quaternion::Euler(0.0f, 0.0f, (i % 2 ? 14.0f : -11.0f))});
                }
                break;
            }
            case Head:
                HeadModel(b, build, s);
                break;
            case UpperArmLeft:
            case UpperArmRight:
                // Limbs hang down -y from a joint at the origin, so that turning the part swings
                // it about the shoulder. The sleeve ends at 0.55 of the arm and the skin starts at
                // 0.47; the overlap leaves no gap between them.
                b.Box({s.armThickness, s.upperArmLength * 0.6f, s.armThickness}, outfit.shirt,
                      MeshPlacement{{0.0f, -s.upperArmLength * 0.25f, 0.0f}});
                b.Box({s.armThickness * 0.85f, s.upperArmLength * 0.5f, s.armThickness * 0.85f}, skin,
                      MeshPlacement{{0.0f, -s.upperArmLength * 0.72f, 0.0f}});
                b.Box({s.armThickness * 0.5f, 0.06f, 0.02f}, Blood,
                      MeshPlacement{{0.0f, -s.upperArmLength * 0.6f, s.armThickness * 0.44f}});
                break;
            case LowerArmLeft:
            {
                // The long arm: a thin forearm and a big clawed hand well past where a hand should be.
                const float reach = s.lowerArmLength * 1.2f;
                // Only the drawn mesh is stretched by reach; the shape's own arm length stays as
                // it was. On a medium zombie this arm is drawn from 0.36 * 1.2 = 0.432, against
                // 0.306 for the right one.
                b.Box({s.armThickness * 0.75f, reach * 0.7f, s.armThickness * 0.75f}, skin,
                      MeshPlacement{{0.0f, -reach * 0.33f, 0.0f}});
                b.Box({s.armThickness * 1.4f, reach * 0.22f, s.armThickness * 0.7f}, skin,
                      MeshPlacement{{0.0f, -reach * 0.76f, 0.0f}});
                for (float x : {-0.4f, 0.0f, 0.4f})
                {
                    b.Box({s.armThickness * 0.22f, reach * 0.18f, s.armThickness * 0.22f}, Socket,
                          MeshPlacement{{x * s.armThickness, -reach * 0.93f, s.armThickness * 0.12f},
                                        Quaternion::Euler(25.0f, 0.0f, 0.0f)});
                }
                break;
            }
            case LowerArmRight:
            {
                // The short arm: a swollen forearm, a stubby fist and a bone showing through.
                const float reach = s.lowerArmLength * 0.85f;
                b.Box({s.armThickness * 0.95f, reach * 0.7f, s.armThickness * 0.95f}, skin,
                      MeshPlacement{{0.0f, -reach * 0.35f, 0.0f}});
                b.Box({s.armThickness * 1.3f, reach * 0.3f, s.armThickness * 1.1f}, skin,
                      MeshPlacement{{0.0f, -reach * 0.8f, 0.0f}});
                b.Box({s.armThickness * 0.2f, reach * 0.3f, s.armThickness * 0.2f}, Teeth,
                      MeshPlacement{{s.armThickness * 0.4f, -reach * 0.45f, s.armThickness * 0.42f}});
                b.Box({s.armThickness * 0.5f, 0.05f, 0.02f}, Blood,
                      MeshPlacement{{0.0f, -reach * 0.3f, s.armThickness * 0.48f}});
                break;
            }
            case UpperLegLeft:
            case UpperLegRight:
                // The extra 0.05 of length carries the thigh a little past both of its ends, which
                // covers the joints when the leg bends.
                b.Box({s.legThickness, s.upperLegLength + 0.05f, s.legThickness}, outfit.trousers,
                      MeshPlacement{{0.0f, -s.upperLegLength * 0.47f, 0.0f}});
                break;
            case LowerLegLeft:
            case LowerLegRight:
                // One trouser leg torn off below the knee, one foot bare.
                if (side < 0.0f)
                {
                    b.Box({s.legThickness * 0.92f, s.lowerLegLength * 0.5f, s.legThickness * 0.92f},
                          outfit.trousers, MeshPlacement{{0.0f, -s.lowerLegLength * 0.25f, 0.0f}});
                    b.Box({s.legThickness * 0.7f, s.lowerLegLength * 0.4f, s.legThickness * 0.7f}, skin,
                          MeshPlacement{{0.0f, -s.lowerLegLength * 0.66f, 0.0f}});
                    b.Box({s.legThickness * 0.85f, s.lowerLegLength * 0.14f, s.legThickness * 1.5f}, skin,
                          MeshPlacement{{0.0f, -s.lowerLegLength * 0.93f, 0.05f}});
                }
                else
                {
                    b.Box({s.legThickness * 0.92f, s.lowerLegLength * 0.8f, s.legThickness * 0.92f},
                          outfit.trousers, MeshPlacement{{0.0f, -s.lowerLegLength * 0.4f, 0.0f}});
                    b.Box({s.legThickness, s.lowerLegLength * 0.18f, s.legThickness * 1.5f}, Socket,
                          MeshPlacement{{0.0f, -s.lowerLegLength * 0.91f, 0.05f}});
                }
                break;
            default:
                break;
            }
        });
}

// --- Poses -----------------------------------------------------------------------------------------

using pose::Ease;
using pose::Frac;

// Rises to 1 over [start, peak], falls back to 0 by `end`.
float Swing(float t, float start, float peak, float end)
{
    // Leaving early at both ends also keeps the divisions below from having a zero divisor: with
    // start equal to peak only the falling branch can be reached, and with peak equal to end only
    // the rising one.
    if (t <= start || t >= end)
    {
        return 0.0f;
    }
    return t < peak ? Ease((t - start) / (peak - start)) : 1.0f - Ease((t - peak) / (end - peak));
}

// The hunch and the reaching arms every living zombie keeps.
void Hunch(const RigInput& in, RigPose& p, float sway)
{
    // Phase sets zombies apart so that a crowd does not sway as one. The body drifts at 0.23
    // cycles a second and the head at 0.17, so the two keep slipping against each other instead of
    // repeating as a short loop.
    const float drift = std::sin(TwoPi * (in.stateSeconds * 0.23f + in.phase));
    // Lopsided: the body leans over the short arm's side and the head hangs the other way.
    p[Torso].euler = {30.0f + 3.0f * sway, 4.0f * drift, 8.0f + 5.0f * drift};
    p[Head].euler = {-24.0f, -6.0f * drift,
                     -16.0f + 10.0f * std::sin(TwoPi * (in.stateSeconds * 0.17f + in.phase * 2.0f))};
    // About -80 degrees lifts the arm from hanging to reaching forward. These are assignments, so
    // Hunch has to run before a state's own changes; called later, it would wipe them out.
    p[UpperArmLeft].euler = {-80.0f + 6.0f * drift, 0.0f, -12.0f};
    p[UpperArmRight].euler = {-66.0f - 6.0f * drift, 0.0f, 16.0f};
    p[LowerArmLeft].euler = {-14.0f, 0.0f, 0.0f};
    p[LowerArmRight].euler = {-8.0f, 0.0f, 0.0f};
    p[UpperLegLeft].euler = {-8.0f, 0.0f, -4.0f};
    p[UpperLegRight].euler = {6.0f, 0.0f, 4.0f};
    p[LowerLegLeft].euler = {14.0f, 0.0f, 0.0f};
    p[LowerLegRight].euler = {10.0f, 0.0f, 0.0f};
    p[Hips].offset.y = -0.04f;
}

// Throws the chest and head back and drops the arms in proportion to the hit signal. It adds to
// the angles already there, so it comes last in the idle, walk and attack poses; at zero it
// changes nothing.
void Flinch(const RigInput& in, RigPose& p)
{
    const float hit = in.signals[ZombieRig::HitSignal];
    p[Torso].euler.x -= 16.0f * hit;
    p[Head].euler.x -= 22.0f * hit;
    p[UpperArmLeft].euler.x += 20.0f * hit;
    p[UpperArmRight].euler.x += 20.0f * hit;
    p[Hips].offset.z -= 0.05f * hit;
}

void PoseIdle(const RigInput& in, RigPose& p)
{
    // One sway for each pass of the clip. The sine repeats by itself, so normalizedTime may run
    // past 1 without being wrapped.
    const float sway = std::sin(TwoPi * (in.normalizedTime + in.phase));
    Hunch(in, p, sway);
    p[Hips].euler.z = 3.0f * sway;
    // The torso leans against the hips' roll and a little further: at full sway the hips give +3
    // degrees and this gives -5, so the shoulders tip the other way.
    p[Torso].euler.z -= 5.0f * sway;
    Flinch(in, p);
}

void PoseWalk(const RigInput& in, RigPose& p)
{
    // The legs follow the stride signal rather than the clip's time, so their pace depends on the
    // speed of movement and not on the length of the animation.
    const float cycle = in.signals[ZombieRig::StrideSignal];
    const float s = std::sin(TwoPi * cycle);
    const float c = std::cos(TwoPi * cycle);
    Hunch(in, p, s);
    // Stiff legs that drag, a body that rolls over each step, arms that bob out of time.
    p[UpperLegLeft].euler = {-26.0f * s - 4.0f, 0.0f, -4.0f};
    p[UpperLegRight].euler = {26.0f * s - 4.0f, 0.0f, 4.0f};
    // A knee bends only in its own half of the cycle, while its thigh is swinging forward. At
    // cycle 0 the cosine is 1, which gives 42 degrees on the left and 12 on the right; at 0.5 they
    // change places.
    p[LowerLegLeft].euler = {12.0f + 30.0f * std::max(0.0f, c), 0.0f, 0.0f};
    p[LowerLegRight].euler = {12.0f + 30.0f * std::max(0.0f, -c), 0.0f, 0.0f};
    p[Hips].euler = {0.0f, 8.0f * s, 7.0f * c};
    // The absolute value lifts the hips twice in a cycle, once for each leg's stride, from -0.04
    // up to -0.005.
    p[Hips].offset.y = -0.04f + 0.035f * std::fabs(s);
    p[Torso].euler.z -= 9.0f * c;
    p[UpperArmLeft].euler.x += 9.0f * std::sin(TwoPi * cycle + 1.3f);
    p[UpperArmRight].euler.x += 9.0f * std::sin(TwoPi * cycle + 2.6f);
    p[Head].euler.z += 6.0f * c;
    Flinch(in, p);
}

// Blends a wind-up and a strike over the hunch, with the variant choosing which limbs take part.
// Limbs that a variant leaves alone keep the hunched pose.
void PoseAttack(const RigInput& in, RigPose& p)
{
    Hunch(in, p, 0.0f);
    // Wrapped rather than clamped, so a looping attack starts over with each pass of the clip.
    const float t = Frac(in.normalizedTime);
    // Every swing lands at half its clip, where the controller's hit frame is.
    const float windUp = Swing(t, 0.0f, 0.4f, 0.5f);
    // The strike begins at 0.38, before the wind-up has gone at 0.5, so the limb passes from one
    // to the other without stopping. At 0.5 the wind-up is 0 and the strike is at its peak.
    const float strike = Swing(t, 0.38f, 0.5f, 0.85f);
    switch (in.variant)
    {
    case 1: // left claw across
        // A weighted mix of three angles: -60 at rest, -150 when raised and -70 at the strike. The
        // last weight is what the other two leave over, so the arm returns to rest as they fade.
        // The whole rotation is replaced here, including the hunch's outward tilt.
        p[UpperArmLeft].euler = {-150.0f * windUp - 70.0f * strike - 60.0f * (1.0f - windUp - strike), 0.0f,
                                 -35.0f * windUp + 25.0f * strike};
        p[LowerArmLeft].euler.x = -50.0f * windUp;
        p[Torso].euler.y = -20.0f * windUp + 30.0f * strike;
        break;
    case 2: // both hands slam down
        // The arms go from -75 at rest to -165 overhead, then down to -30 as the blow lands, while
        // the torso goes from 26 to 4 to 56 degrees.
        p[UpperArmLeft].euler.x = -75.0f - 90.0f * windUp + 45.0f * strike;
        p[UpperArmRight].euler.x = -75.0f - 90.0f * windUp + 45.0f * strike;
        p[Torso].euler.x = 26.0f - 22.0f * windUp + 30.0f * strike;
        p[Hips].offset.y = -0.04f - 0.08f * strike;
        break;
    case 3: // a lunge and a bite
        p[Torso].euler.x = 26.0f - 10.0f * windUp + 34.0f * strike;
        p[Head].euler.x = -22.0f - 15.0f * strike;
        p[Hips].offset.z = -0.1f * windUp + 0.25f * strike;
        p[UpperArmLeft].euler.x = -72.0f - 20.0f * strike;
        p[UpperArmRight].euler.x = -78.0f - 20.0f * strike;
        p[UpperLegLeft].euler.x = -30.0f * strike;
        break;
    case 4: // a flurry of both claws
    {
        // Three full waves in one clip, with the arms in opposition: at a crest the left is at -50
        // degrees and the right at -140.
        const float flurry = std::sin(TwoPi * t * 3.0f);
        p[UpperArmLeft].euler.x = -95.0f + 45.0f * flurry;
        p[UpperArmRight].euler.x = -95.0f - 45.0f * flurry;
        p[Torso].euler.y = 12.0f * flurry;
        p[Torso].euler.x += 10.0f * strike;
        break;
    }
    default: // right claw across
        p[UpperArmRight].euler = {-150.0f * windUp - 70.0f * strike - 60.0f * (1.0f - windUp - strike), 0.0f,
                                  35.0f * windUp - 25.0f * strike};
        p[LowerArmRight].euler.x = -50.0f * windUp;
        p[Torso].euler.y = 20.0f * windUp - 30.0f * strike;
        break;
    }
    Flinch(in, p);
}

// Measured on the zombie's own build, so that every body comes to rest on the ground, not in it.
template <ZombieBuild Build> void PoseDeath(const RigInput& in, RigPose& p)
{
    // Clamped, not wrapped: once the clip is over the body holds its last pose instead of dying
    // again.
    const float t = engine::Mathf::Clamp01(in.normalizedTime);
    const HumanoidShape shape = ZombieRig::ShapeOf(Build);
    // After the fall the body lies still, then sinks away before the pool takes it back.
    const float sink = std::max(0.0f, in.stateSeconds - 1.55f) * 0.9f;
    // Neither death uses Hunch or Flinch, so both set the limbs themselves, and a hit signal still
    // fading does not move the corpse.
    if (in.variant == 1)
    {
        // Onto the knees, then face down.
        const float kneel = Ease(t / 0.35f);
        const float fallLinear = engine::Mathf::Clamp01((t - 0.3f) / 0.55f);
        // Squaring makes the fall gather speed as a toppling body does: at t = 0.575 half of its
        // time has gone but only a quarter of the turn. It starts at 0.3, just before the kneeling
        // ends at 0.35, so there is no pause between them.
        const float fall = fallLinear * fallLinear;
        p[Hips].euler = {80.0f * fall, 0.0f, 6.0f * fall};
        // Kneeling lowers the hips by most of a thigh's length, the fall by a further share of hip
        // height. Both are measured on this build's shape, since a fixed drop would leave a big
        // body floating or a small one buried.
        p[Hips].offset = {0.0f,
                          -shape.upperLegLength * 0.9f * kneel - (shape.HipHeight() * 0.45f) * fall - sink,
                          0.45f * fall};
        // The factor (1 - fall) straightens the folded legs again as the body goes down, so it
        // ends up lying flat.
        p[UpperLegLeft].euler = {-80.0f * kneel * (1.0f - fall), 0.0f, -6.0f};
        p[UpperLegRight].euler = {-70.0f * kneel * (1.0f - fall), 0.0f, 6.0f};
        p[LowerLegLeft].euler = {90.0f * kneel * (1.0f - fall), 0.0f, 0.0f};
        p[LowerLegRight].euler = {85.0f * kneel * (1.0f - fall), 0.0f, 0.0f};
        p[Torso].euler = {20.0f * (1.0f - fall), 0.0f, 0.0f};
        p[Head].euler = {-30.0f * fall, 35.0f * fall, 0.0f};
        p[UpperArmLeft].euler = {-150.0f * fall, 0.0f, -25.0f};
        p[UpperArmRight].euler = {-40.0f * fall, 0.0f, 35.0f * fall};
        return;
    }
    // Backwards, arms flung out.
    const float buckle = Ease(t / 0.25f);
    const float fallLinear = engine::Mathf::Clamp01((t - 0.15f) / 0.6f);
    const float fall = fallLinear * fallLinear;
    const float stand = 1.0f - fall;
    p[Hips].euler = {-84.0f * fall, -10.0f * fall, 0.0f};
    // At the end of the fall the hips have dropped by all but 0.15 of their height, which leaves
    // room for the body's thickness when it lies on its back. The buckling dip fades out with
    // stand, so it does not push the body lower.
    p[Hips].offset = {0.0f, -(shape.HipHeight() - 0.15f) * fall - 0.12f * buckle * stand - sink,
                      -0.4f * fall};
    // A small bounce on landing: it starts at 0.75, where the fall ends, peaks at 0.04 when t =
    // 0.85 and is gone by 0.95. The clamp holds the sine at zero before and after.
    p[Hips].offset.y += 0.04f * std::sin(engine::Mathf::PI * engine::Mathf::Clamp01((t - 0.75f) / 0.2f));
    p[Torso].euler = {30.0f * buckle * stand, 0.0f, 0.0f};
    p[Head].euler = {-30.0f * fall, -25.0f * fall, 0.0f};
    p[UpperArmLeft].euler = {-80.0f * stand - 20.0f * fall, 0.0f, -70.0f * fall};
    p[UpperArmRight].euler = {-80.0f * stand - 30.0f * fall, 0.0f, 65.0f * fall};
    p[UpperLegLeft].euler = {-30.0f * buckle * stand, 0.0f, -10.0f * fall};
    p[UpperLegRight].euler = {-10.0f * buckle * stand, 0.0f, 8.0f * fall};
    p[LowerLegLeft].euler = {50.0f * buckle * stand + 20.0f * fall, 0.0f, 0.0f};
    p[LowerLegRight].euler = {30.0f * buckle * stand, 0.0f, 0.0f};
}

// Poses are stored as plain function pointers, which cannot carry a build with them, so PoseDeath
// gets it as a template argument and each build has its own table. The tables are static: they are
// filled on the first call, and the returned reference stays valid.
template <ZombieBuild Build> const engine::RigPoseSet& PosesOf()
{
    static const engine::RigStatePose entries[] = {
        {engine::Animator::StringToHash("Idle"), &PoseIdle},
        {engine::Animator::StringToHash("Walk"), &PoseWalk},
        {engine::Animator::StringToHash("Attack"), &PoseAttack},
        {engine::Animator::StringToHash("Death"), &PoseDeath<Build>},
    };
    static const engine::RigPoseSet set{entries, static_cast<int>(std::size(entries))};
    return set;
}

const engine::RigPoseSet& ZombiePoses(ZombieBuild build)
{
    switch (build)
    {
    case ZombieBuild::Small:
        return PosesOf<ZombieBuild::Small>();
    case ZombieBuild::Big:
        return PosesOf<ZombieBuild::Big>();
    default:
        return PosesOf<ZombieBuild::Medium>();
    }
}

} // namespace

HumanoidShape ZombieRig::ShapeOf(ZombieBuild build)
{
    // The values up to the switch are the medium build's; the cases overwrite what differs. Fields
    // not set here, such as the medium torsoLength, keep HumanoidShape's own defaults, so changing
    // those changes zombies too.
    HumanoidShape shape;
    shape.upperLegLength = 0.42f;
    shape.lowerLegLength = 0.44f;
    shape.torsoWidth = 0.42f;
    shape.torsoDepth = 0.26f;
    shape.shoulderHalfWidth = 0.26f;
    shape.upperArmLength = 0.32f;
    shape.lowerArmLength = 0.36f;
    // Big heads and thick limbs read at phone size, as the soldiers' do.
    shape.headSize = 0.36f;
    shape.armThickness = 0.14f;
    shape.legThickness = 0.19f;
    switch (build)
    {
    case ZombieBuild::Small:
        shape.upperLegLength = 0.33f;
        shape.lowerLegLength = 0.35f;
        shape.hipHalfWidth = 0.08f;
        shape.legThickness = 0.12f;
        shape.torsoLength = 0.4f;
        shape.torsoWidth = 0.32f;
        shape.torsoDepth = 0.2f;
        shape.shoulderHalfWidth = 0.2f;
        shape.upperArmLength = 0.27f;
        shape.lowerArmLength = 0.3f;
        shape.armThickness = 0.11f;
        shape.legThickness = 0.14f;
        shape.headSize = 0.33f;
        break;
    case ZombieBuild::Big:
        shape.upperLegLength = 0.5f;
        shape.lowerLegLength = 0.5f;
        shape.hipHalfWidth = 0.15f;
        shape.legThickness = 0.24f;
        shape.torsoLength = 0.66f;
        shape.torsoWidth = 0.66f;
        shape.torsoDepth = 0.42f;
        shape.shoulderHalfWidth = 0.4f;
        shape.shoulderDrop = 0.1f;
        shape.upperArmLength = 0.4f;
        shape.lowerArmLength = 0.44f;
        shape.armThickness = 0.22f;
        shape.headSize = 0.38f;
        break;
    default:
        break;
    }
    return shape;
}

// The build and the input's phase are read here, so both need their values beforehand; a build
// changed later would not alter the meshes or the poses already chosen.
bool ZombieRig::Build()
{
    poses = &ZombiePoses(build);
    crossFadeSeconds = 0.2f;
    zombie = GetGameObject().GetComponent<game::Zombie>();
    // An animator that was already assigned is kept; only an empty reference is looked up on this
    // object.
    if (!animator.Get())
    {
        animator = GetGameObject().GetComponent<engine::Animator>();
    }
    // Spreads the phase evenly over the outfits, so a zombie's look follows from its phase: with
    // four outfits, 0.6 gives 2. The modulo catches a phase of exactly 1, which would otherwise
    // index one past the end.
    outfit = static_cast<int>(Input().phase * static_cast<float>(OutfitCount)) % OutfitCount;
    const HumanoidShape shape = ShapeOf(build);
    HumanoidMeshes meshes;
    for (int part = 0; part < HumanoidPartCount; ++part)
    {
        meshes[static_cast<std::size_t>(part)] =
            PartMesh(build, outfit, shape, static_cast<HumanoidPart>(part));
    }
    const float shadow = build == ZombieBuild::Big ? 0.6f : build == ZombieBuild::Small ? 0.34f : 0.45f;
    const auto body = BuildHumanoid(*this, GetTransform(), shape, meshes, shadow);
    for (std::size_t i = 0; i < body.size(); ++i)
    {
        // Kept so that the hit flash need not search for the renderers each time. A part without
        // one leaves an empty reference, which ApplyPose skips.
        renderers[i] = body[i]->GetComponent<engine::MeshRenderer>();
    }
    return true;
}

void ZombieRig::ReadInput(engine::RigInput& frame)
{
    ProceduralRig::ReadInput(frame);
    if (engine::Animator* playing = animator.Get())
    {
        // Replaces the speed from the base class with the animator's parameter; without an
        // animator the base value stands.
        frame.speed = playing->GetFloat(game::Zombie::ForwardSpeedParameter());
    }
    const float step = engine::Time::DeltaTime();
    if (game::Zombie* owner = zombie.Get())
    {
        const float health = owner->Health();
        // A hit is noticed as a drop in health since the last reading, so nothing has to report
        // it. A negative lastHealth means there is nothing to compare with yet, and a rise in
        // health is stored without a flash.
        if (lastHealth >= 0.0f && health < lastHealth)
        {
            hit = 1.0f;
        }
        lastHealth = health;
    }
    // Fades from 1 to 0 in a quarter of a second. A new hit during the fade sets it back to 1
    // instead of adding up, so the flinch cannot exceed its full size.
    hit = std::max(0.0f, hit - step / 0.25f);
    frame.signals[HitSignal] = hit;
    // A shambling step covers about 1.1 world units; a zombie walking on the spot still steps.
    stride = Frac(stride + step * std::max(frame.speed, 0.6f) / 1.1f);
    // Phase is added only to the signal, not to the running stride, where it would pile up every
    // frame. Summing distance this way also means a change of speed alters the pace without making
    // the legs jump: at speed 2.2 the stride moves on by 2 cycles a second.
    frame.signals[StrideSignal] = Frac(stride + frame.phase);
}

void ZombieRig::ApplyPose(const engine::RigPose& pose)
{
    ProceduralRig::ApplyPose(pose);
    // Tints are touched only while a hit flashes (and once as it ends), so others may tint too.
    const float flash = Input().signals[HitSignal];
    if (flash <= 0.0f && !flashing)
    {
        return;
    }
    // Remembering the flash allows one more pass after it reaches zero; that pass writes plain
    // white and so clears the tint.
    flashing = flash > 0.0f;
    // A bright flash, not a red one: a zombie under steady fire keeps its sickly skin.
    const Color tint = Color::Lerp(Color::White(), Color{1.4f, 1.35f, 1.25f, 1.0f}, flash * flash);
    for (const auto& reference : renderers)
    {
        if (engine::MeshRenderer* renderer = reference.Get())
        {
            renderer->tint = tint;
        }
    }
}

} // namespace game
