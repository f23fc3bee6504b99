// The tutorials as a new player meets them: from a fresh install, driven only by taps on the press
// indicator, through the map, the first fight and the first upgrade; the team chain once a character
// was unlocked in play; and the step framework's own rules on a small overlay made by hand.

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Characters/CharacterSettings.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/World_Map/LevelSpot.h"
#include "Scripts/Game/World_Map/Map.h"
#include "Scripts/Helpers/GameInitializer.h"
#include "Scripts/Helpers/SaveKeys.h"
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"
#include "Scripts/UI/Tutorial/System/ChainTutorialController.h"
#include "Scripts/UI/Tutorial/System/PressIndicator.h"
#include "Scripts/UI/Widgets/UIScreenPoint.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/save/SaveStorage.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/RectTransform.h"
#include "support/MenuFixture.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace
{

using game::SaveKeys;
using game::SaveManager;

constexpr const char* Indicator = "Press Indicator";

// An absent key reads as 0, so a step that was never completed and one saved as incomplete look
// the same to the tests.
int Key(std::string_view key)
{
    return SaveManager::Load<int>(key, 0);
}

class Tutorials : public testing_support::MenuFixture
{
protected:
    void SetUp() override
    {
        seedsTutorials = false;
        // This calls GameFixture's set-up directly, and each test launches the game itself once
        // its own saves are written.
        GameFixture::SetUp();
        std::random_device random;
        // The random name gives each test its own directory, so tests that run side by side do not
        // meet in one database.
        directory =
            std::filesystem::temp_directory_path() / ("roadsquad-tutorial-" + std::to_string(random()));
        std::filesystem::create_directories(directory);
        UseSavedData();
    }
    void TearDown() override
    {
        MenuFixture::TearDown();
        // The directory goes last, after the game has been torn down, as the database inside it
        // may be in use until then.
        std::filesystem::remove_all(directory);
    }
    // Saves in a database on disk, so a relaunch finds them as a second run of the game does.
    void UseSavedData()
    {
        auto store = engine::OpenSqliteSaveStore((directory / "save.db").string());
        ASSERT_TRUE(store);
        engine::SaveStorage::Use(std::move(store));
    }
    // Plays the end of one run and the start of the next. The directory is kept, so the store
    // opened here is the same file with the progress of the first run in it, and it must be in use
    // before Launch reads it.
    void Relaunch()
    {
        engine::Platform::EndRun();
        NewWorld();
        UseSavedData();
        Launch();
    }

    // Frames until the indicator shows (at most `seconds`); false when it never came.
    static bool UntilIndicator(float seconds = 3.0f)
    {
        // The time limit is turned into a number of frames, and the loop stops at the first one
        // that shows the indicator. An indicator that is already visible costs no frame.
        for (int i = 0; i < static_cast<int>(seconds / Step) && !Visible(Indicator); ++i)
        {
            Frame();
        }
        return Visible(Indicator);
    }

    // Made anew in SetUp and unchanged by Relaunch, which depends on finding the same file again.
    std::filesystem::path directory;
    static game::LocationsScreenManager& Locations()
    {
        // Looked up on each call and not kept, because the page belongs to the menu scene and is
        // gone once the battle has loaded. It must not be called there.
        return *engine::GameObject::Find("Main Page")->GetComponent<game::LocationsScreenManager>();
    }
    static game::PressIndicator& Overlay()
    {
        return *engine::GameObject::Find("Tutorial Overlay")->GetComponent<game::PressIndicator>();
    }
    static engine::Vector2 HandPoint() { return game::UIScreenPoint::Get(*Overlay().button.Get()); }
    // Needs at least one unit in play, so it is for use in a battle.
    static game::Unit& FirstUnit() { return *game::UnitManager::Units().front().Get(); }

    // In the battle: the drawer step, then the health row's buy button; returns what the gift added.
    static void UpgradeThroughTheTutorial(game::UpgradeSettings*& health, int& levelBefore, float& gift)
    {
        ASSERT_TRUE(UntilIndicator()) << "the drawer step never pointed at the first unit button";
        health = FirstUnit().UnitSettings()->HealthSettings();
        ASSERT_TRUE(health);
        // Read before the first tap, so that callers can tell whether exactly one level was
        // bought.
        levelBefore = health->CurrentLevel();
        // Coins are whatever the battle earned (counted) plus the gift (not counted).
        gift =
            game::GameCurrencyManager::CurrencyAmount() - game::GameCurrencyManager::SessionCurrencyAmount();
        Tap(Indicator);
        // Gives the drawer time to slide up before the next step points into it.
        Seconds(0.5f);
        EXPECT_TRUE(game::UIUpgradePanelToggler::IsOpen());
        ASSERT_TRUE(UntilIndicator()) << "the upgrade step never pointed at the buy button";
        Tap(Indicator);
        Frames(2);
    }
};

TEST_F(Tutorials, AFreshInstallIsGuidedByTheIndicatorFromTheMapToTheFirstUpgradeAndOnlyOnce)
{
    Launch();
    ASSERT_TRUE(UntilIndicator()) << "no indicator on the Enter button";
    Tap(Indicator);
    Frames(2);
    ASSERT_TRUE(Locations().ShownMap()) << "the tap entered the location";
    ASSERT_TRUE(UntilIndicator()) << "the open-map step hid the map-spot step's indicator";

    // The spot is a world target: the hand stays on it while the map moves.
    game::LevelSpot* spot = Locations().ShownMap()->SpotOf(game::LevelManager::levelSettings().front());
    ASSERT_TRUE(spot);
    // A lambda, so that the place is worked out from the spot again at each comparison and moves
    // along with the map.
    auto expected = [&]
    {
        const engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(spot->GetTransform().Position());
        return engine::Vector2{p.x, p.y};
    };
    // The hand follows the spot frame by frame, so one frame has to pass before the two can be
    // compared. The same goes for each move of the map below.
    Frame();
    EXPECT_NEAR(HandPoint().x, expected().x, 1.0f);
    EXPECT_NEAR(HandPoint().y, expected().y, 1.0f);
    const engine::Vector2 before = HandPoint();
    Locations().ShownMap()->GetTransform().localPosition += engine::Vector3{0.4f, 0.0f, 0.3f};
    Frame();
    // Makes sure the map's move was large enough to see. Otherwise a hand that stood still could
    // pass the two comparisons that follow.
    EXPECT_GT(std::abs(HandPoint().x - before.x) + std::abs(HandPoint().y - before.y), 2.0f);
    EXPECT_NEAR(HandPoint().x, expected().x, 1.0f);
    EXPECT_NEAR(HandPoint().y, expected().y, 1.0f);
    // Puts the map back, so that the rest of the test plays on the layout the player would have.
    Locations().ShownMap()->GetTransform().localPosition -= engine::Vector3{0.4f, 0.0f, 0.3f};
    Frame();

    Tap(Indicator);
    Frames(2);
    // A level spot normally asks for a battle. During the tutorial the tap goes to the step alone,
    // and the battle waits for the play button.
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, "Main Menu")
        << "the spot's tap only completes its step";
    EXPECT_FALSE(game::LevelManager::IsLoading());
    EXPECT_EQ(Key(SaveKeys::MapTutorialIsComplete), 1);
    ASSERT_TRUE(UntilIndicator()) << "no indicator on the play button";
    Tap(Indicator);
    RunUntil("Gameplay", 300);
    ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");

    game::UpgradeSettings* health = nullptr;
    int level = 0;
    float gift = 0.0f;
    UpgradeThroughTheTutorial(health, level, gift);
    ASSERT_TRUE(health);
    // The comparison is exact because the cost is a whole number of coins, which a float holds
    // without rounding at these sizes.
    EXPECT_EQ(gift, health->CostAt(level)) << "the gift is the level's whole-coin cost";
    EXPECT_EQ(health->CurrentLevel(), level + 1);
    EXPECT_EQ(Key(SaveKeys::FirstUpgradeTutorialIsComplete), 1);
    EXPECT_FALSE(Visible(Indicator));
    // Once the level is paid the gift has to be used up: 12 earned plus 50 given less a cost of 50
    // leaves the 12 that the session counted. A difference would mean that gift coins were left
    // over or had been counted as earned.
    EXPECT_EQ(game::GameCurrencyManager::CurrencyAmount(), game::GameCurrencyManager::SessionCurrencyAmount())
        << "the gift paid the level and nothing else, and the reward will not pay it again";

    // A second launch on the same data meets no tutorial, in the menu or in a battle.
    Relaunch();
    // The wait gives a step that starts late the chance to show itself, since a check right after
    // the launch could pass too early.
    Seconds(1.0f);
    EXPECT_FALSE(Visible(Indicator));
    EnterLevel(1);
    Seconds(2.0f);
    EXPECT_FALSE(Visible(Indicator));
}

