// Level and location progress on a small campaign of two locations with two levels each: the saved
// states, the unlock chain across the location boundary, completion with its rewards, and the scene
// flow's completion at the gates.

#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Events/LevelPassedEvent.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/LocationManager.h"
#include "Scripts/Game/Level_Generation/LocationSettings.h"
#include "Scripts/Game/Level_Generation/WorldMapManager.h"
#include "engine/core/Log.h"
#include "support/CasePrinting.h"
#include "support/ResourceTreeFixture.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

using game::LevelManager;
using game::LevelSettings;
using game::LevelState;
using game::LocationSettings;
using game::SaveManager;

namespace
{

using testing_support::PrintTo;

// Writes level, location and unit assets as JSON into a resource tree, runs the launch
// initializers over them, then checks progress both on the loaded records and in the save store.
// Save keys join the location name, the level's asset name and a suffix, as in "ParkLevel
// 1lvlstate", and the stored integers are 0 for locked, 1 for unlocked and 2 for completed. Saved
// states are read during the launch, so a test that wants them restored writes them before it. The
// parameterized suites add their own saves or assets in the test body, and the bad-data suite
// skips the launch and loads its one asset directly.
struct Counter
{
    int calls = 0;
    void Count() { ++calls; }
};

// Returns the text of a level asset whose fixed fields are all valid, so a test can spoil one
// field and know that the error comes from it. Units and next levels are given as asset paths; an
// empty vector becomes an empty JSON array.
std::string LevelJson(const std::string& locationName, bool unlockedFromStart, std::vector<std::string> units,
                      std::vector<std::string> nextLevels)
{
    // The extra braces around the prefab entries matter: the inner pairs form one object and the
    // outer level makes it an array of one entry. With one level fewer the field would be a plain
    // object instead of a list.
    return nlohmann::json{
        {"type", "LevelSettings"},
        {"isUnlockedFromStart", unlockedFromStart},
        {"seed", 1},
        {"locationName", locationName},
        {"levelTiles", 3},
        {"minPower", 10},
        {"maxPower", 20},
        {"enemyLevel", 1},
        {"enemyPrefabs", {{{"probability", 1}, {"item", "Zombies/Zombie Small"}}}},
        {"roadTilePrefabs", {{{"probability", 1}, {"item", "Road Tiles/Straight"}}}},
        {"roadFinishPrefab", "Road Tiles/Finish"},
        {"unitsToUnlock", units},
        {"nextLevels", nextLevels},
    }
        .dump();
}

// The order of the level paths counts: the last one in the list is the level whose completion
// completes the location.
std::string LocationJson(const std::string& locationName, std::vector<std::string> levels,
                         const std::string& previousLocation)
{
    return nlohmann::json{{"type", "LocationSettings"},
                          {"locationName", locationName},
                          {"levelSettings", levels},
                          {"previousLocation", previousLocation}}
        .dump();
}

// "Park": Level 1 (open from the start, rewards the sniper), Level 2 (opens the city's Level 1);
// "City": Level 1, Level 2. The level asset names repeat across the two locations.
class Campaign : public testing_support::ResourceTreeFixture
{
protected:
    // Only writes files. Nothing is loaded here, which leaves each test room to store saves before
    // it calls Launch.
    void SetUp() override
    {
        ResourceTreeFixture::SetUp();
        Write("Level Settings/Location 1/Level 1",
              LevelJson("Park", true, {"Unit Settings/1_Sniper"}, {"Level Settings/Location 1/Level 2"}));
        Write("Level Settings/Location 1/Level 2",
              LevelJson("Park", false, {}, {"Level Settings/Location 2/Level 1"}));
        Write("Level Settings/Location 2/Level 1",
              LevelJson("City", false, {}, {"Level Settings/Location 2/Level 2"}));
        // The end of the chain: with no next levels, completing it has nothing further to open.
        Write("Level Settings/Location 2/Level 2", LevelJson("City", false, {}, {}));
        Write("Location Settings/1_Park",
              LocationJson("Park", {"Level Settings/Location 1/Level 1", "Level Settings/Location 1/Level 2"},
                           ""));
        // Naming Park as the previous location ties the two together: City is expected to stay
        // locked until Park is completed.
        Write("Location Settings/2_City",
              LocationJson("City", {"Level Settings/Location 2/Level 1", "Level Settings/Location 2/Level 2"},
                           "Location Settings/1_Park"));
        Write("Unit Settings/0_Rifle", R"({"type": "UnitSettings", "unitName": "Rifleman",
            "isUnlockedFromStart": true, "stats": "Character Settings/Rifle"})");
        // Starts locked so that completing Park's Level 1 has something to unlock and the
        // announcement can be counted.
        Write("Unit Settings/1_Sniper", R"({"type": "UnitSettings", "unitName": "Sniper",
            "isUnlockedFromStart": false, "stats": "Character Settings/Sniper"})");
    }

    // The launch initializers of levels, locations and roster, in their run order.
    void Launch()
    {
        game::WorldMapManager::InitLevelSettings();
        LevelManager::LoadLastOpenedLevel();
        game::LocationManager::LoadLastOpenedLevel();
        game::UnitManager::Init();
    }

    // Repeated loads of one path give the same object. The tests depend on it when they compare
    // pointers and when they change a level through one call and read it back through another.
    static LevelSettings* Level(const std::string& path) { return engine::Assets::Load<LevelSettings>(path); }
    static LocationSettings* Location(const std::string& path)
    {
        return engine::Assets::Load<LocationSettings>(path);
    }
    static LevelSettings* Park1() { return Level("Level Settings/Location 1/Level 1"); }
    static LevelSettings* Park2() { return Level("Level Settings/Location 1/Level 2"); }
    static LevelSettings* City1() { return Level("Level Settings/Location 2/Level 1"); }
    static LevelSettings* City2() { return Level("Level Settings/Location 2/Level 2"); }
    static LocationSettings* Park() { return Location("Location Settings/1_Park"); }
    static LocationSettings* City() { return Location("Location Settings/2_City"); }
    static game::UnitSettings* Sniper()
    {
        return engine::Assets::Load<game::UnitSettings>("Unit Settings/1_Sniper");
    }
};

