/*
 * Turns an authored level into a world-space target once a location is entered. A missing link, a
 * locked level or a map without the spot leaves the step unstarted and unsaved, so a later scene
 * can try again.
 */
#include "Scripts/UI/Tutorial/MapLevelSpotTutorial.h"

#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/World_Map/LevelSpot.h"
#include "Scripts/Game/World_Map/Map.h"
#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"
#include "engine/core/GameObject.h"

namespace game
{

void MapLevelSpotTutorial::Init()
{
    if (targetLevel && targetLevel->IsCompleted())
    {
        OnTutorialComplete();
        return;
    }
    if (LocationsScreenManager* locations = locationsScreenManager.Get())
    {
        locationEnter = locations->onLocationEnter.Add<&MapLevelSpotTutorial::HandleLocationEnter>(this);
    }
}

void MapLevelSpotTutorial::OnDestroy()
{
    locationEnter.Reset();
    TutorialController::OnDestroy();
}

void MapLevelSpotTutorial::HandleLocationEnter()
{
    // Dropped before the checks, so an entry with the level still locked also uses up the scene's
    // one chance.
    locationEnter.Reset();
    LocationsScreenManager* locations = locationsScreenManager.Get();
    if (!targetLevel || !targetLevel->IsUnlocked() || !locations)
    {
        return;
    }
    Map* map = locations->ShownMap();
    LevelSpot* spot = map ? map->SpotOf(targetLevel) : nullptr;
    if (!spot)
    {
        return;
    }
    // Both are set before the start, which reads TargetIsUI to fetch the camera and places the
    // hand at once.
    buttonTarget = &spot->GetGameObject();
    TargetIsUI = false;
    OnTutorialStart();
}

void MapLevelSpotTutorial::HandleButtonPress()
{
    OnTutorialComplete();
}

} // namespace game