// The first unit in the drawer is not the roster's first entry, and its next health price has a
// fraction: the gift is still that unit's cost, and buys it.
TEST_F(Tutorials, TheGiftPaysTheFirstDrawerUnitsHealthLevelAlsoAtAFractionalPrice)
{
    SaveManager::Save<int>(game::GameInitializer::GameIsInitialized, 1);
    // The map and team chains are marked as done, which leaves the upgrade steps as the ones still
    // to be met.
    SaveManager::Save<int>(SaveKeys::MapTutorialIsComplete, 1);
    SaveManager::Save<int>(SaveKeys::FirstUnitTutorialIsComplete, 1);
    // The Rifleman is unlocked but left out, so the Rocketeer, second in the roster, becomes the
    // first unit in the drawer.
    for (const auto& [entry, selected] : {std::pair{"0_Rifle", false}, std::pair{"1_Rocketeer", true}})
    {
        SaveManager::Save<bool>(entry + std::string(game::UnitSettings::UnlockedKeySuffix), true);
        SaveManager::Save<bool>(entry + std::string(game::UnitSettings::SelectedKeySuffix), selected);
        SaveManager::Save<bool>(entry + std::string(game::UnitSettings::NewKeySuffix), false);
    }
    // A level of the rocketeer's health whose price is not whole.
    game::UpgradeSettings* record =
        engine::Assets::Load<game::UnitSettings>("Unit Settings/1_Rocketeer")->Stats()->HealthSettings();
    ASSERT_TRUE(record);
    int fractional = -1;
    for (int level = 0; level < 40 && fractional < 0; ++level)
    {
        const float price = record->PriceAt(level);
        // A price has a fraction when rounding it down changes it: 12.5 becomes 12, while 12 stays
        // 12. The first such level among the first 40 is taken, and -1 means that none was found.
        if (price != std::floor(price))
        {
            fractional = level;
        }
    }
    ASSERT_GE(fractional, 0) << "no fractional price to try";
    SaveManager::Save<int>(record->LevelSaveKey(), fractional);
    Launch();
    EnterLevel(1);
    // Confirms the set-up. If the drawer began with the roster's first entry, a gift worked out
    // for the wrong unit could go unnoticed.
    ASSERT_NE(FirstUnit().UnitSettings(), game::UnitManager::UnitDataArray().front()->Stats());

    game::UpgradeSettings* health = nullptr;
    int level = 0;
    float gift = 0.0f;
    UpgradeThroughTheTutorial(health, level, gift);
    // The same object and not just equal values: the record loaded before the launch is the one
    // the battle uses.
    ASSERT_EQ(health, record);
    EXPECT_EQ(level, fractional);
    // The gift is rounded up. For a price of 12.5 it is 13, where 12 would leave the player unable
    // to buy the level.
    EXPECT_EQ(gift, std::ceil(record->PriceAt(fractional)));
    EXPECT_EQ(health->CurrentLevel(), fractional + 1) << "the gift fell short of the level";
    EXPECT_EQ(Key(SaveKeys::FirstUpgradeTutorialIsComplete), 1);
}