TEST_F(Campaign, FirstLaunchOpensOnlyTheLevelUnlockedFromTheStartAndNumbersLevelsInPathOrder)
{
    // Opened before the launch so that errors logged while the assets load are counted too.
    engine::Log::Capture capture;
    Launch();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);

    const std::vector<LevelSettings*> expected = {Park1(), Park2(), City1(), City2()};
    ASSERT_EQ(game::WorldMapManager::levelSettings(), expected);
    EXPECT_EQ(LevelManager::levelSettings(), expected) << "both services share the same records";
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // Ids start at 1 and run on across the location boundary: City's Level 1 has index 2 and
        // so gets id 3, although its asset name says 1.
        EXPECT_EQ(expected[i]->LevelId(), static_cast<int>(i) + 1);
        // With no saves the state comes from the asset alone, and only the level at index 0 was
        // written as unlocked from the start.
        const LevelState state = i == 0 ? LevelState::Unlocked : LevelState::Locked;
        EXPECT_EQ(expected[i]->GetLevelState(), state) << expected[i]->path;
        EXPECT_EQ(expected[i]->GetPlayerShownLevelState(), state) << expected[i]->path;
    }
    EXPECT_EQ(LevelManager::SelectedLevel(), Park1());
    EXPECT_EQ(game::LocationManager::LocationSettings(), (std::vector<LocationSettings*>{Park(), City()}));
    EXPECT_TRUE(Park()->IsUnlocked());
    EXPECT_FALSE(City()->IsUnlocked());
    EXPECT_EQ(Park()->LastUnlockedLevel(), Park1());
    EXPECT_EQ(City()->LastUnlockedLevel(), nullptr) << "a location with no open level offers none";
    EXPECT_FALSE(SaveManager::Exists("ParkLevel 1lvlstate")) << "loading writes nothing";
}

