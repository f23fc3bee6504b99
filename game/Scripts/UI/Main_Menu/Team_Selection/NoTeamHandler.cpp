/*
 * Answers the play-without-team event with a delayed press of a menu button, using a routine for
 * the wait.
 */
#include "Scripts/UI/Main_Menu/Team_Selection/NoTeamHandler.h"

#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/UI/Main_Menu/SelectionButton.h"
#include "Scripts/UI/Main_Menu/Team_Selection/TeamChecker.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

namespace game
{

void NoTeamHandler::Awake()
{
    playWithoutTeam = LevelManager::onPlayWithoutTeam().Add<&NoTeamHandler::HandlePlayWithoutTeam>(this);
}

void NoTeamHandler::OnDestroy()
{
    playWithoutTeam.Reset();
}

void NoTeamHandler::HandlePlayWithoutTeam()
{
    // The subscription lasts from Awake to OnDestroy, so a disabled component still receives the
    // event and has to turn it away here.
    if (TeamChecker::IsTeamReady() || !IsActiveAndEnabled())
    {
        return;
    }
    StartRoutine(OpenTeamScreen());
}

engine::Routine NoTeamHandler::OpenTeamScreen()
{
    co_await engine::Delay(OpenDelayMilliseconds);
    // Read after the wait, so a button gone by then is skipped.
    if (SelectionButton* button = teamScreenButton.Get())
    {
        button->HandleButtonPress();
    }
}

} // namespace game
