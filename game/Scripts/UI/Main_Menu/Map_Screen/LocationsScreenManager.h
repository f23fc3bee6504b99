#pragma once
// LocationsScreenManager: the main page's way into the levels: a carousel with one card per location
// and, once a location is entered, that location's 3D world map in front of the menu camera with the
// location screen (its Back button) over it.
//
// At start it makes a card per location and starts on the last unlocked location not yet completed
// (the first when there is none); a frame later it reads the page (label "N. name", Enter shown only
// for an unlocked location), and a frame after that plays what the last battle changed on the maps
// (CheckForNewCompleteLevels): it enters the location of every completed level whose change is still
// unshown and has the map reward pay for it.
//
// Maps are made from the locations' worldMap templates on first entry, under mapsRoot, and kept
// until the menu ends. One map shows at a time, and only while the location screen shows and this
// page is in view on the menu's strip (IsMapShown also asks that the strip has settled).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"

#include <string>
#include <utility>
#include <vector>

namespace engine
{
class Carousel;
class GameObject;
class Text;
} // namespace engine

namespace game
{

class LevelSettings;
class LocationSettings;
class LocationPreview;
class Map;
class MapReward;

class LocationsScreenManager : public engine::Behaviour
{
public:
    engine::Event<> onLocationEnter;

    // Authored.
    engine::ObjectRef<engine::Carousel> carousel;
    std::string locationPreviewPrefab;
    engine::ObjectRef<engine::GameObject> content;
    engine::ObjectRef<engine::Text> locationName;
    engine::ObjectRef<engine::GameObject> enterButton;
    engine::ObjectRef<engine::GameObject> backButton;
    engine::ObjectRef<engine::GameObject> playButton;
    engine::ObjectRef<engine::GameObject> locationSelectionScreen;
    engine::ObjectRef<engine::GameObject> locationScreen;
    engine::ObjectRef<MapReward> mapReward;
    // Set by the menu scene: where maps stand, in front of its main camera.
    engine::ObjectRef<engine::GameObject> mapsRoot;

    void Init();
    void SelectLocation();
    // Enters `location` (none: the selected page's); a locked one is refused.
    void EnterLocation(LocationSettings* location);
    void EnterSelectedLocation() { EnterLocation(nullptr); }
    void BackToLocationsScreenButtonClick();
    void OnPlayButtonClick();
    void CheckForNewCompleteLevels();

    int selectedLocation() const { return selected; }
    // The carousel's first page: the last unlocked location not completed, else 0.
    static int StartingPage();
    // What play starts with the carousel on `page`: that location's next level, or, for a locked
    // page, the starting page's; never a locked level.
    static LevelSettings* LevelToPlay(int page);

    // The map on screen (none while the location screen is hidden or the page is out of view).
    Map* ShownMap() const;
    // A map is on screen and the page stands still: spots may be picked.
    bool IsMapShown() const;
    Map* MapOf(const LocationSettings* location) const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine WaitFrame();
    void HandlePageChanged(int page);
    // How far the page stands from its place on screen, in pixels; 0 when settled.
    float PageDisplacement() const;
    void UpdateMapVisibility();

    int selected = 0;
    std::vector<engine::ObjectRef<LocationPreview>> previews;
    std::vector<engine::Subscription> previewClicks;
    std::vector<std::pair<const LocationSettings*, engine::ObjectRef<Map>>> locationMaps;
    engine::ObjectRef<Map> enteredMap;
    engine::Subscription pageChange;
    engine::Subscription enterClick;
    engine::Subscription backClick;
    engine::Subscription playClick;
};

} // namespace game
