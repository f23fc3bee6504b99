#pragma once
// OpenUpgradePanelTutorial: the first battle's step into the upgrade drawer. It waits for the first
// unit button on the drawer's strip, then gives the player that unit's next health level (its cost
// in whole coins, as a gift that the battle's reward does not count) and points at the button; the tap
// selects the unit, which opens the drawer on its upgrade rows. A health record that cannot be bought
// (maxed, locked) gets no gift, and the step completes at once.

#include "Scripts/UI/Tutorial/System/TutorialController.h"
#include "engine/core/Routine.h"

namespace game
{

class UIUnitButton;

class OpenUpgradePanelTutorial : public TutorialController
{
public:
    // Authored: the parent of the drawer's unit buttons.
    engine::ObjectRef<engine::GameObject> statsUpgradeButtonsHolder;

    // The first unit button of the holder with a living unit; none before the squad is placed.
    static UIUnitButton* FirstUnitButton(const engine::GameObject* holder);

    void Init() override;
    void HandleButtonPress() override;

    // The gift given in this battle (0 before the first button showed, or when none was due).
    float Gift() const { return gift; }

private:
    engine::Routine SetStatsPosition();

    float gift = 0.0f;
    engine::RoutineHandle waitForButton;
};

} // namespace game