TEST_F(Campaign, CompletingTheLastLevelOfALocationCompletesItAndOpensTheNextLocationsFirstLevel)
{
    Launch();
    Counter announced;
    // The subscription is given the counter's address. The counter is declared first, so it is
    // destroyed after the subscription.
    engine::Subscription announcing = Sniper()->onUnlocked.Add<&Counter::Count>(&announced);

    // One call has three effects, checked in turn: the level's own state is saved as 2, the next
    // level opens and is saved as 1, and the sniper is unlocked with a single announcement.
    Park1()->CompleteLevel();
    EXPECT_EQ(Park1()->GetLevelState(), LevelState::Completed);
    // The fallback of -1 matches no level state, so a missing key fails the check instead of
    // passing as locked.
    EXPECT_EQ(SaveManager::Load<int>("ParkLevel 1lvlstate", -1), 2);
    EXPECT_EQ(Park2()->GetLevelState(), LevelState::Unlocked);
    EXPECT_EQ(SaveManager::Load<int>("ParkLevel 2lvlstate", -1), 1);
    EXPECT_TRUE(Sniper()->IsUnlocked());
    EXPECT_EQ(announced.calls, 1);
    EXPECT_FALSE(Park()->IsCompleted()) << "only the last level completes the location";
    EXPECT_EQ(Park()->LastUnlockedLevel(), Park2());

    // Level 2 is the last in Park's list, so completing it also completes the location. Its next
    // level lies in City, which carries the unlock over the boundary.
    Park2()->CompleteLevel();
    EXPECT_TRUE(Park()->IsCompleted());
    EXPECT_TRUE(SaveManager::Load<bool>("ParkisCompleted", false));
    EXPECT_TRUE(City()->IsUnlocked());
    EXPECT_EQ(City1()->GetLevelState(), LevelState::Unlocked);
    EXPECT_EQ(SaveManager::Load<int>("CityLevel 1lvlstate", -1), 1) << "same asset name, its own key";
    EXPECT_EQ(City()->LastUnlockedLevel(), City1());
    EXPECT_EQ(Park()->LastUnlockedLevel(), Park2()) << "a completed location replays its last level";

    Park1()->CompleteLevel(); // the reward is already unlocked
    EXPECT_EQ(announced.calls, 1);
}

TEST_F(Campaign, ALaterLaunchRestoresSavedStatesButStillSelectsTheFirstLevel)
{
    SaveManager::Save<int>("ParkLevel 1lvlstate", 2);
    SaveManager::Save<int>("ParkLevel 2lvlstate", 2);
    // The shown state has a key of its own. A stored 1 beside a real state of 2 must come back as
    // unlocked next to completed, not be raised to match.
    SaveManager::Save<int>("ParkLevel 2shownlvlstate", 1);
    SaveManager::Save<bool>("ParkisCompleted", true);
    SaveManager::Save<int>("CityLevel 1lvlstate", 1);
    Launch();

    EXPECT_EQ(Park2()->GetLevelState(), LevelState::Completed);
    EXPECT_EQ(Park2()->GetPlayerShownLevelState(), LevelState::Unlocked);
    EXPECT_EQ(City1()->GetLevelState(), LevelState::Unlocked);
    // No shown state was saved for this level, so it falls back to locked even though the real
    // state was restored as unlocked.
    EXPECT_EQ(City1()->GetPlayerShownLevelState(), LevelState::Locked);
    EXPECT_EQ(City2()->GetLevelState(), LevelState::Locked);
    EXPECT_TRUE(City()->IsUnlocked());
    // Park's Level 1 is already completed and City's Level 1 is the open one, yet the selection
    // still begins at the first level in path order.
    EXPECT_EQ(LevelManager::SelectedLevel(), Park1());
}

TEST_F(Campaign, ASavedStateThatIsNoLevelStateIsReportedAndReadAsTheDefault)
{
    // The two values lie on either side of the valid range of 0 to 2, and each must produce one
    // error.
    SaveManager::Save<int>("ParkLevel 1lvlstate", 7);
    SaveManager::Save<int>("ParkLevel 2lvlstate", -1);
    engine::Log::Capture capture;
    Launch();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
    // The default is the asset's own starting state, not simply locked: Level 1 is written as open
    // from the start, Level 2 is not.
    EXPECT_EQ(Park1()->GetLevelState(), LevelState::Unlocked);
    EXPECT_EQ(Park2()->GetLevelState(), LevelState::Locked);
}

TEST_F(Campaign, ProgressNeverGoesBack)
{
    // Puts the next location ahead of Park, so that completing Park's Level 2 tries to unlock a
    // level that is already past that state.
    SaveManager::Save<int>("CityLevel 1lvlstate", 2);
    Launch();
    Park2()->CompleteLevel(); // its next level is already completed
    EXPECT_EQ(City1()->GetLevelState(), LevelState::Completed);
    // The stored value is checked as well, because a write of 1 here would only show as lost
    // progress at the next launch.
    EXPECT_EQ(SaveManager::Load<int>("CityLevel 1lvlstate", -1), 2);

    // Unlocking is tried on an unlocked level, where it changes nothing, and again after
    // completion, where it must not pull the state back from 2 to 1.
    Park1()->Unlock();
    EXPECT_EQ(Park1()->GetLevelState(), LevelState::Unlocked);
    Park1()->CompleteLevel();
    Park1()->Unlock();
    EXPECT_EQ(Park1()->GetLevelState(), LevelState::Completed);
}

