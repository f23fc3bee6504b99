// Damaged copies of the real assets: each bad value is refused with one line that names the asset,
// the field, the value and its range, the record keeps its safe default, and a battle over a damaged
// level still ends.

#include "Corvel/Systems/PoolingSystem/PoolingSettings.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Corvel/Utilities/Progressions/GeometricProgression.h"
#include "Game.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/FlyingDrone.h"
#include "Scripts/Game/Characters/Enemies/ZombieSettings.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Weapons/Projectiles/Bullet.h"
#include "Scripts/Game/Weapons/Weapon.h"
#include "Simulation/BattleSimulation.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Texts = std::map<std::string, std::string, std::less<>>;

// Every asset of the real tree by resource path, read once.
const Texts& RealTree()
{
    // The lambda runs on the first call and its result is kept for the whole test program, so the
    // disk is read once however many cases follow. Callers get a reference to the shared map and
    // must copy it before changing anything, as Damaged does.
    static const Texts texts = []
    {
        Texts all;
        const std::filesystem::path root = ROADSQUAD_ASSETS_DIR;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        {
            if (entry.is_regular_file() && entry.path().extension() == ".json")
            {
                // The key is the path below the root without its extension, with forward slashes
                // on every platform: Weapons/Rifle.json under the root becomes "Weapons/Rifle",
                // the same form the cases pass to Assets::Load.
                std::string path =
                    std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
                std::ifstream file(entry.path(), std::ios::binary);
                std::ostringstream text;
                text << file.rdbuf();
                all.emplace(std::move(path), text.str());
            }
        }
        return all;
    }();
    return texts;
}

// The real tree with the value at `pointer` of one asset written as `raw`, JSON text that need not
// be valid (1e999).
Texts Damaged(const std::string& asset, const std::string& pointer, const std::string& raw)
{
    // A full copy, so damage done for one case can't reach the shared tree or another case.
    Texts texts = RealTree();
    nlohmann::json document = nlohmann::json::parse(texts.at(asset));
    const std::string marker = "@@damaged@@";
    // A document object could not hold raw text such as 1e999, so a marker string stands in its
    // place until the document is text again. Both at() calls throw on an unknown asset or field,
    // so a renamed field breaks the case instead of quietly adding a new one.
    document.at(nlohmann::json::json_pointer(pointer)) = marker;
    std::string text = document.dump(2);
    // The quotes that dump() puts round the marker go with it, hence the 2 extra characters:
    // "ratio": "@@damaged@@" becomes "ratio": 0. A raw value meant to be a JSON string therefore
    // has to bring its own quotes.
    text.replace(text.find('"' + marker + '"'), marker.size() + 2, raw);
    texts[asset] = std::move(text);
    return texts;
}

// Keeps the messages at Warning or above in the order they were logged; lower levels don't count
// towards the one line a case allows.
std::vector<std::string> ErrorLines(const engine::Log::Capture& capture)
{
    std::vector<std::string> lines;
    for (const engine::LogLine& line : capture.Lines())
    {
        if (line.level >= engine::LogLevel::Warning)
        {
            lines.push_back(line.message);
        }
    }
    return lines;
}

// Builds a copy of a template and reads one number of one of its components.
template <class T, class Member> float Built(const char* path, Member member)
{
    // A missing template or component gives -12345, which no case expects, so the comparison fails
    // with a readable number instead of the test crashing on a null pointer.
    engine::GameObject* object = engine::Templates::Instantiate(path);
    T* component = object ? object->GetComponentInChildren<T>(true) : nullptr;
    return component ? static_cast<float>(component->*member) : -12345.0f;
}

