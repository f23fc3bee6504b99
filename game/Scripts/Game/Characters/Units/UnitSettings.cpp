#include "Scripts/Game/Characters/Units/UnitSettings.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Events/TeamChangeEvent.h"

namespace game
{

void UnitSettings::Read(engine::AssetReader& reader)
{
    reader.Read("unitName", unitName);
    reader.Read("unitIcon", unitIcon, false);
    reader.Read("unitIconDead", unitIconDead, false);
    reader.Read("isUnlockedFromStart", isUnlockedFromStart);
    reader.Read("dpsMultiplier", dpsMultiplier, false);
    reader.Read("skin", skin, false);
    reader.Read("weapon", weapon, false);
    reader.Read("stats", stats, false);
    reader.Read("ability", ability, false);
}

void UnitSettings::Init()
{
    isUnlocked = SaveManager::Load<bool>(Key(UnlockedKeySuffix), false);
    isSelected = SaveManager::Load<bool>(Key(SelectedKeySuffix), false);
    isNew = SaveManager::Load<bool>(Key(NewKeySuffix), true);
}

void UnitSettings::Unlock()
{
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
