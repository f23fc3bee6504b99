// The level label and progress bar in the real "Gameplay" scene of level 1, entered through the scene
// flow, with the horde held back so that only the rig moves.

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Game.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/RoadSpawner.h"
#include "Scripts/UI/Gameplay/LevelProgress.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"

namespace
{

class LevelProgressBar : public testing_support::GameFixture
{
};

TEST_F(LevelProgressBar, FollowsTheRigUntilTheLevelIsClearedThenStaysFull)
{
    game::Game::Launch();
    RunFrames(120);
    game::LevelManager::SelectLevel(game::LevelManager::levelSettings().front());
    game::LevelManager::LoadScene(game::SceneType::Game);
    RunFrames(30);
    ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");
    engine::GameObject::Find("Enemy Spawner")->SetActive(false);
    engine::Transform& rig = engine::GameObject::Find("Game Movement")->transform;

    engine::GameObject* bar = engine::GameObject::Create("Level Progress Bar", nullptr, false);
    auto* fill = bar->AddComponent<engine::Image>();
    fill->fillMethod = engine::FillMethod::Horizontal;
    auto* label = engine::GameObject::Create("Level Text", &bar->transform)->AddComponent<engine::Text>();
    auto* progress = bar->AddComponent<game::LevelProgress>();
    progress->levelText = label;
    progress->progressBar = fill;
    progress->gameMovement = &rig.GetGameObject();
    bar->SetActive(true);

    RunFrames(120);
    EXPECT_EQ(label->text, "1");
    ASSERT_GT(game::RoadSpawner::RoadLength(), 0.0f);
    const float moved = fill->FillAmount();
    EXPECT_GT(moved, 0.0f);
    // Measured in the frame's update, before the rig's own late move.
    EXPECT_NEAR(moved, rig.Position().z / game::RoadSpawner::RoadLength(), 0.002f);
    EXPECT_LT(moved, 1.0f);

    game::PubSubManager::Publish(game::LevelClearedEvent{});
    EXPECT_EQ(fill->FillAmount(), 1.0f);
    // The squad has not reached the end yet; the bar stays full while the rig moves on.
    rig.Translate({0.0f, 0.0f, -0.2f * game::RoadSpawner::RoadLength()});
    RunFrames(30);
    EXPECT_EQ(fill->FillAmount(), 1.0f);
    EXPECT_FALSE(progress->IsRunning());
}

} // namespace