// One row of the table: which value to damage, how to read it back, and what the log has to say
// about it. The table is built before any asset source is installed, so the reading is kept as a
// function and called only inside the test.
struct DamageCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* asset;
    // A JSON pointer from the root of the asset; a number steps into a list, so
    // "/objectsToPool/0/minimumPooledAmount" is the amount of the first pool.
    const char* pointer;
    // The damaged value as JSON text.
    std::string raw;
    // What the record reads after loading (the default when the value is refused).
    std::function<float()> read;
    // Whole numbers and text lengths are compared as floats too, so that one type serves the whole
    // table.
    float expected;
    // What the one line says besides the asset: the field, the value, the range.
    std::vector<std::string> said;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside DamageCase. It
// prints the name alone, which keeps the raw value, up to 100 MB long, out of the test output.
void PrintTo(const DamageCase& damage, std::ostream* out)
{
    *out << damage.name;
}

constexpr const char* Level1 = "Level Settings/Location 1/Level 1";

// Loads the level through whatever source the test has installed and calls the given getter on it.
// A level that fails to load gives -12345, so it can't be mistaken for a refused field that kept
// its default.
float LevelNumber(float (game::LevelSettings::*getter)() const)
{
    const game::LevelSettings* level = engine::Assets::Load<game::LevelSettings>(Level1);
    return level ? (level->*getter)() : -12345.0f;
}

