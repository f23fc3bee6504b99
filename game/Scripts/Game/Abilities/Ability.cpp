/*
 * Runs one unit's ability as a cycle of countdown, ready state and press, and moves its button to
 * match. SetData binds the unit, its settings and its death event. OnEnable starts the first
 * countdown, and each accepted press starts another through StartCountDown. The canUse flag is
 * what the countdown and the press share, while deactivated ends the cycle for good. The button
 * parts are optional: without them the cycle still runs and just draws less.
 */
#include "Scripts/Game/Abilities/Ability.h"

#include "Scripts/Game/Abilities/AbilitySolver.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

namespace game
{

Ability* Ability::Create(Unit* forUnit, engine::Transform* parent)
{
    // The scope holds back waking until this function returns, so SetData runs before Awake and
    // OnEnable and the first countdown already has its unit and settings.
    engine::ConstructionScope scope;
    engine::GameObject* object =
        engine::GameObject::Create(forUnit ? "Ability " + forUnit->GetGameObject().name : "Ability", parent);
    auto* ability = object->AddComponent<Ability>();
    ability->SetData(forUnit);
    return ability;
}

void Ability::SetData(Unit* value)
{
    // Dropping the old subscription first keeps the death of a previously bound unit from
    // switching this ability off.
    unitDeath.Reset();
    unit = value;
    abilitySettings = nullptr;
    if (!value)
    {
        return;
    }
    if (UnitSettings* entry = UnitManager::GetUnitData(value))
    {
        abilitySettings = engine::Assets::Load<AbilitySettings>(entry->Ability());
        if (!abilitySettings)
        {
            engine::Log::Error("abilities",
                               "\"{}\": ability \"{}\" does not load; the unit's ability never fires",
                               entry->path, entry->Ability());
        }
    }
    if (engine::Image* icon = abilityIcon.Get(); icon && abilitySettings)
    {
        icon->sprite = abilitySettings->AbilityIcon();
    }
    BindClick();
    unitDeath = value->onDie().Add<&Ability::Deactivate>(this);
}

void Ability::BindClick()
{
    // SetData and Awake both come through here. Resetting first means one click never counts as
    // two presses, and a missing button leaves nothing bound.
    buttonClick.Reset();
    engine::GameObject* button = abilityButton.Get();
    if (engine::Button* click = button ? button->GetComponent<engine::Button>() : nullptr)
    {
        buttonClick = click->onClick.Add<&Ability::OnButtonClick>(this);
    }
}

void Ability::SetFill(float value)
{
    fill = value;
    if (engine::Image* gauge = abilityCooldownImage.Get())
    {
        gauge->SetFillAmount(value);
    }
}

void Ability::OnButtonClick()
{
    if (!canUse || deactivated || !abilitySettings)
    {
        return;
    }
    Unit* owner = unit.Get();
    if (!owner || !AbilitySolver::UseAbility(*abilitySettings, *owner))
    {
        return;
    }
    // Reached only when the solver reports that the ability was used. Listeners of onUsed
    // therefore see the count already raised.
    ++useCount;
    StartCountDown();
    onUsed.Invoke();
}

void Ability::Deactivate()
{
    // The countdown must stop first, or its last step would set canUse again and bring the button
    // out for a dead unit.
    StopRoutine(countDown);
    countDown = {};
    deactivated = true;
    canUse = false;
    SetFill(1.0f);
    DeactivateButton();
    unitDeath.Reset();
    if (engine::GameObject* button = abilityButton.Get())
    {
        if (engine::Button* click = button->GetComponent<engine::Button>())
        {
            click->interactable = false;
        }
    }
}

void Ability::Awake()
{
    SetFill(0.0f);
    BindClick();
}

void Ability::OnEnable()
{
    // Only the first activation starts a countdown; disabling and enabling the object later does
    // not begin a new one.
    if (firstActivation)
    {
        firstActivation = false;
        StartCountDown();
    }
}

void Ability::OnDestroy()
{
    // The button's move ends in a callback that holds this object, so it must be killed before the
    // object goes away.
    StopButtonAnimations();
    unitDeath.Reset();
    buttonClick.Reset();
}

void Ability::StartCountDown()
{
    StopRoutine(countDown);
    countDown = StartRoutine(CountDown());
}

engine::Routine Ability::CountDown()
{
    // Cleared before the first wait, so a press during the opening delay is refused too.
    canUse = false;
    SetFill(1.0f);
    DeactivateButton();
    SetFill(1.0f);
    co_await engine::WaitForSeconds{CooldownDelay};

    // Read after the delay, so an upgrade made during those 0.3 seconds still counts for this
    // cooldown.
    const float cooldown = abilitySettings ? abilitySettings->Cooldown() : 0.0f;
    float remaining = cooldown;
    while (true)
    {
        remaining -= engine::Time::DeltaTime();
        // With a cooldown of 10 and 4 seconds remaining the gauge shows 4 / 10 * 0.5 = 0.2. A
        // cooldown of zero skips the division and becomes ready in this same pass.
        SetFill(cooldown > 0.0f ? remaining / cooldown * 0.5f : 0.0f);
        if (remaining <= 0.0f)
        {
            canUse = true;
            // The last step can take remaining below zero, so the gauge is set to exactly empty.
            SetFill(0.0f);
            ActivateButton();
            onReady.Invoke();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void Ability::StopButtonAnimations()
{
    moveButtonTween.Kill();
    scaleLoop.Kill();
    rotationLoop.Kill();
}

engine::TweenHandle Ability::MoveButton(engine::GameObject& button, engine::GameObject& place)
{
    // On the interface a button sits where its rectangle says; its transform's position is not drawn.
    engine::RectTransform* buttonRect = button.GetComponent<engine::RectTransform>();
    const engine::RectTransform* placeRect = place.GetComponent<engine::RectTransform>();
    if (buttonRect && placeRect)
    {
        return engine::UiTween::AnchoredPosition(*buttonRect, placeRect->anchoredPosition, ButtonMoveTime);
    }
    return engine::Tween::MoveLocal(button.transform, place.transform.localPosition, ButtonMoveTime);
}

void Ability::DeactivateButton()
{
    StopButtonAnimations();
    engine::GameObject* button = abilityButton.Get();
    if (!button)
    {
        return;
    }
    // The loops may have been killed in mid-swing, so tilt and size are put back before the button
    // moves.
    button->transform.localRotation = engine::Quaternion::Identity();
    button->transform.localScale = engine::Vector3::One();
    if (engine::GameObject* place = cooldownPos.Get())
    {
        moveButtonTween = MoveButton(*button, *place);
    }
}

void Ability::ActivateButton()
{
    StopButtonAnimations();
    engine::GameObject* button = abilityButton.Get();
    if (!button)
    {
        return;
    }
    // Without a ready place the button moves to its own position. The tween still runs, because
    // its completion is what starts the ready loops.
    engine::GameObject* place = readyPos.Get();
    moveButtonTween = MoveButton(*button, place ? *place : *button)
                          .SetEase(engine::Ease::OutSine)
                          .OnComplete([this] { StartReadyLoops(); });
}

void Ability::StartReadyLoops()
{
    engine::GameObject* button = abilityButton.Get();
    if (!button)
    {
        return;
    }
    engine::Transform& transform = button->transform;
    // Half a second out and half a second back, repeated until StopButtonAnimations kills it.
    scaleLoop = engine::Tween::Scale(transform, engine::Vector3{1.15f, 1.1f, 0.0f}, 0.5f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(-1, engine::LoopType::Yoyo);
    engine::Sequence wobble = engine::Tween::CreateSequence(button);
    // Five turns of 0.1 seconds end upright, and the pause of 1.5 seconds makes each cycle 2
    // seconds long.
    for (float angle : {-25.0f, 14.0f, -6.0f, 2.0f, 0.0f})
    {
        wobble.Append(engine::Tween::RotateLocal(transform, engine::Vector3{0.0f, 0.0f, angle}, 0.1f));
    }
    wobble.AppendInterval(1.5f);
    wobble.SetLoops(-1);
    // Kept so that StopButtonAnimations can end the endless sequence.
    rotationLoop = wobble;
}

} // namespace game
