#pragma once
// NoTeamHandler: takes the player to team selection when a battle was asked for without a team
// (LevelManager::onPlayWithoutTeam): half a second later, so the floating message is seen first, it
// presses the team screen's menu button. Nothing happens when a team exists by then.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine
{
class Routine;
}

namespace game
{

class SelectionButton;

class NoTeamHandler : public engine::Behaviour
{
public:
    // Real milliseconds between the refused battle and the team screen opening.
    static constexpr int OpenDelayMilliseconds = 500;

    // Authored: the menu button that opens team selection.
    engine::ObjectRef<SelectionButton> teamScreenButton;

    void HandlePlayWithoutTeam();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine OpenTeamScreen();

    engine::Subscription playWithoutTeam;
};

} // namespace game
