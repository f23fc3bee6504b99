/*
 * Runs the location selection and the map behind it. Init makes the cards; a card click or a newly
 * completed level leads to EnterLocation, which syncs the carousel, finds or makes the location's
 * map and switches the screens. Maps once made stay in locationMaps for reuse, while enteredMap
 * names the one in use. LateUpdate then shows or hides that map by how far the page has moved. The
 * selected page decides which level the play button tries first.
 */
#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"

#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/LocationManager.h"
#include "Scripts/Game/Level_Generation/LocationSettings.h"
#include "Scripts/Game/World_Map/LevelSpot.h"
#include "Scripts/Game/World_Map/Map.h"
#include "Scripts/UI/Main_Menu/Map_Screen/LocationPreview.h"
#include "Scripts/UI/Main_Menu/Map_Screen/MapReward.h"
#include "engine/assets/Templates.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace game
{

namespace
{
// Skips the call when the object's own flag already matches, so repeated refreshes toggle nothing.
void SetActive(const engine::ObjectRef<engine::GameObject>& object, bool active)
{
    if (engine::GameObject* target = object.Get(); target && target->ActiveSelf() != active)
    {
        target->SetActive(active);
    }
}

engine::Button* ButtonOf(const engine::ObjectRef<engine::GameObject>& object)
{
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

// Null stands for a page outside the list, so callers test the pointer rather than the range.
LocationSettings* LocationAt(int page)
{
    const auto& locations = LocationManager::LocationSettings();
    return page >= 0 && page < static_cast<int>(locations.size()) ? locations[static_cast<std::size_t>(page)]
                                                                  : nullptr;
}
} // namespace

// Searches from the back for the furthest location that is open but not finished. With pages 0 to
// 3, where 0 is completed, 1 and 2 are open and 3 is locked, it gives 2. If none qualifies, as
// when all are completed or the list is empty, it gives 0.
int LocationsScreenManager::StartingPage()
{
    const auto& locations = LocationManager::LocationSettings();
    for (int i = static_cast<int>(locations.size()) - 1; i >= 0; --i)
    {
        const LocationSettings* location = locations[static_cast<std::size_t>(i)];
        if (location->IsUnlocked() && !location->IsCompleted())
        {
            return i;
        }
    }
    return 0;
}

// Returns null only when no unlocked location yields a LastUnlockedLevel.
LevelSettings* LocationsScreenManager::LevelToPlay(int page)
{
    const LocationSettings* location = LocationAt(page);
    if (location && location->IsUnlocked())
    {
        if (LevelSettings* level = location->LastUnlockedLevel())
        {
            return level;
        }
    }
    // A locked page (or one with nothing unlocked): the starting page, then any unlocked location
    // from the last one back, so play always has a level while any level is open.
    if (const LocationSettings* start = LocationAt(StartingPage()); start && start->IsUnlocked())
    {
        if (LevelSettings* level = start->LastUnlockedLevel())
        {
            return level;
        }
    }
    const auto& locations = LocationManager::LocationSettings();
    for (auto it = locations.rbegin(); it != locations.rend(); ++it)
    {
        if ((*it)->IsUnlocked())
        {
            if (LevelSettings* level = (*it)->LastUnlockedLevel())
            {
                return level;
            }
        }
    }
    return nullptr;
}

void LocationsScreenManager::Awake()
{
    if (engine::Button* enter = ButtonOf(enterButton))
    {
        enterClick = enter->onClick.Add<&LocationsScreenManager::EnterSelectedLocation>(this);
    }
    if (engine::Button* back = ButtonOf(backButton))
    {
        backClick = back->onClick.Add<&LocationsScreenManager::BackToLocationsScreenButtonClick>(this);
    }
    if (engine::Button* play = ButtonOf(playButton))
    {
        playClick = play->onClick.Add<&LocationsScreenManager::OnPlayButtonClick>(this);
    }
    if (engine::Carousel* pages = carousel.Get())
    {
        pageChange = pages->onPageChanged.Add<&LocationsScreenManager::HandlePageChanged>(this);
    }
    // Whatever state the two screens were authored in, the selection comes first.
    SetActive(locationScreen, false);
    SetActive(locationSelectionScreen, true);
    Init();
}

void LocationsScreenManager::Init()
{
    const auto& locations = LocationManager::LocationSettings();
    engine::Transform* holder = content ? &content->transform : nullptr;
    for (LocationSettings* location : locations)
    {
        engine::GameObject* card = locationPreviewPrefab.empty()
                                       ? nullptr
                                       : engine::Templates::Instantiate(locationPreviewPrefab, holder);
        LocationPreview* preview = card ? card->GetComponent<LocationPreview>() : nullptr;
        if (!preview)
        {
            engine::Log::Error("map", "the card template \"{}\" made no LocationPreview",
                               locationPreviewPrefab);
            // A failed card is logged and left out; the remaining locations still get theirs.
            continue;
        }
        card->name = "Location Card " + std::to_string(previews.size() + 1);
        preview->SetData(location);
        // The subscriptions are kept so that OnDestroy can drop them together.
        previewClicks.push_back(preview->onClick.Add<&LocationsScreenManager::EnterLocation>(this));
        previews.emplace_back(preview);
    }
    if (engine::Carousel* pages = carousel.Get())
    {
        pages->startingPage = StartingPage();
    }
    // Holds until SelectLocation reads the carousel, and stays the choice when there is no
    // carousel.
    selected = StartingPage();
}

void LocationsScreenManager::Start()
{
    StartRoutine(WaitFrame());
}

// The carousel's page is first read a frame after Start. Completed levels wait one frame more, so
// any EnterLocation they cause comes after that first selection.
engine::Routine LocationsScreenManager::WaitFrame()
{
    co_await engine::NextFrame{};
    SelectLocation();
    co_await engine::NextFrame{};
    CheckForNewCompleteLevels();
}

void LocationsScreenManager::HandlePageChanged(int /*page*/)
{
    SelectLocation();
}

// The carousel's page wins over the stored one. Page 0 is labelled "1. " plus the name. A page
// without a location hides the enter button and leaves the old label.
void LocationsScreenManager::SelectLocation()
{
    selected = carousel ? carousel->CurrentPage() : selected;
    const LocationSettings* location = LocationAt(selected);
    if (engine::Text* label = locationName.Get(); label && location)
    {
        label->text = std::to_string(selected + 1) + ". " + location->LocationName();
    }
    SetActive(enterButton, location && location->IsUnlocked());
}

// A null location means the selected page; a locked one is refused before anything changes.
void LocationsScreenManager::EnterLocation(LocationSettings* location)
{
    if (!location)
    {
        location = LocationAt(selected);
    }
    if (!location || !location->IsUnlocked())
    {
        return;
    }
    const auto& locations = LocationManager::LocationSettings();
    int page = 0;
    // If the location isn't in the list, page ends equal to the list's size and the two checks
    // below leave the carousel and the selection where they are.
    while (page < static_cast<int>(locations.size()) && locations[static_cast<std::size_t>(page)] != location)
    {
        ++page;
    }
    if (engine::Carousel* pages = carousel.Get(); pages && page < static_cast<int>(locations.size()))
    {
        pages->SetPage(page, false);
    }
    if (page < static_cast<int>(locations.size()))
    {
        selected = page;
    }
    SelectLocation();

    // A map is instantiated on the first entry and found through MapOf afterwards. A location with
    // an empty WorldMap is entered without one.
    Map* map = MapOf(location);
    if (!map && !location->WorldMap().empty())
    {
        engine::GameObject* made = nullptr;
        if (engine::GameObject* root = mapsRoot.Get())
        {
            made = engine::Templates::Instantiate(location->WorldMap(), root->transform.Position(),
                                                  root->transform.Rotation(), &root->transform);
        }
        else
        {
            made = engine::Templates::Instantiate(location->WorldMap());
        }
        map = made ? made->GetComponent<Map>() : nullptr;
        if (!map && made)
        {
            engine::Log::Error("map", "the map template \"{}\" made no Map", location->WorldMap());
        }
        if (map)
        {
            locationMaps.emplace_back(location, map);
        }
    }
    // Another location's map steps aside: one map at a time.
    for (const auto& [mapLocation, other] : locationMaps)
    {
        if (Map* live = other.Get(); live && live != map)
        {
            live->GetGameObject().SetActive(false);
        }
    }
    // Must be set before UpdateMapVisibility below, which acts on enteredMap. The screens switch
    // before that call too, because it shows the map only while locationScreen is active.
    enteredMap = map;
    SetActive(locationSelectionScreen, false);
    SetActive(locationScreen, true);
    UpdateMapVisibility();
    if (map)
    {
        map->RefreshLevelSpots();
    }
    // Raised last, so listeners find the screens switched and the level spots refreshed.
    onLocationEnter.Invoke();
}

void LocationsScreenManager::BackToLocationsScreenButtonClick()
{
    // Hidden before enteredMap is cleared, because UpdateMapVisibility ignores a map that is no
    // longer entered. The map stays in locationMaps for the next visit.
    if (Map* map = enteredMap.Get())
    {
        map->GetGameObject().SetActive(false);
    }
    enteredMap = {};
    SetActive(locationSelectionScreen, true);
    SetActive(locationScreen, false);
}

void LocationsScreenManager::OnPlayButtonClick()
{
    LevelSettings* level = LevelToPlay(selected);
    if (!level)
    {
        engine::Log::Error("map", "no location has an unlocked level; nothing to play");
        return;
    }
    // The level is selected first, so the choice is already made when the Game scene is requested.
    LevelManager::SelectLevel(level);
    LevelManager::LoadScene(SceneType::Game);
}

// Looks for completed levels whose current state is ahead of the one the player was last shown.
// Each enters its location, so that MapOf can find a map, and hands its spot to mapReward. With
// several waiting, the loop doesn't pause between them, and the last location entered stays open.
void LocationsScreenManager::CheckForNewCompleteLevels()
{
    for (LocationSettings* location : LocationManager::LocationSettings())
    {
        for (LevelSettings* level : location->LevelSettings())
        {
            if (!level->IsCompleted() || level->GetPlayerShownLevelState() >= level->GetLevelState())
            {
                continue;
            }
            EnterLocation(location);
            Map* map = MapOf(location);
            LevelSpot* spot = map ? map->SpotOf(level) : nullptr;
            if (spot && mapReward)
            {
                mapReward->GetReward(*spot);
            }
        }
    }
}

// Gives null until EnterLocation has made the location's map, so callers must check.
Map* LocationsScreenManager::MapOf(const LocationSettings* location) const
{
    for (const auto& [mapLocation, map] : locationMaps)
    {
        if (mapLocation == location)
        {
            return map.Get();
        }
    }
    return nullptr;
}

// The sign is dropped, so a page at x = -300 and one at x = 300 are both 300 away. Without a
// RectTransform the page counts as in place.
float LocationsScreenManager::PageDisplacement() const
{
    const auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect)
    {
        return 0.0f;
    }
    return std::fabs(rect->ScreenRect().x);
}

Map* LocationsScreenManager::ShownMap() const
{
    Map* map = enteredMap.Get();
    return map && map->GetGameObject().ActiveInHierarchy() ? map : nullptr;
}

// Stricter than UpdateMapVisibility: the page must be less than one pixel from its place, so a map
// visible in mid-swipe doesn't count yet.
bool LocationsScreenManager::IsMapShown() const
{
    return ShownMap() && locationScreen && locationScreen->ActiveInHierarchy() && PageDisplacement() < 1.0f;
}

// On a screen 1080 wide the limit is 540: at 539 the map shows, at 540 it is hidden. Without an
// entered map nothing happens, so code that clears or replaces enteredMap must hide the old map
// itself.
void LocationsScreenManager::UpdateMapVisibility()
{
    Map* map = enteredMap.Get();
    if (!map)
    {
        return;
    }
    // Shown while the page covers at least half of the screen.
    const bool inView = PageDisplacement() < static_cast<float>(engine::Screen::Width()) * 0.5f &&
                        GetGameObject().ActiveInHierarchy() && locationScreen && locationScreen->ActiveSelf();
    if (map->GetGameObject().ActiveSelf() != inView)
    {
        map->GetGameObject().SetActive(inView);
    }
}

void LocationsScreenManager::LateUpdate()
{
    // The displacement is read again every frame, as no event handled here reports the page's
    // movement.
    UpdateMapVisibility();
}

void LocationsScreenManager::OnDestroy()
{
    previewClicks.clear();
    pageChange.Reset();
    enterClick.Reset();
    backClick.Reset();
    playClick.Reset();
}

} // namespace game
