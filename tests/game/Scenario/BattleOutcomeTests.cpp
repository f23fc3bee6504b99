// Whole battles of the authored campaign, played by the real squad against the real horde with no
// stand-ins: a first level won, a hard level lost to zombie blows, and the spawner's budget keeping
// to the squad's firepower within the level's bounds all along.

#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Enemies/EnemySpawner.h"
#include "Scripts/Game/Characters/Units/States/UnitStates.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/RoadSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/GameFixture.h"
#include "support/TestZombie.h"

#include <algorithm>
#include <functional>

using game::GameState;
using game::GameStateManager;

namespace
{

// Bound to the event by address, so it is declared before the subscription in the test and, locals
// dying in reverse order, outlives it.
struct EventCounter
{
    int endReached = 0;
    void OnEndReached() { ++endReached; }
};

class CampaignBattle : public testing_support::GameFixture
{
protected:
    // Launch, the menu, then level `number` (1-based) through the scene flow, as the world map does.
    static void Enter(int number)
    {
        // The function returns void because gtest's ASSERT macros leave the enclosing function
        // with a plain return.
        game::Game::Launch();
        RunFrames(120);
        ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Main Menu");
        // `number` counts from 1 and the list from 0, so Enter(27) picks index 26. A number
        // outside the campaign, 0 included, makes at() throw instead of reading past the list.
        game::LevelManager::SelectLevel(
            game::LevelManager::levelSettings().at(static_cast<std::size_t>(number - 1)));
        game::LevelManager::LoadScene(game::SceneType::Game);
        // The load does not happen inside LoadScene: the screen is covered first, so frames have
        // to run before the new scene can be active.
        RunFrames(30);
        ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");
    }

    // Plays until the battle is decided or `seconds` of game time are over, calling `watch` after
    // every frame.
    static GameState PlayOut(float seconds, const std::function<void()>& watch = {})
    {
        // Time is counted in frames at 60 a second, so 300 seconds allow up to 18000 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
        {
            // `watch` runs before the state is tested, so the frame that decides the battle is
            // observed too.
            RunFrames(1);
            // Calling an empty std::function throws, and the default argument is empty.
            if (watch)
            {
                watch();
            }
            GameState state = GameStateManager::CurrentState();
            if (state == GameState::LevelComplete || state == GameState::LevelFailed)
            {
                return state;
            }
        }
        // Time ran out undecided: the state returned is then neither LevelComplete nor
        // LevelFailed, so a test that expects one of them also fails on a battle that hangs.
        return GameStateManager::CurrentState();
    }

