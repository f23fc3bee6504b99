/*
 * Turns a roster entry's authored data into strength figures and keeps its three flags in step
 * with the save data. Init restores the flags, and the later changes write the member first, then
 * the save, and only then tell listeners, who therefore see the new state. The DPS estimate joins
 * the stat record with a magazine size obtained through a callback held per world, so the callback
 * must be installed before the estimate is meaningful. Bad input gives a fallback number instead
 * of a failure.
 */
#include "Scripts/Game/Characters/Units/UnitSettings.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Events/TeamChangeEvent.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/Helpers/RecordReferenceList.h"
#include "engine/core/World.h"

#include <cmath>

namespace game
{

namespace
{
struct ShotCountState
{
    UnitSettings::WeaponShotCountSource source = nullptr;
};
} // namespace

UnitUpgradeSettings* UnitSettings::Stats() const
{
    return stats.Resolve(*this, "stats");
}

// Averages one full magazine over the time to fire and reload it. With damage 10, 30 shots,
// interval 0.1, reload 2 and multiplier 1, that is 300 / (2 + 3) = 60.
float UnitSettings::DPS(int shotCount) const
{
    const UnitUpgradeSettings* unitStats = Stats();
    if (!unitStats)
    {
        return 0.0f;
    }
    const float n = static_cast<float>(shotCount);
    const float timePerMagazine = unitStats->ReloadTime() + unitStats->FireRate() * n;
    // Written as a negated comparison so that NaN is caught as well as zero and negative times;
    // the second test stops infinity.
    if (!(timePerMagazine > 0.0f) || !std::isfinite(timePerMagazine))
    {
        // The flag is mutable because this method is const; it limits the message to one per
        // entry, however often the estimate is asked for.
        if (!reportedDps)
        {
            reportedDps = true;
            engine::Log::Error("units",
                               "\"{}\": reload time {} and shot interval {} over {} shots give no positive "
                               "time per magazine; its DPS counts as 0",
                               path, unitStats->ReloadTime(), unitStats->FireRate(), shotCount);
        }
        return 0.0f;
    }
    return dpsMultiplier * (unitStats->WeaponDamage() * n) / timePerMagazine;
}

int UnitSettings::WeaponShotCount() const
{
    WeaponShotCountSource source = engine::WorldState<ShotCountState>::Get().source;
    // A missing source is turned into 0, so it takes the same path as a source that answers 0 or
    // less.
    int shotCount = source ? source(weapon) : 0;
    if (shotCount < 1)
    {
        if (!reportedShotCount)
        {
            reportedShotCount = true;
            engine::Log::Error("units",
                               "\"{}\": the magazine size of weapon \"{}\" is not known; counting 1 shot",
                               path, weapon);
        }
        return 1;
    }
    return shotCount;
}

void UnitSettings::SetWeaponShotCountSource(WeaponShotCountSource source)
{
    engine::WorldState<ShotCountState>::Get().source = source;
}

namespace
{
// The unit's weight in the squad's strength: past the top the spawner's budget runs away.
constexpr engine::FloatRange DpsMultiplierRange{0.0f, 100.0f};
} // namespace

void UnitSettings::Read(engine::AssetReader& reader)
{
    reader.Read("unitName", unitName);
    reader.Read("unitIcon", unitIcon, false);
    reader.Read("unitIconDead", unitIconDead, false);
    reader.Read("isUnlockedFromStart", isUnlockedFromStart);
    reader.Read("dpsMultiplier", dpsMultiplier, DpsMultiplierRange, false);
    reader.Read("skin", skin, false);
    reader.Read("weapon", weapon, false);
    ReadRecordReference(reader, "stats", stats);
    reader.Read("ability", ability, false);
}

// Keys join the asset name and a suffix, as in "0_RifleudisSelected", so renaming an asset cuts it
// off from its saved flags. The new flag falls back to true, yet IsNew stays false until the entry
// is unlocked in play.
void UnitSettings::Init()
{
    isUnlocked = SaveManager::Load<bool>(Key(UnlockedKeySuffix), false);
    isSelected = SaveManager::Load<bool>(Key(SelectedKeySuffix), false);
    isNew = SaveManager::Load<bool>(Key(NewKeySuffix), true);
}

void UnitSettings::Unlock()
{
    // Tests the saved flag, not IsUnlocked, so an entry open from the start still passes once and
    // raises onUnlocked.
    if (isUnlocked)
    {
        return;
    }
    isUnlocked = true;
    SaveManager::Save<bool>(Key(UnlockedKeySuffix), true);
    onUnlocked.Invoke();
}

void UnitSettings::Select()
{
    isSelected = true;
    SaveManager::Save<bool>(Key(SelectedKeySuffix), true);
    PubSubManager::Publish(TeamChangeEvent{});
}

void UnitSettings::Deselect()
{
    isSelected = false;
    SaveManager::Save<bool>(Key(SelectedKeySuffix), false);
    PubSubManager::Publish(TeamChangeEvent{});
}

void UnitSettings::ShowToPlayer()
{
    if (!isNew && IsUnlocked())
    {
        return;
    }
    isNew = false;
    SaveManager::Save<bool>(Key(NewKeySuffix), false);
}

} // namespace game