TEST_F(Tutorials, ACharacterUnlockedInPlayIsAddedToTheFirstEmptySlotThroughTheTeamChain)
{
    SaveManager::Save<int>(game::GameInitializer::GameIsInitialized, 1);
    SaveManager::Save<int>(SaveKeys::MapTutorialIsComplete, 1);
    SaveManager::Save<int>(SaveKeys::FirstUpgradeTutorialIsComplete, 1);
    SaveManager::Save<bool>("0_Rifle" + std::string(game::UnitSettings::UnlockedKeySuffix), true);
    SaveManager::Save<bool>("0_Rifle" + std::string(game::UnitSettings::SelectedKeySuffix), true);
    SaveManager::Save<bool>("1_Rocketeer" + std::string(game::UnitSettings::UnlockedKeySuffix), true);
    // The new flag is what marks the Rocketeer as unlocked in play and still waiting to be shown.
    SaveManager::Save<bool>("1_Rocketeer" + std::string(game::UnitSettings::NewKeySuffix), true);
    Launch();
    game::UnitSettings* rocketeer = game::UnitManager::UnitDataArray().at(1);

    // The launch alone must not complete the chain, or the taps below would prove nothing.
    EXPECT_EQ(Key(SaveKeys::FirstUnitTutorialIsComplete), 0);
    // The names serve the failure messages. What each tap hits is decided by where the indicator
    // stands at that moment.
    for (const char* step : {"team menu", "add team member", "main menu"})
    {
        ASSERT_TRUE(UntilIndicator()) << "no indicator for the " << step << " step";
        Tap(Indicator);
        // Long enough for the page to change before the next indicator is looked for.
        Seconds(0.6f);
    }
    EXPECT_TRUE(rocketeer->IsSelected());
    EXPECT_EQ(Key(SaveKeys::FirstUnitTutorialIsComplete), 1);
    EXPECT_FALSE(Visible(Indicator));
    EXPECT_TRUE(Visible("Play Button")) << "back on the main page";
}

