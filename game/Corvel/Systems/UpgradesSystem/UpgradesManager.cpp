/*
 * Gathers the upgrade records into per-world state and initializes them only when no two share a
 * save key. Initialize has to run before Upgrades returns anything, and both work on the same
 * stored list.
 */
#include "Corvel/Systems/UpgradesSystem/UpgradesManager.h"

#include "engine/core/World.h"

#include <map>

namespace game
{

namespace
{
struct UpgradesState
{
    std::vector<UpgradeSettings*> upgrades;
};

UpgradesState& State()
{
    return engine::WorldState<UpgradesState>::Get();
}

// Every key used by more than one record, with the paths of those records, in key order.
std::map<std::string, std::vector<std::string>> DuplicateKeys(const std::vector<UpgradeSettings*>& upgrades)
{
    std::map<std::string, std::vector<std::string>> byKey;
    for (const UpgradeSettings* upgrade : upgrades)
    {
        // Keys are compared as they stand, so two records that both leave the key empty also count
        // as duplicates.
        byKey[upgrade->upgradeSaveKey].push_back(upgrade->path);
    }
    std::erase_if(byKey, [](const auto& entry) { return entry.second.size() < 2; });
    return byKey;
}
} // namespace

void UpgradesManager::Initialize()
{
    UpgradesState& state = State();
    // Stored before the key check, so Upgrades returns the full list even when the duplicate
    // branch returns early. Running Initialize again replaces the list.
    state.upgrades = engine::Assets::LoadAll<UpgradeSettings>("");

    std::map<std::string, std::vector<std::string>> duplicates = DuplicateKeys(state.upgrades);
    if (!duplicates.empty())
    {
        engine::Log::Error("upgrades", "There are duplicate upgrade keys, Upgrades System not initialized");
        for (const auto& [key, paths] : duplicates)
        {
            engine::Log::Error("upgrades", "upgrade key \"{}\" is used by \"{}\"", key,
                               fmt::join(paths, "\", \""));
        }
        for (UpgradeSettings* upgrade : state.upgrades)
        {
            upgrade->LinkValueRecords();
        }
        return;
    }
    for (UpgradeSettings* upgrade : state.upgrades)
    {
        upgrade->InitializeUpgrade();
    }
}

const std::vector<UpgradeSettings*>& UpgradesManager::Upgrades()
{
    return State().upgrades;
}

} // namespace game
