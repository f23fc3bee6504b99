#include "Scripts/UI/Tutorial/OpenMapTutorial.h"

#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game
{

void OpenMapTutorial::Init()
{
    for (const auto& animation : playButtonAnimations)
    {
        if (engine::GameObject* object = animation.Get())
        {
            engine::World::Destroy(object);
        }
    }
    playButtonAnimations.clear();
    OnTutorialStart();
}

void OpenMapTutorial::HandleButtonPress()
{
    // Entering may start the map-spot step; this one completes after it and leaves its indicator on.
    if (LocationsScreenManager* locations = locationsScreenManager.Get())
    {
        locations->EnterSelectedLocation();
    }
    OnTutorialComplete();
}

} // namespace game
