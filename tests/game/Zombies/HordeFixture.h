#pragma once
// A battle world with the real zombie template "Zombies/Zombie Small" numbered by the test: its stat
// record "Character Settings/Zombies/Walker" (health, speed and melee damage lines chosen per test),
// the authored zombie controller with its hit frames, and a squad of gunners built from "Unit Base".

#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Scripts/Game/Characters/Enemies/Zombie.h"
#include "Scripts/Game/Characters/Enemies/ZombieTemplates.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "engine/assets/Templates.h"
#include "support/BattleFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace testing_support
{

class HordeFixture : public BattleFixture
{
protected:
    static constexpr float ZombieRange = 1.5f;
    static constexpr float Bounty = 5.0f;

    void SetUp() override
    {
        BattleFixture::SetUp();
        std::ifstream controller(std::string(ROADSQUAD_ASSETS_DIR) + "/Animation/Zombie Controller.json");
        std::stringstream text;
        text << controller.rdbuf();
        Write("Animation/Zombie Controller", text.str());
        WriteStats("Units/Gunner", {100.0f, 0.0f}, {3.0f, 0.0f}, {5.0f, 0.0f}, true);
        WriteRosterEntry("0_Gunner", "Units/Gunner");
    }

    // The zombie's stat record and its template numbers; call before Launch.
    void WriteZombie(StatLine health, StatLine meleeDamage = {7.0f, 1.0f}) const
    {
        WriteStats("Zombies/Walker", health, {3.0f, 0.0f}, meleeDamage);
        Write(std::string(game::ZombieTemplates::Small),
              nlohmann::json{{"type", "ZombieSettings"},
                             {"characterSettings", "Character Settings/Zombies/Walker"},
                             {"range", ZombieRange},
                             {"heightOffset", {0.0, 1.2, 0.0}},
                             {"rewardAmount", Bounty},
                             {"animatorController", "Animation/Zombie Controller"},
                             {"deathEffect", std::string(game::ZombieTemplates::DeathEffect)}}
                  .dump());
    }

    // A zombie taken from the pool and placed the way the spawner places one.
    static game::Zombie* SpawnZombie(engine::Vector3 position, int level = 0)
    {
        engine::GameObject* object = game::PoolingManager::GetPooledObject(game::ZombieTemplates::Small);
        auto* zombie = object->GetComponent<game::Zombie>();
        object->transform.SetPosition(position);
        game::EnemyManager::AddEnemySpawned(zombie);
        zombie->UpdateStats(level);
        zombie->ReInit();
        object->SetActive(true);
        return zombie;
    }

    // A squad unit of the first roster entry at `position`.
    static game::Unit* MakeUnit(engine::Vector3 position)
    {
        engine::GameObject* object = engine::Templates::Instantiate(game::UnitManager::unitBase());
        object->transform.SetPosition(position);
        auto* unit = object->GetComponent<game::Unit>();
        unit->Init(game::UnitManager::UnitDataArray().front(), false);
        return unit;
    }

    template <class State> static bool IsIn(const game::Zombie& zombie)
    {
        return zombie.CurrentStateInfo() == zombie.GetState<State>();
    }
};

} // namespace testing_support