// Level 1 is authored with powers 5.1 to 8.5; a refused minimum falls back to no more than the maximum.
const DamageCase damageCases[] = {
    {"PowerTooLarge",
     Level1,
     "/minPower",
     "1e6",
     [] { return LevelNumber(&game::LevelSettings::MinPower); },
     8.5f,
     {"\"minPower\"", "1000000", "0..100000", "using 8.5"}},
    {"PowerNegative",
     Level1,
     "/maxPower",
     "-1",
     [] { return LevelNumber(&game::LevelSettings::MaxPower); },
     100.0f,
     {"\"maxPower\"", "is -1", "0..100000"}},
    {"TilesTooMany",
     Level1,
     "/levelTiles",
     "1000000000",
     [] { return LevelNumber(&game::LevelSettings::LevelTiles); },
     2.0f,
     {"\"levelTiles\"", "1000000000", "1..200"}},
    {"TilesBeyondAnInt",
     Level1,
     "/levelTiles",
     "1e12",
     [] { return LevelNumber(&game::LevelSettings::LevelTiles); },
     2.0f,
     {"\"levelTiles\"", "1000000000000", "whole number"}},
    {"TilesAsText",
     Level1,
     "/levelTiles",
     "\"NaN\"",
     [] { return LevelNumber(&game::LevelSettings::LevelTiles); },
     2.0f,
     {"\"levelTiles\"", "\"NaN\"", "whole number"}},
    {"PowerAsAList",
     Level1,
     "/minPower",
     "[4]",
     [] { return LevelNumber(&game::LevelSettings::MinPower); },
     8.5f,
     {"\"minPower\"", "a list of 1", "a number"}},
    {"PowerTooLargeForAFloat",
     Level1,
     "/minPower",
     "1e300",
     [] { return LevelNumber(&game::LevelSettings::MinPower); },
     8.5f,
     {"\"minPower\"", "1e+300", "too large"}},
    {"RewardTooLarge",
     "Zombies/Zombie Small",
     "/rewardAmount",
     "1e30",
     []
     {
         // 1e30 still fits in a float, so it is the range 0..10000000 that turns it away;
         // PowerTooLargeForAFloat covers a value that doesn't fit at all.
         const auto* zombie = engine::Assets::Load<game::ZombieSettings>("Zombies/Zombie Small");
         return zombie ? zombie->rewardAmount : -12345.0f;
     },
     1.0f,
     {"\"rewardAmount\"", "1e+30", "0..10000000"}},
    {"ReachNegative",
     "Zombies/Zombie Small",
     "/range",
     "-1.5",
     []
     {
         const auto* zombie = engine::Assets::Load<game::ZombieSettings>("Zombies/Zombie Small");
         return zombie ? zombie->range : -12345.0f;
     },
     3.0f,
     {"\"range\"", "-1.5", "above 0 up to 50"}},
    {"PoolTooLarge",
     "Pooling System/Settings",
     "/objectsToPool/0/minimumPooledAmount",
     "1000000000",
     []
     {
         // Only the damaged amount falls back to 0; its entry has to stay in the list. If the
         // entry were dropped and the list left empty, at(0) would throw and fail the case.
         const auto* pools = engine::Assets::Load<game::PoolingSettings>("Pooling System/Settings");
         return pools ? static_cast<float>(pools->objectsToPool.at(0).minimumPooledAmount) : -12345.0f;
     },
     0.0f,
     {"minimumPooledAmount", "1000000000", "0..2000"}},
    {"StrengthWeightTooLarge",
     "Unit Settings/0_Rifle",
     "/dpsMultiplier",
     "1e9",
     []
     {
         const auto* unit = engine::Assets::Load<game::UnitSettings>("Unit Settings/0_Rifle");
         return unit ? unit->DPSMultiplier() : -12345.0f;
     },
     1.0f,
     {"\"dpsMultiplier\"", "1000000000", "0..100"}},
    {"UpgradeLimitTooLarge",
     "Upgrade Settings/Upgrade Settings/Units/Upgrade Riffle Health",
     "/maxLevel",
     "1000000000",
     []
     {
         const auto* upgrade = engine::Assets::Load<game::UpgradeSettings>(
             "Upgrade Settings/Upgrade Settings/Units/Upgrade Riffle Health");
         return upgrade ? static_cast<float>(upgrade->MaxLevel()) : -12345.0f;
     },
     1.0f,
     {"\"maxLevel\"", "1000000000", "0..10000"}},
    {"PriceRatioZero",
     "Upgrade Settings/Price Progressions/Price Progression Riffle Health",
     "/ratio",
     "0",
     []
     {
         // Zero is the excluded end of the range "above 0 up to 10", so this case checks the
         // boundary itself and not a value well outside it.
         const auto* price = engine::Assets::Load<game::GeometricProgression>(
             "Upgrade Settings/Price Progressions/Price Progression Riffle Health");
         return price ? price->Ratio() : -12345.0f;
     },
     1.0f,
     {"\"ratio\"", "is 0", "above 0 up to 10"}},
    {"WeaponRangeNegative",
     "Weapons/Rifle",
     "/range",
     "-1",
     [] { return Built<game::Weapon>("Weapons/Rifle", &game::Weapon::range); },
     15.0f,
     {"\"range\"", "is -1", "0..1000"}},
    {"MagazineEmpty",
     "Weapons/Rifle",
     "/shotCount",
     "0",
     [] { return Built<game::Weapon>("Weapons/Rifle", &game::Weapon::shotCount); },
     10.0f,
     {"\"shotCount\"", "is 0", "1..10000"}},
    {"BulletSpeedZero",
     "Projectiles/Rifle Bullet",
     "/speed",
     "0",
     [] { return Built<game::Bullet>("Projectiles/Rifle Bullet", &game::Bullet::speed); },
     1800.0f,
     {"\"speed\"", "is 0", "above 0 up to 10000"}},
    {"DroneFireRateZero",
     "Abilities Settings/Ability Templates/Flying Drone",
     "/fireRate",
     "0",
     []
     {
         // Read from a component of an instantiated template and not from a loaded record, so the
         // default has to survive the copying as well.
         return Built<game::FlyingDrone>("Abilities Settings/Ability Templates/Flying Drone",
                                         &game::FlyingDrone::fireRate);
     },
     0.2f,
     {"\"fireRate\"", "is 0", "above 0 up to 60"}},
    {"NameOf100MB",
     "Unit Settings/0_Rifle",
     "/unitName",
     '"' + std::string(100'000'000, 'x') + '"',
     []
     {
         // The length is compared instead of the text: 0 means the name kept its empty default.
         // The expected "xxx..." shows that the message quotes just the start of the long value.
         const auto* unit = engine::Assets::Load<game::UnitSettings>("Unit Settings/0_Rifle");
         return unit ? static_cast<float>(unit->UnitName().size()) : -12345.0f;
     },
     0.0f,
     {"\"unitName\"", "100000000 characters", "xxx..."}},
};

