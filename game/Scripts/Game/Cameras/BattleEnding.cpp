/*
 * Decides a battle's outcome once and then stages it. The end-of-level event and the
 * all-units-dead notice each move it out of Running, and whichever arrives first counts, because
 * both handlers return once the outcome is set. From then on LateUpdate hands the camera view a
 * new aim point each frame: the middle of the living squad after a win, the fallen soldier after a
 * loss. Until then LateUpdate notes the last soldier in the unit list, which the loss handler
 * relies on.
 */
#include "Scripts/Game/Cameras/BattleEnding.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Game/Cameras/CameraDynamicView.h"
#include "Scripts/Game/Characters/Units/States/UnitStates.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game
{

namespace
{
// Where the settled camera looks: a soldier's chest, a fallen one's back.
constexpr float StandingAim = 1.0f;
constexpr float FallenAim = 0.3f;
} // namespace

Unit* BattleEnding::Fallen() const
{
    return fallen.Get();
}

engine::GameObject* BattleEnding::Confetti() const
{
    return confetti.Get();
}

void BattleEnding::OnEnable()
{
    endOfLevelReached = PubSubManager::RegisterListener<EndOfLevelReachedEvent>(
        Action::Bind<&BattleEnding::HandleEndOfLevelReached>(this));
    allUnitsDead = UnitManager::onAllUnitsDead().Add<&BattleEnding::HandleAllUnitsDead>(this);
}

void BattleEnding::OnDisable()
{
    endOfLevelReached.Reset();
    allUnitsDead.Reset();
}

void BattleEnding::HandleEndOfLevelReached()
{
    if (outcome != Outcome::Running)
    {
        return;
    }
    outcome = Outcome::Won;
    float lead = -std::numeric_limits<float>::infinity();
    squadCount = 0;
    for (const engine::ObjectRef<Unit>& reference : UnitManager::Units())
    {
        Unit* unit = reference.Get();
        // The array has room for MaxSquad soldiers; later ones in the list are neither stopped nor
        // counted for the line. With the foremost at z 50 and the default 4.5, the line is z 54.5.
        if (!unit || unit->IsDead() || squadCount == MaxSquad)
        {
            continue;
        }
        squad[static_cast<std::size_t>(squadCount++)] = unit;
        lead = std::max(lead, unit->GetTransform().Position().z);
    }
    // The first soldier in the gates is the one furthest forward; the rest line up beside him.
    stopLine = lead + stopBeyondGates;
    for (int i = 0; i < squadCount; ++i)
    {
        Unit* unit = squad[static_cast<std::size_t>(i)].Get();
        // A soldier in another state gets no line and carries on as he is.
        if (auto* run = dynamic_cast<RunThroughGatesState*>(unit->CurrentStateInfo()))
        {
            run->StopAt(stopLine);
        }
    }
    StartConfetti();
}

void BattleEnding::HandleAllUnitsDead()
{
    if (outcome != Outcome::Running)
    {
        return;
    }
    outcome = Outcome::Lost;
    // This is the soldier noted by the most recent LateUpdate that found the unit list filled.
    fallen = lastStanding;
}

void BattleEnding::LateUpdate()
{
    CameraDynamicView* settled = view.Get();
    switch (outcome)
    {
    case Outcome::Running:
        // An empty list leaves the earlier note in place, so there is still a soldier to settle on
        // once all are gone.
        if (!UnitManager::Units().empty())
        {
            lastStanding = UnitManager::Units().back();
        }
        break;
    case Outcome::Won:
    {
        engine::Vector3 sum;
        int count = 0;
        for (int i = 0; i < squadCount; ++i)
        {
            // Soldiers who are destroyed or die after the win drop out of the mean; when none is
            // left, count stays 0 and the camera keeps its last aim.
            if (const Unit* unit = squad[static_cast<std::size_t>(i)].Get(); unit && !unit->IsDead())
            {
                sum += unit->GetTransform().Position();
                ++count;
            }
        }
        if (settled && count > 0)
        {
            settled->SettleOn(sum / static_cast<float>(count) + engine::Vector3{0.0f, StandingAim, 0.0f},
                              wonDistance, wonScreenHeight);
        }
        break;
    }
    case Outcome::Lost:
        if (const Unit* unit = fallen.Get(); settled && unit)
        {
            settled->SettleOn(unit->GetTransform().Position() + engine::Vector3{0.0f, FallenAim, 0.0f},
                              lostDistance, lostScreenHeight);
        }
        break;
    }
}

void BattleEnding::StartConfetti()
{
    // Without a view, a camera below it or a colour there is no confetti, and the rest of the win
    // goes on.
    const CameraDynamicView* settled = view.Get();
    engine::GameObject* rigObject = settled ? &settled->GetGameObject() : nullptr;
    const engine::Camera* camera = rigObject ? rigObject->GetComponentInChildren<engine::Camera>() : nullptr;
    if (!camera || confettiColors.empty())
    {
        return;
    }
    // Just above the top of the view, a few units in front of the camera, raining down through it.
    engine::Transform* eye =
        camera->GetTransform().Parent() ? camera->GetTransform().Parent() : &camera->GetTransform();
    // Shakes move the camera's own local position, so hanging from its parent, where there is one,
    // keeps the confetti steady.
    engine::GameObject* holder = engine::GameObject::Create("Confetti", eye);
    holder->transform.localPosition = {0.0f, 5.0f, 8.0f};
    holder->transform.SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    confetti = holder;
    for (std::size_t i = 0; i < confettiColors.size(); ++i)
    {
        engine::GameObject* colour =
            engine::GameObject::Create("Confetti " + std::to_string(i + 1), &holder->transform);
        auto* system = colour->AddComponent<engine::ParticleSystem>();
        // Starting is left to the Play call below, when every setting is in place.
        system->playOnAwake = false;
        // It keeps falling while the win screen is up.
        system->duration = 3.5f;
        system->looping = true;
        // Staggers the colours: the four default ones start at 0, 0.05, 0.1 and 0.15 seconds.
        system->startDelay = 0.05f * static_cast<float>(i);
        system->burstCount = 18;
        system->emissionRate = 12.0f;
        system->startLifetime = {4.0f, 6.0f};
        system->startSpeed = {0.6f, 1.8f};
        system->startSize = {0.1f, 0.17f};
        system->startColor = confettiColors[i];
        system->shapeAngle = 45.0f;
        system->shapeRadius = 4.0f;
        system->gravityModifier = 0.04f;
        system->maxParticles = 100;
        system->Play(false);
    }
}

} // namespace game
