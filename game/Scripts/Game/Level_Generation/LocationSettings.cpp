/*
 * Turns an authored list of levels into the progress of a location. LoadSettings restores the
 * saved flag and subscribes CompleteLevel to the last level, whose event later sets and saves the
 * flag. The next location reads that flag through its previousLocation reference to decide whether
 * it is open, while LastUnlockedLevel relies on the levels' own states.
 */
#include "Scripts/Game/Level_Generation/LocationSettings.h"

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Helpers/RecordReferenceList.h"

namespace game
{

std::vector<LevelSettings*> LocationSettings::LevelSettings() const
{
    return ResolveAll(levelSettings, *this, "levelSettings");
}

LocationSettings* LocationSettings::PreviousLocation() const
{
    return previousLocation.Path().empty() ? nullptr : previousLocation.Resolve(*this, "previousLocation");
}

bool LocationSettings::IsUnlocked() const
{
    if (previousLocation.Path().empty())
    {
        return true;
    }
    const LocationSettings* previous = PreviousLocation();
    // A path that is set but does not resolve keeps this location locked, unlike an empty path.
    return previous && previous->IsCompleted();
}

::game::LevelSettings* LocationSettings::LastUnlockedLevel() const
{
    ::game::LevelSettings* lastUnlocked = nullptr;
    for (::game::LevelSettings* level : LevelSettings())
    {
        if (!level->IsUnlocked())
        {
            continue;
        }
        if (!level->IsCompleted())
        {
            return level;
        }
        // For the states Completed, Completed, Locked, nothing returns early and the second level
        // is the result.
        lastUnlocked = level;
    }
    return lastUnlocked;
}

void LocationSettings::LoadSettings()
{
    isCompleted = SaveManager::Load<bool>(CompletedKey(), false);
    // A repeated call reloads the flag but must not subscribe a second time.
    if (linkedLastLevel)
    {
        return;
    }
    std::vector<::game::LevelSettings*> levels = LevelSettings();
    if (levels.empty())
    {
        return;
    }
    // The last level that resolves, which need not be the last one authored.
    linkedLastLevel = levels.back();
    lastLevelCompletion = linkedLastLevel->onLevelComplete.Add<&LocationSettings::CompleteLevel>(this);
}

void LocationSettings::CompleteLevel()
{
    isCompleted = true;
    SaveManager::Save<bool>(CompletedKey(), true);
}

void LocationSettings::Read(engine::AssetReader& reader)
{
    reader.Read("locationName", locationName);
    reader.Read("locationIcon", locationIcon, false);
    reader.Read("lockedLocationSprite", lockedLocationSprite, false);
    ReadRecordReferences(reader, "levelSettings", levelSettings);
    reader.Read("worldMap", worldMap, false);
    ReadRecordReference(reader, "previousLocation", previousLocation, false);
}

void LocationSettings::Validate(engine::AssetReader& reader)
{
    if (locationName.empty())
    {
        reader.Error("locationName", "is empty; the location's save key may clash with another location's");
    }
    if (levelSettings.empty())
    {
        reader.Error("levelSettings", "lists no level; the location can never be completed");
    }
}

} // namespace game
