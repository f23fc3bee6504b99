/*
 * Drives the game from launch through boot, menu and battle one simulated frame at a time and
 * checks what happens on the way: scene loads, fades, first-run set-up, earnings, saves and focus
 * loss. The fixture's Launch attaches a scene log before starting the game, so a test can compare
 * the whole sequence of loads with the one it expects. Frame counts stand for time at 60 frames a
 * second, which makes the exact counts part of the checks. Some tests skip the launch and call the
 * managers directly.
 */
#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Corvel/Systems/OfflineSystem/OfflineManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Utilities/CorvelSaveKeys.h"
#include "Game.h"
#include "Scripts/Events/TeamChangeEvent.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Helpers/DebugOptions.h"
#include "Scripts/Helpers/FadeManager.h"
#include "Scripts/Helpers/GameInitializer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/save/SaveStorage.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <string>
#include <vector>

using game::GameState;
using game::GameStateManager;
using game::SaveManager;

namespace
{

// Each load adds an entry, repeats included, so comparing the whole list exposes a doubled load as
// well as a missing one.
struct SceneLog
{
    std::vector<std::string> loaded;
    std::vector<std::uint64_t> frames;
    void OnLoaded(const engine::Scene& scene)
    {
        loaded.push_back(scene.name);
        frames.push_back(engine::Time::FrameCount());
    }
};

struct TeamCounter
{
    int changes = 0;
    void OnTeamChange() { ++changes; }
};

class BootFlow : public testing_support::GameFixture
{
protected:
    SceneLog scenes;
    // Declared after `scenes`, so it is destroyed first and the subscriptions go before the log
    // they point at.
    std::vector<engine::Subscription> subscriptions;
    void Launch()
    {
        // Has to come before Game::Launch, or the load of Boot itself could be missed and the
        // expected lists would not start with it.
        subscriptions.push_back(engine::SceneManager::SceneLoaded().Add<&SceneLog::OnLoaded>(&scenes));
        game::Game::Launch();
    }
};

TEST_F(BootFlow, BootWaitsOneSecondThenTheMenuLoadsBehindTheFade)
{
    engine::Log::Capture capture;
    Launch();
    RunFrames(1);
    ASSERT_EQ(scenes.loaded, (std::vector<std::string>{"Boot"}));
    EXPECT_TRUE(engine::GameObject::Find("Systems Managers Behaviours"));
    EXPECT_TRUE(engine::GameObject::Find("Pub Sub Manager Behaviour"));

    // Boot starts in frame 1, so after frame 60 only 59/60 of a second has passed and the wait
    // must still be running.
    RunFrames(59);
    EXPECT_FALSE(capture.Contains("boot wait of 1000 ms is over"));
    RunFrames(1); // frame 61: one second of real time has passed since Boot started
    EXPECT_TRUE(capture.Contains("boot wait of 1000 ms is over"));
    EXPECT_TRUE(game::FadeManager::IsCovering()) << "the fade covers the screen before the load";
    EXPECT_EQ(scenes.loaded.size(), 1u);

    // Covering the screen takes 15 frames and the load follows it, so by frame 91 the menu must be
    // in.
    RunFrames(30);
    ASSERT_EQ(scenes.loaded, (std::vector<std::string>{"Boot", "Main Menu"}));
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Menu);
    EXPECT_TRUE(engine::GameObject::Find("Fade Canvas")) << "the fade overlay survives the load";
    RunFrames(30);
    EXPECT_FALSE(game::FadeManager::IsCovering()) << "the fade uncovers the menu";
    EXPECT_FALSE(game::LevelManager::IsLoading());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST_F(BootFlow, ASecondRequestBeforeTheSceneHasLoadedIsIgnored)
{
    Launch();
    // Frame 70 is 9 frames into a 15-frame fade, and the second try at frame 75 is 14 frames in,
    // so both requests arrive while the first load is still pending.
    RunFrames(70); // the menu load was requested at frame 61 and the fade is still covering
    game::LevelManager::LoadScene(game::SceneType::Menu);
    RunFrames(5);
    game::LevelManager::LoadScene(game::SceneType::Menu);
    // Long enough for a wrongly accepted request to show up as an extra entry in the list.
    RunFrames(60);
    EXPECT_EQ(scenes.loaded, (std::vector<std::string>{"Boot", "Main Menu"}));

    game::LevelManager::LoadScene(game::SceneType::Menu); // after the load: accepted again
    RunFrames(60);
    EXPECT_EQ(scenes.loaded, (std::vector<std::string>{"Boot", "Main Menu", "Main Menu"}));
}

TEST_F(BootFlow, ABattleWithoutATeamIsRefusedWithTheNoTeamNotification)
{
    struct Hint
    {
        int shown = 0;
        void Show() { ++shown; }
    } hint;
    Launch();
    RunFrames(120);
    engine::Subscription hinting = game::LevelManager::onPlayWithoutTeam().Add<&decltype(hint)::Show>(&hint);
    // The first run selects a starting unit on its own, so the team has to be emptied by hand.
    for (game::UnitSettings* entry : game::UnitManager::UnitDataArray())
    {
        entry->Deselect();
    }
    game::LevelManager::LoadScene(game::SceneType::Game);
    // The same 60 frames are enough for an accepted load in the other tests, so still being on the
    // menu means the request was refused, not merely slow.
    RunFrames(60);
    EXPECT_EQ(hint.shown, 1);
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, "Main Menu");
}

