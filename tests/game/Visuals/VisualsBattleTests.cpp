// A battle played with a window presenting (every rig posed, every visual built) ends exactly as the
// same battle played headless: visuals only look at the simulation, they never steer it.

#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Scripts/Game/Cameras/ShakeManager.h"
#include "Scripts/Game/Characters/DPSCounter.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Visuals/ZombieRig.h"
#include "engine/animation/ProceduralRig.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// One helper plays the first level from a fixed seed and flattens the outcome into a list of
// floats, which makes two battles comparable with a single equality. It also leaves behind how
// much was posed and drawn, so a test can tell that the presented run really had visuals. The
// second test uses the same battle to look at the camera.
class VisualsBattle : public testing_support::GameFixture
{
protected:
    // Level 1 with three soldiers, played for `seconds`; what the battle state is at the end.
    std::vector<float> PlayLevelOne(bool presenting, float seconds)
    {
        // One test plays the level twice, and both plays have to start from a fresh world.
        NewWorld();
        engine::Application::SetPresenting(presenting);
        game::Game::Launch();
        RunFrames(120);
        const auto& roster = game::UnitManager::UnitDataArray();
        for (std::size_t i = 0; i < roster.size(); ++i)
        {
            // Assigns false as well as true, so that an earlier selection cannot add a fourth
            // soldier.
            roster[i]->isSelected = i < 3;
        }
        // Seeded after the menu has run and just before the level loads, so that numbers drawn up
        // to here cannot shift the battle's.
        engine::Random::Shared().SetSeed(2024);
        game::LevelManager::SelectLevel(game::LevelManager::levelSettings().front());
        game::LevelManager::LoadScene(game::SceneType::Game);
        // Sixty frames make a second: 40 seconds are 2400 frames, and the frames spent loading
        // count among them.
        RunFrames(static_cast<int>(seconds * 60.0f));
        EXPECT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");

        // Three fixed entries come first, then four for each unit and three for each zombie. A
        // different number of zombies changes the length, so the comparison fails on that too.
        std::vector<float> state{game::DPSCounter::damageDealt(),
                                 static_cast<float>(game::EnemyManager::EnemySpawned().size()),
                                 static_cast<float>(game::GameStateManager::CurrentState())};
        for (const auto& unit : game::UnitManager::Units())
        {
            const engine::Vector3 p = unit->GetTransform().Position();
            state.insert(state.end(), {unit->Health(), p.x, p.y, p.z});
        }
        for (engine::GameObject* zombie : engine::GameObject::FindGameObjectsWithTag("Enemy"))
        {
            const engine::Vector3 p = zombie->transform.Position();
            state.insert(state.end(), {p.x, p.y, p.z});
        }
        posedRigs = engine::ProceduralRig::EnabledRigCount();
        drawn = engine::RenderWorld::Renderers().size();
        return state;
    }

    // Overwritten by each play, so a test reads them before it plays again. They stay out of the
    // returned state because they must differ with and without a window.
    int posedRigs = 0;
    std::size_t drawn = 0;
};

TEST_F(VisualsBattle, EndsTheSameWithAWindowAsWithout)
{
    const std::vector<float> headless = PlayLevelOne(false, 40.0f);
    EXPECT_EQ(drawn, 0u);
    const std::vector<float> shown = PlayLevelOne(true, 40.0f);
    EXPECT_GT(drawn, 50u) << "the battle was really drawn";
    EXPECT_GT(posedRigs, 3);
    // More than the three fixed entries, so at least one soldier or zombie is part of the
    // comparison.
    ASSERT_GT(headless.size(), 3u);
    EXPECT_GT(headless[0], 0.0f) << "the squad fought";
    // Compared without tolerance: both plays run the same steps from the same seed, so even a
    // slight drift would mean that a visual took part in the simulation.
    EXPECT_EQ(headless, shown);
}

TEST_F(VisualsBattle, TheViewLooksDownOnTheRoadFromAboveAndBehindAlsoAfterAShake)
{
    PlayLevelOne(true, 5.0f);
    engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
    engine::GameObject* rig = engine::GameObject::Find("Game Movement");
    ASSERT_TRUE(camera && rig);
    game::ShakeManager::Shake(3.0f, 0.3f);
    RunFrames(60);
    // Taken relative to the moving rig, so it does not matter how far the squad has come along the
    // road.
    const engine::Vector3 offset = camera->transform.Position() - rig->transform.Position();
    EXPECT_GT(offset.y, 10.0f) << "the camera is high above the road";
    EXPECT_LT(offset.z, 0.0f) << "and behind the squad";
    // Forward has length 1, so a y below -0.5 means a view tilted down by more than 30 degrees.
    EXPECT_LT(camera->transform.Forward().y, -0.5f) << "looking down on it";
}

} // namespace
