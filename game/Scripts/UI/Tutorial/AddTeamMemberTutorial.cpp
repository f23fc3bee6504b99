/*
 * Chooses the team slot that a tutorial step points at and adds the unit there on the press.
 * OnTutorialStart stores the slot and sets buttonTarget before it calls the base start;
 * HandleButtonPress later uses that stored slot and completes the step.
 */
#include "Scripts/UI/Tutorial/AddTeamMemberTutorial.h"

#include "Scripts/UI/Main_Menu/Team_Selection/UITeamUnitIcon.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace game
{

void AddTeamMemberTutorial::OnTutorialStart()
{
    slot = uiTeamUnitIcon;
    if (engine::GameObject* holder = teamSlots.Get())
    {
        std::vector<UITeamUnitIcon*> slots;
        holder->GetComponentsInChildren<UITeamUnitIcon>(slots, true);
        for (UITeamUnitIcon* candidate : slots)
        {
            // A negative index marks an empty slot; the first one found replaces the authored
            // default.
            if (candidate->SelectedUnitIndex() < 0)
            {
                slot = candidate;
                break;
            }
        }
    }
    if (UITeamUnitIcon* chosen = slot.Get())
    {
        engine::GameObject* add = chosen->addButton.Get();
        // A slot without an add button is pointed at as a whole.
        buttonTarget = add ? add : &chosen->GetGameObject();
    }
    TutorialController::OnTutorialStart();
}

void AddTeamMemberTutorial::HandleButtonPress()
{
    ChainTutorialController::HandleButtonPress();
    if (UITeamUnitIcon* chosen = slot.Get())
    {
        chosen->AddUnit();
    }
    OnTutorialComplete();
}

} // namespace game