TEST_F(BootFlow, EveryEntryIntoABattleResetsItsEarningsOnceTheScreenIsCoveredAndTheMenuKeepsThem)
{
    using game::GameCurrencyManager;
    // Samples the session amount at the very moment a scene loads, which a check after RunFrames
    // could not tell apart from a later reset.
    struct EarningsAtLoad
    {
        std::vector<float> seen;
        void OnLoaded(const engine::Scene&) { seen.push_back(GameCurrencyManager::SessionCurrencyAmount()); }
    } atLoad;
    // Raises the total, and the session amount is expected to grow by the same sum.
    auto earn = [](float amount)
    { GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() + amount); };
    Launch();
    RunFrames(120); // the menu is up and the first run selected the rifle
    // Subscribed once the menu is up, so Boot and the first menu load leave no entries in `seen`.
    engine::Subscription atLoading =
        engine::SceneManager::SceneLoaded().Add<&EarningsAtLoad::OnLoaded>(&atLoad);

    earn(40.0f);
    game::LevelManager::LoadScene(game::SceneType::Game);
    EXPECT_FLOAT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 40.0f) << "kept until the fade covers";
    RunFrames(60);
    ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");
    earn(25.0f);
    game::LevelManager::LoadScene(game::SceneType::Game); // restart
    RunFrames(60);
    earn(10.0f);
    game::LevelManager::LoadScene(game::SceneType::Menu);
    RunFrames(60);
    // The 40 is cleared before the first battle loads and the 25 before the restart, while the 10
    // is carried into the menu.
    EXPECT_EQ(atLoad.seen, (std::vector<float>{0.0f, 0.0f, 10.0f}));
    EXPECT_FLOAT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 10.0f);
}

TEST_F(BootFlow, FirstRunSelectsTheUnlockedStartingUnitsOnceAndSkipsLockedOnes)
{
    game::UnitSettings* rifle = engine::Assets::Load<game::UnitSettings>("Unit Settings/0_Rifle");
    ASSERT_TRUE(rifle);
    // A locked unit built by hand and put first in the list, so the set-up has to pass over it and
    // still reach the rifle.
    game::UnitSettings locked;
    locked.name = "Locked Test Unit";
    locked.isUnlockedFromStart = false;

    TeamCounter counter;
    engine::Subscription teamChange = game::PubSubManager::RegisterListener<game::TeamChangeEvent>(
        game::Action::Bind<&TeamCounter::OnTeamChange>(&counter));
    auto makeInitializer = [&]
    {
        // The unit list is filled while the scope is open. The checks follow without a frame being
        // run, so the set-up must be done by the time this lambda returns.
        engine::ConstructionScope scope;
        auto* object = engine::GameObject::Create("Game Initializer");
        object->AddComponent<game::GameInitializer>()->defaultSelectedUnits = {&locked, rifle};
    };
    makeInitializer();
    // Two units are listed but one is locked, so a single team change is expected.
    EXPECT_EQ(counter.changes, 1);
    EXPECT_TRUE(rifle->IsSelected());
    EXPECT_FALSE(locked.IsSelected());
    EXPECT_EQ(SaveManager::Load<int>(game::GameInitializer::GameIsInitialized, 0), 1);
    EXPECT_TRUE(SaveManager::Load<bool>("0_RifleudisSelected", false));

    makeInitializer(); // a later run changes nothing
    EXPECT_EQ(counter.changes, 1);

    // This also wipes the flag that marks the first run as done, which is what lets the third
    // initializer act again.
    SaveManager::DeleteAll(); // after a reset the set-up comes back
    makeInitializer();
    EXPECT_EQ(counter.changes, 2);
}

