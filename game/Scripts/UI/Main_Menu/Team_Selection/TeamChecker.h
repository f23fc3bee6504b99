#pragma once
// TeamChecker: whether the player has a team, and the menu's play button that only shows with one. A
// battle starts only with at least one roster entry selected (LevelManager::LoadScene refuses
// otherwise), so the play button is hidden while none is.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine
{
class GameObject;
}

namespace game
{

class TeamChecker : public engine::Behaviour
{
public:
    // Authored: the menu's play button.
    engine::ObjectRef<engine::GameObject> playButton;

    // At least one entry of UnitManager's roster is selected.
    static bool IsTeamReady();

    // Shows the play button exactly when IsTeamReady.
    void HandleTeamChanged();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription teamChange;
};

} // namespace game
