#pragma once
// LevelSettings: one battle of the campaign ("Level Settings/Location 1/Level 1" ...): how long its
// road is, which zombies come and how strong, what it rewards, which levels it opens, and its saved
// progress.
//
//   {"type": "LevelSettings", "isUnlockedFromStart": true, "isEndless": false, "seed": 101,
//    "locationName": "Park", "levelTiles": 4, "minPower": 10, "maxPower": 30, "enemyLevel": 1,
//    "enemyPrefabs": [{"probability": 100, "item": "Zombies/Zombie Small"}],
//    "roadTilePrefabs": [{"probability": 3, "item": "Road Tiles/Park Straight"}],
//    "roadFinishPrefab": "Road Tiles/Park Finish",
//    "unitsToUnlock": ["Unit Settings/1_Rocketeer"],
//    "nextLevels": ["Level Settings/Location 1/Level 2"]}
//
// Zombie, tile and finish entries are template paths (created by the spawner and the road); reward
// units and next levels are record paths resolved on completion, never at load.
//
// Progress is saved under locationName + asset name + "lvlstate" and "shownlvlstate" (int), both
// defaulting to Unlocked for a level unlocked from the start and to Locked otherwise. The asset names
// repeat across locations ("Level 1" in each), so locationName keeps their keys apart.

#include "Corvel/Utilities/RecordReference.h"
#include "Scripts/Game/Level_Generation/LevelState.h"
#include "Scripts/Helpers/ProbabilityItem.h"
#include "engine/assets/Assets.h"
#include "engine/core/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace game
{

class UnitSettings;

class LevelSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "LevelSettings";

    static constexpr std::string_view LevelStateKeySuffix = "lvlstate";
    static constexpr std::string_view ShownLevelStateKeySuffix = "shownlvlstate";

    // Raised at the end of CompleteLevel; the owning location listens on its last level.
    engine::Event<> onLevelComplete;

    // Authored, in declaration order.
    bool isUnlockedFromStart = false;
    // The road never ends.
    bool isEndless = false;
    // Seed of the road's weighted tile draws.
    int seed = 0;
    // First part of the save keys.
    std::string locationName;
    // Number of road tiles, the finish tile included. [Limit: >= 1]
    int levelTiles = 2;
    // Bounds of the spawner's strength budget per second, in health points. [Limit: 0 <= min <= max]
    float minPower = 50.0f;
    float maxPower = 100.0f;
    // Level of the spawned zombies. [Limit: >= 0]
    int enemyLevel = 1;
    std::vector<ProbabilityCharacter> enemyPrefabs;
    std::vector<ProbabilitySceneObject> roadTilePrefabs;
    // Template path of the road end with the gates.
    std::string roadFinishPrefab;
    // Unlocked on completion; the first one is announced by the win screen.
    std::vector<RecordReference<UnitSettings>> unitsToUnlock;
    // Raised to Unlocked on completion (a completed one stays completed).
    std::vector<RecordReference<LevelSettings>> nextLevels;

    int LevelId() const { return levelId; }
    int EnemyLevel() const { return enemyLevel; }
    int Seed() const { return seed; }
    float LevelTiles() const { return static_cast<float>(levelTiles); }
    float MinPower() const { return minPower; }
    float MaxPower() const { return maxPower; }
    bool IsEndless() const { return isEndless; }
    const std::string& RoadFinishPrefab() const { return roadFinishPrefab; }
    // The reward units and next levels that resolve, in authored order.
    std::vector<UnitSettings*> UnitsToUnlock() const;
    std::vector<LevelSettings*> NextLevels() const;
    // The weighted lists; not const, because the draws keep their cumulative shares in the entries.
    std::vector<ProbabilityCharacter>& EnemyPrefabs() { return enemyPrefabs; }
    const std::vector<ProbabilityCharacter>& EnemyPrefabs() const { return enemyPrefabs; }
    std::vector<ProbabilitySceneObject>& RoadTilePrefabs() { return roadTilePrefabs; }
    const std::vector<ProbabilitySceneObject>& RoadTilePrefabs() const { return roadTilePrefabs; }

    // The saved progress, and the state the world map has already shown.
    LevelState GetLevelState() const { return levelState; }
    LevelState GetPlayerShownLevelState() const { return playerShownLevelState; }
    bool IsUnlocked() const { return isUnlockedFromStart || levelState > LevelState::Locked; }
    bool IsCompleted() const { return levelState > LevelState::Unlocked; }

    // At launch: loads both states and numbers the level (1-based across all locations).
    void LoadSettings(int id);
    // Completed, then the reward units unlocked, the next levels unlocked, then onLevelComplete.
    void CompleteLevel();
    // Records what the map has shown; a state below the real one changes nothing.
    void SetShownLevelState(LevelState newState);
    void Unlock();
    // Makes this the level of the next battle.
    void SelectToPlay();

    std::string LevelStateKey() const;
    std::string ShownLevelStateKey() const;

    void Read(engine::AssetReader& reader) override;
    void Validate(engine::AssetReader& reader) override;

private:
    // Raises the state and saves it; a lower state changes nothing.
    void SetLevelState(LevelState newState);
    LevelState DefaultState() const
    {
        return isUnlockedFromStart ? LevelState::Unlocked : LevelState::Locked;
    }
    LevelState LoadState(const std::string& key) const;

    LevelState levelState = LevelState::Locked;
    LevelState playerShownLevelState = LevelState::Locked;
    int levelId = 0;
};

} // namespace game
