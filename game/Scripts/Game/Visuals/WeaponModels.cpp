/*
 * Builds low-poly gun meshes, muzzle flashes and hand positions from a weapon's name and its
 * muzzle point. KindOf picks one of eight designs, and a drawing function lays out its parts
 * relative to the muzzle's height, with the barrel ending at the muzzle's depth. Model then
 * thickens the finished gun about the muzzle, and Grips puts the hand points through the same
 * transform so that hands and gun stay together. Meshes are requested from MeshBuilder under
 * string keys, so equal keys must always mean equal shapes.
 */
#include "Scripts/Game/Visuals/WeaponModels.h"

#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <string>

namespace game
{

namespace
{

using engine::Color;
using engine::MeshBuilder;
using engine::MeshPlacement;
using engine::Quaternion;
using engine::Vector3;

constexpr Color Gunmetal{0.17f, 0.18f, 0.20f, 1.0f};
constexpr Color Black{0.08f, 0.08f, 0.09f, 1.0f};
constexpr Color Steel{0.45f, 0.47f, 0.50f, 1.0f};
constexpr Color Wood{0.47f, 0.29f, 0.15f, 1.0f};
constexpr Color Olive{0.32f, 0.37f, 0.21f, 1.0f};
constexpr Color OliveDark{0.22f, 0.26f, 0.15f, 1.0f};
constexpr Color White{0.88f, 0.90f, 0.92f, 1.0f};
constexpr Color Glow{0.35f, 1.0f, 0.95f, 1.0f};
constexpr Color Warning{0.90f, 0.62f, 0.12f, 1.0f};

// A cylinder lying along +z from `fromZ` to `toZ` around the axis through (x, y).
void Tube(MeshBuilder& b, int sides, float radius, float fromZ, float toZ, float x, float y, Color color)
{
    // The cylinder is built upright from its base, and the 90 degree pitch lays it along +z with
    // the base at fromZ. toZ has to be greater than fromZ, as the difference is the length.
    b.Cylinder(sides, radius, toZ - fromZ, color,
               MeshPlacement{{x, y, fromZ}, Quaternion::Euler(90.0f, 0.0f, 0.0f)});
}

// A box given by its centre and size, optionally pitched (degrees; positive tips its front down).
void Block(MeshBuilder& b, Vector3 centre, Vector3 size, Color color, float pitch = 0.0f)
{
    b.Box(size, color, MeshPlacement{centre, Quaternion::Euler(pitch, 0.0f, 0.0f)});
}

// In the drawing functions y is the height of the barrel's axis and tip the z where it ends.
// Bodies, stocks and grips sit at fixed z, so a change of tip only lengthens or shortens the
// front.
void Rifle(MeshBuilder& b, float y, float tip)
{
    Block(b, {0.0f, y - 0.01f, 0.08f}, {0.07f, 0.1f, 0.36f}, Gunmetal);        // receiver
    Block(b, {0.0f, y - 0.01f, 0.36f}, {0.075f, 0.07f, 0.2f}, Black);          // handguard
    // The barrel starts inside the handguard, which ends at z 0.46, so no gap shows between them.
    // tip must lie beyond 0.44.
    Tube(b, 6, 0.018f, 0.44f, tip, 0.0f, y, Black);                            // barrel
    Block(b, {0.0f, y - 0.04f, -0.2f}, {0.06f, 0.1f, 0.22f}, Gunmetal, -8.0f); // stock
    Block(b, {0.0f, y - 0.12f, 0.15f}, {0.045f, 0.14f, 0.07f}, Black, 12.0f);  // magazine
    Block(b, {0.0f, y - 0.1f, -0.02f}, {0.04f, 0.1f, 0.05f}, Black, 15.0f);    // grip
    Block(b, {0.0f, y + 0.06f, 0.05f}, {0.03f, 0.03f, 0.08f}, Black);          // sight
}

void Shotgun(MeshBuilder& b, float y, float tip)
{
    Block(b, {0.0f, y - 0.01f, 0.05f}, {0.075f, 0.1f, 0.26f}, Gunmetal);
    Tube(b, 7, 0.026f, 0.15f, tip, 0.0f, y + 0.005f, Black);
    // Ends 0.05 behind the muzzle, so the upper barrel stands out in front of it whatever the tip.
    Tube(b, 6, 0.02f, 0.15f, tip - 0.05f, 0.0f, y - 0.04f, Black);            // magazine tube
    Block(b, {0.0f, y - 0.045f, 0.36f}, {0.07f, 0.06f, 0.16f}, Wood);         // pump
    Block(b, {0.0f, y - 0.05f, -0.22f}, {0.06f, 0.11f, 0.26f}, Wood, -10.0f); // stock
    Block(b, {0.0f, y - 0.1f, -0.03f}, {0.04f, 0.09f, 0.05f}, Wood, 15.0f);
}

void Sniper(MeshBuilder& b, float y, float tip)
{
    Block(b, {0.0f, y - 0.015f, 0.04f}, {0.065f, 0.09f, 0.34f}, OliveDark);
    Tube(b, 6, 0.016f, 0.2f, tip, 0.0f, y, Black);
    Tube(b, 8, 0.028f, -0.06f, 0.16f, 0.0f, y + 0.09f, Black); // scope
    // A wider ring over the scope's front end: it overlaps the scope from 0.12 to 0.16 and reaches
    // 0.02 beyond it.
    Tube(b, 8, 0.036f, 0.12f, 0.18f, 0.0f, y + 0.09f, Black);
    Block(b, {0.0f, y + 0.05f, 0.05f}, {0.02f, 0.05f, 0.04f}, Black);
    Block(b, {0.0f, y - 0.05f, -0.27f}, {0.06f, 0.12f, 0.3f}, OliveDark, -6.0f);
    Block(b, {0.0f, y - 0.1f, 0.08f}, {0.04f, 0.08f, 0.06f}, Black, 10.0f); // magazine
    Block(b, {0.0f, y - 0.1f, -0.04f}, {0.04f, 0.1f, 0.05f}, Black, 15.0f);
    Block(b, {0.03f, y - 0.06f, 0.48f}, {0.012f, 0.12f, 0.012f}, Black, -25.0f); // bipod
    Block(b, {-0.03f, y - 0.06f, 0.48f}, {0.012f, 0.12f, 0.012f}, Black, -25.0f);
}

void Uzi(MeshBuilder& b, float y, float tip)
{
    Block(b, {0.0f, y - 0.02f, 0.12f}, {0.07f, 0.11f, 0.3f}, Gunmetal);
    Tube(b, 6, 0.026f, 0.27f, tip, 0.0f, y, Black); // suppressor
    Block(b, {0.0f, y - 0.13f, 0.0f}, {0.045f, 0.16f, 0.05f}, Black, 8.0f);
    Block(b, {0.0f, y - 0.01f, -0.1f}, {0.025f, 0.03f, 0.16f}, Black); // folding stock
}

void Minigun(MeshBuilder& b, float y, float tip)
{
    Tube(b, 10, 0.075f, -0.22f, 0.1f, 0.0f, y, Gunmetal);
    Tube(b, 8, 0.06f, 0.1f, 0.16f, 0.0f, y, Black);
    for (int i = 0; i < 6; ++i)
    {
        // Six barrels stand 60 degrees apart on a circle of radius 0.04. Neighbours are therefore
        // 0.04 apart centre to centre, and with a radius of 0.014 each a gap of about 0.012 stays
        // between them.
        const float angle = static_cast<float>(i) * engine::Mathf::PI / 3.0f;
        Tube(b, 5, 0.014f, 0.1f, tip, std::cos(angle) * 0.04f, y + std::sin(angle) * 0.04f, Steel);
    }
    // Its radius of 0.06 encloses the barrels, whose outer sides reach 0.04 + 0.014 = 0.054. It is
    // placed from the tip, so it follows a longer barrel.
    Tube(b, 8, 0.06f, tip - 0.08f, tip - 0.04f, 0.0f, y, Black);       // barrel clamp
    // The left hand holds this handle; moving it means changing the Minigun entry in ModelledGrips
    // as well.
    Block(b, {0.0f, y + 0.12f, -0.02f}, {0.03f, 0.03f, 0.18f}, Black); // carry handle
    Block(b, {0.0f, y + 0.09f, -0.1f}, {0.03f, 0.06f, 0.02f}, Black);
    Block(b, {0.0f, y + 0.09f, 0.06f}, {0.03f, 0.06f, 0.02f}, Black);
    Block(b, {-0.11f, y - 0.04f, -0.08f}, {0.1f, 0.14f, 0.16f}, Olive); // ammo box
    Block(b, {0.0f, y - 0.1f, -0.14f}, {0.04f, 0.1f, 0.05f}, Black, 15.0f);
}

void Lazer(MeshBuilder& b, float y, float tip)
{
    b.BevelledBox({0.08f, 0.11f, 0.34f}, 0.02f, White, MeshPlacement{{0.0f, y - 0.01f, 0.07f}});
    Tube(b, 8, 0.03f, 0.24f, tip - 0.06f, 0.0f, y, White);
    // This ring and the next sit at fixed depths, while the white barrel stops 0.06 short of the
    // tip. The tip has to be at least 0.49 for the second ring, ending at 0.43, to stay on the
    // barrel.
    Tube(b, 8, 0.038f, 0.3f, 0.33f, 0.0f, y, Glow);
    Tube(b, 8, 0.038f, 0.4f, 0.43f, 0.0f, y, Glow);
    Tube(b, 8, 0.022f, tip - 0.06f, tip, 0.0f, y, Glow); // emitter
    Block(b, {0.0f, y + 0.07f, 0.04f}, {0.015f, 0.05f, 0.18f}, Glow);
    Block(b, {0.0f, y - 0.1f, -0.02f}, {0.04f, 0.1f, 0.05f}, Gunmetal, 15.0f);
    Block(b, {0.0f, y - 0.03f, -0.19f}, {0.05f, 0.08f, 0.16f}, Gunmetal, -8.0f);
}

void RocketLauncher(MeshBuilder& b, float y, float tip)
{
    Tube(b, 10, 0.085f, -0.5f, tip, 0.0f, y, Olive);
    // The two end bands are wider than the tube, 0.098 against 0.085, so they cover it without
    // sharing a surface.
    Tube(b, 10, 0.098f, tip - 0.08f, tip, 0.0f, y, OliveDark);
    Tube(b, 10, 0.098f, -0.5f, -0.42f, 0.0f, y, OliveDark);
    Block(b, {-0.1f, y + 0.04f, 0.2f}, {0.05f, 0.07f, 0.12f}, Black); // sight
    Block(b, {0.0f, y - 0.12f, 0.0f}, {0.04f, 0.12f, 0.05f}, Black, 10.0f);
    Block(b, {0.0f, y - 0.12f, 0.3f}, {0.04f, 0.1f, 0.05f}, Black, 10.0f);
    Block(b, {0.0f, y + 0.08f, tip - 0.2f}, {0.02f, 0.02f, 0.12f}, Warning);
}

void GrenadeLauncher(MeshBuilder& b, float y, float tip)
{
    Tube(b, 9, 0.1f, 0.08f, 0.3f, 0.0f, y - 0.02f, Gunmetal); // drum
    Tube(b, 8, 0.05f, 0.3f, tip, 0.0f, y, Black);
    Tube(b, 8, 0.058f, tip - 0.06f, tip, 0.0f, y, Gunmetal);
    Block(b, {0.0f, y - 0.01f, -0.04f}, {0.07f, 0.1f, 0.2f}, Gunmetal);
    Block(b, {0.0f, y - 0.05f, -0.26f}, {0.06f, 0.1f, 0.24f}, Olive, -8.0f);
    Block(b, {0.0f, y - 0.11f, -0.02f}, {0.04f, 0.1f, 0.05f}, Black, 15.0f);
    // The front grip for the left hand; ModelledGrips uses the same z of 0.5.
    Block(b, {0.0f, y - 0.05f, 0.5f}, {0.04f, 0.1f, 0.05f}, Black);
}

// The designs that can be drawn. The numeric value becomes part of the mesh key in Model, so the
// values must stay distinct.
enum class Kind
{
    Rifle,
    Shotgun,
    Sniper,
    Uzi,
    Minigun,
    Lazer,
    Rocket,
    Grenade,
};

// Matches the whole name, case included, and accepts two spellings for the sniper and the laser.
// It does not strip folders, so a path such as "Weapons/Uzi" would not be recognised as an Uzi.
Kind KindOf(std::string_view name)
{
    if (name == "Shotgun")
    {
        return Kind::Shotgun;
    }
    if (name == "Sniper Riffle" || name == "Sniper Rifle")
    {
        return Kind::Sniper;
    }
    if (name == "Uzi")
    {
        return Kind::Uzi;
    }
    if (name == "Minigun")
    {
        return Kind::Minigun;
    }
    if (name == "Lazer Gun" || name == "Laser Gun")
    {
        return Kind::Lazer;
    }
    if (name == "Rocket Launcher")
    {
        return Kind::Rocket;
    }
    if (name == "Grenade Launcher")
    {
        return Kind::Grenade;
    }
    // Any other name, an empty one too, is drawn as a rifle, so a new weapon shows a gun before it
    // has a design of its own.
    return Kind::Rifle;
}

// Guns are drawn chunkier than they are modelled, so they read at phone size: thicker around the
// barrel's line, about the muzzle, which stays where the shots leave.
constexpr Vector3 Chunk{1.4f, 1.4f, 1.0f};

// Scales about the muzzle instead of the origin: the offset cancels what scaling does to that one
// point. With the muzzle at y 0.1 the offset is 0.1 - 0.14 = -0.04, so y 0.1 stays at 0.1 while y
// 0 moves to -0.04. Depth has a scale of 1 and does not change.
MeshPlacement ChunkyAbout(Vector3 muzzle)
{
    return MeshPlacement{muzzle - Vector3::Scale(Chunk, muzzle), Quaternion::Identity(), Chunk};
}

// Channels above 1 outshine the lighting: the flame glows on every face.
constexpr Color FlameHot{3.2f, 3.0f, 2.2f, 1.0f};
constexpr Color FlameOuter{3.0f, 1.7f, 0.45f, 1.0f};
constexpr Color LazerHot{2.2f, 3.2f, 3.2f, 1.0f};
constexpr Color LazerOuter{0.6f, 2.4f, 3.0f, 1.0f};

// The flash is built around the origin and points along +z, so the object carrying it belongs at
// the muzzle.
void FlashStar(MeshBuilder& b, Color hot, Color outer)
{
    const Quaternion alongZ = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    b.Cone(7, 0.13f, 0.55f, outer, MeshPlacement{{0.0f, 0.0f, 0.0f}, alongZ});
    b.Cone(6, 0.07f, 0.36f, hot, MeshPlacement{{0.0f, 0.0f, 0.01f}, alongZ});
    b.Sphere(6, 3, 0.1f, hot, MeshPlacement{{0.0f, 0.0f, 0.03f}});
    // Four petals splayed forward around the barrel.
    for (int i = 0; i < 4; ++i)
    {
        // Rolls of 45, 135, 225 and 315 degrees put the petals on the diagonals. The pitch is
        // applied before the roll, so each petal leans the same way relative to its own spoke.
        const float roll = 45.0f + 90.0f * static_cast<float>(i);
        b.Box({0.035f, 0.3f, 0.08f}, outer,
              MeshPlacement{Quaternion::Euler(0.0f, 0.0f, roll) * Vector3{0.0f, 0.13f, 0.08f},
                            Quaternion::Euler(0.0f, 0.0f, roll) * Quaternion::Euler(-35.0f, 0.0f, 0.0f)});
    }
}

} // namespace

engine::SharedMesh WeaponModels::Flash(std::string_view weaponName)
{
    // Only two flashes exist, one for the laser and one shared by all other kinds, so their keys
    // need neither a weapon name nor a muzzle.
    if (KindOf(weaponName) == Kind::Lazer)
    {
        return MeshBuilder::Shared("Muzzle Flash Lazer",
                                   [](MeshBuilder& b) { FlashStar(b, LazerHot, LazerOuter); });
    }
    return MeshBuilder::Shared("Muzzle Flash", [](MeshBuilder& b) { FlashStar(b, FlameHot, FlameOuter); });
}

engine::SharedMesh WeaponModels::Model(std::string_view weaponName, engine::Vector3 muzzle)
{
    const Kind kind = KindOf(weaponName);
    // Keyed by the muzzle too: a weapon retuned to a longer barrel gets a model that reaches it.
    const std::string key = "Weapon " + std::to_string(static_cast<int>(kind)) + " " +
                            std::to_string(static_cast<int>(std::lround(muzzle.y * 1000.0f))) + " " +
                            std::to_string(static_cast<int>(std::lround(muzzle.z * 1000.0f)));
    // The lambda captures this call's locals by reference, so it must run before Model returns and
    // must not be stored.
    return MeshBuilder::Shared(key,
                               [&](MeshBuilder& chunky)
                               {
                                   // The gun is first built at its modelled size in a builder of
                                   // its own, then appended through one scaling placement. The
                                   // drawing functions can thus ignore the thickening.
                                   MeshBuilder b;
                                   const float y = muzzle.y;
                                   const float tip = muzzle.z;
                                   switch (kind)
                                   {
                                   case Kind::Rifle:
                                       Rifle(b, y, tip);
                                       break;
                                   case Kind::Shotgun:
                                       Shotgun(b, y, tip);
                                       break;
                                   case Kind::Sniper:
                                       Sniper(b, y, tip);
                                       break;
                                   case Kind::Uzi:
                                       Uzi(b, y, tip);
                                       break;
                                   case Kind::Minigun:
                                       Minigun(b, y, tip);
                                       break;
                                   case Kind::Lazer:
                                       Lazer(b, y, tip);
                                       break;
                                   case Kind::Rocket:
                                       RocketLauncher(b, y, tip);
                                       break;
                                   case Kind::Grenade:
                                       GrenadeLauncher(b, y, tip);
                                       break;
                                   }
                                   chunky.Append(b.Build("Weapon"), ChunkyAbout(muzzle));
                               });
}

// Hand points for the gun as it is drawn. A right hand 0.13 below the barrel's axis in the model
// comes out 0.182 below it, the same shift the thickened grip gets.
WeaponGrips WeaponModels::Grips(std::string_view weaponName, engine::Vector3 muzzle)
{
    const MeshPlacement chunky = ChunkyAbout(muzzle);
    const WeaponGrips modelled = ModelledGrips(weaponName, muzzle);
    return {chunky.Apply(modelled.right), chunky.Apply(modelled.left)};
}

// Hand points before thickening, the right hand first and then the left. They repeat positions
// from the drawing functions by hand, so a grip, pump or handle moved there has to be moved here
// too.
WeaponGrips WeaponModels::ModelledGrips(std::string_view weaponName, engine::Vector3 muzzle)
{
    const float y = muzzle.y;
    switch (KindOf(weaponName))
    {
    case Kind::Minigun:
        return {{0.0f, y - 0.12f, -0.14f}, {0.0f, y + 0.12f, 0.0f}};
    case Kind::Uzi:
        return {{0.0f, y - 0.14f, 0.0f}, {0.0f, y - 0.06f, 0.2f}};
    case Kind::Rocket:
        return {{0.0f, y - 0.16f, 0.0f}, {0.0f, y - 0.15f, 0.3f}};
    case Kind::Grenade:
        return {{0.0f, y - 0.14f, -0.02f}, {0.0f, y - 0.1f, 0.5f}};
    case Kind::Shotgun:
        // The left hand goes under the pump, which is centred at the same z of 0.36.
        return {{0.0f, y - 0.13f, -0.03f}, {0.0f, y - 0.07f, 0.36f}};
    // Rifle, sniper and laser share these points: the right hand on the lower part of the grip,
    // the left under the front of the gun.
    default:
        return {{0.0f, y - 0.13f, -0.02f}, {0.0f, y - 0.05f, 0.34f}};
    }
}

} // namespace game