TEST_F(Campaign, TheShownStateNeverFallsBelowTheRealState)
{
    Launch();
    Park1()->CompleteLevel();
    // Completing the level raised only the real state; the shown one still holds the value from
    // the launch. A request for unlocked is below completed and is refused.
    Park1()->SetShownLevelState(LevelState::Unlocked); // below the real state
    EXPECT_EQ(Park1()->GetPlayerShownLevelState(), LevelState::Unlocked) << "unchanged from its loaded value";
    // A refused request must leave no key behind, or the next launch would restore it.
    EXPECT_FALSE(SaveManager::Exists("ParkLevel 1shownlvlstate"));

    // Equal to the real state is high enough: the request is accepted and stored as 2.
    Park1()->SetShownLevelState(LevelState::Completed);
    EXPECT_EQ(Park1()->GetPlayerShownLevelState(), LevelState::Completed);
    EXPECT_EQ(SaveManager::Load<int>("ParkLevel 1shownlvlstate", -1), 2);
}

// The end of a battle as each starting state of the selected level sees it.
struct EndCase
{
    // Becomes the test's name suffix through the generator below, so it may hold only letters,
    // digits and underscores.
    const char* name;
    int savedState;
    // Whether reaching the end runs the completion, seen by the location's flag being written and
    // the next level opening.
    bool completes;
};

class EndOfLevel : public Campaign, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(EndOfLevel, CompletesTheSelectedLevelOnlyWhenNotYetCompletedAndAlwaysEndsInLevelComplete)
{
    SaveManager::Save<int>("ParkLevel 2lvlstate", GetParam().savedState);
    // Level 2 is Park's last level, so a save that has it completed also has the location
    // completed. Storing both keeps the replay case consistent.
    if (GetParam().savedState == 2)
    {
        SaveManager::Save<bool>("ParkisCompleted", true);
    }
    Launch();
    SaveManager::Delete("ParkisCompleted"); // written again only if the location is completed again
    // The launch selects Park's Level 1, so the level under test has to be selected explicitly.
    LevelManager::SelectLevel(Park2());
    game::GameStateManager::SetCurrentState(game::GameState::Game);

    // The event is published without a level, so the selected one is used. The checks follow
    // without running a frame, so the handling has to finish within this call.
    game::PubSubManager::Publish(game::EndOfLevelReachedEvent{});

    EXPECT_EQ(Park2()->GetLevelState(), LevelState::Completed);
    EXPECT_EQ(game::GameStateManager::CurrentState(), game::GameState::LevelComplete);
    EXPECT_EQ(SaveManager::Exists("ParkisCompleted"), GetParam().completes);
    // No state was saved for City's Level 1, so it can be open here only through a completion
    // during this event. In the replay case it stays locked.
    EXPECT_EQ(City1()->GetLevelState(), GetParam().completes ? LevelState::Unlocked : LevelState::Locked);
}

INSTANTIATE_TEST_SUITE_P(States, EndOfLevel,
                         ::testing::Values(EndCase{"Locked", 0, true}, EndCase{"Unlocked", 1, true},
                                           EndCase{"ReplayOfACompletedLevel", 2, false}),
                         [](const ::testing::TestParamInfo<EndCase>& testCase)
                         { return std::string(testCase.param.name); });

TEST_F(Campaign, LevelPassedEventCompletesItsLevelEvenWhenCompleted)
{
    SaveManager::Save<int>("ParkLevel 2lvlstate", 2);
    Launch();
    // This event names its level and, unlike the replay case above, completes it again: Park's
    // flag was not saved beforehand, and City's Level 1 was still locked.
    game::PubSubManager::Publish(game::LevelPassedEvent{Park2()});
    EXPECT_TRUE(Park()->IsCompleted());
    EXPECT_EQ(City1()->GetLevelState(), LevelState::Unlocked);
}

// Which level the play button of a three-level location starts, by the levels' saved states.
struct PlayCase
{
    const char* name;
    // One saved state per level, in list order; the length also decides how many levels the test
    // writes.
    std::vector<int> states;
    int expected; // index into the location's levels, -1 for none
};

class LastUnlockedLevel : public testing_support::ResourceTreeFixture,
                          public ::testing::WithParamInterface<PlayCase>
{
};

