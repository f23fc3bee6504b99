// The shipped upgrade records: named as the game looks them up, generated from the table, and
// readable at every level a player or the spawner can reach.

#include "Corvel/Systems/UpgradesSystem/UpgradesManager.h"
#include "engine/core/Log.h"
#include "support/GameFixture.h"
#include "tools/upgrade_gen/UpgradeTable.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gmock/gmock.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using game::UpgradeSettings;
using game::UpgradesManager;
using game::UpgradeValueSettings;

namespace
{

// Ends in a slash because subfolder and record names are appended to it; the folders below are
// passed on whole.
const std::string UpgradeFolder = "Upgrade Settings/Upgrade Settings/";
const std::string PriceFolder = "Upgrade Settings/Price Settings";
const std::string PriceProgressionFolder = "Upgrade Settings/Price Progressions";
const std::string ValueFolder = "Upgrade Settings/Value Settings";
const std::string ValueProgressionFolder = "Upgrade Settings/Value Progressions";

// The zombie spawner evaluates zombie records at enemy levels 0 to 9, whatever their limit.
constexpr int LastEnemyLevel = 9;

// The names are pasted into asset paths and record names, so their spelling and spaces must match
// the records exactly.
const std::vector<std::string> Abilities = {"Gravity Bomb",   "Lightning Strike", "Explosive Cars",
                                            "Atomic Nuke",    "Death Shot",       "Flying Drone",
                                            "Carpet Bombing", "Area Shot"};
// Abilities whose effect reads a third value (a blast radius or a car count).
const std::set<std::string> AbilitiesWithAThirdValue = {"Atomic Nuke", "Lightning Strike", "Gravity Bomb",
                                                        "Explosive Cars"};

// Binary mode keeps line endings as they are on disk, so comparisons are byte for byte. A file
// that cannot be opened gives an empty text and no error here, and the caller's comparison has to
// show it.
std::string ReadFile(const std::string& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const std::string& path : engine::Assets::List(folder, false))
    {
        // Keeps what follows the last slash. Without a slash rfind() gives npos, and npos + 1
        // wraps to 0, which keeps the whole path.
        names.insert(path.substr(path.rfind('/') + 1));
    }
    return names;
}

// The record names after "Upgrade ", built from the naming rule rather than from the table.
std::set<std::string> UnitSuffixes()
{
    // 13 units times 7 stats make 91 names. The spellings are those of the records, so correcting
    // one here would make the folder comparison fail.
    const std::vector<std::string> units = {"CommonCommando", "CommonRocketeer", "CommonScout", "Chaingun",
                                            "CommonRambo",    "Bomber",          "Minigun",     "Lazer Gun",
                                            "Shotgun",        "Riffle",          "Uzi",         "Sniper",
                                            "Rocket Launcer"};
    const std::vector<std::string> stats = {"Health",      "Speed",     "Melee Damage", "Weapon Damage",
                                            "Reload Time", "Fire Rate", "Accuracy"};
    // For these four units the accuracy record has two spaces before the stat, and one of them
    // also changes its spelling there: "Rocket Launcer Health" but "Rocket Launcher  Accuracy".
    const std::set<std::string> twoSpaceAccuracy = {"Riffle", "Uzi", "Sniper", "Rocket Launcer"};
    std::set<std::string> suffixes;
    for (const std::string& unit : units)
    {
        for (const std::string& stat : stats)
        {
            if (stat == "Accuracy" && twoSpaceAccuracy.contains(unit))
            {
                suffixes.insert((unit == "Rocket Launcer" ? std::string("Rocket Launcher") : unit) +
                                "  Accuracy");
            }
            else
            {
                suffixes.insert(unit + " " + stat);
            }
        }
    }
    return suffixes;
}

