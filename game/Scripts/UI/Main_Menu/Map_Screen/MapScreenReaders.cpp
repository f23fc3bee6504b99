/*
 * Connects the map screen's components to their authored data. Register stores one reader per
 * component name; a reader gets the new component, the record to read from and the ScreenBuild
 * that resolves references to other objects of the screen. Plain values are copied straight into
 * the component's fields, while links go through the build. The quoted names are the contract with
 * the authored screens, so renaming one here means renaming it there too.
 */
#include "Scripts/UI/Main_Menu/Map_Screen/MapScreenReaders.h"

#include "Scripts/Game/World_Map/WorldMapSettings.h"
#include "Scripts/UI/Main_Menu/Map_Screen/LocationPreview.h"
#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"
#include "Scripts/UI/Main_Menu/Map_Screen/MapReward.h"
#include "Scripts/UI/Main_Menu/Map_Screen/UILevelPicker.h"
#include "Scripts/UI/ScreenReaders.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenFields.h"
#include "engine/ui/ScreenTemplates.h"
#include "engine/ui/Text.h"

#include <mutex>

namespace game
{

namespace
{

using engine::AssetReader;
using engine::GameObject;
using engine::ReadField;
using engine::ScreenBuild;

} // namespace

void MapScreenReaders::Register()
{
    // Later calls do nothing, and a call from another thread meanwhile waits until the first has
    // finished, so no one goes on with half the readers registered.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       engine::Assets::RegisterType<WorldMapSettings>();
                       engine::Assets::RegisterType<LevelSpotSettings>();
                       // Leaves mapsRoot alone: it is no authored field, and
                       // MenuScene::BuildWorldMaps sets it once the menu's camera is known.
                       AddReader<LocationsScreenManager>(
                           "LocationsScreenManager",
                           [](LocationsScreenManager& c, const AssetReader& f, ScreenBuild& b)
                           {
                               b.ReferenceComponent(f, "carousel", c.carousel);
                               ReadField(f, "locationPreviewPrefab", c.locationPreviewPrefab);
                               b.ReferenceObject(f, "content", c.content);
                               b.ReferenceComponent(f, "locationName", c.locationName);
                               b.ReferenceObject(f, "enterButton", c.enterButton);
                               b.ReferenceObject(f, "backButton", c.backButton);
                               b.ReferenceObject(f, "playButton", c.playButton);
                               b.ReferenceObject(f, "locationSelectionScreen", c.locationSelectionScreen);
                               b.ReferenceObject(f, "locationScreen", c.locationScreen);
                               b.ReferenceComponent(f, "mapReward", c.mapReward);
                           });
                       AddReader<LocationPreview>("LocationPreview",
                                                  [](LocationPreview& c, const AssetReader& f, ScreenBuild& b)
                                                  {
                                                      b.ReferenceComponent(f, "locationIcon", c.locationIcon);
                                                      b.ReferenceObject(f, "isLock", c.isLock);
                                                  });
                       // The two template paths may stay empty: SpawnCoins then makes no coins and
                       // pays their shares directly.
                       AddReader<MapReward>("MapReward",
                                            [](MapReward& c, const AssetReader& f, ScreenBuild& b)
                                            {
                                                // No range check here: GetReward copes with a count
                                                // below 1 by paying the whole amount at once.
                                                f.Read("coinCount", c.coinCount, false);
                                                f.Read("radius", c.radius, false);
                                                ReadField(f, "offset", c.offset);
                                                b.ReferenceObject(f, "coinsDestination", c.coinsDestination);
                                                SFX::Read(f, "coinSpawnSfx", c.coinSpawnSfx, false);
                                                SFX::Read(f, "coinCountSfx", c.coinCountSfx, false);
                                                ReadField(f, "coinPrefab", c.coinPrefab);
                                                ReadField(f, "coinCountFXPrefab", c.coinCountFXPrefab);
                                                b.ReferenceObject(f, "coinsHolder", c.coinsHolder);
                                                b.ReferenceObject(f, "fxHolder", c.fxHolder);
                                            });
                       // Only the link to the locations screen is read. The picker's camera is
                       // found in its Awake, as it belongs to the scene and not to this screen.
                       AddReader<UILevelPicker>("UILevelPicker",
                                                [](UILevelPicker& c, const AssetReader& f, ScreenBuild& b)
                                                { b.ReferenceComponent(f, "locations", c.locations); });
                   });
}

} // namespace game
