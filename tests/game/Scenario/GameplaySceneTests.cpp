// The real "Gameplay" scene for level 1, entered the way the world map enters it, watched over
// simulated seconds. Tests about the road hold the real horde back and use stand-in zombies.

#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Events/GatesReachedByEnemyEvent.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "Scripts/Game/Cameras/CameraMovement.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSkin.h"
#include "Scripts/Game/Cover/Cover.h"
#include "Scripts/Game/Cover/CoverManager.h"
#include "Scripts/Game/Level_Generation/Gates.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/RoadSpawner.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/GameFixture.h"
#include "support/TestZombie.h"

#include <string>
#include <vector>

using game::GameState;
using game::GameStateManager;

namespace
{

struct ClearCounter
{
    int cleared = 0;
    void OnCleared() { ++cleared; }
};

class GameplayScene : public testing_support::GameFixture
{
protected:
    // Launch, menu, then level 1 through the scene flow.
    void EnterLevelOne()
    {
        game::Game::Launch();
        RunFrames(120);
        ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Main Menu");
        game::LevelManager::SelectLevel(game::LevelManager::levelSettings().front());
        game::LevelManager::LoadScene(game::SceneType::Game);
        RunFrames(30);
        ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");
        ASSERT_EQ(GameStateManager::CurrentState(), GameState::Game);
    }

    // The spawner's zombies would meet a squad that has no weapons here; tests of the road go without.
    static void HoldTheHorde() { engine::GameObject::Find("Enemy Spawner")->SetActive(false); }

    static game::RoadSpawner& Road()
    {
        return *engine::GameObject::Find("Road Spawner")->GetComponent<game::RoadSpawner>();
    }
    static engine::Transform& Rig() { return engine::GameObject::Find("Game Movement")->transform; }
    static game::Unit& FirstUnit() { return *game::UnitManager::Units().front().Get(); }

    static std::vector<std::string> LaidTiles()
    {
        std::vector<std::string> tiles;
        for (const auto& tile : Road().Roads())
        {
            tiles.push_back(tile->name + " @" + std::to_string(tile->transform.Position().z));
        }
        return tiles;
    }

    // Walks the squad ahead so the rig (held near the hindmost unit) follows, for `seconds`.
    static void LeadTheSquad(float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
        {
            engine::Transform& unit = FirstUnit().GetTransform();
            unit.SetPosition(unit.Position() + engine::Vector3{0.0f, 0.0f, 0.1f});
            RunFrames(1);
        }
    }
};

TEST_F(GameplayScene, TheTrackSquadCoversAndRigComeUpForTheLevel)
{
    engine::Log::Capture capture;
    EnterLevelOne();
    HoldTheHorde();

    // The squad: the selected team, centred on the spawner's line (the unit already moves on its own
    // toward its formation spot in the same lane).
    ASSERT_EQ(game::UnitManager::Units().size(), 1u);
    EXPECT_NEAR(FirstUnit().GetTransform().Position().x, 0.0f, 0.05f);

    // It wears its skin: the rifle hangs from the model's weapon slot and the model plays the
    // rifle's animation set.
    game::Unit& unit = FirstUnit();
    ASSERT_TRUE(unit.Weapon() && unit.Animator());
    EXPECT_EQ(unit.Weapon()->GetTransform().Parent()->GetGameObject().name, game::UnitSkin::WeaponSlotName);
    EXPECT_EQ(unit.Animator()->RuntimeAnimatorController(),
              engine::Assets::Load<engine::AnimatorController>("Animation/Rifle Soldier Controller"));

    // The first tile is down and the rig moves on its own, held near the hindmost unit.
    ASSERT_EQ(Road().Roads().size(), 1u);
    float start = Rig().Position().z;
    RunFrames(120);
    float held = Rig().Position().z;
    EXPECT_GT(held, start);
    const float lead = Rig().GetGameObject().GetComponent<game::CameraMovement>()->maxDistanceFromLastUnit;
    EXPECT_LE(held, FirstUnit().GetTransform().Position().z + lead + 1e-3f);

    // Covers on the first tile entered the playable area and can be handed out.
    ASSERT_FALSE(game::CoverManager::CoverList().empty());
    game::Cover* cover = game::CoverManager::GetCover();
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->IsOccupied());