// The big zombie has three records and the other two have four each, with both "Melee Damage" and
// "Damage", which makes 11.
std::set<std::string> EnemySuffixes()
{
    std::set<std::string> suffixes = {"Zombie Big Health", "Zombie Big Speed", "Zombie Big Damage"};
    for (const std::string zombie : {"Zombie Medium", "Zombie Small"})
    {
        for (const std::string stat : {"Health", "Speed", "Melee Damage", "Damage"})
        {
            suffixes.insert(zombie + " " + stat);
        }
    }
    return suffixes;
}

// The word "Upgrade" ends up twice in a full record name: the prefix "Upgrade " gives "Upgrade
// Ability Upgrade Gravity Bomb".
std::set<std::string> AbilitySuffixes()
{
    std::set<std::string> suffixes;
    for (const std::string& ability : Abilities)
    {
        suffixes.insert("Ability Upgrade " + ability);
    }
    return suffixes;
}

// Lets one set of suffixes describe the matching records of several folders, which differ in their
// prefix.
std::set<std::string> Prefixed(const std::string& prefix, const std::set<std::string>& suffixes)
{
    std::set<std::string> names;
    for (const std::string& suffix : suffixes)
    {
        names.insert(prefix + suffix);
    }
    return names;
}

class UpgradeData : public testing_support::GameFixture
{
};

TEST_F(UpgradeData, TheFoldersHoldExactlyTheRecordsTheGameNames)
{
    std::set<std::string> all = UnitSuffixes();
    // merge() leaves behind names the target already has, so the size of 110 (91 + 11 + 8) also
    // proves that the three groups share no name.
    all.merge(EnemySuffixes());
    all.merge(AbilitySuffixes());
    ASSERT_EQ(all.size(), 110u);
    std::set<std::string> prices = all;
    prices.insert("Heal Ability");
    std::set<std::string> values = all;
    values.insert({"Heal Ability", "Heal Ability 1"});
    // Ability values are numbered from the second on: every ability has a " 1", and the four with
    // a third value also have a " 2", 12 names in all.
    for (const std::string extra :
         {"Area Shot 1", "Atomic Nuke 1", "Atomic Nuke 2", "Carpet Bombing 1", "Death Shot 1",
          "Explosive Cars 1", "Explosive Cars 2", "Flying Drone 1", "Gravity Bomb 1", "Gravity Bomb 2",
          "Lightning Strike 1", "Lightning Strike 2"})
    {
        values.insert("Ability Upgrade " + extra);
    }
    // Copied before the next insert, because this last value and its progression have different
    // names: "Riffle Ability Radius" is read through "Riffle Ability".
    std::set<std::string> valueProgressions = values;
    values.insert("Riffle Ability Radius");
    valueProgressions.insert("Riffle Ability");

    // Comparing whole sets catches both a record that is absent and one that nobody expects.
    EXPECT_EQ(NamesIn(UpgradeFolder + "Units"), Prefixed("Upgrade ", UnitSuffixes()));
    EXPECT_EQ(NamesIn(UpgradeFolder + "Enemies"), Prefixed("Upgrade ", EnemySuffixes()));
    EXPECT_EQ(NamesIn(UpgradeFolder + "Abilities"), Prefixed("Upgrade ", AbilitySuffixes()));
    EXPECT_EQ(NamesIn(PriceFolder), Prefixed("Price ", prices));
    EXPECT_EQ(NamesIn(PriceProgressionFolder), Prefixed("Price Progression ", prices));
    EXPECT_EQ(NamesIn(ValueFolder), Prefixed("Value ", values));
    EXPECT_EQ(NamesIn(ValueProgressionFolder), Prefixed("Value Progression ", valueProgressions));
}

