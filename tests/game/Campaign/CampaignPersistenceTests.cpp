// A whole first location played through on the real tree, then a relaunch on the same save file.

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/LocationManager.h"
#include "Scripts/Game/Level_Generation/LocationSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/save/SaveStorage.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using game::LevelState;

namespace
{

// Gives each test a temporary directory of its own, whose save file outlives the worlds started on
// it. A test calls LaunchToMenu, plays, calls EndRun and launches again. What the second world
// knows of the first has to come through that file. Records belong to the world that loaded them,
// so values to compare later are copied out before EndRun.
class CampaignPersistence : public testing_support::GameFixture
{
protected:
    fs::path directory;

    void SetUp() override
    {
        GameFixture::SetUp();
        std::random_device random;
        // The random suffix keeps runs at the same time, or leftovers of an interrupted one, from
        // sharing a save file.
        directory = fs::temp_directory_path() / ("roadsquad-campaign-" + std::to_string(random()));
        fs::create_directories(directory);
    }
    void TearDown() override
    {
        // The world is taken down before its directory is removed. Some platforms refuse to delete
        // a file that is still open, and this form of remove_all throws on such an error.
        GameFixture::TearDown();
        fs::remove_all(directory);
    }

    // Starts a world the way the game does, on the save file in `directory`, up to the main menu.
    void LaunchToMenu()
    {
        NewWorld();
        auto store = engine::OpenSqliteSaveStore((directory / "save.db").string());
        // ASSERT macros return from the function they stand in, so this helper has to return void.
        ASSERT_TRUE(store);
        // Installed before Launch, so that the game starts on this save file and finds what an
        // earlier run left in it.
        engine::SaveStorage::Use(std::move(store));
        game::Game::Launch();
        RunFrames(120);
        ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Main Menu");
    }

    // What a player stops: focus goes, the store is flushed, the world ends.
    void EndRun()
    {
        engine::Platform::EndRun();
        engine::World::Reset();
    }

    // Copies the state of each level that LevelManager lists, by value and in list order. The
    // result can therefore be compared after the world it came from is gone.
    static std::vector<LevelState> FirstLocationStates()
    {
        std::vector<LevelState> states;
        for (game::LevelSettings* level : game::LevelManager::levelSettings())
        {
            states.push_back(level->GetLevelState());
        }
        return states;
    }
};

TEST_F(CampaignPersistence, ALocationPlayedThroughIsFoundAsItWasAfterARelaunch)
{
    // In place before the launch, so that errors logged while the tree loads are counted.
    engine::Log::Capture capture;
    LaunchToMenu();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0) << "the real tree loads without asset errors";

    const auto& roster = game::UnitManager::UnitDataArray();
    ASSERT_EQ(roster.size(), 8u);
    EXPECT_TRUE(roster[0]->IsSelected()) << "the first run selects the starting unit";
    // Makes the roster differ from the first-run default, in which unit 0 is selected. A relaunch
    // that merely applied that default again would fail the comparison below. Unit 5 is selected
    // before unit 0 is deselected, so the squad is not empty in between.
    roster[5]->Unlock();
    roster[5]->Select();
    roster[0]->Deselect();

    const auto& levels = game::LevelManager::levelSettings();
    ASSERT_EQ(levels.size(), 27u);
    // Plays the first nine levels in order. Nothing here unlocks a level by hand, so the assertion
    // at the top shows that finishing one opens the next; the last pass, i = 8, opens levels[9],
    // checked below.
    for (int i = 0; i < 9; ++i)
    {
        ASSERT_TRUE(levels[static_cast<std::size_t>(i)]->IsUnlocked()) << "level " << i + 1;
        // The event carries no level, so the one to be completed has to be selected before it is
        // published.
        game::LevelManager::SelectLevel(levels[static_cast<std::size_t>(i)]);
        game::PubSubManager::Publish(game::EndOfLevelReachedEvent{});
        EXPECT_EQ(game::GameStateManager::CurrentState(), game::GameState::LevelComplete);
        // Leaves LevelComplete, so that the check in the next pass cannot succeed on the state
        // left by this one.
        game::GameStateManager::SetCurrentState(game::GameState::Menu);
    }
    // The extra amount sets the balance apart from what nine finished levels alone would give.
    game::GameCurrencyManager::SetCurrencyAmount(game::GameCurrencyManager::CurrencyAmount() + 1234.0f);
    const float currency = game::GameCurrencyManager::CurrencyAmount();

    std::vector<LevelState> states = FirstLocationStates();
    std::vector<bool> unlocked;
    std::vector<bool> selected;
    for (game::UnitSettings* unit : roster)
    {
        unlocked.push_back(unit->IsUnlocked());
        selected.push_back(unit->IsSelected());
    }
    const auto& locations = game::LocationManager::LocationSettings();
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_TRUE(locations[0]->IsCompleted());
    EXPECT_TRUE(levels[9]->IsUnlocked()) << "the next location opens";
    EXPECT_TRUE(roster[1]->IsUnlocked()) << "level rewards unlock units";
    EndRun(); // the old world's records are gone from here on

    LaunchToMenu();
    EXPECT_EQ(FirstLocationStates(), states);
    // Guards the indexing in the loop below. The roster is fetched anew there because `roster`,
    // `levels` and `locations` refer to the first world's records and must not be used after
    // EndRun.
    ASSERT_EQ(game::UnitManager::UnitDataArray().size(), unlocked.size());
    for (std::size_t i = 0; i < unlocked.size(); ++i)
    {
        EXPECT_EQ(game::UnitManager::UnitDataArray()[i]->IsUnlocked(), unlocked[i]) << i;
        EXPECT_EQ(game::UnitManager::UnitDataArray()[i]->IsSelected(), selected[i]) << i;
    }
    EXPECT_TRUE(game::LocationManager::LocationSettings()[0]->IsCompleted());
    EXPECT_FLOAT_EQ(game::GameCurrencyManager::CurrencyAmount(), currency);
    EXPECT_FLOAT_EQ(game::GameCurrencyManager::SessionCurrencyAmount(), 0.0f)
        << "a restored balance is not battle earnings";
    EXPECT_EQ(game::LevelManager::SelectedLevel(), game::LevelManager::levelSettings()[0])
        << "every launch selects the first level";
    EndRun();
}

} // namespace
