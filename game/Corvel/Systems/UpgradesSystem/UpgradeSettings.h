#pragma once
// UpgradeSettings: one thing that gets stronger (a unit's health, a zombie type's speed, an
// ability): a saved level with a price progression and one or more value records.
//
//   {"type": "UpgradeSettings", "upgradeSaveKey": "Riffle Health", "upgradeName": "Health",
//    "maxLevel": 30, "isLockedFromTheStart": false,
//    "priceSettings": "Upgrade Settings/Price Settings/Price Riffle Health",
//    "valueProgressions": ["Upgrade Settings/Value Settings/Value Riffle Health"]}
//
// Levels are 0-based; maxLevel 0 means no limit, otherwise the last level is maxLevel - 1. The level
// is saved under "TMP_UP_" + key and the lock under "TMP_UPLS_" + key. The record only answers what
// the next level costs, whether it can be bought and what its values are: the caller pays first.
//
// Entries of valueProgressions have roles by position where a reader needs them (abilities: 0
// damage, 1 cooldown, 2 radius or car count); Value(entry) reads them by position with a safe
// default, so a broken or missing entry never shifts the others.

#include "Corvel/Systems/UpgradesSystem/UpgradePriceSettings.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeValueSettings.h"
#include "engine/core/Event.h"

#include <limits>
#include <set>
#include <string>
#include <vector>

namespace game
{

class UpgradeSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "UpgradeSettings";
    // The price of a level whose price cannot be read (a broken reference, a number that is not finite
    // or is negative): finite, so it still shows, and never affordable.
    static constexpr float UnavailablePrice = std::numeric_limits<float>::max();

    // Authored, in declaration order.
    std::string upgradeSaveKey;
    std::string upgradeName;
    int maxLevel = 0;
    std::vector<RecordReference<UpgradeValueSettings>> valueProgressions;
    RecordReference<UpgradePriceSettings> priceSettings;
    bool isLockedFromTheStart = false;

    // Raised when the level goes up and on a reset.
    engine::Event<> OnUpgradeIncrement;

    int CurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(int level) { currentLevel = level; }
    int MaxLevel() const { return maxLevel; }
    void SetMaxLevel(int level) { maxLevel = level; }
    const std::string& UpgradeName() const { return upgradeName; }
    const std::string& UpgradeSaveKey() const { return upgradeSaveKey; }

    // The value records that resolve, in list order (a broken entry is left out: read roles with Value).
    std::vector<UpgradeValueSettings*> UpgradeValueProgressions() const;
    // Entry `entry` of valueProgressions; none (logged once) when absent or broken.
    UpgradeValueSettings* ValueSettings(std::size_t entry) const;
    // The value of entry `entry` at the current level, or at `level`; DefaultValue when it cannot be read.
    float Value(std::size_t entry) const { return ValueAt(entry, currentLevel); }
    float ValueAt(std::size_t entry, int level) const;

    // None (logged once) when the reference does not resolve.
    UpgradePriceSettings* PriceSettings() const { return priceSettings.Resolve(*this, "priceSettings"); }
    std::string PricePrefix() const;
    std::string PriceSuffix() const;
    // The price of going from the current level (or `level`) to the next; UnavailablePrice when it
    // cannot be read.
    float UpgradePrice() const { return PriceAt(currentLevel); }
    float PriceAt(int level) const;

    // What buying the next level (or the one after `level`) takes from the player: spendable coins are
    // whole, so a fractional price costs its whole-coin ceiling (132.25 costs 133). Shown, tested and
    // taken by the upgrade screens alike; UnavailablePrice when the price cannot be read.
    float UpgradeCost() const { return CostAt(currentLevel); }
    float CostAt(int level) const;
    // Not maxed, not locked and a cost of at most `coins` (whole coins, as CurrencyAmount gives them).
    bool IsAffordable(float coins) const;

    bool IsMaxed() const { return maxLevel != 0 && currentLevel >= maxLevel - 1; }
    bool IsLocked() const { return isLocked; }
    // Saves the new value under the lock key.
    void SetIsLocked(bool locked);
    // Not maxed, not locked, a readable price and at most `currencyAmount`.
    bool IsPurchasable(float currencyAmount) const;

    // Raises the level by one (saving it when `save`) and notifies; a maxed record does nothing.
    void IncrementUpgrade(bool save);
    void SaveProgress() const;
    // Loads the level and the lock and links every value record back to this record.
    void InitializeUpgrade();
    // Sets the back reference of every value record to this record.
    void LinkValueRecords();
    // Level 0, saved, and notified.
    void ResetUpgrade();

    std::string LevelSaveKey() const;
    std::string LockSaveKey() const;

    void Read(engine::AssetReader& reader) override;
    void Validate(engine::AssetReader& reader) override;

private:
    bool ReportOnce(const std::string& field) const { return reportedFields.insert(field).second; }

    int currentLevel = 0;
    // Until the record is initialized it is locked as authored.
    bool isLocked = false;
    mutable std::set<std::string> reportedFields;
};

} // namespace game
