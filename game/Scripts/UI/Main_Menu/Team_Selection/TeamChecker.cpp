/*
 * Keeps one button's visibility in step with the roster: it is set when the component wakes, again
 * on each enable, and then on every TeamChangeEvent until the component is disabled. Each refresh
 * reads the roster afresh, so no team state is stored here that could go stale.
 */
#include "Scripts/UI/Main_Menu/Team_Selection/TeamChecker.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/TeamChangeEvent.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace game
{

bool TeamChecker::IsTeamReady()
{
    const auto& roster = UnitManager::UnitDataArray();
    // An empty roster gives false, so the button is hidden then too.
    return std::any_of(roster.begin(), roster.end(),
                       [](const UnitSettings* entry) { return entry->IsSelected(); });
}

void TeamChecker::HandleTeamChanged()
{
    if (engine::GameObject* button = playButton.Get())
    {
        button->SetActive(IsTeamReady());
    }
}

void TeamChecker::Awake()
{
    HandleTeamChanged();
}

void TeamChecker::OnEnable()
{
    // The team may have changed while this was away.
    HandleTeamChanged();
    teamChange =
        PubSubManager::RegisterListener<TeamChangeEvent>(Action::Bind<&TeamChecker::HandleTeamChanged>(this));
}

void TeamChecker::OnDisable()
{
    teamChange.Reset();
}

} // namespace game
