#pragma once
// A real headless battle of level 1 for the abilities: the launch, the menu and the scene flow, with
// the team the test asks for, the horde held back, the squad's guns silenced (only the abilities
// deal damage) and stand-in zombies placed where the test wants them.

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Abilities/Ability.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectBase.h"
#include "Scripts/Game/Abilities/AbilitySettings.h"
#include "Scripts/Game/Cameras/CameraMovement.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Weapons/Weapon.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/GameFixture.h"
#include "support/TestZombie.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace testing_support
{

class AbilityBattleFixture : public GameFixture
{
protected:
    static constexpr float Step = 1.0f / 60.0f;
    // Zombies take this much before they die, so every hit shows in their health.
    static constexpr float Toughness = 10000.0f;

    // Enters level 1 with the roster entries `team` (asset names) as the squad.
    void EnterBattle(std::initializer_list<const char*> team)
    {
        game::Game::Launch();
        RunFrames(120);
        ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Main Menu");
        for (game::UnitSettings* entry : game::UnitManager::UnitDataArray())
        {
            entry->isSelected = false;
            for (const char* name : team)
            {
                entry->isSelected = entry->isSelected || entry->name == name;
            }
        }
        game::LevelManager::SelectLevel(game::LevelManager::levelSettings().front());
        game::LevelManager::LoadScene(game::SceneType::Game);
        RunFrames(30);
        ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");
        ASSERT_EQ(game::UnitManager::Units().size(), team.size());
        engine::GameObject::Find("Enemy Spawner")->SetActive(false);
        for (const auto& unit : game::UnitManager::Units())
        {
            if (game::Weapon* weapon = unit->Weapon())
            {
                weapon->SetEnabled(false);
            }
        }
    }

    // For the slow devices: the rig holds still, so the stand-ins placed around the squad stay in the
    // battle area while the device works.
    static void HoldTheRig()
    {
        engine::GameObject::Find("Game Movement")->GetComponent<game::CameraMovement>()->speed = 0.0f;
    }

    static game::Unit& UnitNamed(const std::string& rosterName)
    {
        for (const auto& unit : game::UnitManager::Units())
        {
            if (unit->UnitData()->name == rosterName)
            {
                return *unit.Get();
            }
        }
        ADD_FAILURE() << "no unit " << rosterName;
        return *game::UnitManager::Units().front().Get();
    }

    // The unit's ability at upgrade level `level`, recharging from now on.
    static game::Ability& AbilityOf(game::Unit& unit, int level)
    {
        game::Ability* ability = game::Ability::Create(&unit);
        game::UpgradeSettings* record = ability->Settings()->UpgradeSettings();
        record->SetCurrentLevel(level);
        return *ability;
    }

    static float Value(const game::Ability& ability, std::size_t entry)
    {
        return ability.Settings()->UpgradeSettings()->Value(entry);
    }
    static float Damage(const game::Ability& ability) { return Value(ability, 0); }
    static float Cooldown(const game::Ability& ability) { return Value(ability, 1); }

    // Seconds of game time until the ability is ready (at most `limit`).
    static float SecondsUntilReady(const game::Ability& ability, float limit = 60.0f)
    {
        double start = engine::Time::GameClock();
        while (!ability.CanUse() && engine::Time::GameClock() - start < limit)
        {
            engine::World::Frame(Step);
        }
        return static_cast<float>(engine::Time::GameClock() - start);
    }

    static void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / Step + 0.5f), Step); }

    // A stand-in zombie on the ground at `position`, in the battle area after two frames. `spawned`
    // zombies are the horde the filters pick from; the others only stand in the area.
    static TestZombie* Zombie(const std::string& name, engine::Vector3 position, bool spawned = true)
    {
        position.y = 0.0f;
        TestZombie* zombie = MakeTestZombie(name, position, Toughness);
        if (spawned)
        {
            game::EnemyManager::AddEnemySpawned(zombie);
        }
        return zombie;
    }
    static float Taken(const TestZombie& zombie) { return Toughness - zombie.Health(); }

    // Where an aim at `viewPoint` (raised by the drawer offset) meets the ground now.
    static engine::Vector3 Aim(engine::Vector2 viewPoint)
    {
        engine::Vector3 point;
        EXPECT_TRUE(game::AbilityEffectBase::GroundAim(
            {viewPoint.x, viewPoint.y + game::AbilityEffectBase::Offset()}, point));
        return point;
    }

    template <class T> static int CountAlive()
    {
        int count = 0;
        for (engine::GameObject* object : engine::World::AllGameObjects())
        {
            if (T* component = object->GetComponent<T>(); component && !object->IsDestroyRequested())
            {
                ++count;
            }
        }
        return count;
    }
};

} // namespace testing_support
