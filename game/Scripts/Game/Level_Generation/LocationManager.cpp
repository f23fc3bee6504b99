/*
 * Keeps the list of location records in one shared WorldState slot: the launch step fills it and
 * then has each record load its own completion flag, and the accessor returns that same list by
 * reference.
 */
#include "Scripts/Game/Level_Generation/LocationManager.h"

#include "Scripts/Game/Level_Generation/LocationSettings.h"
#include "engine/core/World.h"

namespace game
{

namespace
{
struct LocationManagerState
{
    std::vector<LocationSettings*> locations;
};

LocationManagerState& State()
{
    return engine::WorldState<LocationManagerState>::Get();
}
} // namespace

void LocationManager::LoadLastOpenedLevel()
{
    LocationManagerState& state = State();
    state.locations = engine::Assets::LoadAll<::game::LocationSettings>("Location Settings");
    for (::game::LocationSettings* location : state.locations)
    {
        location->LoadSettings();
    }
}

const std::vector<LocationSettings*>& LocationManager::LocationSettings()
{
    return State().locations;
}

} // namespace game
