#pragma once
// AddTeamMemberTutorial: after the team page opened, points at the add button of the first empty
// team slot (uiTeamUnitIcon when the slots' holder is not authored or no slot is empty); the tap adds
// the viewed character there.

#include "Scripts/UI/Tutorial/System/ChainTutorialController.h"

namespace game
{

class UITeamUnitIcon;

class AddTeamMemberTutorial : public ChainTutorialController
{
public:
    // Authored.
    engine::ObjectRef<UITeamUnitIcon> uiTeamUnitIcon;
    // The parent of the team slots, searched for the first empty one.
    engine::ObjectRef<engine::GameObject> teamSlots;

    void OnTutorialStart() override;
    void HandleButtonPress() override;

    UITeamUnitIcon* Slot() const { return slot.Get(); }

private:
    engine::ObjectRef<UITeamUnitIcon> slot;
};

} // namespace game
