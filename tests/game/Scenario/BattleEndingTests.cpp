// The end of a real battle as a moment: a won level's squad lines up past the gates, turns to the
// camera and cheers with its arms up under confetti while the camera settles on it; a lost level's
// camera settles on the last soldier to fall and stays there.

#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Scripts/Game/Cameras/BattleEnding.h"
#include "Scripts/Game/Cameras/CameraDynamicView.h"
#include "Scripts/Game/Characters/Units/States/UnitStates.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/Gates.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Visuals/SoldierRig.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/effects/ParticleSystem.h"
#include "support/GameFixture.h"
#include "support/MathPrinting.h"

#include <cmath>
#include <functional>
#include <set>
#include <vector>

using game::GameState;
using game::GameStateManager;

namespace
{

using engine::Vector3;

// Fixture that plays real battles to their end and then checks the closing scene. Enter picks the
// squad and loads a level, PlayOut runs frames until the level is won or lost, and the tests then
// read the ending, the soldiers and the main camera. The order matters: the helpers look their
// objects up by name and dereferene them unchecked, so they are for use only once Enter has
// brought up the gameplay scene.
class BattleEndingScenario : public testing_support::GameFixture
{
protected:
    // Launch, pick the first `squad` roster entries, then level `number` through the scene flow.
    static void Enter(int number, std::size_t squad)
    {
        game::Game::Launch();
        RunFrames(120);
        const auto& roster = game::UnitManager::UnitDataArray();
        for (std::size_t i = 0; i < roster.size(); ++i)
        {
            // Toggles only the entries that differ from the wanted squad. With a squad of 2,
            // entries 0 and 1 end up selected and the others not. The wanted ones come first in
            // the loop, so the selection is not empty in between.
            if (i < squad && !roster[i]->IsSelected())
            {
                roster[i]->Select();
            }
            else if (i >= squad && roster[i]->IsSelected())
            {
                roster[i]->Deselect();
            }
        }
        // Levels are counted from 1 and the list from 0, so level 27 is entry 26. at() throws for
        // a number outside the list.
        game::LevelManager::SelectLevel(
            game::LevelManager::levelSettings().at(static_cast<std::size_t>(number - 1)));
        game::LevelManager::LoadScene(game::SceneType::Game);
        RunFrames(30);
        // A failed assert leaves only this helper, not the test that called it.
        ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");
        ASSERT_EQ(game::UnitManager::Units().size(), squad);
    }

    // Counts 60 frames to a second, so 300 s is at most 18000 frames. When time runs out it
    // returns the state reached so far, and the caller's comparison fails showing that state.
    static GameState PlayOut(float seconds, const std::function<void()>& watch = {})
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
        {
            RunFrames(1);
            // The default is an empty function, and calling one would throw. The watcher runs
            // before the state is checked, so it also sees the frame in which the battle ends.
            if (watch)
            {
                watch();
            }
            const GameState state = GameStateManager::CurrentState();
            if (state == GameState::LevelComplete || state == GameState::LevelFailed)
            {
                return state;
            }
        }
        return GameStateManager::CurrentState();
    }

    // Looked up on each call, so no reference is kept from one scene to the next.
    static game::BattleEnding& Ending()
    {
        return *engine::GameObject::Find("Game Movement")->GetComponent<game::BattleEnding>();
    }

    static const engine::Camera& MainCamera()
    {
        return *engine::GameObject::Find("Main Camera")->GetComponent<engine::Camera>();
    }

    static float Distance(Vector3 point)
    {
        return (point - MainCamera().GetTransform().Position()).Magnitude();
    }

    // Where `point` shows on the screen, as a fraction of its size from the bottom left.
    static Vector3 OnScreen(Vector3 point) { return MainCamera().WorldToViewportPoint(point); }
};

