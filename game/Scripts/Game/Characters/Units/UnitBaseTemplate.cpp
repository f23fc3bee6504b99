/*
 * Builds the object that units are copied from, using the loaded numbers or the defaults when the
 * asset cannot be loaded. Build makes the root, then its body and agent, then the Unit, and last
 * the children whose components are wired into the Unit's fields. The order matters: a detector
 * copies the root's layer and the melee one takes its radius from the Unit's range, so both must
 * be set first. An effect that cannot be made leaves a null pointer and the build carries on.
 */
#include "Scripts/Game/Characters/Units/UnitBaseTemplate.h"

#include "Generated/LayerIds.h"
#include "Generated/TagIds.h"
#include "Scripts/Game/Characters/CharacterBody.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitBaseSettings.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Cover/ZombieDetector.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <string>

namespace game
{

namespace
{
// The unit's own copy of an effect template, played on demand only.
engine::ParticleSystem* AddEffect(engine::GameObject& unit, const std::string& templatePath)
{
    if (templatePath.empty())
    {
        return nullptr;
    }
    engine::GameObject* effect = engine::Templates::Instantiate(templatePath, &unit.transform);
    auto* particles = effect ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
    // One test covers two failures: the template gave no object, or its object has no
    // ParticleSystem.
    if (!particles)
    {
        engine::Log::Error("units", "\"{}\" is no particle effect; the unit goes without it", templatePath);
        return nullptr;
    }
    particles->playOnAwake = false;
    return particles;
}

// A child whose trigger sphere goes along with the unit's body and senses the zombies in it.
ZombieDetector* AddDetector(engine::GameObject& unit, std::string_view name, float radius)
{
    engine::GameObject* detector = engine::GameObject::Create(std::string(name), &unit.transform);
    // Copied once, so the root must have its layer before this runs; a later change to the root
    // does not reach the child from here.
    detector->layer = unit.layer;
    auto* volume = detector->AddComponent<engine::SphereCollider>();
    // A trigger reports overlaps without blocking. As a solid collider, a sphere of radius 9 (the
    // default shoot range) would shove bodies away from the unit.
    volume->isTrigger = true;
    volume->radius = radius;
    return detector->AddComponent<ZombieDetector>();
}
} // namespace

engine::GameObject* UnitBaseTemplate::Build()
{
    // A missing asset is logged once by the loader; the defaults still make a working unit.
    const UnitBaseSettings defaults;
    const UnitBaseSettings* loaded = engine::Assets::Load<UnitBaseSettings>(UnitManager::UnitBasePrefabPath);
    // The reference may point at the local defaults, which die when Build returns, so the
    // components must receive copies of the values.
    const UnitBaseSettings& settings = loaded ? *loaded : defaults;

    engine::GameObject* root = engine::GameObject::Create(std::string(UnitManager::UnitBasePrefabPath));
    root->tag = std::string(TagIds::Player);
    root->layer = LayerIds::UnitIndex;

    // The body settings are filled by position and are all floats: two swapped arguments would
    // still compile and give a wrong capsule or agent.
    engine::NavMeshAgent* agent = AddCharacterBody(
        *root, CharacterBodySettings{settings.bodyRadius, settings.bodyHeight, settings.agentRadius,
                                     settings.agentHeight, settings.agentAcceleration,
                                     settings.agentAngularSpeed, settings.agentStoppingDistance});

    auto* unit = root->AddComponent<Unit>();
    unit->range = settings.range;
    unit->agent = agent;

    ZombieDetector* melee = AddDetector(*root, MeleeDetectorName, unit->range);
    unit->zombieDetector = melee;
    // AddDetector hands back only the detector, so the sphere is fetched from the same object.
    unit->zombieTrigger = melee->GetGameObject().GetComponent<engine::SphereCollider>();
    unit->shootRangeDetector = AddDetector(*root, ShootRangeDetectorName, settings.shootStopDistance);

    unit->meleeHitEffect = AddEffect(*root, settings.meleeHitEffect);
    unit->meleeSlashEffect = AddEffect(*root, settings.meleeSlashEffect);
    unit->upgradeEffect = AddEffect(*root, settings.upgradeEffect);
    unit->hitSfx = settings.hitSfx;
    return root;
}

} // namespace game
