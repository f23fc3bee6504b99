// The unit roster and the stat records: saved flags, the notifications of unlocking and team changes,
// the squad strength estimate, and how upgrades reach the stat records.

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradesManager.h"
#include "Scripts/Events/TeamChangeEvent.h"
#include "Scripts/Game/Characters/CharacterSettings.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/Game/Upgrades/UnitUpgradesManager.h"
#include "engine/core/Log.h"
#include "support/CasePrinting.h"
#include "support/ResourceTreeFixture.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

using game::CharacterSettings;
using game::SaveManager;
using game::UnitSettings;
using game::UnitUpgradeSettings;
using game::UpgradeSettings;

namespace
{

using testing_support::PrintTo;

// Subscriptions hold a pointer to the counter, so tests declare it before the subscription and it
// is destroyed after it.
struct Counter
{
    int calls = 0;
    void Count() { ++calls; }
};

class Roster : public testing_support::ResourceTreeFixture
{
protected:
    // An upgrade "Upgrade <key>" whose one value is base + difference × level, priced price × 2^level.
    void WriteUpgrade(const std::string& key, float base, float difference, int maxLevel = 10,
                      float price = 100)
    {
        // An upgrade is a chain of records joined by path: the upgrade names its price settings
        // and value settings, and each of those names a progression. The key is part of every
        // path, so two upgrades never share a link, and writing the same key again replaces the
        // whole chain.
        Write("Upgrade Settings/Upgrade Settings/Upgrade " + key,
              nlohmann::json{{"type", "UpgradeSettings"},
                             {"upgradeSaveKey", key},
                             {"upgradeName", key},
                             {"maxLevel", maxLevel},
                             {"priceSettings", "Upgrade Settings/Price Settings/Price " + key},
                             {"valueProgressions", {"Upgrade Settings/Value Settings/Value " + key}}}
                  .dump());
        Write("Upgrade Settings/Price Settings/Price " + key,
              nlohmann::json{
                  {"type", "UpgradePriceSettings"},
                  {"priceProgression", "Upgrade Settings/Price Progressions/Price Progression " + key}}
                  .dump());
        // With the default price the levels cost 100, 200, 400 and so on.
        Write("Upgrade Settings/Price Progressions/Price Progression " + key,
              nlohmann::json{{"type", "GeometricProgression"}, {"baseValue", price}, {"ratio", 2}}.dump());
        Write("Upgrade Settings/Value Settings/Value " + key,
              nlohmann::json{
                  {"type", "UpgradeValueSettings"},
                  {"valueName", key},
                  {"valueProgression", "Upgrade Settings/Value Progressions/Value Progression " + key}}
                  .dump());
        Write(
            "Upgrade Settings/Value Progressions/Value Progression " + key,
            nlohmann::json{{"type", "ArithmeticProgression"}, {"baseValue", base}, {"difference", difference}}
                .dump());
    }

    static std::string UpgradePath(const std::string& key)
    {
        return "Upgrade Settings/Upgrade Settings/Upgrade " + key;
    }
    // The tests depend on Load giving the same object for the same path: a level set through this
    // pointer is the one the stat records read.
    static UpgradeSettings* Upgrade(const std::string& key)
    {
        return engine::Assets::Load<UpgradeSettings>(UpgradePath(key));
    }

    // A soldier's stats under "Character Settings/Units/<name>", upgrades "<name> Health" and so on.
    void WriteUnitStats(const std::string& name)
    {
        WriteUpgrade(name + " Health", 100, 10);
        WriteUpgrade(name + " Speed", 3, 0);
        WriteUpgrade(name + " Melee Damage", 5, 1);
        WriteUpgrade(name + " Weapon Damage", 10, 2);
        // Reload time falls with each level, from 1.5 to 1.0 at level 1, and would reach 0 at
        // level 3. The tests stay at levels 0 and 1.
        WriteUpgrade(name + " Reload Time", 1.5f, -0.5f);
        // This value is the time between two shots, so a higher level of it makes the weapon
        // slower here.
        WriteUpgrade(name + " Fire Rate", 0.25f, 0.25f);
        WriteUpgrade(name + " Accuracy", 4, -0.5f);
        Write("Character Settings/Units/" + name,
              nlohmann::json{{"type", "UnitUpgradeSettings"},
                             {"healthSettings", UpgradePath(name + " Health")},
                             {"speedSettings", UpgradePath(name + " Speed")},
                             {"meleeDamageSettings", UpgradePath(name + " Melee Damage")},
                             {"weaponDamageSettings", UpgradePath(name + " Weapon Damage")},
                             {"reloadTimeSettings", UpgradePath(name + " Reload Time")},
                             {"fireRateSettings", UpgradePath(name + " Fire Rate")},
                             {"accuracySettings", UpgradePath(name + " Accuracy")}}
                  .dump());
    }

