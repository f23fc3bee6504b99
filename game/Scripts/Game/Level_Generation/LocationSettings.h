#pragma once
// LocationSettings: a group of levels on the world map ("Location Settings/1_Park" ...). It opens once
// the location before it is completed, and it is completed whenever its last level completes.
//
//   {"type": "LocationSettings", "locationName": "Park",
//    "locationIcon": "Location Icons/Park", "lockedLocationSprite": "Location Icons/Park Locked",
//    "levelSettings": ["Level Settings/Location 1/Level 1", "..."],
//    "worldMap": "World Maps/Park", "previousLocation": ""}
//
// Pictures and the map are resource paths for the map screen; previousLocation is empty for the
// first location. Completion is saved under locationName + "isCompleted" (bool).

#include "Corvel/Utilities/RecordReference.h"
#include "engine/assets/Assets.h"
#include "engine/core/Subscription.h"

#include <string>
#include <string_view>
#include <vector>

namespace game
{

class LevelSettings;

class LocationSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "LocationSettings";

    static constexpr std::string_view CompletedKeySuffix = "isCompleted";

    // Authored, in declaration order.
    std::string locationName;
    std::string locationIcon;
    std::string lockedLocationSprite;
    // In map order; at least one.
    std::vector<RecordReference<::game::LevelSettings>> levelSettings;
    std::string worldMap;
    // Empty for the first location.
    RecordReference<LocationSettings> previousLocation;

    const std::string& LocationName() const { return locationName; }
    const std::string& LocationIcon() const { return locationIcon; }
    const std::string& LockedLocationSprite() const { return lockedLocationSprite; }
    const std::string& WorldMap() const { return worldMap; }
    // The levels that resolve, in map order.
    std::vector<::game::LevelSettings*> LevelSettings() const;
    // None for the first location.
    LocationSettings* PreviousLocation() const;
    bool IsCompleted() const { return isCompleted; }
    // No previous location, or the previous location is completed.
    bool IsUnlocked() const;

    // The level the play button starts: the first unlocked level not yet completed. When every
    // unlocked level is completed, the last unlocked level (for a fully completed location, its last
    // level, to replay). None when no level is unlocked: a locked level is never offered, and the
    // caller picks another location.
    ::game::LevelSettings* LastUnlockedLevel() const;

    // At launch: loads the completion flag and listens for the completion of the last level.
    void LoadSettings();
    // Marks the location completed and saves it.
    void CompleteLevel();

    std::string CompletedKey() const { return locationName + std::string(CompletedKeySuffix); }

    void Read(engine::AssetReader& reader) override;
    void Validate(engine::AssetReader& reader) override;

private:
    bool isCompleted = false;
    // The level whose completion completes this location (linked once).
    ::game::LevelSettings* linkedLastLevel = nullptr;
    engine::Subscription lastLevelCompletion;
};

} // namespace game