    // Leading the squad draws the rig along and the road is laid ahead of it, newest three kept.
    LeadTheSquad(12.0f);
    EXPECT_GE(Road().TileCounter(), 3);
    EXPECT_LE(Road().Roads().size(), 3u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST_F(GameplayScene, TheSameLevelAlwaysLaysTheSameRoad)
{
    EnterLevelOne();
    HoldTheHorde();
    LeadTheSquad(16.0f);
    std::vector<std::string> first = LaidTiles();
    ASSERT_TRUE(Road().IsFinished());

    NewWorld();
    EnterLevelOne();
    HoldTheHorde();
    LeadTheSquad(16.0f);
    EXPECT_EQ(LaidTiles(), first);
}

TEST_F(GameplayScene, ZombiesInTheBattleAreaBecomeTargetsAndTheLastUnitsDeathLosesTheBattle)
{
    EnterLevelOne();
    float ahead = Rig().Position().z + 20.0f;
    testing_support::TestZombie* far = testing_support::MakeTestZombie("Far", {4.0f, 0.0f, ahead});
    testing_support::TestZombie* near = testing_support::MakeTestZombie("Near", {0.5f, 0.0f, ahead - 1.0f});
    RunFrames(2); // a fixed step delivers the area's enter notifications
    ASSERT_EQ(game::EnemyManager::EnemyList().size(), 2u);
    EXPECT_EQ(game::EnemyManager::GetEnemy(FirstUnit().GetTransform().Position()), near);

    far->Damage(100.0f);
    EXPECT_EQ(game::EnemyManager::EnemyList().size(), 1u);

    FirstUnit().Damage(1e6f);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::LevelFailed);
}

TEST_F(GameplayScene, AfterTheGatesTheLastZombieClearsTheLevelAndAUnitAtTheGatesCompletesIt)
{
    EnterLevelOne();
    HoldTheHorde();
    ClearCounter counter;
    engine::Subscription clearing = game::PubSubManager::RegisterListener<game::LevelClearedEvent>(
        game::Action::Bind<&ClearCounter::OnCleared>(&counter));

    // Walk the squad up the road until the finish tile and its gates exist.
    LeadTheSquad(16.0f);
    ASSERT_TRUE(Road().IsFinished());

    testing_support::TestZombie* zombie =
        testing_support::MakeTestZombie("Straggler", {0.0f, 0.0f, Rig().Position().z + 20.0f});
    game::EnemyManager::AddEnemySpawned(zombie);
    game::PubSubManager::Publish(game::GatesReachedByEnemyEvent{});
    EXPECT_EQ(counter.cleared, 0) << "a spawned zombie is still in play";
    zombie->Damage(100.0f);
    EXPECT_EQ(counter.cleared, 1);

    game::Gates* gates = engine::GameObject::Find("Road Spawner")->GetComponentInChildren<game::Gates>();
    ASSERT_TRUE(gates);
    game::LevelSettings* level = game::LevelManager::SelectedLevel();
    ASSERT_EQ(level->GetLevelState(), game::LevelState::Unlocked);
    FirstUnit().GetTransform().SetPosition(gates->GetTransform().Position());
    RunFrames(3);

    EXPECT_EQ(GameStateManager::CurrentState(), GameState::LevelComplete);
    EXPECT_EQ(level->GetLevelState(), game::LevelState::Completed);
    EXPECT_EQ(game::SaveManager::Load<int>(level->LevelStateKey(), 0),
              static_cast<int>(game::LevelState::Completed));
    EXPECT_TRUE(game::LevelManager::levelSettings()[1]->IsUnlocked()) << "the next level opens";
}

} // namespace