TEST_F(UpgradeData, AbilityRecordsListDamageCooldownAndRadiusOrCarsInRoleOrder)
{
    for (const std::string& ability : Abilities)
    {
        UpgradeSettings* upgrade = engine::Assets::Load<UpgradeSettings>(
            UpgradeFolder + "Abilities/Upgrade Ability Upgrade " + ability);
        ASSERT_NE(upgrade, nullptr) << ability;
        // The order counts, as the effects read their values by position: the unnumbered record
        // first, then " 1", then " 2".
        std::vector<std::string> expected = {"Value Ability Upgrade " + ability,
                                             "Value Ability Upgrade " + ability + " 1"};
        if (AbilitiesWithAThirdValue.contains(ability))
        {
            expected.push_back("Value Ability Upgrade " + ability + " 2");
        }
        std::vector<std::string> listed;
        std::vector<std::string> roles;
        for (const UpgradeValueSettings* value : upgrade->UpgradeValueProgressions())
        {
            listed.push_back(value->name);
            roles.push_back(value->ValueName());
        }
        EXPECT_EQ(listed, expected) << ability;
        // Stops the test before roles[0] and roles[1] are read from a list that is too short.
        ASSERT_GE(roles.size(), 2u) << ability;
        EXPECT_EQ(roles[0], "Damage") << ability;
        EXPECT_EQ(roles[1], "Cooldown") << ability;
        if (roles.size() > 2)
        {
            EXPECT_EQ(roles[2], ability == "Explosive Cars" ? "Cars" : "Radius") << ability;
        }
    }
}

// Prices finite and positive; every value (health, damage, speeds, reload time, fire rate, accuracy,
// cooldowns, radii, car counts) finite and above zero, at every level the record can be at.
TEST_F(UpgradeData, EveryRecordReadsFiniteNumbersAboveZeroAtEveryReachableLevel)
{
    // Opened before Initialize(), so that whatever loading the records logs is there for the
    // checks at the end.
    engine::Log::Capture capture;
    UpgradesManager::Initialize();
    ASSERT_EQ(UpgradesManager::Upgrades().size(), 110u);

    std::set<const UpgradeValueSettings*> listed;
    for (UpgradeSettings* upgrade : UpgradesManager::Upgrades())
    {
        bool enemy = upgrade->path.starts_with(UpgradeFolder + "Enemies/");
        // A limit of 0 means no limit, and such a record is checked up to level 9. Otherwise the
        // levels run from 0 to the limit less one, so a limit of 5 ends at level 4.
        int lastLevel = upgrade->MaxLevel() == 0 ? LastEnemyLevel : upgrade->MaxLevel() - 1;
        if (enemy)
        {
            // A zombie record limited to 5 levels is still checked up to level 9, and one with a
            // higher limit keeps its own last level.
            lastLevel = std::max(lastLevel, LastEnemyLevel);
        }
        std::vector<UpgradeValueSettings*> values = upgrade->UpgradeValueProgressions();
        ASSERT_FALSE(values.empty()) << upgrade->path;
        // Remembers the values checked through their upgrades, so that the loop further down takes
        // just the remaining ones.
        listed.insert(values.begin(), values.end());
        for (int level = 0; level <= lastLevel; ++level)
        {
            float price = upgrade->PriceAt(level);
            // UnavailablePrice is what a broken price record reads as, so it is ruled out by name
            // and not left to the test for a positive number.
            EXPECT_TRUE(std::isfinite(price) && price > 0.0f && price != UpgradeSettings::UnavailablePrice)
                << upgrade->path << " costs " << price << " at level " << level;
            for (std::size_t entry = 0; entry < values.size(); ++entry)
            {
                float value = upgrade->ValueAt(entry, level);
                EXPECT_TRUE(std::isfinite(value) && value > 0.0f)
                    << values[entry]->path << " is " << value << " at level " << level;
            }
        }
    }
    // Records no upgrade lists are read at level 0 by whoever uses them; check the first ten levels.
    for (const UpgradeValueSettings* value : engine::Assets::LoadAll<UpgradeValueSettings>(ValueFolder))
    {
        // The test for listed records sits in the loop condition, so a value already checked gets
        // no pass at all.
        for (int level = 0; !listed.contains(value) && level <= LastEnemyLevel; ++level)
        {
            EXPECT_GT(value->ValueAt(level), 0.0f) << value->path << " at level " << level;
        }
    }
    // Reads the price records straight from their folder, which also reaches those that no upgrade
    // refers to. The null check has to stop the test, since the next line uses the progression.
    for (const game::UpgradePriceSettings* price :
         engine::Assets::LoadAll<game::UpgradePriceSettings>(PriceFolder))
    {
        ASSERT_NE(price->PriceProgression(), nullptr) << price->path;
        EXPECT_GT(price->PriceProgression()->Evaluate(0), 0.0f) << price->path;
    }
    EXPECT_FALSE(capture.Contains("duplicate upgrade keys"));
    // Other content of the tree may log about itself; no line may be about an upgrade record.
    for (const engine::LogLine& line : capture.Lines())
    {
        EXPECT_TRUE(line.level < engine::LogLevel::Warning ||
                    line.message.find("Upgrade Settings/") == std::string::npos)
            << line.message;
    }
}