// The framework on an overlay made by hand: two steps of a chain with their own keys.
class TutorialFramework : public testing_support::GameFixture
{
protected:
    // The simplest step: it starts as soon as it is initialised and one press completes it.
    struct First : game::TutorialController
    {
        void Init() override { OnTutorialStart(); }
        void HandleButtonPress() override { OnTutorialComplete(); }
    };
    struct Second : game::ChainTutorialController
    {
        // The value -1 means the step never started, which keeps that case apart from a start with
        // the key still unsaved, which reads 0.
        int previousKeyAtStart = -1;
        void OnTutorialStart() override
        {
            // Read before the base class starts the step, so it records what the store held at the
            // very moment the chain moved on.
            previousKeyAtStart = Key("first");
            TutorialController::OnTutorialStart();
        }
        void HandleButtonPress() override
        {
            ChainTutorialController::HandleButtonPress();
            OnTutorialComplete();
        }
    };

    // Complete as soon as it wakes, as a map-spot step whose level is already won.
    struct DoneAtOnce : game::TutorialController
    {
        void Init() override { OnTutorialComplete(); }
        void HandleButtonPress() override {}
    };

    void SetUp() override
    {
        GameFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        // The overlay is created inactive, so that the indicator already has its button and dimmer
        // when the activation below wakes it.
        engine::GameObject* overlay = engine::GameObject::Create("Overlay", nullptr, false);
        overlay->AddComponent<engine::RectTransform>()->sizeDelta = {540, 960};
        hand = engine::GameObject::Create("Hand", &overlay->transform, false);
        hand->AddComponent<engine::RectTransform>();
        dim = engine::GameObject::Create("Dim", &overlay->transform, false);
        indicator = overlay->AddComponent<game::PressIndicator>();
        indicator->button = hand;
        indicator->dimmer = dim;
        overlay->SetActive(true);
        target = engine::GameObject::Create("Target");
        target->AddComponent<engine::RectTransform>()->anchoredPosition = {100, 200};
    }
    // The two steps under keys "first" and "second"; built inactive, so their fields are set when they wake.
    void MakeSteps()
    {
        engine::GameObject* steps = engine::GameObject::Create("Steps", nullptr, false);
        first = steps->AddComponent<First>();
        second = steps->AddComponent<Second>();
        for (game::TutorialController* step :
             {static_cast<game::TutorialController*>(first), static_cast<game::TutorialController*>(second)})
        {
            step->pressIndicator = indicator;
            step->buttonTarget = target;
        }
        first->saveKey = "first";
        second->saveKey = "second";
        // The link has to be set before the steps wake, since the second one starts on the
        // completion of the first.
        second->previousTutorial = first;
        steps->SetActive(true);
        RunFrames(1);
    }

