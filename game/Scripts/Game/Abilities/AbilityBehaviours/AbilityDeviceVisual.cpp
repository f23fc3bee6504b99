/*
 * Builds an ability object's look by model name and, for the drone, keeps it moving. BuildVisual
 * matches the name and hangs one or more parts under the object's transform; the shape of each
 * part comes from one of the mesh functions below, handed to MeshBuilder::Shared with a key. The
 * drone branch also stores its rotors and sets updates, and UpdateVisual turns those stored
 * rotors.
 */
#include "Scripts/Game/Abilities/AbilityBehaviours/AbilityDeviceVisual.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <array>

namespace game
{

namespace
{

using engine::Color;
using engine::MeshBuilder;
using engine::MeshPlacement;
using engine::Quaternion;
using engine::Vector3;

constexpr Color CarBody{0.85f, 0.18f, 0.15f, 1.0f};
constexpr Color CarWindow{0.55f, 0.75f, 0.9f, 1.0f};
constexpr Color Tyre{0.12f, 0.12f, 0.12f, 1.0f};
constexpr Color Lamp{1.0f, 0.25f, 0.2f, 1.0f};
constexpr Color DroneBody{0.25f, 0.28f, 0.32f, 1.0f};
constexpr Color DroneArm{0.15f, 0.16f, 0.18f, 1.0f};
constexpr Color Rotor{0.75f, 0.78f, 0.8f, 1.0f};
constexpr Color Eye{0.3f, 0.9f, 1.0f, 1.0f};
constexpr Color BombShell{0.2f, 0.12f, 0.32f, 1.0f};
constexpr Color BombGlow{0.7f, 0.35f, 1.0f, 1.0f};
constexpr Color RocketBody{0.82f, 0.82f, 0.78f, 1.0f};
constexpr Color RocketNose{0.85f, 0.65f, 0.1f, 1.0f};
constexpr Color Slug{1.0f, 0.35f, 0.3f, 1.0f};

// These names must match the strings compared in BuildVisual. A name added only here would pass
// IsKnownModel and still build no parts.
constexpr std::array<const char*, 5> Models{"Toy Car", "Drone", "Gravity Bomb", "Rocket", "Death Shot"};

void CarMesh(MeshBuilder& b)
{
    b.BevelledBox({0.7f, 0.25f, 1.1f}, 0.05f, CarBody, MeshPlacement{{0.0f, 0.22f, 0.0f}});
    b.BevelledBox({0.55f, 0.18f, 0.55f}, 0.04f, CarWindow, MeshPlacement{{0.0f, 0.42f, -0.05f}});
    const Quaternion axle = Quaternion::Euler(0.0f, 0.0f, 90.0f);
    for (float x : {-0.36f, 0.36f})
    {
        // Each tyre is shifted 0.05 towards the middle: x = 0.36 becomes 0.31 and x = -0.36
        // becomes -0.31. Its height of 0.13 equals its radius, so it rests on y = 0.
        for (float z : {-0.35f, 0.35f})
        {
            b.Cylinder(8, 0.13f, 0.1f, Tyre,
                       MeshPlacement{{x - (x > 0.0f ? 0.05f : -0.05f), 0.13f, z}, axle});
        }
    }
}

// Kept apart from the car's mesh so that it can hang under the "Lamp" child and turn with it.
void LampMesh(MeshBuilder& b)
{
    b.Cylinder(6, 0.08f, 0.06f, DroneArm);
    b.Sphere(6, 4, 0.07f, Lamp, MeshPlacement{{0.0f, 0.08f, 0.0f}});
}

void DroneMesh(MeshBuilder& b)
{
    b.BevelledBox({0.36f, 0.14f, 0.36f}, 0.04f, DroneBody);
    // Set at z = 0.18, half of the body's depth of 0.36, so the eye sits on the front face and
    // shows where the drone looks.
    b.Sphere(6, 4, 0.06f, Eye, MeshPlacement{{0.0f, -0.04f, 0.18f}});
    // Two crossed bars make four arms. Half a bar is 0.475 long, which at 45 degrees reaches about
    // 0.336 on x and z, just under the rotors that BuildVisual places at 0.33.
    for (float angle : {45.0f, 135.0f})
    {
        b.Box({0.95f, 0.04f, 0.05f}, DroneArm, MeshPlacement{{}, Quaternion::Euler(0.0f, angle, 0.0f)});
    }
}

// The blade is centred on the origin, so turning the part about its own up axis spins it in place.
void RotorMesh(MeshBuilder& b)
{
    b.Box({0.34f, 0.015f, 0.05f}, Rotor);
    b.Cylinder(6, 0.03f, 0.05f, DroneArm, MeshPlacement{{0.0f, -0.04f, 0.0f}});
}

void BombMesh(MeshBuilder& b)
{
    b.Sphere(10, 6, 0.3f, BombShell);
    // The radius of 0.31 is slightly more than the shell's 0.3, so the glowing band shows on the
    // outside.
    b.Cylinder(12, 0.31f, 0.06f, BombGlow, MeshPlacement{{0.0f, -0.03f, 0.0f}});
}

void RocketMesh(MeshBuilder& b)
{
    // Falls nose first: the nose points down.
    b.Cylinder(10, 0.25f, 1.2f, RocketBody, MeshPlacement{{0.0f, 0.4f, 0.0f}});
    // Turned over at the body's lower end, so its tip comes to 0.4 - 0.45 = -0.05, close to the
    // object's origin.
    b.Cone(10, 0.25f, 0.45f, RocketNose,
           MeshPlacement{{0.0f, 0.4f, 0.0f}, Quaternion::Euler(180.0f, 0.0f, 0.0f)});
    for (int i = 0; i < 4; ++i)
    {
        b.Box({0.04f, 0.35f, 0.3f}, RocketNose,
              MeshPlacement{{0.0f, 1.45f, 0.0f},
                            Quaternion::Euler(0.0f, 45.0f + 90.0f * static_cast<float>(i), 0.0f),
                            {1.0f, 1.0f, 1.0f}});
    }
}

void SlugMesh(MeshBuilder& b)
{
    // Centred at z = -0.6 with a length of 1.6, the streak runs from -1.4 to 0.2: nearly all of it
    // trails behind the bright head at the origin.
    b.Box({0.18f, 0.18f, 1.6f}, Slug, MeshPlacement{{0.0f, 0.0f, -0.6f}});
    b.Sphere(6, 4, 0.16f, Color{1.0f, 0.9f, 0.8f, 1.0f});
}

} // namespace

// The match is exact, including case and spaces: "Toy Car" is known, "toy car" is not.
bool AbilityDeviceVisual::IsKnownModel(const std::string& name)
{
    for (const char* known : Models)
    {
        if (name == known)
        {
            return true;
        }
    }
    return false;
}

// A name that matches no branch builds nothing and leaves updates as it was.
void AbilityDeviceVisual::BuildVisual()
{
    engine::Transform& root = GetTransform();
    if (model == "Toy Car")
    {
        engine::GameObject* body =
            AddMeshPart(root, "Car Body", MeshBuilder::Shared("Ability Toy Car", &CarMesh));
        body->GetComponent<engine::MeshRenderer>()->castsBlobShadow = true;
        engine::Transform* lamp = root.Find("Lamp");
        // Without a "Lamp" child the lamp is still shown, but under the root, where it turns only
        // with the car.
        AddMeshPart(lamp ? *lamp : root, "Lamp Body", MeshBuilder::Shared("Ability Toy Car Lamp", &LampMesh));
    }
    else if (model == "Drone")
    {
        AddMeshPart(root, "Drone Body", MeshBuilder::Shared("Ability Drone", &DroneMesh));
        for (Vector3 corner : {Vector3{0.33f, 0.06f, 0.33f}, Vector3{-0.33f, 0.06f, 0.33f},
                               Vector3{0.33f, 0.06f, -0.33f}, Vector3{-0.33f, 0.06f, -0.33f}})
        {
            rotors.emplace_back(
                AddMeshPart(root, "Rotor", MeshBuilder::Shared("Ability Drone Rotor", &RotorMesh), corner));
        }
        // The drone is the only model here with parts that move by themselves, so no other branch
        // sets this.
        updates = true;
    }
    else if (model == "Gravity Bomb")
    {
        AddMeshPart(root, "Bomb Body", MeshBuilder::Shared("Ability Gravity Bomb", &BombMesh));
    }
    else if (model == "Rocket")
    {
        AddMeshPart(root, "Rocket Body", MeshBuilder::Shared("Ability Nuke Rocket", &RocketMesh));
    }
    else if (model == "Death Shot")
    {
        AddMeshPart(root, "Slug", MeshBuilder::Shared("Ability Death Shot Slug", &SlugMesh));
    }
}

void AbilityDeviceVisual::UpdateVisual(float deltaSeconds)
{
    // 1440 degrees per second is four turns a second; a frame of 1/60 s turns the blades by 24
    // degrees.
    const Quaternion spin = Quaternion::AngleAxis(1440.0f * deltaSeconds, Vector3::Up());
    for (const auto& rotor : rotors)
    {
        if (engine::GameObject* blade = rotor.Get())
        {
            blade->transform.localRotation = blade->transform.localRotation * spin;
        }
    }
}

} // namespace game