    // Unless told otherwise, every entry points to the Gunner stats, so a test writes those as
    // well. The asset name also becomes the front part of the entry's save keys.
    void WriteUnit(const std::string& asset, bool unlockedFromStart, float dpsMultiplier = 1.0f,
                   const std::string& stats = "Character Settings/Units/Gunner")
    {
        Write("Unit Settings/" + asset, nlohmann::json{{"type", "UnitSettings"},
                                                       {"unitName", asset},
                                                       {"isUnlockedFromStart", unlockedFromStart},
                                                       {"dpsMultiplier", dpsMultiplier},
                                                       {"weapon", "Weapons/Test Gun"},
                                                       {"stats", stats}}
                                            .dump());
    }

    // The launch initializers of upgrades, stat records and roster, in their run order.
    static void Launch()
    {
        game::UpgradesManager::Initialize();
        game::UnitUpgradesManager::Initialize();
        game::UnitManager::Init();
    }

    static UnitSettings* Unit(const std::string& asset)
    {
        return engine::Assets::Load<UnitSettings>("Unit Settings/" + asset);
    }
};

TEST_F(Roster, FirstLaunchReadsEveryEntryLockedUnselectedAndNewExceptThoseUnlockedFromTheStart)
{
    WriteUnitStats("Gunner");
    WriteUnit("0_Rifle", true);
    WriteUnit("1_Sniper", false);
    WriteUnit("10_Late", false); // path order, not number order
    Launch();

    // Paths are compared character by character: "10_Late" comes before "1_Sniper" because '0'
    // sorts before '_'. A unit's index in the roster follows from this order.
    ASSERT_EQ(game::UnitManager::UnitDataArray(),
              (std::vector<UnitSettings*>{Unit("0_Rifle"), Unit("10_Late"), Unit("1_Sniper")}));
    UnitSettings* rifle = Unit("0_Rifle");
    UnitSettings* sniper = Unit("1_Sniper");
    // IsUnlocked() also accepts an entry that is unlocked from the start, while the isUnlocked
    // field holds just the saved flag. The two differ until Unlock() is called.
    EXPECT_TRUE(rifle->IsUnlocked());
    EXPECT_FALSE(rifle->isUnlocked) << "its saved flag is still clear";
    EXPECT_FALSE(rifle->IsNew()) << "a unit unlocked from the start is never new";
    EXPECT_FALSE(sniper->IsUnlocked());
    EXPECT_TRUE(sniper->isNew);
    EXPECT_FALSE(sniper->IsNew()) << "new means unlocked in play and not shown yet";
    for (UnitSettings* unit : game::UnitManager::UnitDataArray())
    {
        EXPECT_FALSE(unit->IsSelected()) << unit->path;
    }
}

TEST_F(Roster, ALaterLaunchRestoresTheSavedFlags)
{
    WriteUnitStats("Gunner");
    WriteUnit("1_Sniper", false);
    // The keys are the asset name followed by a fixed ending, and saved games carry exactly these
    // spellings. Changing one in the game code would make it miss what players have saved, and
    // this test would fail. The values are stored before Launch, which reads them.
    SaveManager::Save<bool>("1_SniperudisUnlckd", true);
    SaveManager::Save<bool>("1_SniperudisSelected", true);
    SaveManager::Save<bool>("1_Sniperudisisnew", false);
    Launch();
    EXPECT_TRUE(Unit("1_Sniper")->IsUnlocked());
    EXPECT_TRUE(Unit("1_Sniper")->IsSelected());
    EXPECT_FALSE(Unit("1_Sniper")->isNew);
}

TEST_F(Roster, UnlockingSetsAndSavesTheFlagAndAnnouncesItOnceEvenForAUnitUnlockedFromTheStart)
{
    WriteUnitStats("Gunner");
    WriteUnit("0_Rifle", true);
    Launch();
    UnitSettings* rifle = Unit("0_Rifle");
    Counter announced;
    engine::Subscription announcing = rifle->onUnlocked.Add<&Counter::Count>(&announced);

    // The rifle already counts as unlocked, but its saved flag is clear, and Unlock() goes by the
    // flag. The first call therefore sets, saves and announces, and the second finds the flag set
    // and does nothing.
    rifle->Unlock();
    EXPECT_EQ(announced.calls, 1);
    // The fallback is the opposite of the expected value, here and in the other save checks, so a
    // flag that was never saved fails the test.
    EXPECT_TRUE(SaveManager::Load<bool>("0_RifleudisUnlckd", false));
    rifle->Unlock();
    EXPECT_EQ(announced.calls, 1);
}

TEST_F(Roster, SelectingAndDeselectingSaveTheFlagAndAlwaysPublishATeamChange)
{
    WriteUnitStats("Gunner");
    WriteUnit("0_Rifle", true);
    Launch();
    UnitSettings* rifle = Unit("0_Rifle");
    Counter teamChanges;
    engine::Subscription teamChange = game::PubSubManager::RegisterListener<game::TeamChangeEvent>(
        game::Action::Bind<&Counter::Count>(&teamChanges));

    rifle->Select();
    rifle->Select(); // already selected
    // Select() and Deselect() publish without comparing old and new values, unlike Unlock().
    // Listeners must cope with a team change that changed nothing.
    EXPECT_EQ(teamChanges.calls, 2);
    EXPECT_TRUE(rifle->IsSelected());
    EXPECT_TRUE(SaveManager::Load<bool>("0_RifleudisSelected", false));

    rifle->Deselect();
    rifle->Deselect();
    EXPECT_EQ(teamChanges.calls, 4);
    EXPECT_FALSE(rifle->IsSelected());
    EXPECT_FALSE(SaveManager::Load<bool>("0_RifleudisSelected", true));
}

TEST_F(Roster, AUnitUnlockedInPlayIsNewUntilShown)
{
    WriteUnitStats("Gunner");
    WriteUnit("1_Sniper", false);
    Launch();
    UnitSettings* sniper = Unit("1_Sniper");
    sniper->Unlock();
    // The isNew field was set from the first launch, so unlocking is what turns IsNew() true.
    // ShowToPlayer() then clears the field and saves it.
    EXPECT_TRUE(sniper->IsNew());

    sniper->ShowToPlayer();
    EXPECT_FALSE(sniper->IsNew());
    EXPECT_FALSE(SaveManager::Load<bool>("1_Sniperudisisnew", true));
}

// dpsMultiplier × WeaponDamage × n ÷ (ReloadTime + FireRate × n) with the test stats: weapon damage
// 10 + 2 × level, reload time 1.5 − 0.5 × level, shot interval 0.25 + 0.25 × level.
struct DpsCase
{
    const char* name;
    float dpsMultiplier;
    int weaponDamageLevel;
    int timeLevel; // reload time and shot interval
    int shotCount;
    // For the last case, weapon damage is 10 + 2 = 12 and four shots deal 48. Reloading takes 1.0
    // s and four intervals of 0.5 s take 2 s, so the strength is 2 × 48 / 3 = 32.
    float expected;
};

// The shot count source is a plain function with no state of its own, so the count of the running
// case reaches it through this variable.
int testShotCount = 0;
int TestShotCount(std::string_view weapon)
{
    return weapon == "Weapons/Test Gun" ? testShotCount : 0;
}

class SquadStrength : public Roster, public ::testing::WithParamInterface<DpsCase>
{
};

TEST_P(SquadStrength, FollowsTheStatsTheMagazineAndTheMultiplier)
{
    WriteUnitStats("Gunner");
    WriteUnit("0_Rifle", true, GetParam().dpsMultiplier);
    Launch();
    testShotCount = GetParam().shotCount;
    UnitSettings::SetWeaponShotCountSource(&TestShotCount);
    // The levels are set after Launch and DPS() is asked afterwards, so the estimate has to read
    // the stats at the time of the call and not keep values from the launch.
    Upgrade("Gunner Weapon Damage")->SetCurrentLevel(GetParam().weaponDamageLevel);
    Upgrade("Gunner Reload Time")->SetCurrentLevel(GetParam().timeLevel);
    Upgrade("Gunner Fire Rate")->SetCurrentLevel(GetParam().timeLevel);

    EXPECT_FLOAT_EQ(Unit("0_Rifle")->DPS(), GetParam().expected);
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and wants each name once. That is why they are single words, not phrases.
INSTANTIATE_TEST_SUITE_P(
    Cases, SquadStrength,
    ::testing::Values(DpsCase{"BaseStats", 1, 0, 0, 10, 25.0f}, // 100 / (1.5 + 2.5)
                      DpsCase{"DoubleMultiplierDoubles", 2, 0, 0, 10, 50.0f},
                      DpsCase{"WeaponDamageUpgraded", 1, 1, 0, 10, 30.0f},  // 120 / 4
                      DpsCase{"TimesUpgraded", 1, 0, 1, 10, 100.0f / 6.0f}, // 100 / (1 + 5)
                      DpsCase{"OneShotMagazine", 1, 0, 0, 1, 10.0f / 1.75f},
                      DpsCase{"DoubleMultiplierAllUpgraded", 2, 1, 1, 4, 32.0f}), // 2 × 48 / (1 + 2)
    [](const ::testing::TestParamInfo<DpsCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(Roster, AnUnknownMagazineCountsOneShotAndIsReportedOnce)
{
    WriteUnitStats("Gunner");
    WriteUnit("0_Rifle", true);
    Launch();
    engine::Log::Capture capture;
    // No shot count source is set in this test, so the magazine counts as one shot: 10 / (1.5 +
    // 0.25).
    EXPECT_FLOAT_EQ(Unit("0_Rifle")->DPS(), 10.0f / 1.75f);
    // Asked a second time only to show that the error is not repeated, so the count below stays at
    // 1.
    Unit("0_Rifle")->DPS();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

TEST_F(Roster, StatsWithNoTimePerMagazineGiveAFiniteStrengthWithTheFireRateRefused)
{
    WriteUnitStats("Gunner");
    WriteUpgrade("Gunner Reload Time", 0, 0); // replaces the reload time
    WriteUpgrade("Gunner Fire Rate", 0, 0);
    WriteUnit("0_Rifle", true);
    Launch();
    testShotCount = 10;
    UnitSettings::SetWeaponShotCountSource(&TestShotCount);
    // Capturing starts after Launch, so the count covers only what the two DPS() calls report.
    engine::Log::Capture capture;
    // The interval of 0 is refused for the default 1 s: 10 shots of 10 damage over 0 + 10 s.
    EXPECT_FLOAT_EQ(Unit("0_Rifle")->DPS(), 10.0f);
    Unit("0_Rifle")->DPS();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"fireRateSettings\""))
        << capture.Lines().front().message;
}

TEST_F(Roster, EveryStatRecordOfTheFolderTreeIsLinkedAndFollowsItsUpgrades)
{
    WriteUnitStats("Gunner");
    WriteUpgrade("Zombie Health", 30, 6);
    WriteUpgrade("Zombie Speed", 2, 0.5f);
    WriteUpgrade("Zombie Damage", 5, 1);
    // Two zombie kinds share the health upgrade.
    for (const char* kind : {"Zombie Big", "Zombie Small"})
    {
        // Both records name the same three upgrades, so each of those upgrades has two listeners
        // after the launch.
        Write(std::string("Character Settings/Zombies/") + kind,
              nlohmann::json{{"type", "CharacterSettings"},
                             {"healthSettings", UpgradePath("Zombie Health")},
                             {"speedSettings", UpgradePath("Zombie Speed")},
                             {"meleeDamageSettings", UpgradePath("Zombie Damage")}}
                  .dump());
    }
    Launch();

    auto* big = engine::Assets::Load<CharacterSettings>("Character Settings/Zombies/Zombie Big");
    auto* small = engine::Assets::Load<CharacterSettings>("Character Settings/Zombies/Zombie Small");
    auto* gunner = engine::Assets::Load<UnitUpgradeSettings>("Character Settings/Units/Gunner");
    // The list runs in path order through the subfolders, Units before Zombies, and holds unit
    // records beside plain character records.
    EXPECT_EQ(game::UnitUpgradesManager::CharacterUpgradeSettingsList(),
              (std::vector<CharacterSettings*>{gunner, big, small}));
    Counter bigUpgrades, smallUpgrades, gunnerUpgrades;
    engine::Subscription bigUpgrade = big->onUpgrade.Add<&Counter::Count>(&bigUpgrades);
    engine::Subscription smallUpgrade = small->onUpgrade.Add<&Counter::Count>(&smallUpgrades);
    engine::Subscription gunnerUpgrade = gunner->onUpgrade.Add<&Counter::Count>(&gunnerUpgrades);

    EXPECT_FLOAT_EQ(big->Health(), 30.0f);
    // HealthAt(4) is 30 + 6 × 4 = 54 although the upgrade itself still stands at level 0, so
    // asking for a level does not change it.
    EXPECT_FLOAT_EQ(big->HealthAt(4), 54.0f) << "zombies read their stats at their spawn level";
    Upgrade("Zombie Health")->IncrementUpgrade(true);
    EXPECT_EQ(bigUpgrades.calls, 1);
    EXPECT_EQ(smallUpgrades.calls, 1) << "a shared upgrade notifies every record that uses it";
    // The increment was made on the upgrade and is read back through the other record: 30 + 6 =
    // 36. Neither record keeps a copy of its own.
    EXPECT_FLOAT_EQ(small->Health(), 36.0f);

    EXPECT_EQ(Upgrade("Zombie Speed")->OnUpgradeIncrement.Count(), 2u) << "one link per zombie record";
    for (const char* stat :
         {"Health", "Speed", "Melee Damage", "Weapon Damage", "Reload Time", "Fire Rate", "Accuracy"})
    {
        Upgrade(std::string("Gunner ") + stat)->IncrementUpgrade(false);
    }
    // One notification for each of the seven stats, so a stat left out when the record is linked
    // would lower this number.
    EXPECT_EQ(gunnerUpgrades.calls, 7);
    EXPECT_FLOAT_EQ(gunner->WeaponDamage(), 12.0f);
    EXPECT_FLOAT_EQ(gunner->ReloadTime(), 1.0f);
    EXPECT_FLOAT_EQ(gunner->FireRate(), 0.5f);
    EXPECT_FLOAT_EQ(gunner->Accuracy(), 3.5f);

    // The speed upgrade is used for this check because it has not been raised yet. One link takes
    // the big zombie's count from 1 to 2, while a doubled link would take it to 3.
    game::UnitUpgradesManager::Initialize(); // a second launch links nothing twice
    Upgrade("Zombie Speed")->IncrementUpgrade(false);
    EXPECT_EQ(bigUpgrades.calls, 2);
}

TEST_F(Roster, TheCheapestWeaponUpgradeCountsMaxedOnesUntilAllFourAreMaxed)
{
    WriteUnitStats("Gunner");
    // Replaces the upgrades WriteUnitStats has just written, and does so before Launch. The prices
    // at level 0 are then 40 for weapon damage, 100 for reload time and fire rate, and 300 for
    // accuracy.
    WriteUpgrade("Gunner Weapon Damage", 10, 2, 2, 40); // two levels, the cheapest
    WriteUpgrade("Gunner Accuracy", 4, -0.5f, 2, 300);
    Launch();
    auto* gunner = engine::Assets::Load<UnitUpgradeSettings>("Character Settings/Units/Gunner");
    EXPECT_FLOAT_EQ(gunner->CheapestUpgradePrice(), 40.0f);
    // A maximum of 2 means the levels 0 and 1, so one increment is enough. The price of the maxed
    // upgrade is 40 × 2 = 80, still below the 100 of the next cheapest, so it remains the answer.
    Upgrade("Gunner Weapon Damage")->IncrementUpgrade(false); // maxed at level 1, price 80
    EXPECT_FLOAT_EQ(gunner->CheapestUpgradePrice(), 80.0f);

    Upgrade("Gunner Accuracy")->IncrementUpgrade(false);
    // A maximum of 1 leaves level 0 as the only level, so these two are maxed without being
    // raised.
    Upgrade("Gunner Reload Time")->SetMaxLevel(1);
    Upgrade("Gunner Fire Rate")->SetMaxLevel(1);
    // Health, speed and melee damage can still be raised at this point, yet the result is 0. Only
    // the four weapon stats take part, and 0 means there is nothing left to buy among them.
    EXPECT_FLOAT_EQ(gunner->CheapestUpgradePrice(), 0.0f);
}

} // namespace