    // These point to objects that belong to the world, so nothing here deletes them. The two steps
    // stay null until a test makes them.
    game::PressIndicator* indicator = nullptr;
    engine::GameObject* hand = nullptr;
    engine::GameObject* dim = nullptr;
    engine::GameObject* target = nullptr;
    First* first = nullptr;
    Second* second = nullptr;
};

TEST_F(TutorialFramework, OneTapCompletesOneStepAndTheKeyIsSavedBeforeTheChainGoesOn)
{
    MakeSteps();
    ASSERT_TRUE(first->IsActive());
    EXPECT_TRUE(hand->ActiveSelf() && dim->ActiveSelf());
    EXPECT_NEAR(game::UIScreenPoint::Get(*hand).x, game::UIScreenPoint::Get(*target).x, 0.5f);

    // Trigger stands for one tap, and no frame runs before the checks. Completing the first step,
    // saving its key and starting the second therefore all have to happen inside this one call.
    indicator->Trigger();
    EXPECT_EQ(Key("first"), 1);
    EXPECT_EQ(second->previousKeyAtStart, 1) << "the next step started before the key was saved";
    // The second step starts during the very press that ended the first. It must not take that
    // press as its own as well.
    EXPECT_TRUE(second->IsActive()) << "the first tap completed the chained step too";
    EXPECT_TRUE(hand->ActiveSelf()) << "the completion hid the overlay the next step had shown";
    EXPECT_EQ(Key("second"), 0);

    indicator->Trigger();
    EXPECT_EQ(Key("second"), 1);
    // With no further step in the chain, the last completion puts both the hand and the dim away.
    EXPECT_FALSE(hand->ActiveSelf() || dim->ActiveSelf());
}

TEST_F(TutorialFramework, ACompleteKeyShowsNothingAndReactsToNothing)
{
    // Saved before the steps are made, as they look at their keys when they wake.
    SaveManager::Save<int>("first", 1);
    MakeSteps();
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(hand->ActiveSelf() || dim->ActiveSelf());
    // A press on a finished step must not pass for a completion, or the second step would start
    // after all.
    indicator->Trigger();
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ(Key("second"), 0);
}

TEST_F(TutorialFramework, AStepCompletedAsTheSceneIsMadeStartsNoStepChainedToIt)
{
    // The chained step wakes first, so it already listens when the other one completes.
    engine::GameObject* steps = engine::GameObject::Create("Steps", nullptr, false);
    second = steps->AddComponent<Second>();
    auto* done = steps->AddComponent<DoneAtOnce>();
    for (game::TutorialController* step :
         {static_cast<game::TutorialController*>(second), static_cast<game::TutorialController*>(done)})
    {
        step->pressIndicator = indicator;
        step->buttonTarget = target;
    }
    done->saveKey = "first";
    second->saveKey = "second";
    second->previousTutorial = done;
    steps->SetActive(true);
    RunFrames(1);
    // The step still saves its own key. What is held back is the start of the step chained to it.
    EXPECT_EQ(Key("first"), 1);
    EXPECT_FALSE(second->IsActive()) << "a chained step started while its scene was being made";
    EXPECT_FALSE(hand->ActiveSelf() || dim->ActiveSelf());
}

TEST_F(TutorialFramework, AHiddenOrOffScreenTargetHidesTheDimUntilItShowsAgain)
{
    MakeSteps();
    // The step itself stays active while its target is hidden, which is why the overlay can return
    // below without being started again.
    target->SetActive(false);
    RunFrames(1);
    EXPECT_FALSE(hand->ActiveSelf() || dim->ActiveSelf()) << "a dim over a screen without the target";
    target->SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(hand->ActiveSelf() && dim->ActiveSelf());
    // The screen is 540 wide, so x = 2000 is far outside it while the target itself stays active.
    // This is a separate reason for hiding from the one above.
    target->GetComponent<engine::RectTransform>()->anchoredPosition = {2000, 200};
    RunFrames(1);
    EXPECT_FALSE(dim->ActiveSelf()) << "off screen";
}

} // namespace

