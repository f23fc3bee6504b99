#pragma once
// A battle world over a test resource tree: stat records with plain arithmetic upgrades, roster
// entries, the "Unit Base" numbers, and the launch initializers the squad and horde registries need.
// A test writes the records it checks against, launches, and builds the bits of battle scene it needs.

#include "Corvel/Systems/UpgradesSystem/UpgradesManager.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Upgrades/UnitUpgradesManager.h"
#include "support/ResourceTreeFixture.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace testing_support
{

class BattleFixture : public ResourceTreeFixture
{
protected:
    void SetUp() override
    {
        ResourceTreeFixture::SetUp();
        Write("Unit Base", nlohmann::json{{"type", "UnitBaseSettings"},
                                          {"range", 3.0},
                                          {"shootStopDistance", 9.0},
                                          {"bodyRadius", 0.4},
                                          {"bodyHeight", 1.8},
                                          {"agentRadius", 0.45},
                                          {"agentHeight", 1.8},
                                          {"agentAcceleration", 20.0},
                                          {"agentAngularSpeed", 360.0},
                                          {"agentStoppingDistance", 1.0}}
                               .dump());
    }

    static void RunFrames(int frames, float step = 1.0f / 60.0f)
    {
        for (int i = 0; i < frames; ++i)
        {
            engine::World::Frame(step);
        }
    }

    static std::string UpgradePath(const std::string& key)
    {
        return "Upgrade Settings/Upgrade Settings/Upgrade " + key;
    }

    // An upgrade "Upgrade <key>" whose one value is base + step × level.
    void WriteUpgrade(const std::string& key, float base, float step) const
    {
        Write(UpgradePath(key),
              nlohmann::json{{"type", "UpgradeSettings"},
                             {"upgradeSaveKey", key},
                             {"upgradeName", key},
                             {"maxLevel", 10},
                             {"priceSettings", "Upgrade Settings/Price Settings/Price " + key},
                             {"valueProgressions", {"Upgrade Settings/Value Settings/Value " + key}}}
                  .dump());
        Write("Upgrade Settings/Price Settings/Price " + key,
              nlohmann::json{
                  {"type", "UpgradePriceSettings"},
                  {"priceProgression", "Upgrade Settings/Price Progressions/Price Progression " + key}}
                  .dump());
        Write("Upgrade Settings/Price Progressions/Price Progression " + key,
              nlohmann::json{{"type", "GeometricProgression"}, {"baseValue", 100}, {"ratio", 2}}.dump());
        Write("Upgrade Settings/Value Settings/Value " + key,
              nlohmann::json{
                  {"type", "UpgradeValueSettings"},
                  {"valueName", key},
                  {"valueProgression", "Upgrade Settings/Value Progressions/Value Progression " + key}}
                  .dump());
        Write("Upgrade Settings/Value Progressions/Value Progression " + key,
              nlohmann::json{{"type", "ArithmeticProgression"}, {"baseValue", base}, {"difference", step}}
                  .dump());
    }

    struct StatLine
    {
        float base = 0.0f;
        float step = 0.0f;
    };

    // A stat record "Character Settings/<name>" (a zombie type's, or with `unit` a soldier's, whose
    // weapon upgrades are written too) with upgrades "<name> Health" and so on.
    void WriteStats(const std::string& name, StatLine health, StatLine speed = {3.0f, 0.5f},
                    StatLine meleeDamage = {5.0f, 1.0f}, bool unit = false) const
    {
        WriteUpgrade(name + " Health", health.base, health.step);
        WriteUpgrade(name + " Speed", speed.base, speed.step);
        WriteUpgrade(name + " Melee Damage", meleeDamage.base, meleeDamage.step);
        nlohmann::json record{{"type", unit ? "UnitUpgradeSettings" : "CharacterSettings"},
                              {"healthSettings", UpgradePath(name + " Health")},
                              {"speedSettings", UpgradePath(name + " Speed")},
                              {"meleeDamageSettings", UpgradePath(name + " Melee Damage")}};
        if (unit)
        {
            for (const char* stat : {"Weapon Damage", "Reload Time", "Fire Rate", "Accuracy"})
            {
                WriteUpgrade(name + " " + stat, 1.0f, 0.0f);
            }
            record["weaponDamageSettings"] = UpgradePath(name + " Weapon Damage");
            record["reloadTimeSettings"] = UpgradePath(name + " Reload Time");
            record["fireRateSettings"] = UpgradePath(name + " Fire Rate");
            record["accuracySettings"] = UpgradePath(name + " Accuracy");
        }
        Write("Character Settings/" + name, record.dump());
    }

    // A roster entry "Unit Settings/<asset>" using the soldier's stat record "Character Settings/<stats>".
    void WriteRosterEntry(const std::string& asset, const std::string& stats,
                          bool unlockedFromStart = true) const
    {
        Write("Unit Settings/" + asset, nlohmann::json{{"type", "UnitSettings"},
                                                       {"unitName", asset},
                                                       {"isUnlockedFromStart", unlockedFromStart},
                                                       {"weapon", "Weapons/Test Gun"},
                                                       {"stats", "Character Settings/" + stats}}
                                            .dump());
    }

    // The launch initializers of upgrades, stat records, roster and horde registry, in their run order.
    static void Launch()
    {
        game::UpgradesManager::Initialize();
        game::UnitUpgradesManager::Initialize();
        game::UnitManager::Init();
        game::EnemyManager::Init();
    }

    // Selects exactly the roster entries at `indices` (flags only, nothing saved or published).
    static void SelectTeam(std::initializer_list<int> indices)
    {
        const auto& roster = game::UnitManager::UnitDataArray();
        for (game::UnitSettings* entry : roster)
        {
            entry->isSelected = false;
        }
        for (int index : indices)
        {
            roster.at(static_cast<std::size_t>(index))->isSelected = true;
        }
    }
};

} // namespace testing_support
