// The authored campaign and roster in the real resource tree: everything the launch loads reads without
// an error, and the data makes a campaign: one chain through all 27 levels, rising bounds, and every
// later unit unlocked once as a level reward, in roster order.

#include "Corvel/Utilities/InitializeOnLaunch.h"
#include "Scripts/Game/Characters/CharacterSettings.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/LocationManager.h"
#include "Scripts/Game/Level_Generation/LocationSettings.h"
#include "Scripts/Game/Level_Generation/WorldMapManager.h"
#include "Scripts/Game/Upgrades/UnitUpgradesManager.h"
#include "Scripts/Helpers/GameLaunchTable.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/GameFixture.h"

#include <map>
#include <string>
#include <vector>

using game::LevelSettings;
using game::LocationSettings;
using game::UnitSettings;

namespace
{

// Runs the launch steps of the game on the authored data and then checks what the managers hold,
// level by level and unit by unit. The managers keep their lists in static state, so the launch in
// SetUp has to come before any of them is asked. Errors logged meanwhile are kept in the fixture,
// since the capture ends with SetUp. Most checks compare neighbours in the campaign list or whole
// lists of pointers, so order and identity count as much as content.
class AuthoredCampaign : public testing_support::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Has to exist before the launch runs, or the errors of loading would not be caught.
        engine::Log::Capture capture;
        // The launch table's entries are turned into the list of registrations and put in order
        // before they run.
        game::InitializeOnLaunch::RunAll(game::InitializeOnLaunch::Order(
            game::InitializeOnLaunch::Registrations(game::GameLaunchTable::Registrations())));
        launchErrors = capture.Count(engine::LogLevel::Error);
        for (const engine::LogLine& line : capture.Lines())
        {
            if (line.level == engine::LogLevel::Error)
            {
                // One message is enough for the failure text, and the first error is often the
                // cause of those after it.
                firstError = line.message;
                break;
            }
        }
    }

    // The campaign list of the world map; the level with number n is at index n - 1.
    static const std::vector<LevelSettings*>& Levels() { return game::WorldMapManager::levelSettings(); }

    // Share of `item` in a level's zombie mix.
    static float ShareOf(const LevelSettings& level, const std::string& item)
    {
        float total = 0.0f;
        float share = 0.0f;
        for (const game::ProbabilityCharacter& entry : level.EnemyPrefabs())
        {
            // Start probabilities are weights and need not add up to 1, so the total is gathered
            // on the way: weights 3 and 1 give the first item 3 / 4. An item listed twice has its
            // weights added together.
            total += entry.StartProbability();
            share += entry.Item() == item ? entry.StartProbability() : 0.0f;
        }
        // A level without entries, or with weights of 0 only, has a share of 0 and does not divide
        // by zero.
        return total > 0.0f ? share / total : 0.0f;
    }

    int launchErrors = 0;
    std::string firstError;
};

TEST_F(AuthoredCampaign, LaunchLoadsEveryLevelLocationAndRosterRecordWithoutAnError)
{
    EXPECT_EQ(launchErrors, 0) << firstError;
    // An assertion, because the lines below take the first level of the list.
    ASSERT_EQ(Levels().size(), 27u);
    // Compares pointers, so both managers must hold the same records in the same order, not equal
    // copies.
    EXPECT_EQ(game::LevelManager::levelSettings(), Levels());
    EXPECT_EQ(game::LevelManager::SelectedLevel(), Levels().front());
    EXPECT_EQ(game::UnitManager::UnitDataArray().size(), 8u);
    EXPECT_EQ(game::LocationManager::LocationSettings().size(), 3u);
    EXPECT_EQ(game::UnitUpgradesManager::CharacterUpgradeSettingsList().size(), 16u);
}

TEST_F(AuthoredCampaign, LevelsAreNumberedInCampaignOrderAndGroupedByTheirLocations)
{
    const std::vector<std::string> names = {"1_Park", "2_CIty", "3_Polygon"};
    const std::vector<LocationSettings*>& locations = game::LocationManager::LocationSettings();
    ASSERT_EQ(locations.size(), names.size());
    for (std::size_t l = 0; l < locations.size(); ++l)
    {
        const LocationSettings* location = locations[l];
        EXPECT_EQ(location->name, names[l]);
        // Each location points back to the one before it, and the first to none.
        EXPECT_EQ(location->PreviousLocation(), l == 0 ? nullptr : locations[l - 1]);
        std::vector<LevelSettings*> levels = location->LevelSettings();
        // Three locations of nine levels make up the 27, and the numbering below counts on the
        // nine.
        ASSERT_EQ(levels.size(), 9u) << location->path;
        for (std::size_t i = 0; i < levels.size(); ++i)
        {
            // Numbers run on across the locations: l = 1 and i = 2 give 1 * 9 + 2 + 1 = 12, found
            // at index 11 with the path "Level Settings/Location 2/Level 3".
            const int id = static_cast<int>(l * 9 + i) + 1;
            ASSERT_EQ(levels[i], Levels()[static_cast<std::size_t>(id - 1)]) << location->path;
            EXPECT_EQ(levels[i]->path,
                      "Level Settings/Location " + std::to_string(l + 1) + "/Level " + std::to_string(i + 1));
            EXPECT_EQ(levels[i]->LevelId(), id);
            EXPECT_EQ(levels[i]->locationName, location->LocationName()) << levels[i]->path;
        }
    }
}

