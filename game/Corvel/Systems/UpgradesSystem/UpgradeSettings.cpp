/*
 * Computes an upgrade's values, prices and purchase checks from the records it references, and
 * keeps its level and lock in the save store. Read fills the authored fields, Validate replaces an
 * empty save key, and InitializeUpgrade then loads the saved state, so the key must be final
 * before it runs. Broken references and unusable prices become fixed fallback values. Buying is
 * split: the caller checks the cost and pays, then calls IncrementUpgrade.
 */
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Utilities/CorvelSaveKeys.h"

#include <cmath>

namespace game
{

std::vector<UpgradeValueSettings*> UpgradeSettings::UpgradeValueProgressions() const
{
    std::vector<UpgradeValueSettings*> records;
    records.reserve(valueProgressions.size());
    for (std::size_t i = 0; i < valueProgressions.size(); ++i)
    {
        // Skipping a broken entry shifts the later ones: if entry 0 does not resolve, entry 1
        // comes back at index 0.
        if (UpgradeValueSettings* record = ValueSettings(i))
        {
            records.push_back(record);
        }
    }
    return records;
}

UpgradeValueSettings* UpgradeSettings::ValueSettings(std::size_t entry) const
{
    // The indexed name, such as valueProgressions[2], is both the text in the log and the key that
    // limits the report below to one per entry.
    std::string field = fmt::format("valueProgressions[{}]", entry);
    if (entry >= valueProgressions.size())
    {
        if (ReportOnce(field))
        {
            engine::Log::Error("assets",
                               "\"{}\": field \"{}\" is needed but the record lists {} value records; "
                               "using a safe default",
                               path, field, valueProgressions.size());
        }
        return nullptr;
    }
    return valueProgressions[entry].Resolve(*this, field);
}

float UpgradeSettings::ValueAt(std::size_t entry, int level) const
{
    const UpgradeValueSettings* record = ValueSettings(entry);
    return record ? record->ValueAt(level) : UpgradeValueSettings::DefaultValue;
}

std::string UpgradeSettings::PricePrefix() const
{
    const UpgradePriceSettings* settings = PriceSettings();
    return settings ? settings->pricePrefix : std::string();
}

std::string UpgradeSettings::PriceSuffix() const
{
    const UpgradePriceSettings* settings = PriceSettings();
    return settings ? settings->priceSuffix : std::string();
}

float UpgradeSettings::PriceAt(int level) const
{
    const UpgradePriceSettings* settings = PriceSettings();
    const BaseProgression* progression = settings ? settings->PriceProgression() : nullptr;
    if (!progression)
    {
        return UnavailablePrice;
    }
    float price = progression->Evaluate(level);
    // NaN compares false with everything, so the sign test alone would let it through as a price.
    if (!std::isfinite(price) || price < 0.0f)
    {
        // One key serves all levels, so only the first bad level met on this record is logged.
        if (ReportOnce("price"))
        {
            engine::Log::Error("assets",
                               "\"{}\": field \"priceProgression\" gives the price {} at level {} of \"{}\"; "
                               "the upgrade cannot be bought there",
                               settings->path, price, level, path);
        }
        return UnavailablePrice;
    }
    return price;
}

float UpgradeSettings::CostAt(int level) const
{
    const float price = PriceAt(level);
    // Whole prices pass unchanged: 132 costs 132, while 0.2 costs 1.
    return price == UnavailablePrice ? UnavailablePrice : std::ceil(price);
}

bool UpgradeSettings::IsAffordable(float coins) const
{
    if (IsMaxed() || isLocked)
    {
        return false;
    }
    const float cost = UpgradeCost();
    // UnavailablePrice is an ordinary finite float, so it is excluded explicitly; the comparison
    // alone would accept it for an equally large amount of coins.
    return cost != UnavailablePrice && cost <= coins;
}

void UpgradeSettings::SetIsLocked(bool locked)
{
    isLocked = locked;
    SaveManager::Save<bool>(LockSaveKey(), isLocked);
}

// Compares the unrounded price, unlike IsAffordable: with 132.5 in hand a price of 132.25 passes
// here, while its cost of 133 fails there.
bool UpgradeSettings::IsPurchasable(float currencyAmount) const
{
    if (IsMaxed() || isLocked)
    {
        return false;
    }
    float price = UpgradePrice();
    return price != UnavailablePrice && price <= currencyAmount;
}

void UpgradeSettings::IncrementUpgrade(bool save)
{
    // With maxLevel 30 the last level is 29, so a call at 29 changes nothing, saves nothing and
    // notifies nobody.
    if (IsMaxed())
    {
        return;
    }
    ++currentLevel;
    if (save)
    {
        SaveProgress();
    }
    // Raised after the level has changed and any save was issued, so listeners that read the level
    // or the next price see the new one.
    OnUpgradeIncrement.Invoke();
}

void UpgradeSettings::SaveProgress() const
{
    SaveManager::Save<int>(LevelSaveKey(), currentLevel);
}

void UpgradeSettings::InitializeUpgrade()
{
    currentLevel = SaveManager::Load<int>(LevelSaveKey(), 0);
    if (currentLevel < 0)
    {
        engine::Log::Error("upgrades", "saved level {} under \"{}\" is negative; using 0", currentLevel,
                           LevelSaveKey());
        currentLevel = 0;
    }
    else if (maxLevel != 0 && currentLevel > maxLevel - 1)
    {
        // The record's levels were cut since the save: the player keeps the top level that still exists.
        engine::Log::Warning("upgrades", "saved level {} under \"{}\" is past the last level {}; using {}",
                             currentLevel, LevelSaveKey(), maxLevel - 1, maxLevel - 1);
        // With maxLevel 30, a saved level of 35 becomes 29. Only the level in memory changes here;
        // the stored one stays until the next SaveProgress.
        currentLevel = maxLevel - 1;
    }
    // The authored lock applies only while no lock state is saved; after SetIsLocked has stored
    // one, that choice wins over the record.
    isLocked = SaveManager::Load<bool>(LockSaveKey(), isLockedFromTheStart);
    LinkValueRecords();
}

void UpgradeSettings::LinkValueRecords()
{
    for (UpgradeValueSettings* record : UpgradeValueProgressions())
    {
        record->Initialize(this);
    }
}

// Leaves the lock as it is, and notifies even when the level was already 0.
void UpgradeSettings::ResetUpgrade()
{
    currentLevel = 0;
    SaveProgress();
    OnUpgradeIncrement.Invoke();
}

std::string UpgradeSettings::LevelSaveKey() const
{
    return std::string(CorvelSaveKeys::UpgradePrefix) + upgradeSaveKey;
}

std::string UpgradeSettings::LockSaveKey() const
{
    return std::string(CorvelSaveKeys::UpgradeLockedStatePrefix) + upgradeSaveKey;
}

namespace
{
// 0 is no limit; past the top the price and value curves run far beyond anything authored.
constexpr engine::IntRange MaxLevelRange{0, 10000};
} // namespace

void UpgradeSettings::Read(engine::AssetReader& reader)
{
    reader.Read("upgradeSaveKey", upgradeSaveKey);
    reader.Read("upgradeName", upgradeName);
    // An unreadable limit falls back to one level rather than none: no endless purchases, and no
    // value driven past the levels it was authored for.
    maxLevel = 1;
    reader.Read("maxLevel", maxLevel, MaxLevelRange);
    std::vector<std::string> valuePaths;
    reader.Read("valueProgressions", valuePaths);
    // Cleared first so that reading the record again replaces the entries instead of appending to
    // them.
    valueProgressions.clear();
    for (std::string& valuePath : valuePaths)
    {
        valueProgressions.emplace_back(std::move(valuePath));
    }
    std::string pricePath;
    reader.Read("priceSettings", pricePath);
    priceSettings = RecordReference<UpgradePriceSettings>(std::move(pricePath));
    reader.Read("isLockedFromTheStart", isLockedFromTheStart, false);
    isLocked = isLockedFromTheStart;
}

void UpgradeSettings::Validate(engine::AssetReader& reader)
{
    // Both save keys are a prefix plus this field, so records with an empty one would all share
    // the same level and lock entries.
    if (upgradeSaveKey.empty())
    {
        reader.Error("upgradeSaveKey", fmt::format("is empty; using the asset name \"{}\"", name));
        upgradeSaveKey = name;
    }
    // Reported but not repaired: the list stays empty, and ValueAt then returns DefaultValue for
    // every entry.
    if (valueProgressions.empty())
    {
        reader.Error("valueProgressions", "lists no value records; its values read as safe defaults");
    }
}

} // namespace game