class DamagedAsset : public ::testing::TestWithParam<DamageCase>
{
protected:
    // The world is reset before as well as after, so a case doesn't depend on what the test before
    // it left behind.
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
};

// Loads one damaged asset twice through the row's own reader. The first read has to give the
// default and log the refusal, and the second must add no further line.
TEST_P(DamagedAsset, IsRefusedWithOneShortLineAndTheDefaultIsUsed)
{
    const DamageCase& damage = GetParam();
    // The damaged tree has to be the source before anything is read, or the case would check
    // undamaged values.
    engine::Assets::UseSource(
        std::make_shared<engine::MemoryAssetSource>(Damaged(damage.asset, damage.pointer, damage.raw)));
    game::Game::RegisterContent();
    // Opened after the content is registered and before the first read, so the count below covers
    // what the reads log and nothing from the setup.
    engine::Log::Capture capture;

    EXPECT_FLOAT_EQ(damage.read(), damage.expected);
    damage.read(); // read again: templates read their fields on every copy

    const std::vector<std::string> lines = ErrorLines(capture);
    // This is an ASSERT because the checks below index lines[0], which doesn't exist when nothing
    // was logged. Any unrelated warning also fails the case, so the rest of the asset has to load
    // without complaint.
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(damage.asset), std::string::npos) << lines[0];
    // Each piece is looked for on its own, so the wording between the pieces and their order may
    // change without breaking the table.
    for (const std::string& said : damage.said)
    {
        EXPECT_NE(lines[0].find(said), std::string::npos) << said << " in " << lines[0];
    }
    EXPECT_LT(lines[0].size(), 1000u) << "a long text is cut in the message";
}

INSTANTIATE_TEST_SUITE_P(RealAssets, DamagedAsset, ::testing::ValuesIn(damageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& param)
                         { return std::string(param.param.name); });

// 1e999 is beyond the largest double, about 1.8e308, so the parser rejects the whole document.
// Unlike a value out of range, which costs one field, this loses the asset: Load returns null.
TEST(DamagedAssetFile, ANumberTooLargeForADoubleMakesTheAssetMissingWithItsPlace)
{
    engine::World::Reset();
    engine::Assets::UseSource(
        std::make_shared<engine::MemoryAssetSource>(Damaged(Level1, "/minPower", "1e999")));
    game::Game::RegisterContent();
    engine::Log::Capture capture;

    // Loaded twice on purpose: both calls must give null, yet the count below still allows a
    // single line, so the failure may not be logged again.
    EXPECT_EQ(engine::Assets::Load<game::LevelSettings>(Level1), nullptr);
    EXPECT_EQ(engine::Assets::Load<game::LevelSettings>(Level1), nullptr);

    const std::vector<std::string> lines = ErrorLines(capture);
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    for (const char* said : {Level1, "is not valid JSON at line", "column", "1e999", "treated as missing"})
    {
        EXPECT_NE(lines[0].find(said), std::string::npos) << said << " in " << lines[0];
    }
    engine::World::Reset();
}

// --- Battles over damaged levels end ----------------------------------------------------------------

struct BattleDamage
{
    const char* name;
    const char* pointer;
    const char* raw;
    // The field's name with its quotes, as the log line writes it; the test uses it to pick out
    // the refusal.
    const char* field;
};

// Adds nothing of its own; TEST_P needs a class that carries the parameter type.
class DamagedLevelBattle : public ::testing::TestWithParam<BattleDamage>
{
};