TEST_F(AuthoredCampaign, OneChainOfNextLevelsOpensTheWholeCampaignFromItsFirstLevel)
{
    for (std::size_t i = 0; i < Levels().size(); ++i)
    {
        const LevelSettings* level = Levels()[i];
        EXPECT_EQ(level->isUnlockedFromStart, i == 0) << level->path;
        // The last level must lead nowhere. Comparing whole lists also rules out a second branch
        // next to the right level.
        const std::vector<LevelSettings*> expected = i + 1 < Levels().size()
                                                         ? std::vector<LevelSettings*>{Levels()[i + 1]}
                                                         : std::vector<LevelSettings*>{};
        EXPECT_EQ(level->NextLevels(), expected) << level->path;
    }
}

TEST_F(AuthoredCampaign, BoundsLengthAndHeavyZombiesRiseLevelByLevel)
{
    const auto* bigHealth =
        engine::Assets::Load<game::CharacterSettings>("Character Settings/Zombies/Zombie Big");
    // Both pointers are needed for the next line, so the test ends here if one is null.
    ASSERT_TRUE(bigHealth && bigHealth->HealthSettings());
    // The spawner draws levels up to enemyLevel + 1 (at most 9); the zombie upgrades must reach them.
    const int lastZombieLevel = bigHealth->HealthSettings()->MaxLevel() - 1;
    for (std::size_t i = 0; i < Levels().size(); ++i)
    {
        const LevelSettings& level = *Levels()[i];
        SCOPED_TRACE(level.path);
        EXPECT_GE(level.MinPower(), 1.0f);
        EXPECT_LT(level.MinPower(), level.MaxPower());
        EXPECT_GE(level.EnemyLevel(), 1);
        // An enemy level of 8 may draw zombies of level 9, and so may 9 because of the cap. The
        // health upgrade then needs a MaxLevel of at least 10.
        EXPECT_LE(std::min(level.EnemyLevel() + 1, 9), lastZombieLevel);
        EXPECT_GE(level.LevelTiles(), 3.0f) << "a start, at least one road tile and the finish";
        EXPECT_FALSE(level.IsEndless());
        EXPECT_FALSE(level.RoadFinishPrefab().empty());
        EXPECT_FALSE(level.RoadTilePrefabs().empty());
        // The first level has no predecessor to be compared with; only the checks above apply to
        // it.
        if (i == 0)
        {
            continue;
        }
        const LevelSettings& previous = *Levels()[i - 1];
        // Each location's ground plays differently, so the power scale starts afresh with it.
        if (level.locationName == previous.locationName)
        {
            // Inside a location the bounds must really rise; equal ones fail.
            EXPECT_GT(level.MinPower(), previous.MinPower());
            EXPECT_GT(level.MaxPower(), previous.MaxPower());
        }
        // Enemy level and length may stay the same from one level to the next, across locations
        // too, but must not fall.
        EXPECT_GE(level.EnemyLevel(), previous.EnemyLevel());
        EXPECT_GE(level.LevelTiles(), previous.LevelTiles());
        EXPECT_LE(ShareOf(level, "Zombies/Zombie Small"), ShareOf(previous, "Zombies/Zombie Small"));
        EXPECT_GE(ShareOf(level, "Zombies/Zombie Big"), ShareOf(previous, "Zombies/Zombie Big"));
        // The medium share alone may shrink when big zombies take its place, so what must not fall
        // is the two together.
        EXPECT_GE(ShareOf(level, "Zombies/Zombie Medium") + ShareOf(level, "Zombies/Zombie Big"),
                  ShareOf(previous, "Zombies/Zombie Medium") + ShareOf(previous, "Zombies/Zombie Big"));
    }
    // The steps above accept a campaign that stays flat, so the two ends are compared as well.
    EXPECT_GT(Levels().back()->EnemyLevel(), Levels().front()->EnemyLevel());
    EXPECT_GT(ShareOf(*Levels().back(), "Zombies/Zombie Big"), 0.0f);
    // With one kind of zombie the share is a number divided by itself, so comparing with exactly 1
    // works.
    EXPECT_EQ(ShareOf(*Levels().front(), "Zombies/Zombie Small"), 1.0f)
        << "the first level meets the weakest only";
}

