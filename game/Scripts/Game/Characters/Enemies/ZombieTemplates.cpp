/*
 * Registers the builders for the three zombies and their death effect, and assembles the objects
 * when a copy is wanted. A zombie's builder looks up the settings record at its own path, creates
 * the root with its body and agent, then adds the animator, the Zombie, the reward and the
 * visuals. The components are linked here, so the Zombie can rely on its agent and animator when
 * it wakes.
 */
#include "Scripts/Game/Characters/Enemies/ZombieTemplates.h"

#include "Generated/LayerIds.h"
#include "Generated/TagIds.h"
#include "Scripts/Game/Characters/CharacterBody.h"
#include "Scripts/Game/Characters/Enemies/RewardForKill.h"
#include "Scripts/Game/Characters/Enemies/Zombie.h"
#include "Scripts/Game/Characters/Enemies/ZombieSettings.h"
#include "Scripts/Game/Visuals/Visuals.h"
#include "Scripts/Helpers/DisableAfterTime.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Templates.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game
{

void ZombieTemplates::Register()
{
    RegisterZombie(std::string(Small));
    RegisterZombie(std::string(Medium));
    RegisterZombie(std::string(Big));
    engine::Templates::Register(std::string(DeathEffect), &BuildDeathEffect);
}

void ZombieTemplates::RegisterZombie(std::string resourcePath)
{
    // The path is captured by value because the builder runs later, when this parameter is gone.
    engine::Templates::Register(resourcePath, [resourcePath] { return BuildZombie(resourcePath); });
}

engine::GameObject* ZombieTemplates::BuildZombie(const std::string& resourcePath)
{
    // A missing record is logged once by the loader; the defaults still make a zombie that walks.
    const ZombieSettings defaults;
    const ZombieSettings* loaded = engine::Assets::Load<ZombieSettings>(resourcePath);
    // The defaults are a local of the whole function, so the reference stays valid to the end
    // whichever side is chosen.
    const ZombieSettings& settings = loaded ? *loaded : defaults;

    // "Zombies/Zombie Small" has its slash at index 7, so the name starts at 8: "Zombie Small". A
    // path without a slash is used whole.
    const std::size_t slash = resourcePath.rfind('/');
    engine::GameObject* root = engine::GameObject::Create(
        slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1));
    root->tag = std::string(TagIds::Enemy);
    root->layer = LayerIds::EnemyIndex;

    // The body height serves both the capsule and the agent. Stopping at 0.9 of the range (1.44
    // for a range of 1.6) lets the agent rest inside its reach; the search state attacks only when
    // the distance is below the range.
    engine::NavMeshAgent* agent =
        AddCharacterBody(*root, CharacterBodySettings{settings.bodyRadius, settings.bodyHeight,
                                                      settings.agentRadius, settings.bodyHeight,
                                                      settings.agentAcceleration, settings.agentAngularSpeed,
                                                      0.9f * settings.range, settings.agentAvoidance});

    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(settings.animatorController);

    auto* zombie = root->AddComponent<Zombie>();
    zombie->range = settings.range;
    zombie->agent = agent;
    // Zombie::Awake attaches its "Attack" handler to this animator, so it has to be set before
    // Awake runs; otherwise no blow would land.
    zombie->anim = animator;
    zombie->heightOffset = settings.heightOffset;
    zombie->deathEffectPrefab = settings.deathEffect;
    // Without a path the zombie keeps whatever characterSettings it was constructed with.
    if (!settings.characterSettings.empty())
    {
        zombie->characterSettings = engine::Assets::Load<CharacterSettings>(settings.characterSettings);
    }

    // RewardForKill searches this same object for the damage interface when it wakes, so the
    // Zombie must be on the root by then.
    root->AddComponent<RewardForKill>()->rewardAmount = settings.rewardAmount;
    Visuals::AttachZombie(*root, resourcePath);
    return root;
}

engine::GameObject* ZombieTemplates::BuildDeathEffect()
{
    engine::GameObject* root = engine::GameObject::Create("Zombie Death Effect");
    // This ends the effect by itself, since Zombie::Die only activates it and keeps no reference.
    root->AddComponent<DisableAfterTime>()->lifeTime = DeathEffectLifeTime;
    Visuals::AttachKillBurst(*root);
    return root;
}

} // namespace game
