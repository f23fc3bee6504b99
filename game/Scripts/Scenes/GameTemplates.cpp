/*
 * Ties resource paths to build functions: the unit base directly, the other groups through their
 * own Register calls. The unit base path comes from UnitManager's constant, so a change there
 * carries over to the registration.
 */
#include "Scripts/Scenes/GameTemplates.h"

#include "Scripts/Game/Abilities/AbilityTemplates.h"
#include "Scripts/Game/Characters/Enemies/ZombieTemplates.h"
#include "Scripts/Game/Characters/Units/UnitBaseTemplate.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSkin.h"
#include "Scripts/Game/Weapons/WeaponTemplates.h"
#include "engine/assets/Templates.h"

#include <string>

namespace game
{

void GameTemplates::Register()
{
    engine::Templates::Register(std::string(UnitManager::UnitBasePrefabPath), &UnitBaseTemplate::Build);
    ZombieTemplates::Register();
    WeaponTemplates::Register();
    AbilityTemplates::Register();
    UnitSkin::RegisterTemplates();
}

} // namespace game