TEST_F(BootFlow, FadeInFlipsTheFlagAtOnceAndFadeOutAfterAFifthOfASecond)
{
    Launch();
    RunFrames(1); // Boot builds the overlay
    int fadeInDone = 0;
    int fadeOutDone = 0;
    // Both calls are made in frame 1. The fade-out waits its 0.2 seconds and must not cancel the
    // callback of the fade-in, due later at 0.25 seconds.
    game::FadeManager::FadeIn([&] { fadeInDone = static_cast<int>(engine::Time::FrameCount()); });
    game::FadeManager::FadeOut([&] { fadeOutDone = static_cast<int>(engine::Time::FrameCount()); });
    EXPECT_TRUE(game::FadeManager::IsCovering());
    // 11 frames are about 0.183 seconds, just short of the 0.2 at which the flag flips.
    RunFrames(11);
    EXPECT_TRUE(game::FadeManager::IsCovering());
    RunFrames(1); // 0.2 s after the calls
    EXPECT_FALSE(game::FadeManager::IsCovering());
    // Brings the run to frame 43, past both callbacks, which are due in frames 16 and 28.
    RunFrames(30);
    EXPECT_EQ(fadeInDone, 1 + 15);       // 0.25 s
    EXPECT_EQ(fadeOutDone, 1 + 12 + 15); // 0.2 s + 0.25 s
}

TEST_F(BootFlow, ResetGameLeavesNothingBehindEvenAfterTheQuitsFocusLoss)
{
    Launch();
    RunFrames(90);
    // Puts real values in the save first, so that their absence at the end proves a deletion.
    SaveManager::Save<float>(game::CorvelSaveKeys::CurrencyAmount, 250.0f);
    SaveManager::Save<bool>("0_RifleudisUnlckd", true);
    // Stands in for a system that saves when the game goes offline. If quitting still raised that
    // notification after the reset, the currency key would come back and fail the check below.
    engine::Subscription saving = game::OfflineManager::OnGoToOffline().Add(engine::Action<>::Bind<[] {
        SaveManager::Save<float>(game::CorvelSaveKeys::CurrencyAmount, 250.0f);
    }>());

    game::DebugOptions::ResetGame();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::ExitCode(), 0);
    // The keys are checked only after the run has ended, because a late save could undo the reset.
    engine::Platform::EndRun();

    for (std::string_view key : {game::CorvelSaveKeys::CurrencyAmount, game::CorvelSaveKeys::LastTimeOnline,
                                 std::string_view("0_RifleudisUnlckd"), std::string_view("gmsintlzd")})
    {
        EXPECT_FALSE(SaveManager::Exists(key)) << key;
    }
}

TEST_F(BootFlow, LosingFocusStoresTheTimeAndRaisesWentOffline)
{
    Launch();
    RunFrames(2);
    int wentOffline = 0;
    // The handler is a lambda passed as a template argument and cannot capture, so it reaches the
    // local count through a static pointer.
    static int* counter = nullptr;
    // Assigned apart from the declaration, since a static is initialised only once and a repeated
    // run needs the address of its new local.
    counter = &wentOffline;
    engine::Subscription counting =
        game::OfflineManager::OnGoToOffline().Add(engine::Action<>::Bind<[] { ++*counter; }>());
    double before = engine::Time::LocalTimeSeconds();
    engine::Application::SendFocus(false);
    EXPECT_EQ(wentOffline, 1);
    // The default of 0.0 lies below `before`, so a time that was never stored fails too.
    EXPECT_GE(SaveManager::Load<double>(game::CorvelSaveKeys::LastTimeOnline, 0.0), before);
}

TEST_F(BootFlow, AKeyReadWithAnotherTypeGivesTheDefaultAndAnError)
{
    engine::Log::Capture capture;
    SaveManager::Save<float>("mixed", 1.5f);
    // 7 tells the default apart from a converted value, as 1.5 cut to an int would give 1.
    EXPECT_EQ(SaveManager::Load<int>("mixed", 7), 7);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"mixed\" holds a float but was read as a int"));
    // The mismatched read must leave the stored float as it was.
    EXPECT_FLOAT_EQ(SaveManager::Load<float>("mixed", 0.0f), 1.5f);
    // The default is true, so a missing key that simply read as false would be noticed.
    EXPECT_EQ(SaveManager::Load<bool>("never written", true), true);
}

TEST_F(BootFlow, SettingTheCurrentStateAgainRaisesNoNotification)
{
    static std::vector<GameState> seen;
    // The list is static for the sake of the captureless handler and would otherwise keep entries
    // from an earlier run of this test.
    seen.clear();
    engine::Subscription seeing = GameStateManager::OnGameStateChange().Add(
        engine::Action<GameState>::Bind<[](GameState s) { seen.push_back(s); }>());
    GameStateManager::SetCurrentState(GameState::Game);
    GameStateManager::SetCurrentState(GameState::Game);
    GameStateManager::SetCurrentState(GameState::LevelFailed);
    // Three calls give two entries: the repeated Game is dropped, while the change to LevelFailed
    // still comes through.
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Game, GameState::LevelFailed}));
}

} // namespace