// The damaged tree goes in through the request, and the battle runs on the level's defaults. A win
// and a loss both pass; only a timeout or a reported problem fails.
TEST_P(DamagedLevelBattle, EndsWithTheValueRefusedOnce)
{
    const BattleDamage& damage = GetParam();
    engine::World::Reset();
    game::BattleRequest request;
    request.level = Level1;
    request.maxTime = 900.0f;
    request.assets = std::make_shared<engine::MemoryAssetSource>(Damaged(Level1, damage.pointer, damage.raw));
    // Opened before Run because the level is loaded inside it, and the refusal would otherwise be
    // missed.
    engine::Log::Capture capture;

    const game::BattleResult result = game::BattleSimulation::Run(request);

    EXPECT_TRUE(result.problem.empty()) << result.problem;
    EXPECT_NE(result.outcome, game::BattleOutcome::Timeout) << "the battle ends";
    int refusals = 0;
    for (const std::string& line : ErrorLines(capture))
    {
        // Adds 1 for a line that names both the field and the level. Other warnings during the
        // battle are allowed here, unlike in DamagedAsset, where the total has to be one.
        refusals += line.find(damage.field) != std::string::npos && line.find(Level1) != std::string::npos;
    }
    EXPECT_EQ(refusals, 1) << testing::PrintToString(ErrorLines(capture));
}

// Both values are refused in the table above as well, where the level reads 8.5 for the power and
// 2 for the tiles; the battles here are played with those defaults.
INSTANTIATE_TEST_SUITE_P(
    RealAssets, DamagedLevelBattle,
    ::testing::Values(BattleDamage{"PowerOfAMillion", "/minPower", "1e6", "\"minPower\""},
                      BattleDamage{"ABillionTiles", "/levelTiles", "1000000000", "\"levelTiles\""}),
    [](const ::testing::TestParamInfo<BattleDamage>& param) { return std::string(param.param.name); });

struct SpawnDamage
{
    const char* name;
    // JSON text with its own quotes. It is a std::string because the 100 MB name is built at run
    // time.
    std::string raw;
    // A line that says why nothing spawns.
    const char* said;
};

void PrintTo(const SpawnDamage& damage, std::ostream* out)
{
    *out << damage.name;
}

class ZombieThatCannotSpawn : public ::testing::TestWithParam<SpawnDamage>
{
};

// Damages the template name of the first enemy entry, runs up to a minute of battle and counts
// identical lines. A message repeated on each tick would show up as a count above 1. The battle's
// result is ignored, since only the log matters here.
TEST_P(ZombieThatCannotSpawn, IsReportedOncePerCauseNotEveryTick)
{
    engine::World::Reset();
    game::BattleRequest request;
    request.level = Level1;
    request.maxTime = 60.0f;
    request.assets =
        std::make_shared<engine::MemoryAssetSource>(Damaged(Level1, "/enemyPrefabs/0/item", GetParam().raw));
    engine::Log::Capture capture;

    game::BattleSimulation::Run(request);

    // Lines are told apart by their full text, so two causes may each log a line, but the same
    // line may not come twice.
    std::map<std::string, int> seen;
    for (const std::string& line : ErrorLines(capture))
    {
        ++seen[line];
        EXPECT_LT(line.size(), 1000u) << line.substr(0, 200);
    }
    for (const auto& [line, count] : seen)
    {
        EXPECT_EQ(count, 1) << line.substr(0, 200);
    }
    // Without this check a silent log would pass, because both loops above have nothing to test
    // when no line was captured.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, GetParam().said))
        << "the log says why nothing spawns";
}

// The two names fail differently: the short one is quoted in the message as giving no zombie,
// while the 100 MB one shows up as an empty weighted list.
INSTANTIATE_TEST_SUITE_P(RealAssets, ZombieThatCannotSpawn,
                         ::testing::Values(SpawnDamage{"TemplateMissing", "\"Zombies/Zombie Nowhere\"",
                                                       "\"Zombies/Zombie Nowhere\" gives no zombie"},
                                           SpawnDamage{"TemplateNameOf100MB",
                                                       '"' + std::string(100'000'000, 'Z') + '"',
                                                       "a weighted list is empty"}),
                         [](const ::testing::TestParamInfo<SpawnDamage>& param)
                         { return std::string(param.param.name); });

} // namespace