TEST_P(LastUnlockedLevel, IsTheFirstOpenLevelNotYetCompletedAndNeverALockedOne)
{
    std::vector<std::string> paths;
    // No level is open from the start, so the saved state alone decides each one. Asset name and
    // save key both use i + 1 and must stay in step, or the state would not reach its level.
    for (std::size_t i = 0; i < GetParam().states.size(); ++i)
    {
        std::string path = "Level Settings/Location 1/Level " + std::to_string(i + 1);
        Write(path, LevelJson("Park", false, {}, {}));
        SaveManager::Save<int>("ParkLevel " + std::to_string(i + 1) + "lvlstate", GetParam().states[i]);
        paths.push_back(path);
    }
    Write("Location Settings/1_Park", LocationJson("Park", paths, ""));
    game::WorldMapManager::InitLevelSettings();
    game::LocationManager::LoadLastOpenedLevel();

    LevelSettings* expected =
        GetParam().expected < 0 ? nullptr : engine::Assets::Load<LevelSettings>(paths[GetParam().expected]);
    EXPECT_EQ(engine::Assets::Load<LocationSettings>("Location Settings/1_Park")->LastUnlockedLevel(),
              expected);
}

// With {0, 1, 0} the locked first level is passed over and index 1 is chosen. With {2, 2, 0}
// nothing is open, so the choice falls back to the last completed level, index 1, and not to the
// locked one at the end of the list.
INSTANTIATE_TEST_SUITE_P(
    States, LastUnlockedLevel,
    ::testing::Values(PlayCase{"FirstOpen", {1, 0, 0}, 0}, PlayCase{"SkipsCompleted", {2, 1, 0}, 1},
                      PlayCase{"SkipsLockedBeforeOpen", {0, 1, 0}, 1},
                      PlayCase{"FullyCompletedGivesTheLast", {2, 2, 2}, 2},
                      PlayCase{"CompletedThenLockedGivesTheLastCompletedNotTheLockedLast", {2, 2, 0}, 1},
                      PlayCase{"NothingOpenGivesNone", {0, 0, 0}, -1}),
    [](const ::testing::TestParamInfo<PlayCase>& testCase) { return std::string(testCase.param.name); });

// Bad level data is reported with the asset and field and replaced by a value the battle can use.
struct BadLevelCase
{
    const char* name;
    const char* field;
    nlohmann::json value;
    // Text the logged error has to contain. For a fault inside a list it names the entry too, as
    // in enemyPrefabs[0].probability, so it can differ from the field that is replaced.
    const char* reported;
};

class BadLevelData : public testing_support::ResourceTreeFixture,
                     public ::testing::WithParamInterface<BadLevelCase>
{
};

TEST_P(BadLevelData, IsReportedAndReplaced)
{
    nlohmann::json level = nlohmann::json::parse(LevelJson("Park", false, {}, {}));
    // Overwrites one field of a valid level, so the remaining fields cannot cause the expected
    // error.
    level[GetParam().field] = GetParam().value;
    Write("Level Settings/Location 1/Level 1", level.dump());
    engine::Log::Capture capture;
    LevelSettings* settings = engine::Assets::Load<LevelSettings>("Level Settings/Location 1/Level 1");
    ASSERT_TRUE(settings);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, GetParam().reported));
    // The same limits are checked for each case, whichever field was spoiled. A maximum of 5
    // against the minimum of 10 must end with the two in order, a minimum of -1 must end at 0 or
    // more, and so must a weight of -2.
    EXPECT_GE(settings->levelTiles, 1);
    EXPECT_LE(settings->MinPower(), settings->MaxPower());
    EXPECT_GE(settings->MinPower(), 0.0f);
    for (const game::ProbabilityCharacter& entry : settings->EnemyPrefabs())
    {
        EXPECT_GE(entry.StartProbability(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BadLevelData,
    ::testing::Values(BadLevelCase{"NoTiles", "levelTiles", 0, "levelTiles"},
                      BadLevelCase{"MaxBelowMin", "maxPower", 5, "maxPower"},
                      BadLevelCase{"NegativeMin", "minPower", -1, "minPower"},
                      BadLevelCase{
                          "NegativeWeight", "enemyPrefabs",
                          nlohmann::json::array({{{"probability", -2}, {"item", "Zombies/Zombie Small"}}}),
                          "enemyPrefabs[0].probability"},
                      BadLevelCase{"NoZombies", "enemyPrefabs", nlohmann::json::array(), "enemyPrefabs"},
                      BadLevelCase{"NoFinish", "roadFinishPrefab", "", "roadFinishPrefab"}),
    [](const ::testing::TestParamInfo<BadLevelCase>& testCase) { return std::string(testCase.param.name); });

} // namespace
