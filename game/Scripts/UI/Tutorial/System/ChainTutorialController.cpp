/*
 * Subscribes to the previous step's completion and starts this step from it. With no previous step
 * linked, nothing here ever starts it.
 */
#include "Scripts/UI/Tutorial/System/ChainTutorialController.h"

namespace game
{

void ChainTutorialController::Init()
{
    if (TutorialController* before = previousTutorial.Get())
    {
        previous = before->onComplete.Add<&ChainTutorialController::HandlePreviousComplete>(this);
    }
}

void ChainTutorialController::OnDestroy()
{
    previous.Reset();
    TutorialController::OnDestroy();
}

void ChainTutorialController::HandlePreviousComplete()
{
    const TutorialController* before = previousTutorial.Get();
    if (before && before->CompletedAtCreation())
    {
        previous.Reset();
        return;
    }
    // The subscription stays until the tap; a repeated completion meanwhile is harmless to the
    // base start, which returns while active.
    OnTutorialStart();
}

void ChainTutorialController::HandleButtonPress()
{
    previous.Reset();
}

} // namespace game
