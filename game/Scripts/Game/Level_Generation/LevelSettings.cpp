/*
 * Holds a level's authored data and its saved progress. Read and Validate take in and correct the
 * record; LoadSettings then restores the real state and the one shown on the map from the save,
 * under keys built from the location and the record name. CompleteLevel passes progress on to
 * units and following levels. States are compared by their enum order, so the order of
 * LevelState's values matters to nearly every state change here.
 */
#include "Scripts/Game/Level_Generation/LevelSettings.h"

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Helpers/RecordReferenceList.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace game
{

std::vector<UnitSettings*> LevelSettings::UnitsToUnlock() const
{
    return ResolveAll(unitsToUnlock, *this, "unitsToUnlock");
}

std::vector<LevelSettings*> LevelSettings::NextLevels() const
{
    return ResolveAll(nextLevels, *this, "nextLevels");
}

LevelState LevelSettings::LoadState(const std::string& key) const
{
    int stored = SaveManager::Load<int>(key, static_cast<int>(DefaultState()));
    // Checked before the cast, so a number outside Locked to Completed never becomes a LevelState.
    // The save itself is not corrected here; the default is only returned.
    if (stored < static_cast<int>(LevelState::Locked) || stored > static_cast<int>(LevelState::Completed))
    {
        engine::Log::Error("levels", "saved level state {} under \"{}\" is no level state; using {}", stored,
                           key, static_cast<int>(DefaultState()));
        return DefaultState();
    }
    return static_cast<LevelState>(stored);
}

void LevelSettings::LoadSettings(int id)
{
    // Both keys contain locationName, so the record must have been read before this runs.
    levelState = LoadState(LevelStateKey());
    playerShownLevelState = LoadState(ShownLevelStateKey());
    levelId = id;
}

void LevelSettings::SetLevelState(LevelState newState)
{
    // Progress only rises: unlocking a level that is already Completed changes nothing, so
    // finishing an earlier level again cannot set it back. An equal state passes and is saved once
    // more.
    if (newState < levelState)
    {
        return;
    }
    levelState = newState;
    SaveManager::Save<int>(LevelStateKey(), static_cast<int>(levelState));
}

void LevelSettings::SetShownLevelState(LevelState newState)
{
    // Compared with the real state: the map never shows less than the level has reached.
    if (newState < levelState)
    {
        return;
    }
    // With the real state at Unlocked, a request for Locked is dropped, while one for Unlocked is
    // stored even if Completed was shown before.
    playerShownLevelState = newState;
    SaveManager::Save<int>(ShownLevelStateKey(), static_cast<int>(playerShownLevelState));
}

void LevelSettings::CompleteLevel()
{
    // Each step below saves separately; HandleEndOfLevelReached wraps the call in a
    // SaveManager::Group to make them one commit.
    SetLevelState(LevelState::Completed);
    for (UnitSettings* unit : UnitsToUnlock())
    {
        unit->Unlock();
    }
    for (LevelSettings* next : NextLevels())
    {
        next->SetLevelState(LevelState::Unlocked);
    }
    // Raised last, so listeners already find the units and the next levels unlocked.
    onLevelComplete.Invoke();
}

void LevelSettings::Unlock()
{
    SetLevelState(LevelState::Unlocked);
}

void LevelSettings::SelectToPlay()
{
    LevelManager::SelectLevel(this);
}

std::string LevelSettings::LevelStateKey() const
{
    // Renaming the location or the record changes this key, and progress saved under the old one
    // is no longer found.
    return locationName + name + std::string(LevelStateKeySuffix);
}

std::string LevelSettings::ShownLevelStateKey() const
{
    return locationName + name + std::string(ShownLevelStateKeySuffix);
}

namespace
{
// Sane ranges of the authored numbers: wide enough for tuning, and a value past them would lay a road
// without end or a budget that spawns zombies faster than any squad kills them.
constexpr engine::IntRange LevelTilesRange{1, 200};
constexpr engine::FloatRange PowerRange{0.0f, 1e5f};
constexpr engine::IntRange EnemyLevelRange{0, 1000};
} // namespace

void LevelSettings::Read(engine::AssetReader& reader)
{
    reader.Read("isUnlockedFromStart", isUnlockedFromStart, false);
    reader.Read("isEndless", isEndless, false);
    reader.Read("seed", seed);
    reader.Read("locationName", locationName);
    reader.Read("levelTiles", levelTiles, LevelTilesRange);
    // Read before minPower, whose fallback depends on it: with maxPower 50 and a default minPower
    // of 80, the fallback becomes 50, and a refused minPower then leaves 50 rather than 80.
    reader.Read("maxPower", maxPower, PowerRange);
    // A refused minimum falls back to no more than the maximum: one bad number, one line.
    minPower = std::min(minPower, maxPower);
    reader.Read("minPower", minPower, PowerRange);
    reader.Read("enemyLevel", enemyLevel, EnemyLevelRange);
    ReadProbabilityList(reader, "enemyPrefabs", enemyPrefabs);
    ReadProbabilityList(reader, "roadTilePrefabs", roadTilePrefabs);
    reader.Read("roadFinishPrefab", roadFinishPrefab, false);
    ReadRecordReferences(reader, "unitsToUnlock", unitsToUnlock, false);
    ReadRecordReferences(reader, "nextLevels", nextLevels, false);
}

void LevelSettings::Validate(engine::AssetReader& reader)
{
    if (locationName.empty())
    {
        reader.Error("locationName", "is empty; the level's save keys may clash with another location's");
    }
    // Written as a negation so that a NaN on either side is caught too. A minimum of 30 with a
    // maximum of 20 ends with both at 30.
    if (!(maxPower >= minPower))
    {
        reader.Error("maxPower",
                     fmt::format("is {}, below minPower {}; using {}", maxPower, minPower, minPower));
        maxPower = minPower;
    }
    if (enemyPrefabs.empty())
    {
        reader.Error("enemyPrefabs", "lists no zombie; the level spawns nothing");
    }
    // A finite level of one tile passes without road tiles; an endless one needs them whatever
    // levelTiles says.
    if (roadTilePrefabs.empty() && (isEndless || levelTiles > 1))
    {
        reader.Error("roadTilePrefabs", "lists no road tile; the road cannot be laid");
    }
    if (roadFinishPrefab.empty() && !isEndless)
    {
        reader.Error("roadFinishPrefab", "names no finish tile; the level cannot end");
    }
}

} // namespace game