TEST_F(AuthoredCampaign, TheRifleStartsAloneAndEveryLaterUnitIsTheRewardOfOneLevelInRosterOrder)
{
    const std::vector<UnitSettings*>& roster = game::UnitManager::UnitDataArray();
    ASSERT_FALSE(roster.empty());
    EXPECT_EQ(roster.front()->path, "Unit Settings/0_Rifle");
    std::map<const UnitSettings*, int> rewardedBy;
    std::vector<const UnitSettings*> rewardOrder;
    for (const LevelSettings* level : Levels())
    {
        for (const UnitSettings* unit : level->UnitsToUnlock())
        {
            // Asked before the entry is written; after it, every unit would look rewarded already.
            EXPECT_EQ(rewardedBy.count(unit), 0u) << unit->path << " is rewarded twice";
            rewardedBy[unit] = level->LevelId();
            rewardOrder.push_back(unit);
        }
    }
    // The roster without its first unit, which the check for an empty roster above makes possible.
    // Equality with the rewards finds a unit that is missing, repeated or out of order.
    std::vector<const UnitSettings*> later(roster.begin() + 1, roster.end());
    EXPECT_EQ(rewardOrder, later);
    for (const UnitSettings* unit : roster)
    {
        EXPECT_EQ(unit->isUnlockedFromStart, unit == roster.front()) << unit->path;
    }
    // A unit that no level rewards gets a 0 from the map here, which also fails, as level numbers
    // start at 1.
    EXPECT_EQ(rewardedBy[roster[1]], 1) << "the first win already brings a new unit";
}

TEST_F(AuthoredCampaign, EveryRosterEntryHasItsOwnStatsWithAllSevenUpgradesAndAPositiveStrength)
{
    // A capture of its own, because the one in SetUp is gone and reading stats or strength may log
    // errors too.
    engine::Log::Capture capture;
    std::map<const game::UnitUpgradeSettings*, const UnitSettings*> owners;
    for (const UnitSettings* unit : game::UnitManager::UnitDataArray())
    {
        SCOPED_TRACE(unit->path);
        const game::UnitUpgradeSettings* stats = unit->Stats();
        ASSERT_TRUE(stats);
        // The text after << is evaluated only on failure, when the map does hold the other owner,
        // so the lookup adds no empty entry otherwise.
        EXPECT_EQ(owners.count(stats), 0u) << "shares its stats with " << owners[stats]->path;
        owners[stats] = unit;
        for (const game::UpgradeSettings* upgrade :
             {stats->HealthSettings(), stats->SpeedSettings(), stats->MeleeDamageSettings(),
              stats->WeaponDamageSettings(), stats->ReloadTimeSettings(), stats->FireRateSettings(),
              stats->AccuracySettings()})
        {
            // Stops at a missing upgrade, since the next line reads from it.
            ASSERT_TRUE(upgrade);
            EXPECT_EQ(upgrade->UpgradeValueProgressions().size(), 1u) << upgrade->path;
        }
        EXPECT_GT(stats->Health(), 0.0f);
        // One strength value, taken for the argument 10, stands for the unit; it fails when the
        // stats yield no damage.
        EXPECT_GT(unit->DPS(10), 0.0f);
        EXPECT_FALSE(unit->UnitName().empty());
        EXPECT_FALSE(unit->Weapon().empty());
        EXPECT_FALSE(unit->Skin().empty());
        EXPECT_FALSE(unit->Ability().empty());
    }
    // This list is asked for health, speed and melee damage only; the weapon upgrades are checked
    // on the roster above.
    for (const game::CharacterSettings* settings : game::UnitUpgradesManager::CharacterUpgradeSettingsList())
    {
        EXPECT_TRUE(settings->HealthSettings() && settings->SpeedSettings() &&
                    settings->MeleeDamageSettings())
            << settings->path;
    }
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST_F(AuthoredCampaign, TheFirstRunTeamIsTheFirstRosterEntry)
{
    // The team is looked at with the menu loaded, so a scene that fails to load ends the test
    // here.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Main Menu"));
    const std::vector<UnitSettings*>& roster = game::UnitManager::UnitDataArray();
    ASSERT_FALSE(roster.empty());
    for (const UnitSettings* unit : roster)
    {
        // Works both ways: the first unit must be selected, and no later one may be.
        EXPECT_EQ(unit->IsSelected(), unit == roster.front()) << unit->path;
    }
}

} // namespace