// --- The generator -----------------------------------------------------------------------------------

nlohmann::json Table()
{
    // Each call parses the file anew, so a test may change its table without touching another's.
    // Text that is not JSON, such as the empty text of an unopened file, makes parse() throw.
    return nlohmann::json::parse(ReadFile(ROADSQUAD_UPGRADE_TABLE));
}

// Compares in both directions: each generated record must match its file byte for byte, and then
// each file in the generated folders must belong to a generated record. The second half finds
// files left over after a row was removed from the table.
TEST(UpgradeTable, TheCommittedRecordsAreExactlyWhatTheTableMakes)
{
    upgrade_gen::GenerationResult result = upgrade_gen::Generate(Table());
    ASSERT_THAT(result.errors, testing::IsEmpty());

    std::set<std::string> made;
    for (const upgrade_gen::GeneratedRecord& record : result.records)
    {
        made.insert(record.path);
        EXPECT_EQ(ReadFile(std::string(ROADSQUAD_ASSETS_DIR) + "/" + record.path + ".json"),
                  upgrade_gen::RecordText(record.json))
            << record.path << " differs from the table: run the target regenerate_upgrades";
    }
    // A source of its own makes the listing independent of the asset root that other tests switch.
    const engine::FolderAssetSource tree(ROADSQUAD_ASSETS_DIR);
    for (const std::string& folder : upgrade_gen::GeneratedFolders())
    {
        for (const std::string& path : engine::Assets::List(tree, folder, false))
        {
            EXPECT_TRUE(made.contains(path)) << path << " is not made by the table";
        }
    }
}

TEST(UpgradeTable, AValueThatWouldReachZeroWithinTheLevelsIsAnErrorAndNothingIsMade)
{
    nlohmann::json table = Table();
    // The row is picked by position, so the next line confirms its name; a reordered table then
    // stops the test at once and does not alter another unit.
    nlohmann::json& riffle = table["units"]["rows"][9];
    ASSERT_EQ(riffle["unit"], "Riffle");
    // The pair is the base and the step per level. The value falls to 0 at level 25 and to -0.04
    // at level 29, so the base alone would look valid.
    riffle["Fire Rate"] = {0.25, -0.01}; // 0.25 - 0.01 * 29 < 0
    // A second, unrelated mistake: both must be reported, which shows that the generator goes on
    // after the first error.
    riffle.erase("price");

    upgrade_gen::GenerationResult result = upgrade_gen::Generate(table);

    EXPECT_THAT(result.errors, testing::Contains(testing::HasSubstr("\"Riffle Fire Rate\": value")));
    EXPECT_THAT(result.errors, testing::Contains(testing::HasSubstr("units \"Riffle\": needs \"price\"")));
    // The untouched rows yield no records either, so a faulty table gives nothing that could be
    // written in part.
    EXPECT_TRUE(result.records.empty());
}

} // namespace