namespace
{

class TutorialsMet : public Tutorials
{
protected:
    // A player whose map chain is done, meeting the battle steps.
    void LaunchPastTheMap()
    {
        SaveManager::Save<int>(SaveKeys::MapTutorialIsComplete, 1);
        SaveManager::Save<int>(SaveKeys::FirstUnitTutorialIsComplete, 1);
        Launch();
    }
};

TEST_F(TutorialsMet, APressOnTheOverlayDoesNotDragTheDrawerUnderIt)
{
    LaunchPastTheMap();
    EnterLevel(1);
    ASSERT_TRUE(UntilIndicator());
    const std::optional<ScriptElement> handle = Find("Handle");
    ASSERT_TRUE(handle);
    const float x = handle->x + handle->width * 0.5f;
    const float y = handle->y + handle->height * 0.5f;
    // Starts in the middle of the handle and moves up by half the screen, the way a player would
    // pull the drawer open.
    Drag(x, y, x, y - Height * 0.5f, 0.3f);
    Seconds(0.5f);
    EXPECT_FALSE(game::UIUpgradePanelToggler::IsOpen()) << "the dim let the strip be dragged";
    // The drag must not count as a tap on the step either, so the indicator still waits for one.
    EXPECT_TRUE(Visible(Indicator));
}

TEST_F(TutorialsMet, AHealthRecordThatCannotBeBoughtGetsNoGiftAndTheStepsComplete)
{
    SaveManager::Save<int>(game::GameInitializer::GameIsInitialized, 1);
    SaveManager::Save<bool>("0_Rifle" + std::string(game::UnitSettings::UnlockedKeySuffix), true);
    SaveManager::Save<bool>("0_Rifle" + std::string(game::UnitSettings::SelectedKeySuffix), true);
    game::UpgradeSettings* record =
        engine::Assets::Load<game::UnitSettings>("Unit Settings/0_Rifle")->Stats()->HealthSettings();
    // MaxLevel has to be above zero, because the next line subtracts one and would otherwise save
    // a level of -1.
    ASSERT_TRUE(record && record->MaxLevel() > 0);
    // Levels count from 0, so with a MaxLevel of 10 the last one is 9, and a record standing there
    // has nothing left to buy.
    SaveManager::Save<int>(record->LevelSaveKey(), record->MaxLevel() - 1);
    LaunchPastTheMap();
    EnterLevel(1);
    Seconds(1.0f);
    ASSERT_TRUE(record->IsMaxed());
    EXPECT_FALSE(Visible(Indicator));
    // The steps count as completed although nothing was shown. Left open, they would wait for a
    // purchase that cannot be made.
    EXPECT_EQ(Key(SaveKeys::FirstUpgradeTutorialIsComplete), 1);
    EXPECT_EQ(game::GameCurrencyManager::CurrencyAmount(), game::GameCurrencyManager::SessionCurrencyAmount())
        << "a gift for a level that cannot be bought";
}

// The map-spot step completes as the menu is made when its level is already won: the fight step
// chained to it does not start then.
TEST_F(TutorialsMet, AWonTargetLevelCompletesTheSpotStepAtCreationWithoutStartingTheFight)
{
    SaveManager::Save<int>(game::GameInitializer::GameIsInitialized, 1);
    SaveManager::Save<int>(SaveKeys::FirstUnitTutorialIsComplete, 1);
    // The first of two launches: it gives access to the level, which is then won, and the relaunch
    // makes the menu anew with that win already saved.
    Launch();
    game::LevelSettings* first = game::LevelManager::levelSettings().front();
    // Were the level already won here, the step would have completed in the first run and the
    // relaunch would test nothing.
    ASSERT_FALSE(first->IsCompleted());
    first->CompleteLevel();
    Relaunch();
    EXPECT_EQ(Key(SaveKeys::MapTutorialIsComplete), 1) << "saved without showing anything";
    // The key alone does not show that the chain stayed still, so two seconds pass for a late
    // start to come to light.
    Seconds(2.0f);
    for (const char* step : {"Map Level Spot Tutorial", "Fight Button Tutorial"})
    {
        engine::GameObject* object = engine::GameObject::Find(step);
        // The steps are looked up by name, so a renamed object fails here and is not mistaken for
        // a step that did not start.
        ASSERT_TRUE(object) << step;
        EXPECT_FALSE(object->GetComponent<game::TutorialController>()->IsActive()) << step << " started";
    }
    EXPECT_FALSE(game::LevelManager::IsLoading());
}

} // namespace