    // Call it only after Enter, since the spawner object belongs to the Gameplay scene and the
    // lookup is dereferenced directly.
    static game::EnemySpawner& Spawner()
    {
        return *engine::GameObject::Find("Enemy Spawner")->GetComponent<game::EnemySpawner>();
    }
};

TEST_F(CampaignBattle, TheFirstLevelIsWonAndTheSquadRunsThroughTheGates)
{
    // Capturing starts before Enter, so errors logged during launch and scene loading count
    // against the test as well.
    engine::Log::Capture capture;
    Enter(1);
    EventCounter events;
    engine::Subscription endReached = game::PubSubManager::RegisterListener<game::EndOfLevelReachedEvent>(
        game::Action::Bind<&EventCounter::OnEndReached>(&events));
    game::LevelSettings* level = game::LevelManager::SelectedLevel();

    // Watch for the run through the gates, and that no zombie ever appears past the road's end
    // (one there could never be reached, and the level could never be cleared).
    bool ranThroughGates = false;
    float furthestZombie = 0.0f;
    GameState outcome = PlayOut(300.0f,
                                [&]
                                {
                                    for (const auto& unit : game::UnitManager::Units())
                                    {
                                        // The run is a passing state, so it is polled every frame
                                        // and `|=` keeps the flag once it has been seen. Empty
                                        // entries in the list are skipped.
                                        ranThroughGates |= unit && dynamic_cast<game::RunThroughGatesState*>(
                                                                       unit->CurrentStateInfo()) != nullptr;
                                    }
                                    for (const auto& zombie : game::EnemyManager::EnemySpawned())
                                    {
                                        if (zombie)
                                        {
                                            // Keeps the largest z over the whole battle, so a
                                            // zombie that has died since still counts.
                                            furthestZombie = std::max(furthestZombie, zombie->Position().z);
                                        }
                                    }
                                });

    ASSERT_EQ(outcome, GameState::LevelComplete);
    EXPECT_TRUE(ranThroughGates);
    EXPECT_EQ(events.endReached, 1);
    EXPECT_LE(furthestZombie, game::RoadSpawner::RoadLength());
    EXPECT_EQ(level->GetLevelState(), game::LevelState::Completed);
    // The level's state is checked twice, in the live object and in the save, because the two
    // could drift apart.
    EXPECT_EQ(game::SaveManager::Load<int>(level->LevelStateKey(), 0),
              static_cast<int>(game::LevelState::Completed));
    EXPECT_TRUE(game::LevelManager::levelSettings()[1]->IsUnlocked()) << "the next level opens";
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST_F(CampaignBattle, ASquadOfFourWithoutCoversForAllStillAdvancesAndWins)
{
    // The first tile has fewer covers than four units; those without one keep a formation spot
    // eight units behind the rig, which must not hold the rig back for good.
    game::Game::Launch();
    RunFrames(120);
    const auto& roster = game::UnitManager::UnitDataArray();
    // Enter cannot be used here: the team has to be chosen between the menu coming up and the
    // battle being requested.
    for (std::size_t i = 0; i < 4; ++i)
    {
        // The first run has already selected a starting unit, so only the remaining ones are
        // added.
        if (!roster.at(i)->IsSelected())
        {
            roster.at(i)->Select();
        }
    }
    game::LevelManager::SelectLevel(game::LevelManager::levelSettings().front());
    game::LevelManager::LoadScene(game::SceneType::Game);
    RunFrames(30);
    // Exactly four shows that each pick was spawned and that nobody outside the first four roster
    // entries was selected.
    ASSERT_EQ(game::UnitManager::Units().size(), 4u);
    // A rig held back for good would leave the level undecided after 300 seconds and fail here.
    EXPECT_EQ(PlayOut(300.0f), GameState::LevelComplete);
}

TEST_F(CampaignBattle, AMeleeBlowShowsItsSparkAtTheZombieAndItsSlash)
{
    Enter(1);
    // With the spawner off, the test's own zombie is the one placed within reach of the rifleman.
    engine::GameObject::Find("Enemy Spawner")->SetActive(false);
    game::Unit& rifleman = *game::UnitManager::Units().front().Get();
    ASSERT_TRUE(rifleman.MeleeHitEffect() && rifleman.MeleeSlashEffect());
    EXPECT_FALSE(rifleman.MeleeHitEffect()->IsPlaying()) << "the effects wait for a blow";

    const engine::Vector3 at = rifleman.GetTransform().Position() + engine::Vector3{0.0f, 0.0f, 1.0f};
    testing_support::TestZombie* zombie = testing_support::MakeTestZombie("Biter", at, 1000.0f);
    bool shown = false;
    // The effects may be over quickly, so each frame is checked, up to 180 frames or three
    // seconds, and the loop stops on the first frame where both play together.
    for (int frame = 0; frame < 180 && !shown; ++frame)
    {
        RunFrames(1);
        shown = rifleman.MeleeHitEffect()->IsPlaying() && rifleman.MeleeSlashEffect()->IsPlaying();
    }
    ASSERT_TRUE(shown);
    EXPECT_TRUE(dynamic_cast<game::MeleeFightState*>(rifleman.CurrentStateInfo()));
    const engine::Vector3 spark = rifleman.MeleeHitEffect()->GetTransform().Position();
    // The zombie is placed one unit ahead of the rifleman, so a spark left at the rifleman's own
    // spot would lie about 1 away and miss the 0.5 limit.
    EXPECT_LT((spark - zombie->Position()).Magnitude(), 0.5f);
}

TEST_F(CampaignBattle, AHardLevelIsLostToZombieBlows)
{
    Enter(27);
    game::Unit& rifleman = *game::UnitManager::Units().front().Get();
    int blows = 0;
    // Holds a pointer to the test's own count, so `blows` can be read directly after the battle.
    struct BlowCounter
    {
        int* count;
        void OnHit() { ++*count; }
    } counter{&blows};
    engine::Subscription blowing = rifleman.onTakeDamage.Add<&BlowCounter::OnHit>(&counter);

    ASSERT_EQ(PlayOut(120.0f), GameState::LevelFailed);
    EXPECT_TRUE(rifleman.IsDead());
    // More than one hit is required, so a unit that dropped from a single blow would not pass.
    EXPECT_GT(blows, 1) << "the squad fell to the horde's strikes";
    game::LevelSettings* level = game::LevelManager::SelectedLevel();
    EXPECT_NE(level->GetLevelState(), game::LevelState::Completed);
    // Names the same method and object as Add did, which is how the handler is identified.
    rifleman.onTakeDamage.Remove<&BlowCounter::OnHit>(&counter);
}

TEST_F(CampaignBattle, TheSpawnBudgetFollowsTheSquadsFirepowerWithinTheLevelsBounds)
{
    Enter(5);
    game::LevelSettings& level = *game::LevelManager::SelectedLevel();
    game::EnemySpawner& spawner = Spawner();
    int ticksSeen = 0;
    // Taken after the scene is up, so ticks that ran during Enter are not counted.
    float lastBudget = spawner.SpawnBudget();
    PlayOut(90.0f,
            [&]
            {
                // Recomputed from the living units alone, independently of the spawner, to have
                // something to hold its estimate against.
                float squad = 0.0f;
                for (const auto& unit : game::UnitManager::Units())
                {
                    if (unit && !unit->IsDead())
                    {
                        squad += game::UnitManager::GetUnitData(unit.Get())->DPS();
                    }
                }
                // A changed budget is the sign of a tick, so a tick that leaves the budget equal
                // goes unseen. Frames with no living firepower are left out as well.
                if (spawner.SpawnBudget() == lastBudget || squad == 0.0f)
                {
                    return;
                }
                // A tick ran this frame: its estimate is the squad's, scaled and bounded.
                ++ticksSeen;
                lastBudget = spawner.SpawnBudget();
                EXPECT_FLOAT_EQ(spawner.TeamPower(), squad);
                EXPECT_GE(spawner.LevelPower(), level.MinPower());
                EXPECT_LE(spawner.LevelPower(), level.MaxPower());
                // With a squad of 10, a multiplier of 1.5 and bounds of 2 and 12, say, the scaled
                // 15 is cut to 12.
                EXPECT_FLOAT_EQ(spawner.LevelPower(), std::clamp(squad * spawner.difficultyMultiplier,
                                                                 level.MinPower(), level.MaxPower()));
            });
    // The checks above sit inside a callback, and without this floor the test would pass even if
    // no tick was ever noticed.
    EXPECT_GE(ticksSeen, 20);
}

} // namespace