TEST_F(BattleEndingScenario, AWonSquadLinesUpPastTheGatesAndCheersUnderConfettiWithTheCameraOnIt)
{
    Enter(1, 4);
    ASSERT_EQ(PlayOut(300.0f), GameState::LevelComplete);
    game::BattleEnding& ending = Ending();
    EXPECT_EQ(ending.Result(), game::BattleEnding::Outcome::Won);
    const float gatesZ = engine::GameObject::Find("Gates")->transform.Position().z;
    EXPECT_GT(ending.StopLine(), gatesZ) << "past the gates";

    // From here the window shows it: the rigs build and pose.
    engine::Application::SetPresenting(true);
    // The hindmost soldiers may be a good way back when the first one reaches the gates.
    auto allCheering = []
    {
        // A soldier in another state makes the cast give null and counts as not cheering. An empty
        // squad would pass as all cheering, which the count of four further down rules out.
        for (const auto& reference : game::UnitManager::Units())
        {
            auto* run = dynamic_cast<game::RunThroughGatesState*>(reference->CurrentStateInfo());
            if (!run || !run->IsCheering())
            {
                return false;
            }
        }
        return true;
    };
    // Waits up to 20 s. Running out is no failure here: the check of each soldier below reports
    // who is not cheering.
    for (int frame = 0; frame < 20 * 60 && !allCheering(); ++frame)
    {
        RunFrames(1);
    }
    // Three more seconds for the camera to come to rest, as the checks on the screen positions
    // need.
    RunFrames(3 * 60);
    std::vector<game::Unit*> cheering;
    // Start values that any real position replaces, so the first soldier sets both ends of the
    // line.
    float front = -INFINITY;
    float back = INFINITY;
    Vector3 centre;
    for (const auto& reference : game::UnitManager::Units())
    {
        game::Unit* unit = reference.Get();
        auto* run = dynamic_cast<game::RunThroughGatesState*>(unit->CurrentStateInfo());
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(run->IsCheering());
        const Vector3 at = unit->GetTransform().Position();
        // A soldier counts as arrived within this distance of the line, so the same amount is
        // allowed beyond it.
        EXPECT_LE(at.z, ending.StopLine() + game::RunThroughGatesState::ArrivalDistance)
            << "not beyond the line";
        EXPECT_GT(at.z, gatesZ + 2.0f) << "well past the gates";
        front = std::max(front, at.z);
        back = std::min(back, at.z);
        // The squad ran towards greater z, so facing back means a forward z near -1. The limit
        // allows a turn of about 18 degrees.
        EXPECT_LT(unit->GetTransform().Forward().z, -0.95f) << "facing the camera";
        EXPECT_TRUE(unit->Animator()->GetCurrentStateInfo().IsName("Cheer"));
        const auto* rig = unit->GetGameObject().GetComponentInChildren<game::SoldierRig>();
        ASSERT_TRUE(rig && rig->IsBuilt());
        // Both lower arms are compared with the head of the same rig, so the soldier's own height
        // does not matter.
        const float head = rig->Part(game::Head)->Position().y;
        EXPECT_GT(rig->Part(game::LowerArmLeft)->Position().y, head) << "arms up";
        EXPECT_GT(rig->Part(game::LowerArmRight)->Position().y, head) << "arms up";
        centre += at;
        cheering.push_back(unit);
    }
    // Also makes the division by four below a true average.
    ASSERT_EQ(cheering.size(), 4u) << "nobody fell on the way";
    EXPECT_LT(front - back, 0.6f) << "side by side on one line";
    centre = centre / 4.0f;

    // The camera has settled on the squad from close by, low on the screen below the win panel.
    const Vector3 aim = centre + Vector3{0.0f, 1.0f, 0.0f};
    // The point aimed at is 1 unit above the middle of the squad's feet, and it has to show at the
    // height the ending asks for.
    const Vector3 shown = OnScreen(aim);
    EXPECT_NEAR(shown.x, 0.5f, 0.02f);
    EXPECT_NEAR(shown.y, ending.wonScreenHeight, 0.02f);
    EXPECT_NEAR(Distance(aim), ending.wonDistance, 0.5f);
    for (const game::Unit* unit : cheering)
    {
        const Vector3 feet = OnScreen(unit->GetTransform().Position());
        // Every soldier has to be in the picture, at least 5 % from either side, with the feet in
        // the lowest 30 % of the screen.
        EXPECT_TRUE(feet.x > 0.05f && feet.x < 0.95f && feet.y > 0.0f && feet.y < 0.3f)
            << testing::PrintToString(feet);
    }

    // Confetti in every colour of the palette, still falling.
    ASSERT_NE(ending.Confetti(), nullptr);
    std::vector<engine::ParticleSystem*> systems;
    ending.Confetti()->GetComponentsInChildren(systems);
    ASSERT_EQ(systems.size(), ending.confettiColors.size());
    std::set<std::vector<float>> colours;
    for (const engine::ParticleSystem* system : systems)
    {
        // An assert, because the next line reads the first particle.
        ASSERT_GT(system->ParticleCount(), 0);
        EXPECT_LT(system->Particles()[0].velocity.y, 0.0f) << "falling";
        colours.insert({system->startColor.r, system->startColor.g, system->startColor.b});
    }
    // Equal colours would fall together in the set, so equal sizes mean that each system has a
    // colour of its own.
    EXPECT_EQ(colours.size(), systems.size());
    const engine::Color team = game::SoldierRig::TeamColor;
    EXPECT_EQ(colours.count({team.r, team.g, team.b}), 1u) << "the squad's own colour";
}

TEST_F(BattleEndingScenario, ALostBattlesCameraSettlesOnTheLastSoldierToFallAndStaysThere)
{
    Enter(27, 2);
    game::Unit* last = nullptr;
    ASSERT_EQ(PlayOut(200.0f,
                      [&]
                      {
                          if (game::UnitManager::Units().size() == 1)
                          {
                              // Overwritten in each frame that leaves a single soldier, so it
                              // still points to that one after the fall. Should both fall in the
                              // same frame it stays null, and the assert below stops the test.
                              last = game::UnitManager::Units().front().Get();
                          }
                      }),
              GameState::LevelFailed);
    ASSERT_NE(last, nullptr);
    game::BattleEnding& ending = Ending();
    EXPECT_EQ(ending.Result(), game::BattleEnding::Outcome::Lost);
    EXPECT_EQ(ending.Fallen(), last);
    EXPECT_EQ(ending.Confetti(), nullptr);

    RunFrames(4 * 60);
    auto* view = engine::GameObject::Find("Game Movement")->GetComponent<game::CameraDynamicView>();
    EXPECT_TRUE(view->IsSettled());
    // A point just above the fallen soldier. It is taken once and used for both looks, so a camera
    // that drifted after the first would show it elsewhere.
    const Vector3 at = last->GetTransform().Position() + Vector3{0.0f, 0.3f, 0.0f};
    Vector3 shown = OnScreen(at);
    EXPECT_NEAR(shown.x, 0.5f, 0.02f);
    EXPECT_NEAR(shown.y, ending.lostScreenHeight, 0.02f);
    EXPECT_NEAR(Distance(at), ending.lostDistance, 0.5f);
    // It holds, whatever the rig and the horde do after.
    RunFrames(4 * 60);
    shown = OnScreen(at);
    EXPECT_NEAR(shown.x, 0.5f, 0.02f);
    EXPECT_NEAR(shown.y, ending.lostScreenHeight, 0.02f);
}

} // namespace
