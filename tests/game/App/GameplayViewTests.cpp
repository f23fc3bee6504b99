// The battle as the window shows it: the main camera keeps its viewpoint above the road through
// the shakes of shots and explosions, and the screen takes the palette of the place on it and the
// fade of the scene loads.

#include "Game.h"
#include "Presentation.h"
#include "Scripts/Game/Cameras/ShakeManager.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Simulation/BattleSimulation.h"
#include "engine/assets/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderPalette.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace
{

// Each test begins with an emptied world and a freshly launched game, and then advances it by
// calling World::Frame with 1/60 s steps. The world is reset on both sides of a test, so scenes
// left by one test can't reach the next.
class GameplayView : public testing::Test
{
protected:
    void SetUp() override
    {
        engine::World::Reset();
        engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
        game::Game::RegisterContent();
        game::Game::Launch();
    }
    void TearDown() override { engine::World::Reset(); }
    // Stops as soon as the scene is active and no level load is running. When the frames run out
    // it returns without failing, so a test that depends on the scene has to check the name
    // itself; 300 frames are 5 s of game time.
    static void RunUntil(const char* scene, int frames)
    {
        for (int i = 0; i < frames && (engine::SceneManager::ActiveScene().name != scene ||
                                       game::LevelManager::IsLoading());
             ++i)
        {
            engine::World::Frame(1.0f / 60.0f);
        }
    }
};

TEST_F(GameplayView, AShakeLeavesTheBattleCameraAtItsViewpoint)
{
    RunUntil("Main Menu", 300);
    std::string problem;
    ASSERT_TRUE(game::BattleSimulation::StartLevel(game::BattleSimulation::LevelPath(1), problem)) << problem;
    RunUntil("Gameplay", 300);
    ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");
    engine::World::Frame(1.0f / 60.0f);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    float height = camera->GetTransform().Position().y;
    // With the height above 5 and a tolerance of 1.5, the loop below can't pass for a camera that
    // drops to the ground.
    ASSERT_GT(height, 5.0f);

    game::ShakeManager::Shake(3.0f, 0.3f);
    // Looks at the height after every frame of this half second, so a jump that lasts a single
    // frame is caught too.
    for (int frame = 0; frame < 30; ++frame)
    {
        engine::World::Frame(1.0f / 60.0f);
        EXPECT_NEAR(camera->GetTransform().Position().y, height, 1.5f)
            << "frame " << frame << " of the shake";
    }
}

TEST_F(GameplayView, TheScreenTakesEachPlacesPaletteAndFollowsTheFadeOverSceneLoads)
{
    const engine::RenderStats stats;
    auto update = [&] { roadsquad::Presentation::Update(false, stats, 60.0f); };
    RunUntil("Main Menu", 300);
    for (int i = 0; i < 60; ++i)
    {
        engine::World::Frame(1.0f / 60.0f); // the fade-out after the load
    }
    update();
    EXPECT_EQ(engine::RenderSettings::CurrentPalette().skyTop,
              engine::RenderPalette::LoadNamed("Menu").skyTop);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ScreenFade(), 0.0f);

    std::string problem;
    ASSERT_TRUE(game::BattleSimulation::StartLevel(game::BattleSimulation::LevelPath(12), problem))
        << problem;
    float darkest = 0.0f;
    // RunUntil would not do here: the fade has to be updated and sampled in each frame, because
    // its peak may be over by the time the scene changes.
    for (int i = 0; i < 300 && engine::SceneManager::ActiveScene().name != "Gameplay"; ++i)
    {
        engine::World::Frame(1.0f / 60.0f);
        update();
        darkest = std::max(darkest, engine::RenderSettings::ScreenFade());
    }
    EXPECT_FLOAT_EQ(darkest, 1.0f) << "the load happens behind a covered screen";
    // The loop above ends on the scene's name alone; this also waits until the LevelManager has
    // finished loading.
    RunUntil("Gameplay", 300);
    for (int i = 0; i < 60; ++i)
    {
        engine::World::Frame(1.0f / 60.0f);
    }
    update();
    EXPECT_EQ(engine::RenderSettings::CurrentPalette().skyTop,
              engine::RenderPalette::LoadNamed("City").skyTop);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ScreenFade(), 0.0f);
}

} // namespace
