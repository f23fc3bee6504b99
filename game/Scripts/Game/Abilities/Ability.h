#pragma once
// Ability: the recharging ability of one squad unit, as its HUD button drives it. It runs without
// the interface: the simulator and tests press it directly, and the unit's button wraps it, showing
// Fill() as the gauge, calling OnButtonClick on a tap and handing it the transforms it animates.
//
// Cycle: recharging (canUse false, gauge full for 0.3 s, then from one half down to empty over the
// cooldown) -> ready (canUse true, gauge empty, button out and pulsing) -> pressed: the ability fires
// through AbilitySolver and, when it was used, recharges again; a refused press leaves it ready.
// The first cooldown starts when the component first becomes active, so every ability starts its
// battle recharging. When the unit dies the ability goes off for good (gauge full, canUse false);
// effects already under way carry on.
//
// The cooldown is entry 1 of the ability's upgrade record, read once per cooldown: an upgrade during
// the countdown shortens the next one.
//
// On the HUD the gauge image mirrors Fill() at every change, the icon shows the ability's picture,
// and a click of the engine::Button on abilityButton presses the ability; that button stops taking
// clicks once the unit is dead.

#include "Scripts/Game/Abilities/AbilitySettings.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game
{

class Unit;

class Ability : public engine::Behaviour
{
public:
    // Seconds the gauge stays full before the countdown, and of every button move.
    static constexpr float CooldownDelay = 0.3f;
    static constexpr float ButtonMoveTime = 0.3f;

    // --- Authored by the interface (all optional) -----------------------------------------------------
    // The button that moves and wobbles, and the two places it sits while recharging and when ready
    // (their local positions are used).
    engine::ObjectRef<engine::GameObject> abilityButton;
    engine::ObjectRef<engine::GameObject> cooldownPos;
    engine::ObjectRef<engine::GameObject> readyPos;
    // The ability's picture and the recharge gauge (fill 0 to 1, radial or vertical as authored).
    engine::ObjectRef<engine::Image> abilityIcon;
    engine::ObjectRef<engine::Image> abilityCooldownImage;

    // Raised when the ability becomes ready, and each time it fires (after its effect has acted).
    engine::Event<> onReady;
    engine::Event<> onUsed;

    // A new ability object for `unit` under `parent` (or in the active scene), bound before it wakes,
    // so its first cooldown starts at once.
    static Ability* Create(Unit* unit, engine::Transform* parent = nullptr);

    // Binds the ability of `unit`'s roster entry to the unit and listens to its death. Logged when the
    // unit has no entry or the entry names no ability that loads; the ability then never fires.
    void SetData(Unit* unit);
    // A press: fires the ability when it is ready; when the effect was used the cooldown starts.
    void OnButtonClick();
    // The unit's death: stops the countdown and switches the ability off for good.
    void Deactivate();

    bool CanUse() const { return canUse; }
    // The gauge, 0 (ready) to 1 (full).
    float Fill() const { return fill; }
    bool IsDeactivated() const { return deactivated; }
    AbilitySettings* Settings() const { return abilitySettings; }
    Unit* GetUnit() const { return unit.Get(); }
    // Times the ability fired in this battle.
    int UseCount() const { return useCount; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Binds OnButtonClick to the click of abilityButton's engine::Button (again, when wired late).
    void BindClick();
    void SetFill(float value);
    engine::Routine CountDown();
    void StartCountDown();
    // Moves the button to where `place` sits (its rectangle's anchored position on the interface).
    engine::TweenHandle MoveButton(engine::GameObject& button, engine::GameObject& place);
    void DeactivateButton();
    void ActivateButton();
    void StopButtonAnimations();
    void StartReadyLoops();

    AbilitySettings* abilitySettings = nullptr;
    engine::ObjectRef<Unit> unit;
    // The onDie of the unit this ability listens to.
    engine::Subscription unitDeath;
    engine::Subscription buttonClick;
    bool canUse = true;
    float fill = 0.0f;
    bool firstActivation = true;
    bool deactivated = false;
    int useCount = 0;
    engine::RoutineHandle countDown;
    engine::TweenHandle moveButtonTween;
    engine::TweenHandle scaleLoop;
    engine::TweenHandle rotationLoop;
};

} // namespace game
