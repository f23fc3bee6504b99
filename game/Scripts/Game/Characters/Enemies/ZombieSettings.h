#pragma once
// ZombieSettings: the tuned numbers of one zombie template, stored at the template's own resource
// path ("Zombies/Zombie Small" is both the template and this record). The template's structure (tag,
// layer, components) lives in ZombieTemplates.
//
//   {"type": "ZombieSettings", "characterSettings": "Character Settings/Zombies/Zombie Small",
//    "range": 1.6, "heightOffset": [0.0, 1.0, 0.0], "bodyRadius": 0.35, "bodyHeight": 1.7,
//    "agentRadius": 0.4, "agentAcceleration": 12.0, "agentAngularSpeed": 360.0,
//    "rewardAmount": 5.0, "animatorController": "Animation/Zombie Controller",
//    "deathEffect": "Zombies/Zombie Death Effect"}
//
// Lengths in world units, the acceleration in world units per second squared, the turn speed in
// degrees per second. A value out of range is reported and replaced by the default.

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMeshAgent.h"

#include <string>

namespace game
{

class ZombieSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "ZombieSettings";

    // Record path of the zombie type's upgradeable stats (CharacterSettings).
    std::string characterSettings;
    // Melee reach (Character::range); the agent stops at 0.9 of it. [Limit: > 0]
    float range = 3.0f;
    // Added to the ground position to give the point shooters aim at.
    engine::Vector3 heightOffset{0.0f, 1.0f, 0.0f};
    // The body's capsule, standing on the object's origin. [Limit: > 0]
    float bodyRadius = 0.35f;
    float bodyHeight = 1.7f;
    // The navigation agent; its speed comes from the zombie's stats. [Limit: > 0]
    float agentRadius = 0.4f;
    float agentAcceleration = 12.0f;
    float agentAngularSpeed = 360.0f;
    // How hard the agent looks for a way past the rest of the horde: "none", "low", "medium", "good"
    // or "high". Avoidance is most of a big horde's cost per frame.
    engine::NavigationAvoidance agentAvoidance = engine::NavigationAvoidance::Medium;
    // The bounty paid on death (RewardForKill). [Limit: >= 0]
    float rewardAmount = 1.0f;
    // Record path of the model's animator controller.
    std::string animatorController = "Animation/Zombie Controller";
    // Template path of the pooled death effect; empty for none.
    std::string deathEffect;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
