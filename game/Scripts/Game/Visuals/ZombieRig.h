#pragma once
// ZombieRig: the body of a zombie, on the zombie's root, posed from the zombie controller: "Idle"
// (swaying), "Walk" (a stiff shamble), five "Attack" swings (right claw, left claw, two-handed slam,
// lunging bite, flurry) whose blow lands at the controller's hit frame, and two "Death" falls
// (backwards, or onto the knees and face down), after which the body sinks into the ground before the
// pool takes it back. Every state keeps the hunch and the arms reaching forward; a hit makes the body
// flinch and flash bright.
//
// Three builds, each with its own skin: small (short and thin, sickly yellow-green), medium (green),
// big (tall, broad, heavy limbs, grey). All are lopsided, with one long clawed arm and one short
// one, rags hanging from a torn shirt, and never the squad's colour. Each copy wears one of a few
// outfits, picked from its rig's phase, so a horde is not a row of twins.

#include "Scripts/Game/Visuals/HumanoidBody.h"
#include "engine/animation/ProceduralRig.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

#include <array>

namespace game
{

class Zombie;

enum class ZombieBuild
{
    Small,
    Medium,
    Big,
};

class ZombieRig : public engine::ProceduralRig
{
public:
    static constexpr int HitSignal = 0;
    // Where the legs are in their shamble (0..1), counted from the distance walked, so that a slow
    // zombie takes slow steps and its feet do not slide.
    static constexpr int StrideSignal = 1;
    static constexpr int OutfitCount = 4;

    ZombieBuild build = ZombieBuild::Medium;

    // The proportions of a build.
    static HumanoidShape ShapeOf(ZombieBuild build);
    int Outfit() const { return outfit; }

protected:
    bool Build() override;
    void ReadInput(engine::RigInput& frame) override;
    void ApplyPose(const engine::RigPose& pose) override;

private:
    std::array<engine::ObjectRef<engine::MeshRenderer>, HumanoidPartCount> renderers;
    engine::ObjectRef<game::Zombie> zombie;
    float lastHealth = -1.0f;
    float hit = 0.0f;
    bool flashing = false;
    float stride = 0.0f;
    int outfit = 0;
};

} // namespace game
