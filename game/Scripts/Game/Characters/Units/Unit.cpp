#include "Scripts/Game/Characters/Units/Unit.h"

#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game
{

void Unit::Init(game::UnitSettings* unitSettings, bool preview)
{
    if (!unitSettings)
    {
        engine::Log::Error("units", "\"{}\" was set up without a roster entry", GetGameObject().name);
        return;
    }
    if (inSquad)
    {
        engine::Log::Error("units", "\"{}\" is already in the squad; it is set up once",
                           GetGameObject().name);
        return;
    }
    unitData = unitSettings;
    isPreview = preview;

    characterSettings = unitSettings->Stats();
    ListenToSettings(characterSettings);
    health = 0.0f; // a unit set up afresh starts at full health
    UpdateStats();

    posX = GetTransform().Position().x;

    if (engine::NavMeshAgent* navigation = Agent())
    {
        navigation->SetEnabled(!isPreview);
    }
    if (!isPreview)
    {
        inSquad = true;
        UnitManager::AddUnit(this);
    }
}

void Unit::Die()
{
    Character::Die();
    if (inSquad)
    {
        UnitManager::RemoveUnit(this, true);
    }
}

void Unit::OnDestroy()
{
    Character::OnDestroy();
    ListenToSettings(nullptr);
    if (inSquad)
    {
        inSquad = false;
        UnitManager::RemoveUnit(this, false);
    }
}

void Unit::HandleStatsUpgrade()
{
    UpdateStats();
}

void Unit::ListenToSettings(game::CharacterSettings* settings)
{
    if (listenedSettings)
    {
        listenedSettings->onUpgrade.Remove<&Unit::HandleStatsUpgrade>(this);
    }
    listenedSettings = settings;
    if (listenedSettings)
    {
        listenedSettings->onUpgrade.Add<&Unit::HandleStatsUpgrade>(this);
    }
}

} // namespace game
